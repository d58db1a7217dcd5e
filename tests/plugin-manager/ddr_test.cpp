/*
 * Drives the manager of disk recorder plug-ins through its C functions, once with no plug-in, once
 * with a real recorder module and once with probes that log their calls. Registering comes first,
 * and operations then name a plug-in by its place in the sorted list. What plug-ins report goes to
 * two debug files, which the tests read back. The probes show which parts of the parameter block
 * live on from one call to the next.
 */
#include "tests/support/fakes.h"
#include "tests/support/images.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace movra {
namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::StartsWith;

// The folder is declared before the two files because they are created inside it. The destructor
// takes the files away from the manager before the members close them.
struct Recorders : testing::Test {
    Recorders() { mvwSetDebugMsgToDDRPlugIn(first.get(), second.get()); }
    ~Recorders() override { mvwSetDebugMsgToDDRPlugIn(nullptr, nullptr); }

    bool Register() { return mvInitializeDDRPlugIn_E(nullptr, (folder / "").c_str(), 1000, &err); }

    PlugInFolder folder;
    OwnedFile first{mvOpenFile((folder / "first").c_str(), MV_FILE_CREATE_NEW, nullptr)};
    OwnedFile second{mvOpenFile((folder / "second").c_str(), MV_FILE_CREATE_NEW, nullptr)};
    int err = -1;
};

TEST_F(Recorders, WithNoneEveryOperationFailsAndNothingIsReported)
{
    EXPECT_FALSE(Register());
    EXPECT_EQ(err, MVERR_NO_PLUGIN);
    err = 0;
    EXPECT_FALSE(mvDDRPlugInStartDiskRecorder(0, 0, 0, 0, 0, &err));
    EXPECT_EQ(err, MVERR_NO_PLUGIN);
    EXPECT_EQ(ReadText(folder / "first"), "");
}

TEST_F(Recorders, RecordFromTheInPointWhileTheyStayLoaded)
{
    const std::string path = folder / "recorder.mpd";
    std::filesystem::copy(TEST_PLUG_INS "recorder.mpd", path);
    ASSERT_TRUE(Register());
    const std::string report = ReadText(folder / "first");
    EXPECT_THAT(report, StartsWith("WinSock 要求バージョン = 1.1\n"));
    EXPECT_EQ(ReadText(folder / "second"), report);

    DDRPlugInInfo info;
    int16_t sizeMode = 0;
    ASSERT_TRUE(mvGetDDRPlugInInformation(0, &info, &err));
    EXPECT_EQ(info.FileVersion, 0x01000001U);
    EXPECT_TRUE(mvGetDDRPlugInSizeMode(0, &sizeMode, &err) && sizeMode == DDR_SIZE_720_BY_576);

    const OwnedHandle image = MakeImage(1, {0x123456}, 24);
    // The recorder refuses this start. Recording afterwards fails too, and neither call may leave
    // the module loaded.
    EXPECT_FALSE(mvDDRPlugInStartDiskRecorder(0, 24, 0, 0, 0, &err));
    EXPECT_FALSE(mvDDRPlugInRecDiskRecorder(0, image.Get(), 1, nullptr, &err));
    EXPECT_EQ(err, MVERR_DISK_FULL);
    EXPECT_FALSE(IsLoaded(path));

    // The in point is 1 hour, 2 minutes, 3 seconds and 4 frames. At 30 frames a second that is
    // 108000 + 3600 + 90 + 4 = 111694, the first number in the report. Three frames are recorded
    // there, so the next image lands on 111697, which works only if the module stays loaded
    // between the calls.
    ASSERT_TRUE(mvDDRPlugInStartDiskRecorder(0, 1, 2, 3, 4, &err));
    EXPECT_TRUE(mvDDRPlugInRecDiskRecorder(0, image.Get(), 3, mvAbort, &err));
    EXPECT_TRUE(mvDDRPlugInFindDiskRecorder(0, &err));
    EXPECT_TRUE(mvDDRPlugInRecDiskRecorder(0, image.Get(), 1, mvAbort, &err));
    EXPECT_TRUE(mvDDRPlugInFinishDiskRecorder(0, &err));
    EXPECT_FALSE(IsLoaded(path));
    EXPECT_THAT(ReadText(folder / "first"),
                EndsWith("111694: 3 x FF123456\n111697: 1 x FF123456\n"));
}

TEST_F(Recorders, AreSortedAndKeepTheStateOfTheirSuccessfulCalls)
{
    std::vector<std::string> calls;
    const auto add = [&](const char* file, std::string name) {
        folder.Add(file, [&calls, name](const ProbeCall& call) {
            auto& block = *static_cast<DDRPlugInParam*>(call.Block);
            name.copy(block.Name, sizeof block.Name);
            // Taken before the block is changed below, so it shows what the manager handed over.
            // The last figure combines two fields: the frame, plus 1 if the jog step is -1.
            const uint32_t seen[] = {
                uint32_t(call.Selector), block.StateValue,
                block.StateByte,         block.RegistrationValue,
                block.AreSocketsUsable,  block.Frame + (block.Motion.JogStep == -1)};
            if (name == "a")
                calls.push_back(testing::PrintToString(seen));
            // Changed even when the call is about to fail, to show whether the manager then drops
            // the changes.
            ++block.StateValue;
            --block.StateByte;
            block.RegistrationValue += 7;
            return int(call.Selector != DDR_STOP_DISK_RECORDER);
        });
    };
    add("1.mpd", "B");
    add("2.mpd", "a");
    // Has the file name of 2.mpd in another folder, so it is not registered and the count stays 2.
    add("more/2.mpd", "duplicate");
    ASSERT_TRUE(Register());
    EXPECT_EQ(mvGetDDRPlugInCount(), 2U);

    // The probe answers 0 to this selector. The call after it therefore sees 1 and 254 again,
    // while the one after the successful Goto sees 2 and 253.
    EXPECT_FALSE(mvDDRPlugInStopDiskRecorder(0, &err));
    EXPECT_TRUE(mvDDRPlugInGotoDiskRecorder(0, 40, &err));
    EXPECT_TRUE(mvDDRPlugInJogDiskRecorder(0, -1, &err));
    // Makes the last logged call, selector 11, so it has to come before the comparison. The
    // registration value stays 7 throughout: what later calls add to it is not kept.
    mvDestroyDDRPlugIn();
    EXPECT_THAT(calls, ElementsAre("{ 0, 0, 255, 0, 0, 0 }", "{ 6, 1, 254, 7, 1, 0 }",
                                   "{ 7, 1, 254, 7, 1, 40 }", "{ 8, 2, 253, 7, 1, 1 }",
                                   "{ 11, 3, 252, 7, 1, 0 }"));
}

} // namespace
} // namespace movra
