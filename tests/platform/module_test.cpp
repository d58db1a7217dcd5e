/*
 * Loads real plug-in files built for the tests and checks what a Module offers, when it leaves the
 * process and which error code a failed load gives. The failures are provoked with a missing file,
 * a text file, a module whose library cannot be found and a process short of memory. The last test
 * reads version texts from files by path, without a Module.
 */
#include "platform/module.h"

#include "tests/support/fakes.h"
#include "tests/support/little_memory.h"
#include "utility/environment.h"

#include <gtest/gtest.h>

namespace movra {
namespace {

TEST(Module, OffersOnlyItsOwnExportsAndUnloads)
{
    const std::string path = TEST_PLUG_INS "recorder.mpd";
    int err = 0;
    auto module = Module::Load(path, err);
    ASSERT_TRUE(module);
    EXPECT_EQ(GetModulePath(module->FindExport("MVDDRENTRY")), path);
    // On Linux a plain dlsym also searches the libraries a module depends on, so a name the module
    // does not export itself has to be turned down.
    EXPECT_EQ(module->FindExport("mvAlloc"), nullptr);
    EXPECT_TRUE(IsLoaded(path));
    module.reset();
    EXPECT_FALSE(IsLoaded(path));
}

TEST(Module, TellsWhyItDoesNotLoad)
{
    const TempFolder folder;
    WriteText(folder / "text", "not a module");
    std::string needy = ReadText(TEST_PLUG_INS "recorder.mpd");
    // Both names have nine letters, so the bytes after them keep their offsets and the file stays
    // a well-formed module that asks for a library nobody has.
    needy.replace(needy.find("libmvwUtl"), 9, "libabsent");
    WriteText(folder / "needy", needy);

    const std::pair<const char*, int> cases[] = {{"missing", MVERR_MODULE_NOT_FOUND},
                                                 {"text", MVERR_NOT_A_MODULE},
                                                 {"needy", MVERR_LIBRARY_NOT_FOUND}};
    for (const auto& [name, code] : cases) {
        int err = 0;
        EXPECT_FALSE(Module::Load(folder / name, err)) << name;
        EXPECT_EQ(err, code) << name;
    }
}

// The address space ends a few pages past where the process stands, which leaves the module of
// some sixty kilobytes no room.
TEST(Module, SaysWhenMemoryRunsOut)
{
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "The thread sanitizer needs more memory of its own to watch a module load.";
#endif
    bool loaded = false;
    int err = 0;
    // The second function turns the outcome into a number, 0 for the expected failure.
    EXPECT_EQ(RunInLittleMemory(
                  4, [&] { loaded = Module::Load(TEST_PLUG_INS "probe.mpi", err).has_value(); },
                  [&] { return !loaded && err == MVERR_OUT_OF_MEMORY ? 0 : 1; }),
              0);
}

TEST(Module, VersionsComeFromProgramsLibrariesAndPlugIns)
{
    EXPECT_EQ(mvwGetFileVersion(GetProgramPath()), "5.1.2");
    EXPECT_EQ(mvwGetFileVersion(UTILITY_LIBRARY), "5.1.2");
    EXPECT_EQ(mvwGetFileVersion(SHIPPED_PLUG_INS "mvDRSL.mpi"), "1.0.0");
    EXPECT_EQ(mvwGetFileVersion(SHIPPED_PLUG_INS "missing.mpi"), std::nullopt);
}

} // namespace
} // namespace movra
