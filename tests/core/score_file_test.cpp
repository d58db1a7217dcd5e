/*
 * Builds a small x-sheet file value by value and checks how it is read, saved and refused.
 * SampleFile labels the places that tests alter, so a test patches one label, passes the bytes to
 * ScoreFile::Read and looks at the result or at the text TakePendingText returns. Read puts the
 * bytes on disk at path, and the saving tests write the sheet back there and compare bytes. Other
 * tests start from the fixture's score instead, and save it before they read it.
 */
#include "core/file/score_file.h"

#include "core/file/paths.h"
#include "core/score/structure.h"
#include "tests/core/file_image.h"
#include "tests/core/fixture.h"

#include <cmath>
#include <filesystem>

namespace movra {
namespace {

using testing::ElementsAre;
using u8 = uint8_t;
using u16 = uint16_t;

// The fields of the sample file whose length varies.
struct Texts {
    std::string Title = "Title";
    // A lone \r is read as \r\n, so the header test expects ab\r\ncd\r\n.
    std::string Memo = "ab\rcd\r";
    // Stored folders are relative to the sheet's folder, with a colon after each name. From a
    // sheet in scene, this leads to the folder sound beside scene.
    std::string SoundFolder = "..:sound:";
    std::string CelFolder = "cels:a:";
    // Ten markers fill the header's list. Further ones are skipped, and places without a stored
    // marker become kNone.
    int MarkerCount = 10;
    std::string Surplus = {}; ///< Follows the fields of the header, and fills what is ignored.
};

// Writes eleven doubles, base + 1 to base + 11, in groups of three, three, three and two, with one
// key byte per value after its group. Bytes 1, 2 and 3 are read as None, Continuous and
// Noncontinuous. The width written follows the argument's type, so base has to be a double.
void PutPlacement(FileImage& file, double base)
{
    file.At("value").Put(base + 1, base + 2, base + 3).At("key").Put(u8{2}, u8{1}, u8{3});
    file.Put(base + 4, base + 5, base + 6, u8{1}, u8{2}, u8{1});
    file.Put(base + 7, base + 8, base + 9, u8{1}, u8{1}, u8{3});
    file.Put(base + 10, base + 11, u8{3}, u8{2});
}

// The order of the calls is the layout of the file, and the type of an argument sets its width:
// u16{...} against a plain int. The version and the window's values come before the sized block
// that holds the header.
void PutHeader(FileImage& file, const Texts& texts)
{
    file.At("version").Put(u16{5102}).At("left").Put(-8, 40).At("columns").Put(8, 30);
    file.At("header size").Begin().At("frames").Put(2).At("layers").Put(1).At("taps").Put(2);
    file.At("CelBanks").Put(2).At("width").Put(640).At("height").Put(480).At("dpi").Put(144);
    file.At("unit").Put(u16{2}).At("rate").Put(30).At("display").Put(u16{4});
    file.At("page").Put(72).At("guide").Put(12).At("title").Text(texts.Title);
    for (const char* text :
         {"Ep", "Seq", "場面", "Sec", "Fr", "Take", "M1", "M2", "\x83\x81\x83\x82"})
        file.Text(text);
    file.Text(texts.Memo).Put(1).At("minutes").Put(2, 3, 4).At("frame").Put(1).At("column").Put(1);
    file.At("tap")
        .Put(1)
        .At("CelBank")
        .Put(1)
        .At("marker count")
        .Put(texts.MarkerCount)
        .At("marker");
    // Cycles through -1, 0 and 1, so that neighbouring markers differ and a shifted read shows up.
    for (int i = 0; i < texts.MarkerCount; ++i)
        file.Put(i % 3 - 1);
    // The surplus lies inside the block, behind its last known field, so a reader must go by the
    // block's size to find the next one.
    file.At("colour").Put(u16{3}).Raw(texts.Surplus).End();
}

// Two frames, one layer with an effect, two CelBanks and two pegbars.
FileImage SampleFile(const Texts& texts = {})
{
    FileImage file;
    PutHeader(file, texts);
    file.Begin().Put(1, 0).At("quality").Put(u16{5}).At("stage quality").Put(u16{2});
    file.At("smoothing").Put(u16{3}, 1).At("threads").Put(4, 2, 0x112233).End();
    file.Begin().Text(texts.SoundFolder).Text("take.wav");
    // Size and content both come from Surplus and agree at any length. The 1 behind them is read
    // correctly only if exactly that many bytes were skipped.
    file.At("ignored size").Put(int(texts.Surplus.size())).Raw(texts.Surplus).Put(1).End();

    file.Begin()
        .Text("Camera")
        .At("camera's tap")
        .Put(0, 1)
        .At("camera shows")
        .Put(u16{18}, 0, 0, -1);
    // One row per frame: a placement, then the motion blur and its key. The second row's blur is
    // 200 + 12 = 212.
    for (const double base : {100, 200}) {
        PutPlacement(file, base);
        file.Put(base + 12, u8{2});
    }
    file.End()
        .Begin()
        .Text("Hero")
        .At("layer's tap")
        .Put(1)
        .At("layer's CelBank")
        .Put(0, 0, 77, 1, 0, 1);
    file.At("blend").Put(u16{8}).At("transparency").Put(u16{3}).At("layer shows").Put(u16{55});
    file.Put(1)
        .At("lower's CelBank")
        .Put(1, 0, -1, 1)
        .At("effect count")
        .Put(1)
        .At("effect")
        .Put(0);
    // base is an int here so that base / 100 is written as a whole cel number, 3 and then 4.
    // Adding 12.0 and 13.0 makes the transparency and the motion blur doubles.
    for (const int base : {300, 400}) {
        file.Put(base / 100);
        PutPlacement(file, base);
        file.Put(base + 12.0, u8{3}, base + 13.0, u8{2});
    }
    // The cells of the two sub-tracks alternate frame by frame, so the lower track is read as 5
    // and 7.
    file.Put(5, 6, 7, 8).End();

    file.Begin().At("fixed size").Put(4).At("variables").Put(u16{2}).At("plug-in").Put(kGlow);
    file.At("plug-in version").Put(0x02050007).Text("glow.mpf").At("mask").Put(1, 0);
    file.At("effect shows").Put(u16{2}).Raw("abcd").At("effect value");
    // Two variables over two frames make four pairs of value and key.
    file.Put(1.0, u8{1}, 2.0, u8{2}, 3.0, u8{3}, 4.0, u8{1}).End();

    file.Begin()
        .Text("A")
        .Text(texts.CelFolder)
        .Put(0)
        .At("cel count")
        .Put(2)
        .At("row")
        .Put(0)
        .At("cel")
        .Put(1);
    // The colon in the second name is part of the file name, because only folders use it as a
    // separator. The -1 at the end of that cel comes back as UINT32_MAX.
    file.Text("a1.DRS")
        .Put(10, 20, 72.5, 1, 0)
        .Text("a:2.DRS")
        .Put(30, 40)
        .At("cel dpi")
        .Put(0.0, 9, -1)
        .End();
    file.Begin().Text("Empty").Text("").Put(0, 0, 0, 0).End();
    // Two pegbars with two frames each. The second frame of the second one has base 700 + 100,
    // hence the 801 to 811 that the reading test expects.
    for (const double base : {500, 700}) {
        file.At("last size").Begin().Text("Tap").Put(0xFF00FF);
        PutPlacement(file, base);
        PutPlacement(file, base + 100);
        file.End();
    }
    return file;
}

struct ScoreFile : CoreTest {
    // Replaces the file at path and reads it. An empty result is a refusal; tests that count on
    // success call value(), which throws on one. The window's values go to the member values,
    // since ScoreData does not carry them and a later save has to be given them.
    std::optional<ScoreData> Read(ByteSpan bytes, OpenMode mode = OpenMode::Interactive)
    {
        WriteBytes(path, bytes);
        return cmReadScoreFile(path, &values, mode);
    }

