/*
 * Builds a small sheet file of the older format in memory and checks what the reader turns it
 * into. The fixture lays down a plain file; a test then overwrites single fields by offset, saves
 * the bytes and reads them, so an expected value can be traced to the field that caused it. Tests
 * with effects have to register them before reading. Failures are checked through the pending
 * error, which is taken each time so that the next one can be seen.
 */
#include "core/file/score_file.h"
#include "tests/core/fixture.h"
#include "tests/support/allocations.h"

#include <cmath>

namespace movra {
namespace {

using testing::ElementsAre;
using u8 = uint8_t;
using u16 = uint16_t;

// A file of two frames, with the camera and two layers, whose fields are set by their offsets.
struct Legacy : CoreTest {
    static constexpr size_t kMemoSize = 4;
    // The 620-byte header and the memo are followed by 44-byte cells, column by column with two
    // frames each, then by 310-byte columns and 96-byte cels. Column 0 is the camera, so Cell(2,
    // 1) = 624 + 5 * 44 = 844 is the second layer's second frame.
    static constexpr size_t Cell(int column, int frame)
    {
        return 620 + kMemoSize + (column * 2 + frame) * 44;
    }
    static constexpr size_t Column(int column) { return Cell(3, 0) + column * 310; }
    static constexpr size_t Cel(int index) { return Column(3) + index * 96; }

    Legacy()
    {
        Put(0, u16{2010}, 2, u16{320}, u16{240}, u16{3}, u8{1}, u8{0}, u16{1}, u16{2}, u16{3},
            0x01020304);
        PutText(24 + 2 * 64, "Scene");
        Put(600, int(kMemoSize));
        Put(620, 'A', '\r', 'B', '\r');
        // Cells lie end to end, so counting frames up to 5 from column 0 reaches those of the
        // layers too. Each byte of 0x64 is 100, the level that stands for no change of colour;
        // zeros would read as -100.
        for (int cell = 0; cell < 6; ++cell)
            Put(Cell(0, cell) + 36, 0x646464);
    }

    // The type of an argument decides how many bytes it takes: a plain int four, a char one.
    // Fields of other widths therefore need a cast, or those after them land at wrong offsets.
    template <class... Numbers>
    void Put(size_t offset, Numbers... numbers)
    {
        ((StoreBigEndian(&file[offset], numbers), offset += sizeof numbers), ...);
    }

    void PutText(size_t offset, std::string_view text)
    {
        // The length goes into a single byte, so a text can have at most 255 characters.
        file[offset] = text.size();
        std::ranges::copy(text, &file[offset + 1]);
    }

    void InstallEffects(const char* probe)
    {
        const auto add = [&](const char* name, uint32_t id, int variables, Bytes fixed = {}) {
            plugIns.AddEffect(name,
                              {.TypeId = id,
                               .UsesMask = id == FourCC("WAVE"),
                               .Variables = std::vector<EffectVariableParam>(variables),
                               .FixedDefaults = fixed},
                              {}, probe);
        };
        add("mvWave.mpf", FourCC("WAVE"), 2);
        add("mvRGB.mpf", FourCC("BRNS"), 3);
        add("mvBacklight.mpf", FourCC("BKLT"), 1, Bytes(8, 0xFF));
        plugIns.RegisterEffects();
    }

    std::optional<ScoreData> Read(OpenMode mode = OpenMode::Interactive)
    {
        WriteBytes(path, file);
        return cmReadScoreFile(path, nullptr, mode);
    }

