/*
 * Checks text and path helpers against small tables of input and result, with the odd cases beside
 * the plain ones.
 */
#include "utility/text.h"

#include "utility/file/path.h"

#include <gtest/gtest.h>

#include <set>

namespace movra {
namespace {

TEST(Text, IsCutBetweenCharacters)
{
    // あ takes 3 bytes and 🎬 4, so a limit of 3 leaves just the a of "aあb". In the last case each
    // byte after the a looks like a UTF-8 continuation byte; backing up to a lead byte would lose
    // them all, yet five bytes are kept.
    const struct {
        std::string_view Text;
        size_t Limit;
        std::string_view Kept;
    } cases[] = {{"abc", 3, "abc"},
                 {"abc", 2, "ab"},
                 {"aあb", 3, "a"},
                 {"aあb", 4, "aあ"},
                 {"a🎬b", 4, "a"},
                 {"あ", 0, ""},
                 {"a\x83\x8B\x83\x8B\x83\x8B", 5, "a\x83\x8B\x83\x8B"}};
    for (const auto& [text, limit, kept] : cases)
        EXPECT_EQ(CutText(text, limit), kept) << text << limit;
}

TEST(Text, ComparesBytesWithOnlyLatinLettersFolded)
{
    EXPECT_EQ(CompareIgnoringCase("Cel", "cEL"), 0);
    EXPECT_LT(CompareIgnoringCase("cel", "CELS"), 0);
    // Folding goes to lower case: _ is 0x5F, above A but below a. Bytes compare as unsigned, so É,
    // which starts with 0xC3, follows z.
    EXPECT_LT(CompareIgnoringCase("_", "A"), 0);
    EXPECT_LT(CompareIgnoringCase("z", "É"), 0);
    EXPECT_NE(CompareIgnoringCase("é", "É"), 0);
}

TEST(Text, LeadingIntegers)
{
    const std::pair<const char*, int> cases[] = {
        {" -12x3", -12}, {"+7", 7}, {"", 0}, {"x1", 0}, {"99999999999999999999999", INT32_MAX}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(LeadingInteger(text), value) << text;
}

TEST(Text, DefaultLayerNamesNeverRepeat)
{
    // Taken in advance, so no default name may be CAM either.
    std::set<std::string> names = {"CAM"};
    for (int index = 0; index < 300; ++index)
        EXPECT_TRUE(names.insert(mvGetCelLayerName(index)).second) << index;
    EXPECT_EQ(mvGetCelLayerName(0) + mvGetCelLayerName(1) + mvGetCelLayerName(27), "BGAA2");
}

TEST(Path, ComesApartAtTheLastSeparatorAndDot)
{
    // A dot in a folder's name starts no extension, but one that begins the file's name does.
    const struct {
        std::string_view Path, Folder, Extension, Changed;
    } cases[] = {{"/a/scene.A.tsf", "/a/", "tsf", "/a/scene.A.DRS"},
                 {"/a.b/cel", "/a.b/", "", "/a.b/cel.DRS"},
                 {"cel.", "", "", "cel.DRS"},
                 {"/.mpi", "/", "mpi", "/.DRS"}};
    for (const auto& [path, folder, extension, changed] : cases) {
        EXPECT_EQ(mvGetFolderfromFullPath(path), folder);
        EXPECT_EQ(JoinPath(folder, mvGetFileNamefromFullPath(path)), path);
        EXPECT_EQ(mvCopyExtension(path), extension);
        EXPECT_EQ(mvwChangeFileType(path, "DRS"), changed);
    }
}

} // namespace
} // namespace movra
