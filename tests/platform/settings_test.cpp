/*
 * Writes settings of several kinds through SettingsKey and reads them back, first from the user's
 * file and then from a file of defaults beside the program. The user's file is changed by hand in
 * between, so that the values have to come from the disk.
 */
#include "platform/settings.h"

#include "platform/module.h"
#include "tests/support/files.h"
#include "utility/file/path.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

namespace movra {
namespace {

TEST(Settings, KeepEachKindOfValueInTheUsersFile)
{
    // The byte 0x83 cannot begin a UTF-8 character, so this path survives only if its bytes are
    // kept as they are.
    const std::string notUtf8 = "/cels/\x83\x5A\x83\x8B";
    // Zeros at both ends show whether the length is kept.
    const Bytes record = {0, 255, '@', 0};
    {
        SettingsKey key("CoreMovra/Data/Test");
        key.WriteNumber("Visible Line", -3);
        key.WriteText("Folder1", "/場面, 1/");
        key.WriteText("Folder2", notUtf8);
        key.WriteText("Folder3", "");
        key.WriteBytes("CompressParam", record);
    }
    // A changed file is read again, so what follows does not come from a cache.
    const std::string file = std::getenv("XDG_CONFIG_HOME") + std::string("/Drosel/Movra.conf");
    WriteText(file, ReadText(file) + "[Other]\nName=x\n");

    const SettingsKey key("CoreMovra/Data/Test");
    EXPECT_EQ(SettingsKey("Other").ReadText("Name"), "x");
    EXPECT_EQ(key.ReadNumber("Visible Line"), -3);
    EXPECT_EQ(key.ReadText("Folder1"), "/場面, 1/");
    EXPECT_EQ(key.ReadText("Folder2"), notUtf8);
    EXPECT_EQ(key.ReadText("Folder3"), "");
    EXPECT_EQ(key.ReadBytes("CompressParam"), record);
    // A value of another kind reads as absent, like a name never written, whereas the empty
    // Folder3 above is a value.
    EXPECT_EQ(key.ReadNumber("Folder1"), std::nullopt);
    EXPECT_EQ(key.ReadBytes("Folder1"), std::nullopt);
    EXPECT_EQ(key.ReadText("Folder4"), std::nullopt);
}

TEST(Settings, FallBackOnTheDefaultsBesideTheProgram)
{
    const std::string defaults =
        JoinPath(mvGetFolderfromFullPath(GetProgramPath()), kSettingsDefaultsFile);
    WriteText(defaults, "[Installed]\nFolder=PlugIn\n");
    SettingsKey key("Installed");
    EXPECT_EQ(key.ReadText("Folder"), "PlugIn");
    key.WriteText("Folder", "/mine");
    EXPECT_EQ(key.ReadText("Folder"), "/mine");
    // Left in place, the defaults would also apply to whatever test runs next with this program.
    std::filesystem::remove(defaults);
}

} // namespace
} // namespace movra
