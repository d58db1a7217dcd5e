/*
 * Drives the shipped DRSL plug-in through the host's calls and checks the files it writes byte by
 * byte. The fixture loads the plug-in for each test and gives it one path in a temporary folder,
 * which Write and Read share along with the last error. FileOf builds files by hand, both as the
 * expected output of the writer and as valid, unusual or damaged input for the reader.
 */
#include "tests/support/fakes.h"
#include "tests/support/images.h"
#include "utility/file/tags.h"

#include <gmock/gmock.h>

#include <random>

namespace movra {
namespace {

using testing::ElementsAre;

constexpr PixelValue E = MV_PIXEL_EMPTY;
constexpr PixelValue A = 0xFF030201;
constexpr PixelValue B = 0x80060504;

// The header takes 32 bytes: four of magic, a revision of 0, a depth of 0x20, width and height in
// two bytes each with the high byte first, and the encoding at offset 10. The rest is zero, and
// the data follows. The offsets that tests pass to WithByte rely on this layout.
Bytes FileOf(int width, int height, uint8_t encoding, std::string_view data)
{
    Bytes file = FromHex("4452494D 00 20");
    AppendBigEndian<uint16_t>(file, width);
    AppendBigEndian<uint16_t>(file, height);
    file.push_back(encoding);
    file.resize(32);
    for (const uint8_t byte : FromHex(data))
        file.push_back(byte);
    return file;
}

Bytes WithByte(Bytes file, size_t at, uint8_t value)
{
    file[at] = value;
    return file;
}

struct Drsl : testing::Test {
    Drsl()
    {
        EXPECT_TRUE(mvInitializeFilePlugIn_ED(nullptr, FPCAP_NATIVE, SHIPPED_PLUG_INS, 1000, &err));
    }
    ~Drsl() override { mvDestroyFilePlugIn(); }

    bool Write(const OwnedHandle& image)
    {
        return mvFilePlugInWriteImage(0, path.c_str(), image.Get(), 0, &err);
    }

    // Drops the answer of the call: a failed read shows as an empty result, and the reason stays
    // in err.
    Pixels Read(uint32_t bitCount = 0)
    {
        MemHandle image = 0;
        mvFilePlugInReadImage(0, path.c_str(), &image, 1, 0, bitCount, &err);
        return PixelsOf(OwnedHandle(image).Get());
    }

