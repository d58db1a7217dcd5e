/*
 * Checks how plug-in files are found in a folder tree, asked to describe themselves and
 * registered. Probe files answer through functions given by the tests, and the recorded splash
 * texts tell which files were taken and in what order. A file that declines without an error code
 * is passed over, while one that fails with a code ends the registration and empties the list.
 * After registering, a module is loaded again only for the length of a call.
 */
#include "tests/support/fakes.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace movra {
namespace {

using testing::ElementsAre;

struct Discovery : testing::Test {
    void Add(std::string_view file, std::string_view name)
    {
        folder.AddFormat(file, MakeFormat(name, "X", FPCAP_READ));
    }

    // Makes a probe that declines to register with the given code; 0 means it declines without an
    // error.
    void AddRefusing(std::string_view file, int code)
    {
        folder.Add(file, [code](const ProbeCall& call) { return Fail(call.Err, code); });
    }

    RecordedFeedback feedback;
    PlugInFolder folder;
};

TEST_F(Discovery, WalksTheTreeAndTakesTheFirstFileOfEachName)
{
    // Four of these are taken: .dotted.mpi, a/deep/same.mpi, b/Same.mpi and c.MPM. A leading dot
    // hides a folder but not a file, and case matters in the name but not in the extension.
    // b/same.mpi comes after a file of the same name, and e.mpi declines without an error.
    Add(".dotted.mpi", "dotted");
    Add(".hidden/h.mpi", "in a hidden folder");
    Add("a/deep/same.mpi", "first");
    Add("b/Same.mpi", "other case");
    Add("b/same.mpi", "duplicate");
    Add("c.MPM", "capitals");
    Add("d.mpf", "other family");
    Add("mpi", "no extension");
    AddRefusing("e.mpi", 0);
    // Leads from a back to the top folder, so a walk that followed it would go round in circles.
    std::filesystem::create_directory_symlink("..", folder / "a/loop");

    ASSERT_EQ(folder.RegisterFormats(), 0);
    EXPECT_EQ(mvGetFilePlugInCount(), 4U);
    EXPECT_THAT(feedback.SplashTexts,
                ElementsAre("Loading dotted Plug-in...", "Loading first Plug-in...",
                            "Loading other case Plug-in...", "Loading capitals Plug-in..."));
}

TEST_F(Discovery, NothingToRegisterIsAFailure)
{
    int err = 0;
    EXPECT_FALSE(mvInitializeFilePlugIn_E(nullptr, 0, "/no/such/folder", kTestHostId, &err));
    EXPECT_EQ(err, MVERR_NO_PLUGIN);
    // The plug-ins are there, but none of them registers for this host ID.
    EXPECT_FALSE(mvInitializeFilePlugIn_ED(nullptr, 0, SHIPPED_PLUG_INS, 999, &err));
    EXPECT_EQ(err, MVERR_NO_PLUGIN);
    EXPECT_EQ(folder.RegisterEffects(), MVERR_NO_PLUGIN);
}

TEST_F(Discovery, AFileThatFailsEndsItWithThatCode)
{
    Add("a.mpi", "good");
    const std::string bad = folder / "b.mpi";
    // Functions rather than files made in advance, since all three use the same path and each file
    // is removed before the next is made. The recorder does load as a module, but lacks the entry
    // point of a file plug-in.
    const std::pair<std::function<void()>, int> cases[] = {
        {[&] { AddRefusing("b.mpi", MVERR_OUT_OF_MEMORY); }, MVERR_OUT_OF_MEMORY},
        {[&] { WriteText(bad, "no module"); }, MVERR_NOT_A_MODULE},
        {[&] { std::filesystem::copy(TEST_PLUG_INS "recorder.mpd", bad); }, MVERR_ENTRY_NOT_FOUND}};
    for (const auto& [addBadFile, code] : cases) {
        addBadFile();
        EXPECT_EQ(folder.RegisterFormats(), code);
        // The good a.mpi does not stay registered either.
        EXPECT_EQ(mvGetFilePlugInCount(), 0U);
        EXPECT_FALSE(IsLoaded(bad));
        std::filesystem::remove(bad);
    }
}

TEST_F(Discovery, PacksVersionsAndSpeaksTheHostsLanguage)
{
    const auto describe = [](const ProbeCall& call) {
        auto& block = *static_cast<FilePlugInParam*>(call.Block);
        EXPECT_TRUE(block.Header.Size == sizeof block);
        EXPECT_TRUE(block.Header.Language == MV_LANGUAGE_JAPANESE);
        EXPECT_EQ(call.HostId, 1234U);
        // A name with a percent sign shows whether it is ever taken for a format string: the
        // splash text must contain it unchanged.
        block.Format = MakeFormat("%s", "X", FPCAP_READ);
        return 1;
    };
    // Folder and file name each stay within the 255 bytes Linux allows, while the path as a whole
    // exceeds 400.
    const std::string deep =
        folder.Add(std::string(200, 'a') + "/" + std::string(200, 'b') + ".mpi", describe);
    folder.Add("b.mpi", describe, "unversioned_probe.mpi");
    ASSERT_TRUE(mvInitializeFilePlugIn_JD(nullptr, 0, (folder / "").c_str(), 1234, nullptr));

    FilePlugInInfo info;
    ASSERT_TRUE(mvGetFilePlugInInformation(0, &info, nullptr));
    EXPECT_EQ(info.FileVersion, 0x02050000U);
    EXPECT_EQ(info.Path, deep);
    ASSERT_TRUE(mvGetFilePlugInInformation(1, &info, nullptr));
    // A module without a version still registers, with 0 for its version.
    EXPECT_EQ(info.FileVersion, 0U);
    EXPECT_EQ(feedback.SplashTexts.at(0), "%sプラグインを登録中...");
}

TEST_F(Discovery, AModuleIsLoadedForOneCallOnly)
{
    const std::string path =
        folder.AddFormat("a.mpi", MakeFormat("A", "A", FPCAP_READ), [](const ProbeCall& call) {
            EXPECT_TRUE(IsLoaded(call.Path));
            // The answer is 1 in both rounds only if the module is unloaded after the first and
            // loaded afresh for the second.
            return call.CallsSinceLoading;
        });
    ASSERT_EQ(folder.RegisterFormats(), 0);
    for (int round = 0; round < 2; ++round) {
        EXPECT_FALSE(IsLoaded(path));
        EXPECT_EQ(mvFilePlugInCheckFile(0, "x", nullptr), 1);
    }

    // The plug-in stays registered without its file, so the failure shows up only when a call
    // tries to load it.
    std::filesystem::remove(path);
    int err = 0;
    EXPECT_FALSE(mvFilePlugInCheckFile(0, "x", &err));
    EXPECT_EQ(err, MVERR_MODULE_NOT_FOUND);
}

} // namespace
} // namespace movra
