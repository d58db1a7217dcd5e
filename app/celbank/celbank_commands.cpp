/*
 * Carries out the edits that fill, reread or empty a CelBank. Each finds a sheet that may be
 * changed, does its work and closes with FinishEdit; when a load fails, Report turns the loader's
 * code into a pending message instead. The boolean answer tells the caller whether to show that
 * message, so a cancelled dialog, a refusal that has already beeped and an aborted load all count
 * as true. The choices made in the file dialog go into the preferences and outlast the command.
 */
#include "app/celbank/celbank_commands.h"

#include "app/shell/plug_ins.h"
#include "core/edit/undo.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "platform/error_code.h"
#include "plugin-manager/file_plug_ins.h"
#include "render/cels/cel_bank.h"
#include "ui/hub.h"
#include "ui/preferences/records.h"
#include "utility/feedback.h"
#include "utility/file/path.h"
#include "utility/window/convert.h"
#include "xsheet/commands/edit_closing.h"

namespace movra {
namespace {

// The sheet that the buttons mean, if it may be changed; one that may not beeps.
ScoreWindow* EditableSheet()
{
    // Null means either no sheet or one that may not be changed. The commands tell the two apart
    // by asking cmGetScoreWindow again, and answer true for the sheet that has beeped.
    ScoreWindow* sheet = cmGetScoreWindow();
    if (sheet && !cmGetScoreWndInfo(*sheet).IsEditable) {
        mvMessageBeep();
        return nullptr;
    }
    return sheet;
}

CelBankRecord CurrentCelBank(const ScoreWindow& sheet)
{
    const ScoreData& score = cmGetScoreWndInfo(sheet).Score;
    return cmGetCelBankRecord(score, score.Header.CurrentCelBank);
}

// The loader answers with a code, which becomes the message here.
bool Report(const ScoreWindow& sheet, int celBank, const std::string& path, int err)
{
    if (IsOutOfMemory(err))
        return FailForWantOfMemory("cmCelBankImport cmLoadCelBank failure :");
    const std::string name = cmGetCelBankRecord(cmGetScoreWndInfo(sheet).Score, celBank).Name;
    // A reload passes no path, so a file it cannot find is reported under the CelBank's name
    // rather than as a missing plug-in.
    if (!path.empty() && IsNotFound(err))
        cmSetErrorID(Message::ImportPlugInNotFound,
                     {.Text1 = mvGetFileNamefromFullPath(path), .Code = err});
    else
        cmSetErrorID(Message::CannotReadCelBank, {.Text1 = name, .Code = err});
    return err == MVERR_ABORT;
}

} // namespace

bool cmCelBankImport(int celBank)
{
    if (!IsFilePlugInReady()) {
        cmSetErrorID(Message::NoFilePlugIns, {.Force = true});
        return false;
    }
    ScoreWindow* sheet = EditableSheet();
    if (!sheet)
        return cmGetScoreWindow() != nullptr;

    OpenSaveDlgInfo& dialogs = Preferences().FileDialogs;
    CelBankWindowState& state = Preferences().Windows.CelBank;
    FileRequest request{.Place = {GetFrameWindow(), GetFrameWindow()},
                        .Title = "Cel Import",
                        .Types = GetImportFileOrScoreFilter(),
                        .FilterIndex = dialogs.LoadCelBankFilterIndex,
                        .InitialDir = dialogs.LoadCelBankInitialDir};
    if (!mvwGetOpenFileName(request, OpenDialogMode::SelectOne,
                            {.Capabilities = FPCAP_READ, .Option = state.IsOnlyOne}))
        return true;
    // The choices are stored before the load, so an import that fails still opens the next dialog
    // with the same filter and folder. A cancel has returned by now and leaves them as they were.
    dialogs.LoadCelBankFilterIndex = request.FilterIndex;
    // The folder is kept without its final separator, unless it is the root.
    std::string folder(mvGetFolderfromFullPath(request.File));
    if (folder.size() > 1)
        folder.pop_back();
    dialogs.LoadCelBankInitialDir = folder;
    state.IsOnlyOne = mv_g_nArguments[kArgumentOption] != 0;
    mvTimeCursor();

    const CelSource source = {request.File,
                              static_cast<uint32_t>(mv_g_nArguments[kArgumentTypeIndex] + 1),
                              state.IsOnlyOne};
    int err = 0;
    if (!cmLoadCelBank(*sheet, celBank, source, Preferences().General, err))
        return Report(*sheet, celBank, request.File, err);
    return FinishEdit(*sheet, EditScope::Values);
}

bool cmCelBankReload()
{
    ScoreWindow* sheet = EditableSheet();
    // The null test must come first, as the count reads through the sheet. An empty CelBank
    // returns before FinishEdit, so no edit is recorded for it.
    if (!sheet || CurrentCelBank(*sheet).Cels.Size() == 0)
        return cmGetScoreWindow() != nullptr;
    mvTimeCursor();
    const int celBank = cmGetScoreWndInfo(*sheet).Score.Header.CurrentCelBank;
    int err = 0;
    if (!cmReloadCelBank(*sheet, celBank, Preferences().General, err))
        return Report(*sheet, celBank, {}, err);
    return FinishEdit(*sheet, EditScope::Values);
}

bool cmCelBankDeleteImages()
{
    ScoreWindow* sheet = EditableSheet();
    if (!sheet || CurrentCelBank(*sheet).Cels.Size() == 0)
        return cmGetScoreWindow() != nullptr;
    // The question travels as a pending message, which cmShowErrorMessage shows and answers. Any
    // answer but Yes leaves the cels alone.
    cmSetErrorID(Message::AskDeleteImages, {.Force = true});
    if (cmShowErrorMessage(ToWindowHandle(GetFrameWindow())) != Answer::Yes)
        return true;
    mvTimeCursor();
    cmFreeCelBankCels(*sheet, cmGetScoreWndInfo(*sheet).Score.Header.CurrentCelBank);
    return FinishEdit(*sheet, EditScope::Values);
}

} // namespace movra
