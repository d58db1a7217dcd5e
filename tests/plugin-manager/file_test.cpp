/*
 * Checks the registry of file format plug-ins: which formats are admitted, how they are sorted,
 * found and listed, and how operations pass values to and from a plug-in. A format is known by a
 * number, its place in the whole sorted list from 0, and by an index, its place from 1 among the
 * formats that suit a mask. FileRegistry adds formats before registering them, while
 * FileOperations registers a single probe that logs its calls. Registering again replaces the
 * earlier list.
 */
#include "tests/support/fakes.h"
#include "utility/text.h"

#include <gmock/gmock.h>

namespace movra {
namespace {

using testing::ElementsAre;

constexpr uint32_t kReadWrite = FPCAP_READ | FPCAP_WRITE;

std::vector<std::string> RegisteredNames()
{
    std::vector<std::string> names;
    // The next number to ask for is the count of names so far, and the loop ends at the first
    // number the registry refuses.
    for (FilePlugInInfo info; mvGetFilePlugInInformation(names.size(), &info, nullptr);) {
        EXPECT_EQ(info.Number, names.size());
        names.emplace_back(info.Format.Name);
    }
    return names;
}

// The list with "|" in place of each terminator.
std::string Filter(uint32_t mask, bool withAll, const char* more)
{
    std::string list;
    char* block = mvwFilePlugInMakeFilter(mask, withAll, more, nullptr);
    // The list is a run of terminated texts closed by an empty one: "a", "b" and the empty text
    // give "a|b|". A null block gives an empty list.
    for (const char* text = block; text && *text; text += std::strlen(text) + 1)
        list.append(text) += '|';
    mvFreePtr(block);
    return list;
}

struct FileRegistry : testing::Test {
    // Five formats with different capabilities. The fifth claims the extension tif as well, so
    // that lookups have two candidates where both are admitted.
    void AddTypicalFormats()
    {
        folder.AddFormat("1.mpi", MakeFormat("TIFF", "TIF  TIFF", FPCAP_READ));
        folder.AddFormat("2.mpm",
                         MakeFormat("Movie", "MOV", FPCAP_MOVIE | FPCAP_QUICKTIME | kReadWrite));
        folder.AddFormat("3.mpi",
                         MakeFormat("DRSL", "DRS", FPCAP_NATIVE | kReadWrite, FourCC("DRSL")));
        folder.AddFormat("4.mpi", MakeFormat("Layers", "PSD", FPCAP_LAYERED | FPCAP_READ));
        folder.AddFormat("5.mpi", MakeFormat("Usurper", "tif", FPCAP_NATIVE | kReadWrite));
    }

