/*
 * Keeps a table of disk recorder plug-ins and turns each C call into a filled block and a
 * selector. Initialization registers the recorders, then sorts and numbers them. Most operations
 * load the plug-in for one call, but a recording runs through start, record and finish, in that
 * order, with the plug-in kept loaded. What a plug-in needs from one load to the next travels
 * through its record: Fill writes it into a block and KeepState takes it back. The table, the
 * diagnostics files and the sockets flag are shared without locking.
 */
#include "plugin-manager/ddr_plug_ins.h"

#include "plugin-manager/call.h"

#include <unistd.h>

using namespace movra;

namespace {

// Borrowed from the caller and not closed here. They outlast mvDestroyDDRPlugIn, so a later
// initialization uses them again.
MvFile* diagnostics[2] = {};
bool areSocketsUsable = false;

struct DDRPlugInRecord {
    DDRPlugInInfo Info = {};
    std::string Path;
    uint16_t SizeMode = 0;
    uint32_t RegistrationValue = 0;
    uint32_t StateValue = 0;
    // Stays 0xFF until a successful call, the one at registration being the first, replaces it
    // with what the plug-in left in the block.
    uint8_t StateByte = 0xFF;

    void Fill(DDRPlugInParam& block) const
    {
        block.SizeMode = SizeMode;
        block.RegistrationValue = RegistrationValue;
        block.StateValue = StateValue;
        block.StateByte = StateByte;
        block.AreSocketsUsable = areSocketsUsable;
        block.Diagnostics[0] = diagnostics[0];
        block.Diagnostics[1] = diagnostics[1];
    }

    // Takes back just the two fields that may change from call to call; SizeMode and
    // RegistrationValue stay as registration set them. PlugInCall detects this method by its name
    // and runs it after a nonzero answer, so renaming it would still compile but would stop the
    // state from being kept.
    void KeepState(const DDRPlugInParam& block)
    {
        StateValue = block.StateValue;
        StateByte = block.StateByte;
    }
};

// Besides the records, this holds the single Engaged slot in which a started recording keeps its
// plug-in.
PlugInFamily<DDRPlugInParam, DDRPlugInRecord> recorders = {"MVDDRENTRY", "mpd", DDR_DESTROY};

// The result is an error code, not a success flag: 0 covers a recorder that was added, one passed
// over for its file name, and one that declined without a code.
int mvRegisterDDRPlugIn(const std::string& path)
{
    if (recorders.HasFileNamedLike(path))
        return 0;
    int err = 0;
    DDRPlugInRecord record = {.Path = path};
    DDRPlugInParam block = recorders.NewBlock(record);
    if (!recorders.CallOnce(path, DDR_GET_INFORMATION, block, &err))
        return err;

    SetFieldText(record.Info.Name, FieldText(block.Name));
    record.Info.FileVersion = mvGetPlugInVersion(path);
    record.Info.InterfaceVersion = block.Header.InterfaceVersion;
    record.SizeMode = block.SizeMode;
    record.RegistrationValue = block.RegistrationValue;
    // This call goes through CallOnce and not PlugInCall, so the state has to be kept by hand.
    record.KeepState(block);
    recorders.Records.push_back(record);
    AnnouncePlugIn(recorders.Host, record.Info.Name);
    return 0;
}

void mvSortDDRPlugIn()
{
    auto& records = recorders.Records;
    SortByText(records.begin(), records.end(),
               [](const DDRPlugInRecord& record) { return record.Info.Name; });
    // Numbering must follow the sort, because a number has to equal the position that At looks up.
    for (size_t number = 0; number < records.size(); ++number)
        records[number].Info.Number = number;
}

// Sockets need no start-up here, so all that is left of it is the report that technicians know.
void ReportSockets()
{
    // sysconf answers -1 when it has no definite limit, which becomes 0 here; a limit of 1048576
    // becomes 65535.
    const long socketLimit = std::clamp<long>(sysconf(_SC_OPEN_MAX), 0, UINT16_MAX);
    const std::pair<const char*, std::string> lines[] = {
        {"WinSock 要求バージョン", "1.1"},
        {"WinSock ｻﾎﾟｰﾄ最新バージョン", "1.1"},
        {"WinSock Description", "POSIX sockets"},
        {"WinSock SystemStatus Description", "Running"},
        {"WinSock 使用可能最大ソケット数", std::to_string(socketLimit)},
        {"WinSock UDPﾃﾞｰﾀｸﾞﾗﾑの最大ｻｲｽﾞ(ﾊﾞｲﾄ単位)", "65507"},
    };
    for (const auto& [label, value] : lines) {
        // The parentheses make a std::string first; without them, label and the literal would be
        // two pointers, which cannot be added.
        const std::string line = label + (" = " + value + "\n");
        for (MvFile* file : diagnostics)
            mvWriteFile(file, line.data(), line.size(), nullptr);
    }
}

int mvInitDDRPlugInTable(const PlugInHost& host, const char* folder, int* err)
{
    // Also puts areSocketsUsable back to false, and it stays so until Initialize has returned.
    mvDestroyDDRPlugIn();
    areSocketsUsable =
        recorders.Initialize(host, folder, mvRegisterDDRPlugIn, mvSortDDRPlugIn, err);
    if (areSocketsUsable && diagnostics[0] && diagnostics[1])
        Guarded(nullptr, ReportSockets);
    return areSocketsUsable;
}

} // namespace