    // The sheet lies one level down, so that a stored .. still ends inside the temporary folder.
    std::string path = folder / "scene/shot.tsf";
    ScoreWindowValues values;
};

TEST_F(ScoreFile, EveryFieldIsReadFromItsPlace)
{
    const ScoreData read = Read(SampleFile().Data).value();
    EXPECT_EQ(values, (ScoreWindowValues{-8, 40, 8, 30}));
    // The name shot.tsf comes from the path; the bytes contain no name for the sheet.
    const ScoreHeader header = {
        {"shot.tsf", 2, 1, 2, 2, 640, 480, 144, LengthUnit::Millimetres, 30,
         FrameMode::PageAndFrame, 72, 12},
        {"Title", "Ep", "Seq", "場面", "Sec", "Fr", "Take", {"M1", "M2", "\x83\x81\x83\x82"}},
        "ab\r\ncd\r\n",
        {1, 2, 3, 4},
        1,
        1,
        1,
        1,
        {-1, 0, 1, -1, 0, 1, -1, 0, 1, -1},
        3};
    EXPECT_EQ(read.Header, header);
    int err = 0;
    // Reading the header alone must give the same result as reading the whole sheet.
    EXPECT_EQ(cmReadScoreHeaderFromFile(path, err), header);
    EXPECT_EQ(read.Composite, (CompositeInfo{true, false, RenderQuality::High, RenderQuality::Low,
                                             Smoothing::All, true, 4, 2, 0x112233}));
    EXPECT_EQ(read.Sound, (ScoreSound{folder / "sound/take.wav", true}));

    using enum KeyFlag;
    const Placement placement = {801,  802,           803,           804,        805,  806,
                                 807,  808,           809,           810,        811,  Continuous,
                                 None, Noncontinuous, None,          Continuous, None, None,
                                 None, Noncontinuous, Noncontinuous, Continuous};
    EXPECT_EQ(cmGetTapFrame(read, 1, 1), TapFrame{placement});
    EXPECT_TRUE(read.Camera.SmoothsWholeFrame && cmGetCameraFrame(read, 1).MotionBlur == 212);

    const LayerRecord& layer = read.Layers[0];
    EXPECT_TRUE(!layer.IsVisible && layer.IsSmoothed && !layer.TilesX && layer.TilesY &&
                layer.Blend == BlendMode::Screen);
    EXPECT_EQ(layer.Lower, (SubTrack{true, 1, SharedArray(std::vector<SubLayerCell>{{5}, {7}})}));
    const LayerCell cell = layer.Cells[1];
    EXPECT_TRUE(cell.Cel == 4 && cell.Transparency == 412 &&
                cell.TransparencyKey == Noncontinuous && cell.MotionBlur == 413);
    EXPECT_EQ(layer.Effects.Records.at(0),
              (EffectLayerRecord{
                  kGlow,
                  0x02050007,
                  "glow.mpf",
                  1,
                  false,
                  2,
                  {'a', 'b', 'c', 'd'},
                  2,
                  SharedArray(EffectFrameRow{{1}, {2, Continuous}, {3, Noncontinuous}, {4}})}));
    EXPECT_EQ(read.CelBanks[0].Folder, folder / "scene/cels/a/");
    EXPECT_EQ(cmGetCelRecord(read, 0, 1), (CelRecord{"a:2.DRS", 30, 40, 0, 9, UINT32_MAX, {}}));
    EXPECT_EQ(read.CelBanks[1], (CelBankRecord{"Empty", "", 0, 0, {}}));

    EXPECT_EQ(feedback.BarCaption, "X-sheet Loading...");
    // The steps announced to the progress bar must be used up exactly, and the bar closed.
    EXPECT_TRUE(feedback.StepsLeft == 0 && feedback.OpenBars == 0);
}

TEST_F(ScoreFile, SavingGivesBackTheSameBytes)
{
    // An unchanged folder must be saved in the spelling it was read in, even one like C::cels\a:
    // that mixes separators and would resolve to something tidier. The last entry is not valid
    // UTF-8, so its raw bytes have to survive as well.
    for (const char* stored : {"cels:a:", "", "..:.hidden:..x:", "C::cels\\a:", "::server:share:",
                               "\\\\server\\share\\", "\x83\x5A\x83\x8B:"}) {
        const Bytes original =
            SampleFile({.Memo = "a\r\nb\n", .SoundFolder = stored, .CelFolder = stored}).Data;
        const ScoreData read = Read(original).value();
        // If the original stayed in place, a save that wrote nothing would pass the comparison
        // below.
        std::filesystem::remove(path);
        ASSERT_TRUE(cmWriteScoreFile(read, path, values)) << stored;
        EXPECT_EQ(ReadBytes(path), original) << stored;
    }
}

TEST_F(ScoreFile, WhatIsTooLongIsPassedOver)
{
    const ScoreData plain = Read(SampleFile({.Title = std::string(62, 't')}).Data).value();
    // The title is cut between characters: behind 62 letters no part of the first kana may remain.
    // Markers 11 to 13, the surplus in the header and the one in the ignored block are passed over
    // too, so the result equals the plain sheet.
    const Texts longer = {
        .Title = std::string(62, 't') + "あいう", .MarkerCount = 13, .Surplus = "future"};
    EXPECT_EQ(Read(SampleFile(longer).Data), plain);
    EXPECT_EQ(Read(SampleFile({.MarkerCount = 2}).Data).value().Header.Markers[2], kNone);
}

TEST_F(ScoreFile, OnlyKnownVersionsAreOpened)
{
    EXPECT_TRUE(Read(SampleFile().Patched("version", u16{5000}).Data));
    // 5000 and the sample's 5102 are accepted, so 4999 and 5103 try the neighbours of both. 0x8000
    // would be negative in a signed 16-bit number.
    for (const u16 version : {5103, 4999, 2011, 0x8000}) {
        EXPECT_FALSE(Read(SampleFile().Patched("version", version).Data));
        EXPECT_EQ(TakePendingText(), "Wrong x-sheet version!") << version;
    }
    EXPECT_FALSE(cmReadScoreFile(folder / "missing.tsf", nullptr, OpenMode::Batch));
    EXPECT_EQ(TakePendingText(), "Failed to open the x-sheet!");
}

TEST_F(ScoreFile, DamageIsRefused)
{
    const FileImage file = SampleFile();
    const auto expectRefused = [&](ByteSpan bytes, const std::string& fault) {
        EXPECT_FALSE(Read(bytes)) << fault;
        EXPECT_EQ(TakePendingText(), "Failed to open the x-sheet!") << fault;
    };
    // These values break a limit or contradict the bytes that follow. Three frames are claimed
    // where the rows hold two; an eleventh marker would need four bytes where the header has only
    // the two of the colour left; an ignored size of 5 exceeds the four bytes remaining in its
    // block. Indexes start at 0, so with two pegbars or CelBanks 2 is the first wrong one.
    const std::pair<const char*, std::vector<int>> numbers[] = {{"header size", {20, -1}},
                                                                {"last size", {100, 1000}},
                                                                {"frames", {0, 3, 6001}},
                                                                {"layers", {0, 2, 101}},
                                                                {"taps", {0, 3, 102}},
                                                                {"CelBanks", {0, 301}},
                                                                {"width", {0, 8001}},
                                                                {"height", {0, -1}},
                                                                {"dpi", {0, 801}},
                                                                {"rate", {0, 61}},
                                                                {"page", {0}},
                                                                {"guide", {0}},
                                                                {"marker count", {11, -1}},
                                                                {"ignored size", {5, -1}},
                                                                {"camera's tap", {2, -1}},
                                                                {"layer's tap", {2, -1}},
                                                                {"layer's CelBank", {2, -2}},
                                                                {"lower's CelBank", {2}},
                                                                {"mask", {2}},
                                                                {"effect count", {2, -1}},
                                                                {"fixed size", {5, -1}},
                                                                {"cel count", {3, INT32_MAX, -1}}};
    for (const auto& [field, wrong] : numbers) {
        // The inner parentheses make a std::string first. Without them, two char pointers would be
        // added, which does not compile.
        for (const int value : wrong)
            expectRefused(file.Patched(field, value).Data, field + (" " + std::to_string(value)));
    }
    for (const char* field : {"title", "variables"})
        expectRefused(file.Patched(field, u16{0xFFFF}).Data, field);
    // NaN compares false with every bound, so a range check written as "below or above" would let
    // it through. HUGE_VAL stands for infinity.
    for (const char* field : {"value", "effect value", "cel dpi"}) {
        expectRefused(file.Patched(field, std::nan("")).Data, field);
        expectRefused(file.Patched(field, HUGE_VAL).Data, field);
    }
    // Cuts the file at every seventh length, starting with an empty one, so the end falls inside
    // fields of different kinds. The full length is left out because those bytes are valid.
    for (size_t size = 0; size < file.Data.size(); size += 7)
        expectRefused(ByteSpan(file.Data).first(size), "cut to " + std::to_string(size));
    EXPECT_EQ(feedback.OpenBars, 0);
}

TEST_F(ScoreFile, ViewStateAndSettingsOutOfRangeGoBackToTheirDefaults)
{
    // The second number is the default that replaces a value out of range. These fields are four
    // bytes wide and those in words two, and the types here must match, because the patch
    // overwrites bytes in place.
    const std::pair<const char*, int> longs[] = {
        {"left", 0},    {"columns", 5},    {"minutes", 0}, {"frame", 0},
        {"column", 0},  {"tap", 0},        {"CelBank", 0}, {"marker", kNone},
        {"threads", 1}, {"effect", kNone}, {"row", 0},     {"cel", 0}};
    const std::pair<const char*, u16> words[] = {
        {"unit", 1},          {"display", 3},      {"colour", 0},       {"quality", 4},
        {"stage quality", 3}, {"smoothing", 1},    {"camera shows", 1}, {"blend", 1},
        {"transparency", 4},  {"layer shows", 51}, {"effect shows", 1}};
    // Reads a file with one wrong field, saves it and compares it with the sample that holds the
    // default there. That proves the repair and also that no other byte changed.
    const auto expectRepaired = [&](const char* field, auto wrong, auto initial) {
        const ScoreData read = Read(SampleFile().Patched(field, wrong).Data).value();
        ASSERT_TRUE(cmWriteScoreFile(read, path, values));
        EXPECT_EQ(ReadBytes(path), SampleFile().Patched(field, initial).Data) << field;
    };
    for (const auto& [field, initial] : longs) {
        expectRepaired(field, 40000, initial);
        expectRepaired(field, -40000, initial);
    }
    // 52 suits the whole table: even for "layer shows", where the sample's 55 is accepted, it is
    // replaced.
    for (const auto& [field, initial] : words)
        expectRepaired(field, u16{52}, initial);
    // With two frames and one layer, 2 is the first index past the end for both fields. Three
    // threads fall back to 1 although the sample's 4 is accepted, so a plain upper limit would not
    // do.
    expectRepaired("frame", 2, 0);
    expectRepaired("column", 2, 0);
    expectRepaired("threads", 3, 1);
    expectRepaired("camera shows", u16{62}, u16{1});
    expectRepaired("key", u8{0}, u8{1});
}

TEST_F(ScoreFile, AnEffectWithoutItsPlugInIsDroppedOnlyIfTheUserAgrees)
{
    for (const uint32_t id : {kGlow, kWarp, kFlat})
        AddEffect(score, ScoreColumn(), id);
    AddEffect(score, LayerColumn(1), kWarp);
    // Current points at flat, the third effect. When warp is dropped from place 1, flat moves from
    // 2 to 1 and Current has to follow. The layer's list loses its only effect and must equal a
    // new, empty list.
    score.Camera.Effects.Current = 2;
    score.Layers[1].Effects.Current = 0;
    ASSERT_TRUE(cmWriteScoreFile(score, path, {}));
    std::filesystem::remove(plugIns / "warp.mpf");
    // Registering again after the file is gone makes warp unknown to the reader.
    plugIns.RegisterEffects();

    const ScoreData read = cmReadScoreFile(path, nullptr, OpenMode::Interactive).value();
    const auto& all = score.Camera.Effects.Records;
    EXPECT_EQ(read.Camera.Effects, (EffectList{true, 1, {all[0], all[2]}}));
    EXPECT_EQ(read.Layers[1].Effects, EffectList());
    const std::string question =
        "Unable to find the plug-in warp.mpf! Delete this plug-in layer on opening?";
    // The question comes once for each lost effect, even when both need the same plug-in. The
    // exchange empties the list for the second half of the test.
    EXPECT_THAT(std::exchange(host.Shown, {}), ElementsAre(question, question));

    // Answering No is a choice and not an error, so no message is pending. Batch mode cannot ask
    // and reports a message instead. The single question found at the end comes from the
    // interactive call, which stops at the first No.
    host.Reply = Answer::No;
    EXPECT_FALSE(cmReadScoreFile(path, nullptr, OpenMode::Interactive));
    EXPECT_EQ(cmGetErrorID(), Message::None);
    EXPECT_FALSE(cmReadScoreFile(path, nullptr, OpenMode::Batch));
    EXPECT_EQ(TakePendingText(),
              "Unable to export because the plug-in file warp.mpf cannot be found!");
    EXPECT_THAT(host.Shown, ElementsAre(question));
}

TEST_F(ScoreFile, AnEffectThatItsPlugInWouldMisreadIsOfAWrongVersion)
{
    const FileImage file = SampleFile();
    // The three files differ from the sample in the second byte of the version, in the plug-in's
    // identity, and in having one variable where glow has two. The message names the plug-in as
    // the file does, even for warp's number, and its 2 is the top byte of the version.
    for (const FileImage& wrong :
         {file.Patched("plug-in version", 0x02040007), file.Patched("plug-in", kWarp),
          file.Patched("variables", u16{1})}) {
        EXPECT_FALSE(Read(wrong.Data, OpenMode::Batch));
        EXPECT_THAT(TakePendingText(),
                    testing::StartsWith("Wrong version of the plug-in glow.mpf! (The plug-in "
                                        "version registedred in the x-sheet is 2."));
    }
}

TEST(StoredPaths, AreResolvedAgainstTheSheetsFolder)
{
    // Empty parts and single dots inside a path vanish, and a missing final separator is added.
    // Surplus .. parts stop at the root, while .a, ..b and ... are ordinary names. A drive, or a
    // double colon in front, makes the path absolute, so the sheet's folder is not used.
    const std::pair<const char*, const char*> cases[] = {{"cels:a:", "/work/s/cels/a/"},
                                                         {"..:cels:", "/work/cels/"},
                                                         {":cels\\.:a", "/work/s/cels/a/"},
                                                         {"..:..:..:..:x:", "/x/"},
                                                         {".a:..b:...:", "/work/s/.a/..b/.../"},
                                                         {"a:..", "/work/s/"},
                                                         {"C::cels:", "C:/cels/"},
                                                         {"::server:share:", "//server/share/"}};
    for (const auto& [stored, resolved] : cases)
        EXPECT_EQ(cmResolveFolderPath(stored, "/work/s/"), resolved);
}

TEST_F(ScoreFile, ASceneStillOpensAfterItsFolderIsMoved)
{
    // Reading takes the name from the path, so it has to be set here for the comparison with score
    // to hold.
    score.Header.Name = "shot.tsf";
    // The sheet's own folder contains a colon, which the stored form would take for a separator.
    // Saving still works because only the way from the sheet to the other folders is stored. For
    // the same reason the scene opens after the rename below.
    score.Sound.Path = folder / "a:b/take.wav";
    score.CelBanks[0].Folder = folder / "a:b/c/cels/";
    score.CelBanks[1].Folder = score.CelBanks[2].Folder = folder / "a:b/";
    cmAllocCelRecords(score, 1, 1);
    ASSERT_TRUE(cmWriteScoreFile(score, folder / "a:b/shot.tsf", {}));
    // The detour through c/.. must not appear in the resolved folders.
    EXPECT_EQ(cmReadScoreFile(folder / "a:b/c/../shot.tsf", nullptr, OpenMode::Batch), score);

    std::filesystem::rename(folder / "a:b", folder / "moved");
    const ScoreData moved =
        cmReadScoreFile(folder / "moved/shot.tsf", nullptr, OpenMode::Batch).value();
    EXPECT_EQ(moved.Sound.Path, folder / "moved/take.wav");
    EXPECT_EQ(moved.CelBanks[0].Folder, folder / "moved/c/cels/");
}

TEST_F(ScoreFile, WhatTheFormatCannotHoldFailsTheSave)
{
    const std::string beside = folder / "";
    // Colons and backslashes would be read back as separators. 65536 is one more than a 16-bit
    // length can express. The NaN sits in the last frame of the last pegbar, so every row has to
    // be checked. Tap 4 is one past the four pegbars, and the last two faults make the header's
    // counts disagree with the data.
    const std::function<void(ScoreData&)> faults[] = {
        [&](ScoreData& s) { s.CelBanks[0].Folder = beside + "a:b/"; },
        [&](ScoreData& s) { s.CelBanks[0].Folder = beside + "a\\b/"; },
        [&](ScoreData& s) { s.CelBanks[0].Folder = beside + std::string(255, 'x') + "/"; },
        [&](ScoreData& s) { s.Sound.Path = beside + "a:b.wav"; },
        [](ScoreData& s) { s.Header.Memo = std::string(65536, 'm'); },
        [](ScoreData& s) { s.Header.Info.Take = std::string(64, 't'); },
        [](ScoreData& s) { s.Taps[3].Frames.Edit()[25].CenterY = std::nan(""); },
        [](ScoreData& s) { s.Layers[2].Tap = 4; },
        [](ScoreData& s) { s.Layers.pop_back(); },
        [](ScoreData& s) { ++s.Header.FrameCount; }};
    path = folder / "shot.tsf";
    WriteText(path, "old");
    for (const auto& fault : faults) {
        // A fresh copy per fault keeps score intact, which the saves after the loop rely on.
        ScoreData faulty = score;
        fault(faulty);
        EXPECT_FALSE(cmWriteScoreFile(faulty, path, {})) << &fault - faults;
        EXPECT_EQ(TakePendingText(), "Failed to save the x-sheet!");
    }
    {
        // The block confines the full disk to this one save.
        const FullDisk full(5000);
        EXPECT_FALSE(cmWriteScoreFile(score, path, {}));
    }
    EXPECT_EQ(TakePendingText(), "Failed to save the x-sheet!");
    MakeReadOnly(path);
    EXPECT_FALSE(cmWriteScoreFile(score, path, {}));
    EXPECT_EQ(TakePendingText(), "shot.tsf is read-only, unable to overwrite!");

    // A failed save must leave the old file untouched and no partial or temporary file beside it.
    EXPECT_EQ(ReadText(path), "old");
    EXPECT_THAT(folder.Names(), ElementsAre("scene", "shot.tsf"));
}

} // namespace
} // namespace movra