    Bytes file = Bytes(Cel(2));
    std::string path = folder / "old.tsf";
};

TEST_F(Legacy, ColumnsBecomeLayersOnTheirOwnPegbars)
{
    // The values are those of one cell: scales of 0.5 and 2.0 become 50 and 200 percent, and an
    // opacity of 0.25 becomes a transparency of 75. The bits of 0x0D key position, rotation and
    // transparency, but not scale.
    Put(Cell(2, 1), u16{7}, u8{0}, u8{0x0D}, 1.5F, 2.5F, 0.5F, 2.0F, 45.0F, 0.25F);
    Put(Column(0) + 6, u16{1});
    Put(Column(0) + 300, int16_t{2});
    Put(Column(2) + 6, u16{1}, u8{1});
    // Colons separate the folders, and the leading one makes the path relative to the sheet's own
    // folder.
    PutText(Column(2) + 14, ":cels:b");
    Put(Column(2) + 284, u8{1}, u8{0}, 3.0F, 4.0F, u16{0}, u16{1}, u16{0}, int16_t{3});
    PutText(Column(2) + 303, "Hero");
    // The length byte claims 200, but the 310-byte column leaves room for 310 - 304 = 6
    // characters, and the name must end there.
    file[Column(1) + 303] = 200;
    PutText(Cel(0), "mask.DRS");
    PutText(Cel(1), "b1.DRS");
    // This has to arrive as the 32-bit UINT32_MAX, not as 65535.
    Put(Cel(1) + 88, u16{0xFFFF});

    const ScoreData read = Read().value();
    const ScoreHeader& header = read.Header;
    EXPECT_EQ(ScoreSettings(header), (ScoreSettings{"old.tsf", 2, 2, 3, 3, 320, 240}));
    EXPECT_TRUE(header.Info.Scene == "Scene" && header.Memo == "A\r\nB\r\n" &&
                header.InPoint.Frames == 4);
    // The colour's first three bytes, 01 02 03, come out in opposite order, and the fourth is
    // dropped.
    EXPECT_TRUE(read.Composite.BackColor == 0x030201 && read.Camera.SmoothsWholeFrame);
    // Blur is stored in steps of 20: 2 gives 40 for the camera, and 3 gives 60 for the layer.
    EXPECT_EQ(cmGetCameraFrame(read, 1).MotionBlur, 40);

    const LayerRecord& layer = read.Layers[1];
    EXPECT_TRUE(layer.Name == "Hero" && layer.IsVisible && layer.IsSmoothed &&
                layer.Transparency == TransparencyMode::AlphaChannel);
    EXPECT_EQ(read.Layers[0].Name.size(), 6U);
    const LayerCell cell = layer.Cells[1];
    EXPECT_TRUE(cell.Cel == 7 && cell.Transparency == 75 &&
                cell.TransparencyKey == KeyFlag::Continuous && cell.MotionBlur == 60);
    TapFrame row = {{1.5, 2.5, 0, 50, 200, 100, 0, 0, 45, 3, 4}};
    row.PositionXKey = row.PositionYKey = row.RotationZKey = KeyFlag::Continuous;
    EXPECT_EQ(cmGetTapFrame(read, layer.Tap, 1), row);

    EXPECT_TRUE(read.CelBanks[0].Name == "CAM" && read.CelBanks[0].Cels[0].FileName == "mask.DRS");
    EXPECT_EQ(layer.CelBank, 2);
    EXPECT_EQ(read.CelBanks[2].Folder, folder / "cels/b/");
    EXPECT_EQ(cmGetCelRecord(read, 2, 0), (CelRecord{"b1.DRS", 0, 0, 0, 1, UINT32_MAX, {}}));

    int err = 0;
    EXPECT_EQ(cmReadScoreHeaderFromFile(path, err).value().CameraHeight, 240);
    // Saving replaces the old file with one in the present format, which must read back without
    // losing anything converted.
    ASSERT_TRUE(cmWriteScoreFile(read, path, {}));
    EXPECT_EQ(cmReadScoreFile(path, nullptr, OpenMode::Batch), read);
}

TEST_F(Legacy, OlderFilesHaveNoNamesAndSomeCodesNoMode)
{
    Put(0, u16{2009});
    // In this version the memo is kept as it is; a lone carriage return gets no line feed.
    Put(620, 'A', '\r', '\n', '\r');
    PutText(Column(1) + 303, "Hero");
    // Codes 8 and 12 have no mode and fall back to 1, like code 0. Code 9 is left out because it
    // makes the layer a backlight.
    for (const auto& [code, mode] :
         {std::pair(0, 1), {7, 8}, {8, 1}, {10, 10}, {11, 11}, {12, 1}}) {
        file[Column(1) + 270] = code;
        const ScoreData read = Read().value();
        EXPECT_EQ(int(read.Layers[0].Blend), mode) << code;
        EXPECT_TRUE(read.Layers[0].Name == "BG" && read.Header.Memo == "A\r\n\r" &&
                    read.Header.CelBankCount == 2);
    }
}

TEST_F(Legacy, BuiltInEffectsBecomeEffectColumns)
{
    InstallEffects("probe_1_0.mpi");
    Put(Cell(0, 1), u16{2}, u8{0}, u8{0x40});
    // The last number holds three levels around 100: 0x6E, 0x64 and 0x00 become 10, 0 and -100 in
    // the second frame's row.
    Put(Cell(0, 1) + 28, 1.0F, 9.0F, 0x6E6400);
    Put(Cell(1, 0) + 3, u8{0x10});
    Put(Cell(1, 0) + 32, 30.0F);
    Put(Column(1) + 270, u8{9}, u8{0}, u16{1}, u16{2}, u16{3}, u16{4}, u16{5}, u16{6});

    const ScoreData read = Read().value();
    // The focus effect is not installed. An interactive reader names it and still returns the
    // sheet, whereas batch mode, tried at the end, fails.
    EXPECT_THAT(host.Shown, ElementsAre(testing::HasSubstr("mvFocus.mpf")));
    const auto& camera = read.Camera.Effects.Records;
    ASSERT_EQ(camera.size(), 2U);
    EXPECT_EQ(
        camera[0],
        (EffectLayerRecord{FourCC("WAVE"),
                           0x01000001,
                           "mvWave.mpf",
                           0,
                           true,
                           1,
                           {},
                           2,
                           SharedArray(EffectFrameRow{{0}, {0}, {2}, {9, KeyFlag::Continuous}})}));
    EXPECT_EQ(camera[1].Rows, SharedArray(EffectFrameRow{{0}, {0}, {0}, {10}, {0}, {-100}}));
    const EffectLayerRecord& backlight = read.Layers[0].Effects.Records.at(0);
    // The numbers 1 to 6 fill two groups of four bytes, the last three first and in reverse order,
    // replacing the default 0xFF bytes.
    EXPECT_EQ(backlight.FixedParams, FromHex("00060504 00030201"));
    EXPECT_EQ(backlight.Rows[0], (KeyedValue{30, KeyFlag::Continuous}));

    EXPECT_FALSE(Read(OpenMode::Batch));
    EXPECT_EQ(cmGetErrorID(), Message::ExportPlugInNotFound);
}

TEST_F(Legacy, AnotherVersionOfAPlugInGetsZeros)
{
    InstallEffects("probe.mpi");
    Put(Cell(1, 0) + 36, 0x102030);
    // Read as levels, 0x102030 would give -84, -68 and -52. The row is still there, three
    // variables for two frames, but zero.
    EXPECT_EQ(Read().value().Layers[0].Effects.Records.at(0).Rows, SharedArray(EffectFrameRow(6)));
}

TEST_F(Legacy, RunningOutOfMemoryIsReported)
{
    InstallEffects("probe.mpi");
    Put(Cell(1, 0) + 36, 0x102030);
    // Saved once beforehand, so that the allocations made to fail are the reader's and not those
    // of writing the file.
    WriteBytes(path, file);
    const int failures =
        FailInTurn([&] { return cmReadScoreFile(path, nullptr, OpenMode::Batch).has_value(); },
                   [&] { EXPECT_EQ(TakePendingText(), "Failed to open the x-sheet!"); });
    EXPECT_GT(failures, 0);
}

TEST_F(Legacy, DamageIsRefused)
{
    // The faults cover counts and sizes that are zero, negative or more than the file holds, a
    // memo size that overflows an int once 620 is added, a position that is no number, and a
    // header one byte short.
    const std::function<void()> faults[] = {[&] { Put(2, 0); },
                                            [&] { Put(2, 6000); },
                                            [&] { Put(2, -1); },
                                            [&] { Put(6, u16{0}); },
                                            [&] { Put(8, u16{8001}); },
                                            [&] { Put(10, u16{1}); },
                                            [&] { Put(10, u16{102}); },
                                            [&] { Put(600, INT32_MAX); },
                                            [&] { Put(Column(1) + 6, u16{3}); },
                                            [&] { Put(Cell(1, 1) + 8, std::nanf("")); },
                                            [&] { file.resize(619); }};
    const Bytes whole = file;
    for (const auto& fault : faults) {
        file = whole;
        fault();
        EXPECT_FALSE(Read()) << &fault - faults;
        EXPECT_EQ(TakePendingText(), "Failed to open the x-sheet!");
    }
}

} // namespace
} // namespace movra