void mvwSetDebugMsgToDDRPlugIn(MvFile* first, MvFile* second)
{
    diagnostics[0] = first;
    diagnostics[1] = second;
}

int mvInitializeDDRPlugIn_J(MvWindow mainWindow, const char* folder, uint32_t hostId, int* err)
{
    return mvInitDDRPlugInTable({mainWindow, MV_LANGUAGE_JAPANESE, hostId}, folder, err);
}

int mvInitializeDDRPlugIn_E(MvWindow mainWindow, const char* folder, uint32_t hostId, int* err)
{
    return mvInitDDRPlugInTable({mainWindow, MV_LANGUAGE_ENGLISH, hostId}, folder, err);
}

void mvDestroyDDRPlugIn()
{
    recorders.Destroy();
    areSocketsUsable = false;
}

uint32_t mvGetDDRPlugInCount()
{
    return recorders.Records.size();
}

int mvGetDDRPlugInInformation(uint32_t number, DDRPlugInInfo* info, int* err)
{
    return Describe(recorders.At(number, err), info);
}

int mvGetDDRPlugInSizeMode(uint32_t number, int16_t* sizeMode, int* err)
{
    const DDRPlugInRecord* record = recorders.At(number, err);
    // An unknown number leaves the caller's variable untouched.
    if (record)
        *sizeMode = static_cast<int16_t>(record->SizeMode);
    return record != nullptr;
}

int mvDDRPlugInFindDiskRecorder(uint32_t number, int* err)
{
    return PlugInCall(recorders, number, err).Run(DDR_FIND_DISK_RECORDER);
}

int mvDDRPlugInStartDiskRecorder(uint32_t number, uint32_t hours, uint32_t minutes,
                                 uint32_t seconds, uint32_t frames, int* err)
{
    PlugInCall call(recorders, number, err);
    // Turns the time code into a frame count: 1 h 2 min 3 s and 4 frames is 3723 *
    // DDR_FRAMES_PER_SECOND + 4. The parts are not limited to their usual ranges, so 90 seconds
    // counts as a minute and a half.
    call.Block.InPoint = ((hours * 60 + minutes) * 60 + seconds) * DDR_FRAMES_PER_SECOND + frames;
    // If the start fails, the finish selector is sent while the plug-in is still loaded, and its
    // answer is ignored.
    return call.Begin(DDR_START_DISK_RECORDER, DDR_FINISH_DISK_RECORDER);
}

int mvDDRPlugInRecDiskRecorder(uint32_t number, MemHandle image, uint32_t count, AbortProc abort,
                               int* err)
{
    // Pass the number that began the recording: it selects the record whose state goes into the
    // block, while the call itself goes to the engaged plug-in.
    PlugInCall call(recorders, number, err);
    call.Block.Image = image;
    call.Block.RecordCount = count;
    call.Block.Abort = abort;
    return call.Continue(DDR_REC_DISK_RECORDER);
}

int mvDDRPlugInFinishDiskRecorder(uint32_t number, int* err)
{
    // For a known number the plug-in is unloaded even when finishing fails, so a failed finish
    // cannot be repeated.
    return PlugInCall(recorders, number, err).End(DDR_FINISH_DISK_RECORDER);
}

int mvDDRPlugInPlayDiskRecorder(uint32_t number, uint32_t value, int* err)
{
    PlugInCall call(recorders, number, err);
    call.Block.Motion.PlayValue = value;
    return call.Run(DDR_PLAY_DISK_RECORDER);
}

int mvDDRPlugInStopDiskRecorder(uint32_t number, int* err)
{
    return PlugInCall(recorders, number, err).Run(DDR_STOP_DISK_RECORDER);
}

int mvDDRPlugInGotoDiskRecorder(uint32_t number, uint32_t frame, int* err)
{
    PlugInCall call(recorders, number, err);
    call.Block.Frame = frame;
    return call.Run(DDR_GOTO_DISK_RECORDER);
}

int mvDDRPlugInJogDiskRecorder(uint32_t number, float step, int* err)
{
    PlugInCall call(recorders, number, err);
    call.Block.Motion.JogStep = step;
    return call.Run(DDR_JOG_DISK_RECORDER);
}

int mvDDRPlugInSettingDialog(uint32_t number, MvWindow parent, MvWindow* dialog, int* err)
{
    return PlugInCall(recorders, number, err).RunDialog(DDR_SETTING_DIALOG, parent, dialog);
}

int mvDDRPlugInControlDialog(uint32_t number, MvWindow parent, MvWindow* dialog, int* err)
{
    return PlugInCall(recorders, number, err).RunDialog(DDR_CONTROL_DIALOG, parent, dialog);
}