    TempFolder folder;
    std::string path = folder / "cel.DRS";
    int err = -1;
};

TEST_F(Drsl, DescribesItselfAndItsFiles)
{
    FilePlugInInfo plugIn;
    ASSERT_TRUE(mvGetFilePlugInInformation(0, &plugIn, &err));
    EXPECT_STREQ(plugIn.Format.Extensions, "DRS");
    EXPECT_TRUE(plugIn.Format.Capabilities == 0x19 && plugIn.Format.MaxWidth == 20000);
    EXPECT_EQ(plugIn.InterfaceVersion, 1000U);
    EXPECT_TRUE(mvFilePlugInSetMovieCompression(0, &err));

    // Neither the image information nor the file check minds a wrong magic, whereas reading the
    // image refuses it. A depth other than 32 already fails the check.
    WriteBytes(path, WithByte(FileOf(300, 2, 1, ""), 0, 'X'));
    FileImageInfo info;
    ASSERT_TRUE(mvGetFilePlugInImageInformation(0, path.c_str(), 0, &info, &err));
    EXPECT_EQ(info.Rect, (MvRect{0, 0, 300, 2}));
    EXPECT_TRUE(info.FrameCount == 1 && info.BitCount == 32);
    EXPECT_TRUE(mvFilePlugInCheckFile(0, path.c_str(), &err));

    WriteBytes(path, WithByte(FileOf(300, 2, 1, ""), 5, 24));
    EXPECT_FALSE(mvFilePlugInCheckFile(0, path.c_str(), &err));
    EXPECT_EQ(err, MVERR_UNSUPPORTED);
}

TEST_F(Drsl, WritesExactlyTheseCodes)
{
    // A two-byte code has a reference in its top five bits and a run length in the lower eleven. A
    // new colour takes a set bit, alpha, red, green and blue, then seven bits of length. So 200
    // pixels of A become a colour code for 127 and 0849, 0x49 = 73 more of the pixel to the left.
    // Runs stop at the end of a row. Encoding 0 holds plain pixels where codes would be longer: a
    // single A takes 4 bytes plain and 5 coded.
    const struct {
        int Width;
        Pixels Image;
        int BitCount;
        uint8_t Encoding;
        const char* Data;
    } cases[] = {
        {1, {A}, 32, 0, "FF010203 0000000000"},
        {1, {E}, 32, 1, "0001 00000000"},
        {3000, Pixels(6000, E), 32, 1, "07FF 03B9 07FF 03B9 00000000"},
        {200, Pixels(200, A), 32, 1, "FF808101FF 0849 00000000"},
        // Above, then above right, which cannot be referred to, then two left and one above.
        {4,
         {A, A, B, B, A, B, A, B},
         32,
         1,
         "FF80810182 C002028302 2001 C002028301 1001 1001 00000000"},
        {4, {B, B, E, E, E, E, B, B}, 32, 1, "C002028302 0002 0002 2802 00000000"},
        {4, {A, A, A, E}, 24, 1, "8000810183 0001 00000000"},
        {2, {A, B}, 24, 0, "00010203 00040506 0000000000"},
    };
    for (const auto& [width, image, bitCount, encoding, data] : cases) {
        ASSERT_TRUE(Write(MakeImage(width, image, bitCount)));
        EXPECT_EQ(ReadBytes(path), FileOf(width, int(image.size()) / width, encoding, data))
            << data;
    }
}

TEST_F(Drsl, ReadsBackWhatItWroteWithOrWithoutTags)
{
    std::mt19937 random(1);
    for (const auto& [width, colours] :
         {std::pair(1, 2U), {2, 3U}, {37, 6U}, {37, 999U}, {20000, 4U}}) {
        Pixels pixels(width * 5);
        // Few colours give long runs and many references, 999 colours mostly new ones. A draw of 0
        // gives the empty pixel.
        std::ranges::generate(pixels,
                              [&] { return E + PixelValue(random() % colours) * 0x1F3B5D79; });
        const OwnedHandle image = MakeImage(width, pixels);
        ASSERT_TRUE(Write(image));
        EXPECT_EQ(Read(), pixels) << width;

        // Puts tags behind the image data, which the reader has to leave alone.
        ASSERT_TRUE(mvAddStartMovraFile(path.c_str(), &err));
        ASSERT_TRUE(mvSetMovraTag(image.Get(), MV_TAG_PREVIEW, &err) && mvCloseMovraTag(1, &err));
        EXPECT_EQ(Read(32), pixels) << width;
        EXPECT_EQ(Read(24), PixelsOf(MakeImage(width, pixels, 24).Get())) << width;
    }
}

TEST_F(Drsl, ReadsCodesThatItWouldNotWrite)
{
    // Empty runs, a run over the end of a row, and a last run that is too long.
    WriteBytes(path, FileOf(2, 3, 1, "7800 C002028300 FF80810183 0001 47FF A5"));
    // 7800 and C002028300 have length 0 and place nothing. Three pixels of A fill the first row
    // and start the second, and 0001 adds an empty one. 47FF refers two rows up and asks for 2047
    // pixels, of which the 2 that remain are filled. The byte A5 after that is ignored.
    EXPECT_THAT(Read(), ElementsAre(A, A, A, E, A, A));
    EXPECT_EQ(err, 0);
}

TEST_F(Drsl, RefusesDamagedFiles)
{
    const Bytes good = FileOf(2, 1, 1, "0002");
    // Each file should fail for one reason only. The one that is too wide has ten runs of 2047,
    // enough for its 20001 pixels, so only the width can be at fault. In the last, 0002 fills the
    // first row and 4002 then refers two rows up from the second.
    const std::pair<const char*, Bytes> cases[] = {
        {"half a header", Bytes(good.begin(), good.begin() + 20)},
        {"magic", WithByte(good, 0, 'X')},
        {"revision", WithByte(good, 4, 1)},
        {"depth", WithByte(good, 5, 24)},
        {"encoding", WithByte(good, 10, 2)},
        {"no width", FileOf(0, 1, 1, "0002")},
        {"too wide", FileOf(20001, 1, 1, "07FF07FF07FF07FF07FF07FF07FF07FF07FF07FF")},
        {"more than the bytes fill", FileOf(20000, 20000, 1, "07FF")},
        {"codes end early", FileOf(2, 1, 1, "0001 FF808101")},
        {"rows end early", FileOf(2, 1, 0, "FF010203 FF0102")},
        {"reference to the left", FileOf(2, 1, 1, "0802")},
        {"reference above", FileOf(2, 2, 1, "0002 4002")}};
    // Compared again after the loop: a refused file must not leave an image handle behind.
    const size_t handles = mvGetHandleCount();
    for (const auto& [fault, file] : cases) {
        WriteBytes(path, file);
        EXPECT_EQ(Read(), Pixels()) << fault;
        EXPECT_EQ(err, MVERR_UNSUPPORTED) << fault;
    }
    EXPECT_EQ(mvGetHandleCount(), handles);

    WriteBytes(path, good);
    EXPECT_EQ(Read(8), Pixels());
    path = folder / "missing.DRS";
    EXPECT_EQ(Read(), Pixels());
    EXPECT_EQ(err, MVERR_FILE_NOT_FOUND);
}

TEST_F(Drsl, AFailedWriteLeavesTheEarlierFile)
{
    ASSERT_TRUE(Write(MakeImage(1, {A})));
    {
        // The file for B would take 32 + 4 + 5 = 41 bytes, so the write breaks off part way, when
        // a file opened in place would already have lost A.
        const FullDisk full(34);
        EXPECT_FALSE(Write(MakeImage(1, {B})));
    }
    EXPECT_EQ(err, MVERR_DISK_FULL);
    EXPECT_FALSE(Write(MakeImage(20001, Pixels(20001))));
    EXPECT_EQ(err, MVERR_SIZE_NOT_SUPPORTED);
    EXPECT_FALSE(Write(OwnedHandle(mvImageCreateMask(8, 8, &err))));
    EXPECT_EQ(err, MVERR_UNSUPPORTED);
    EXPECT_THAT(Read(), ElementsAre(A));
    EXPECT_THAT(folder.Names(), ElementsAre("cel.DRS"));
}

} // namespace
} // namespace movra