    PlugInFolder folder;
    int err = -1;
};

TEST_F(FileRegistry, AdmitsFormatsByModeAndCapability)
{
    AddTypicalFormats();
    // Registered this way, the DRSL format is left out, while the layered one and Usurper are
    // admitted.
    ASSERT_TRUE(mvInitializeFilePlugIn_E(nullptr, 0, (folder / "").c_str(), kTestHostId, &err));
    EXPECT_THAT(RegisteredNames(), ElementsAre("Layers", "Movie", "TIFF", "Usurper"));
    EXPECT_EQ(mvGetFilePlugInCountEx(FPCAP_READ), 4U);
    uint32_t number = 0;
    EXPECT_TRUE(mvGetFilePlugInNumber("a.tif", 0, &number, &err));
    // Both TIFF, number 2, and Usurper, number 3, claim the extension; the earlier one is found.
    EXPECT_EQ(number, 2U);

    ASSERT_EQ(folder.RegisterFormats(), 0);
    EXPECT_THAT(RegisteredNames(), ElementsAre("DRSL", "Movie", "TIFF"));
    // Movie is registered and can read, but is not counted among the formats for reading images.
    EXPECT_EQ(mvGetFilePlugInCountEx(FPCAP_READ), 2U);

    ASSERT_EQ(folder.RegisterFormats(FPCAP_WRITE), 0);
    // TIFF drops out because it cannot write.
    EXPECT_THAT(RegisteredNames(), ElementsAre("DRSL", "Movie"));
}

TEST_F(FileRegistry, SortsByNameWithOneTypeMovedToTheFront)
{
    int count = 0;
    for (const char* name : {"b", "A", "y", "a", "x", "z"}) {
        // Both x and y get the type TPIC, but only y, which was added first, moves to the front. x
        // keeps its place by name.
        const uint32_t type = *name == 'x' || *name == 'y' ? FourCC("TPIC") : FourCC("TEST");
        folder.AddFormat(std::to_string(++count) + ".mpi", MakeFormat(name, "X", 0, type));
    }
    ASSERT_EQ(folder.RegisterFormats(), 0);
    EXPECT_THAT(RegisteredNames(), ElementsAre("y", "A", "a", "b", "x", "z"));
}

TEST_F(FileRegistry, HoldsWhatAPlugInReportsToItsFields)
{
    // The 61 letters and the three bytes of the Japanese character make 64 and leave no room for a
    // terminator. Cutting off one byte would split the character, so it has to go as a whole.
    FileFormat format = MakeFormat("", "", 0);
    (std::string(61, 'n') + "あ").copy(format.Name, sizeof format.Name);
    std::ranges::fill(format.Extensions, 'e');
    // More type codes than the block can hold; the count is cut to the limit.
    format.TypeCodeCount = 4000;
    folder.AddFormat("a.mpi", format);
    ASSERT_EQ(folder.RegisterFormats(), 0);

    FilePlugInInfo info;
    ASSERT_TRUE(mvGetFilePlugInInformation(0, &info, &err));
    EXPECT_EQ(FieldText(info.Format.Name), std::string(61, 'n'));
    EXPECT_EQ(FieldText(info.Format.Extensions), std::string(63, 'e'));
    EXPECT_TRUE(info.Format.TypeCodeCount == MV_MAX_TYPE_CODES);
}

TEST_F(FileRegistry, FindsPlugInsByExtensionNumberAndIndex)
{
    AddTypicalFormats();
    ASSERT_EQ(folder.RegisterFormats(), 0);
    uint32_t found = 0;
    // Case does not matter, and the dot in the folder name "b.c" is not taken for the start of an
    // extension. For reading, DRSL has index 1 and TIFF index 2; TIFF's number is 2 as well, since
    // Movie is number 1.
    for (const char* name : {"a.tif", "/b.c/B.TIFF", "c.Tif"}) {
        EXPECT_TRUE(mvGetFilePlugInNumber(name, FPCAP_READ, &found, &err) && found == 2) << name;
        EXPECT_TRUE(mvGetFilePlugInIndex(name, FPCAP_READ, &found, &err) && found == 2) << name;
        EXPECT_EQ(err, 0);
    }
    // Extensions have to match as a whole and belong to the last part of the path. "g." has an
    // empty one, which must not match the gap between the two spaces in "TIF  TIFF". Movie is not
    // offered for reading, so h.mov finds nothing.
    for (const char* name : {"d.tiff2", "tif", "e.tif/f", "g.", "h.mov"}) {
        EXPECT_FALSE(mvGetFilePlugInNumber(name, FPCAP_READ, &found, &err)) << name;
        EXPECT_EQ(err, MVERR_NO_PLUGIN);
    }
    // Two formats can write: DRSL has index 1 and number 0, Movie index 2 and number 1. Indexes 0
    // and 3 therefore lie outside, and TIFF, number 2, has no index here.
    EXPECT_TRUE(mvIndexToFilePlugInNumber(2, FPCAP_WRITE, &found, &err) && found == 1);
    EXPECT_TRUE(mvFilePlugInNumberToIndex(1, FPCAP_WRITE, &found, &err) && found == 2);
    EXPECT_FALSE(mvIndexToFilePlugInNumber(0, FPCAP_WRITE, &found, &err));
    EXPECT_FALSE(mvIndexToFilePlugInNumber(3, FPCAP_WRITE, &found, &err));
    EXPECT_FALSE(mvFilePlugInNumberToIndex(2, FPCAP_WRITE, &found, &err));
}

TEST_F(FileRegistry, MakesFilterLists)
{
    AddTypicalFormats();
    ASSERT_EQ(folder.RegisterFormats(), 0);
    // Each format's own patterns are in lower case, the pattern for all images in upper case. The
    // caller's extra text comes last.
    EXPECT_EQ(Filter(FPCAP_READ, true, "X-sheet (*.tsf)|*.tsf|"),
              "DRSL (*.drs)|*.drs|TIFF (*.tif;*.tiff)|*.tif;*.tiff|"
              "All Image Type|*.DRS;*.TIF;*.TIFF|X-sheet (*.tsf)|*.tsf|");
    // A format needs all the capabilities of the mask: Movie can write but is not native.
    EXPECT_EQ(Filter(FPCAP_NATIVE | FPCAP_WRITE, false, nullptr), "DRSL (*.drs)|*.drs|");
    EXPECT_EQ(mvwFilePlugInMakeFilter(FPCAP_SOUND, 1, nullptr, &err), nullptr);
    EXPECT_EQ(err, MVERR_NO_PLUGIN);
}

// Members are set up before the constructor's body runs, so the probe is already in the folder
// when the formats are registered. The folder has to be declared before path, whose initializer
// adds the probe to it.
struct FileOperations : testing::Test {
    FileOperations() { EXPECT_EQ(folder.RegisterFormats(), 0); }

    // Plays the plug-in: notes the selector and the block as received, then fills in results
    // whatever the answer is, so that a test can see whether the manager passes them on. On
    // failure the error code is the selector itself, which tells later which call an error came
    // from.
    int Answer(const ProbeCall& call)
    {
        auto& block = *static_cast<FilePlugInParam*>(call.Block);
        EXPECT_TRUE(block.PlugInHandle == FourCC("TEST"));
        selectors.push_back(call.Selector);
        seen = block;
        callsSinceLoading = call.CallsSinceLoading;
        // Allocated even when the call is to fail; the manager then has to free it.
        if (call.Selector == FILE_READ_IMAGE)
            block.Image = mvAlloc(1, nullptr);
        block.Layer = 7;
        block.ImageRect = {0, 0, 8, 9};
        *call.Err = answer == 0 ? call.Selector : 0;
        return answer;
    }

    int answer = 1;
    std::vector<int> selectors;
    FilePlugInParam seen = {};
    int callsSinceLoading = 0;
    int err = -1;
    PlugInFolder folder;
    std::string path = folder.AddFormat("a.mpm", MakeFormat("A", "A", FPCAP_MOVIE),
                                        [this](const ProbeCall& call) { return Answer(call); });
};

TEST_F(FileOperations, HandOverResultsOnlyOnSuccess)
{
    // Compared at the end to show that the images of the unsuccessful rounds were freed.
    const size_t handles = mvGetHandleCount();
    for (const int given : {0, 2, 1}) {
        answer = given;
        MemHandle image = 99;
        EXPECT_EQ(mvFilePlugInReadImage(0, "cel", &image, 3, 4, 24, &err), given);
        // Starts as 99, so the manager has to clear it unless the answer is 1. OwnedHandle frees
        // the image of the successful round.
        EXPECT_EQ(bool(OwnedHandle(image)), given == 1);
        EXPECT_TRUE(seen.Frame == 3 && seen.Layer == 4 && seen.WantedBitCount == 24 &&
                    seen.PositionZ == MV_NO_POSITION_Z);

        uint32_t layer = 99;
        MvWindow dialog = nullptr;
        mvFilePlugInSelectLayerDialog(0, "cel", nullptr, &dialog, &layer, &err);
        // Neither the 7 the probe put in the block nor the earlier 99 may come out unless the
        // answer is 1.
        EXPECT_EQ(layer, given == 1 ? 7U : 0U);
        EXPECT_TRUE(seen.Header.DialogWindow == &dialog);

        FileImageInfo info = {};
        mvGetFilePlugInImageInformation(0, "cel", 0, &info, &err);
        // Unlike the two calls above, this one also hands its result over when the answer is 2.
        EXPECT_EQ(info.Rect.Bottom, given == 0 ? 0 : 9);
    }
    EXPECT_EQ(mvGetHandleCount(), handles);
    EXPECT_FALSE(mvFilePlugInCheckFile(1, "cel", &err));
    EXPECT_EQ(err, MVERR_NO_PLUGIN);
}

TEST_F(FileOperations, AMovieKeepsItsPlugInLoadedUntilItEnds)
{
    // No movie has been created, so the call is refused without reaching the plug-in and err keeps
    // its starting value.
    EXPECT_FALSE(mvFilePlugInAddMovie(0, 1, 1, &err));
    EXPECT_EQ(err, -1);

    ASSERT_TRUE(mvFilePlugInCreateMovie(0, "movie", 0, 0, 720, 540, 24, 0, &err));
    EXPECT_TRUE(seen.MovieRect.Right == 720 && seen.FramesPerSecond == 24);
    EXPECT_TRUE(mvFilePlugInCheckFile(0, "cel", &err));
    EXPECT_TRUE(mvFilePlugInAddMovie(0, 5, 3, &err));
    EXPECT_TRUE(seen.Image == 5 && seen.HoldCount == 3);
    EXPECT_TRUE(mvFilePlugInCloseMovie(0, &err));
    // Create, check, add and close make four calls within a single loading; the check in the
    // middle must not unload the module.
    EXPECT_EQ(callsSinceLoading, 4);
    EXPECT_FALSE(IsLoaded(path));

    // Comes after the movie was closed, so the module is loaded anew for this call.
    EXPECT_TRUE(mvFilePlugInAddSoundMovie(0, "movie", "sound", &err));
    EXPECT_STREQ(seen.SoundPath, "sound");
    mvDestroyFilePlugIn();
    EXPECT_THAT(selectors, ElementsAre(FILE_CREATE_MOVIE, FILE_CHECK_FILE, FILE_ADD_MOVIE,
                                       FILE_CLOSE_MOVIE, FILE_ADD_SOUND_MOVIE, FILE_DESTROY));
    EXPECT_EQ(mvGetFilePlugInCount(), 0U);
}

TEST_F(FileOperations, AMovieThatCannotBeCreatedIsRecovered)
{
    answer = 0;
    EXPECT_FALSE(mvFilePlugInCreateMovie(0, "movie", 0, 0, 720, 540, 24, 0, &err));
    // The probe fails the recovery as well, with the code FILE_RECOVER_MOVIE, but the caller is to
    // see the error of the creation.
    EXPECT_EQ(err, FILE_CREATE_MOVIE);
    EXPECT_THAT(selectors, ElementsAre(FILE_CREATE_MOVIE, FILE_RECOVER_MOVIE));
    // The block seen last is that of the recovery, which therefore got the movie's path too.
    EXPECT_STREQ(seen.Path, "movie");
    EXPECT_FALSE(IsLoaded(path));
}

} // namespace
} // namespace movra
