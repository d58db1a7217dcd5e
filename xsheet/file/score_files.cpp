/*
 * Moves X-sheets between files and windows, asking the user through dialogs and message boxes.
 * Reading and showing are separate steps: cmOpenScoreFile yields the data, OpenScoreWindow takes
 * it over and builds the window, and cmCreateNewScore and cmRevertScore chain the two. Both ways
 * of saving end in WriteTo, where a sheet takes on its path and name. Failures are mostly left
 * with cmSetErrorID for the caller to show. Folders, filters, new-sheet settings and the next
 * window's place live in the shared Preferences() and change as the user works.
 */
#include "xsheet/file/score_files.h"

#include "xsheet/settings/score_setting_dlg.h"
#include "xsheet/settings/sheet_settings.h"

#include "core/edit/undo.h"
#include "core/file/paths.h"
#include "core/messages/pending_error.h"
#include "core/score/defaults.h"
#include "render/cels/cel_bank.h"
#include "render/export/run.h"
#include "render/host.h"
#include "resources/dialogs.h"
#include "ui/hub.h"
#include "ui/preferences/records.h"
#include "ui/windows/mdi_client.h"
#include "utility/feedback.h"
#include "utility/image/image.h"

#include <QMdiSubWindow>

#include <algorithm>
#include <filesystem>

namespace movra {
namespace {

constexpr int kCascadeLimit = 400;
constexpr int kFrameWidth = 4;     // Of a document window's border,
constexpr int kCaptionHeight = 18; // and of its title bar, as a new sheet cascades by them.

std::vector<FileType> ScoreFileTypes()
{
    return {{"X-sheet (*.tsf)", {"*.tsf"}}};
}

std::string FolderOf(const std::string& path)
{
    return std::filesystem::path(path).parent_path().string();
}

std::string FileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

// With IsMissingPlugIn, sorts the error of a CelBank load: in interactive mode cmOpenScoreFile
// reports these codes and goes on, while other codes end the open.
bool IsMissingFile(int code)
{
    return code == MVERR_FILE_NOT_FOUND || code == MVERR_PATH_NOT_FOUND;
}

bool IsMissingPlugIn(int code)
{
    constexpr int kModuleNotFound = 126;
    constexpr int kProcedureNotFound = 1157;
    constexpr int kNoPlugIn = 0x60011388;
    return code == kModuleNotFound || code == kProcedureNotFound || code == kNoPlugIn;
}

// Where a new sheet's window goes: a step further down and right from the last one.
ScoreWindowValues CascadeNewWindow()
{
    // Held by reference, so the step is stored for the next new sheet, while the caller gets the
    // copy made before it.
    ScoreWindowValues& next = Preferences().NewScore.Window;
    const ScoreWindowValues place = next;
    next.PosX += kFrameWidth + kCaptionHeight;
    next.PosY += kFrameWidth + kCaptionHeight;
    // Each step is 4 + 18 = 22 pixels both ways. From 0 the places run 22, 44 and so on to 396;
    // the next, 418, is past the limit, and both coordinates return to 0 together.
    if (next.PosX > kCascadeLimit || next.PosY > kCascadeLimit)
        next.PosX = next.PosY = 0;
    return place;
}

// The position is that of the parent widget, the frame around the sheet; without a parent it is
// (0, 0). A window too small for one whole cell still reports one column and one row, so a place
// never describes an empty grid.
ScoreWindowValues PlaceOf(ScoreWnd& window)
{
    const QPoint at = window.parentWidget() ? window.parentWidget()->pos() : QPoint();
    const ScoreClient client = window.Client();
    return {at.x(), at.y(), std::max(client.VisibleColumns(), 1),
            std::max(client.VisibleRows(), 1)};
}

bool WriteTo(ScoreWnd& window, const std::string& path)
{
    mvTimeCursor();
    ScoreWndInfo& sheet = window.Info();
    // Path, name and saved state change only after the write succeeds, so a sheet whose save
    // failed still belongs to its former file.
    if (!cmWriteScoreFile(sheet.Score, path, PlaceOf(window)))
        return false;
    sheet.Path = path;
    const std::string name = FileNameOf(path);
    // Compared before the name is overwritten, as afterwards the two would be equal.
    const bool isRenamed = sheet.Score.Header.Name != name;
    sheet.Score.Header.Name = name;
    cmSetScoreSaved(window);
    window.UpdateTitle();
    // The other windows show the sheet's name too.
    if (isRenamed && FindTopMDIChild(MDIChildKind::Score) == &window)
        RefreshViews(SheetChange::Everything);
    return true;
}

// The result is constantly false, so a caller can record the error and return in one statement.
bool FailForWantOfScore(const char* diagnostic)
{
    cmSetErrorID(Message::NoMemoryForScore,
                 {.Diagnostic = diagnostic, .Code = MVERR_OUT_OF_MEMORY});
    return false;
}

// Throws std::bad_alloc when memory runs out, which may be once the window is shown.
void ShowScoreWindow(ScoreData score, std::string path, const ScoreWindowValues& place,
                     bool withUndo, ScoreWnd*& shown)
{
    // Read before `score` is moved into the window, after which its contents can no longer be
    // relied on.
    const int width = score.Header.CameraWidth;
    const int height = score.Header.CameraHeight;
    auto window = std::make_unique<ScoreWnd>(std::move(score), std::move(path));
    ScoreWndInfo& sheet = window->Info();
    sheet.RenderImage = OwnedHandle(mvImageCreate(width, height, 32, nullptr));
    sheet.RenderZoom = Preferences().Windows.Composite.Zoom;
    if (!sheet.RenderImage || (withUndo && !cmCreateUndoBuffers(*window)))
        throw std::bad_alloc();
    MDIClientWnd& client = *GetMDIClientWindow();
    // A place counts cells, so it is turned into pixels here: the client size first, then the
    // frame's margins around it.
    const QSize inside = ScoreClientSize(window->Layout().LeftWidth, std::max(place.HViewLine, 1),
                                         std::max(place.VViewLine, 1));
    const QRect frame(QPoint(place.PosX, place.PosY), inside.grownBy(client.FrameMargins()));
    // Add takes the ownership, so the reference is made while `window` still points at the sheet.
    // `shown` is set straight afterwards, because a throw from a later step must let
    // OpenScoreWindow find the window and destroy it; before Add the unique_ptr frees it by
    // itself.
    ScoreWnd& added = *window;
    client.Add(std::move(window), frame);
    shown = &added;
    added.UpdateTitle();
    added.cmLayoutScore();
    added.cmShowCellValue();
    added.setFocus();
}

} // namespace

ScoreWnd* OpenScoreWindow(ScoreData score, std::string path, const ScoreWindowValues& place,
                          bool withUndo)
{
    ScoreWnd* shown = nullptr;
    try {
        ShowScoreWindow(std::move(score), std::move(path), place, withUndo, shown);
    } catch (const std::bad_alloc&) {
        // A window that could not be made whole is not left open, even when the others cannot
        // yet follow.
        try {
            // `shown` is still null if memory ran out before the window was added. Destroy may
            // itself run out; that is swallowed so that the error below is still recorded.
            if (shown)
                GetMDIClientWindow()->Destroy(*shown);
        } catch (const std::bad_alloc&) {
        }
        cmClearErrorID();
        FailForWantOfScore("ScoreWnd_OnCreate failure :");
        return nullptr;
    }
    // A sheet's memo is read when it opens, unless nobody is there to read it.
    if (!shown->Info().Score.Header.Memo.empty() && !RenderHost::Newest().IsUnattended())
        cmScoreMemo(*shown, true);
    return shown;
}

// For CelBanks the mode decides what a missing image or plug-in file does. Interactively it is
// shown at once and the loop goes on, so three such CelBanks bring three messages and the sheet
// still opens. In batch mode the first one ends the open.
std::optional<ScoreData> cmOpenScoreFile(const std::string& path, ScoreWindowValues* place,
                                         bool loadsCelBanks, OpenMode mode)
{
    auto score = cmReadScoreFile(path, place, mode);
    if (!score || !loadsCelBanks)
        return score;
    const PreferenceInfo& preferences = Preferences().General;
    for (int celBank = 0; celBank < score->Header.CelBankCount; ++celBank) {
        int err = 0;
        if (cmScoreLoadCelBank(*score, celBank, preferences, err))
            continue;
        const bool isMissing = IsMissingFile(err);
        if ((!isMissing && !IsMissingPlugIn(err)) || mode == OpenMode::Batch) {
            // Force is set for an unexpected code alone. A missing file or plug-in gets here only
            // in batch mode and is recorded without it.
            cmSetErrorID(Message::CannotOpenScore,
                         {.Diagnostic = "cmCreateNewScore cmScoreLoadCelBank failure :",
                          .Code = err,
                          .Force = !isMissing && !IsMissingPlugIn(err)});
            return std::nullopt;
        }
        cmClearErrorID();
        cmSetErrorID(isMissing ? Message::CelBankImagesNotFound : Message::CelBankPlugInNotFound,
                     {.Text1 = score->CelBanks[celBank].Name, .Force = true});
        cmShowErrorMessage(Host().GetFrameWindow());
    }
    return score;
}

bool cmCreateNewScore(const ScoreSettings& settings, const std::string& path, bool withUndo)
{
    if (path.empty()) {
        std::optional<ScoreData> score;
        const bool made = RetryWithMoreMemory([&] { score = cmNewScoreData(settings); });
        if (!made)
            return FailForWantOfScore("cmCreateNewScore cmNewScoreData failure :");
        // The cascade moves on only once the data exists; a sheet read from a file does not
        // advance it.
        return OpenScoreWindow(std::move(*score), {}, CascadeNewWindow(), withUndo) != nullptr;
    }
    try {
        // A copy, which serves as the window's place unless the reader puts another in it. The
        // preference itself stays as it is.
        ScoreWindowValues place = Preferences().NewScore.Window;
        auto score = cmOpenScoreFile(path, &place, true, OpenMode::Interactive);
        return score && OpenScoreWindow(std::move(*score), path, place, withUndo);
    } catch (const std::bad_alloc&) {
        return FailForWantOfScore("cmCreateNewScore failure :");
    }
}

bool cmNewScore()
{
    NewScoreInfo& offered = Preferences().NewScore;
    ScoreSettings settings = offered.Settings;
    if (!ScoreSettingDlg::Ask(settings, ScoreSettingDlg::Mode::NewScore))
        return true;
    // Stored before the derived counts are filled in, so the preferences keep what the dialog
    // gave. With 4 layers the new sheet then gets 4 CelBanks and 5 taps.
    offered.Settings = settings;
    settings.CelBankCount = settings.LayerCount;
    settings.TapCount = settings.LayerCount + 1;
    return cmCreateNewScore(settings, {}, true);
}

std::optional<std::string> AskForScoreFile()
{
    OpenSaveDlgInfo& folders = Preferences().FileDialogs;
    FileRequest request{.Place = {GetFrameWindow(), GetFrameWindow()},
                        .Types = ScoreFileTypes(),
                        .FilterIndex = folders.OpenScoreFilterIndex,
                        .InitialDir = folders.OpenScoreInitialDir};
    if (!mvwGetOpenFileName(request))
        return std::nullopt;
    // Remembered only after a choice, so a cancelled dialog leaves the preferences alone.
    folders.OpenScoreInitialDir = FolderOf(request.File);
    folders.OpenScoreFilterIndex = request.FilterIndex;
    return request.File;
}

std::optional<std::vector<std::string>> AskForSceneFolder()
{
    OpenSaveDlgInfo& folders = Preferences().FileDialogs;
    FileRequest request{.Place = {GetFrameWindow(), GetFrameWindow()},
                        .InitialDir = folders.OpenProjectInitialDir};
    if (!mvwSelectFolderDlg(request))
        return std::nullopt;
    folders.OpenProjectInitialDir = request.File;
    std::vector<std::string> sheets;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and ends in the same message as a folder without sheets. Subfolders are not
    // entered.
    for (const auto& entry : std::filesystem::directory_iterator(request.File, error)) {
        if (entry.is_regular_file(error) && cmIsScoreFile(entry.path().string()))
            sheets.push_back(entry.path().string());
    }
    if (sheets.empty()) {
        cmSetErrorID(Message::CannotOpenSceneFolder, {.Force = true});
        return std::nullopt;
    }
    // Directory order is unspecified, so the paths are sorted. They compare by character, not by
    // number: cut10.tsf comes before cut2.tsf.
    std::ranges::sort(sheets);
    return sheets;
}

bool cmSaveScore(ScoreWnd& window)
{
    const std::string path = window.Info().Path;
    return path.empty() ? cmSaveScoreAs(window) : WriteTo(window, path);
}

// The dialog starts from the sheet's present name. Folder and filter are kept as soon as a file is
// chosen, even if the write then fails.
bool cmSaveScoreAs(ScoreWnd& window)
{
    OpenSaveDlgInfo& folders = Preferences().FileDialogs;
    const ScoreWndInfo& sheet = window.Info();
    FileRequest request{.Place = {GetFrameWindow(), GetFrameWindow()},
                        .Types = ScoreFileTypes(),
                        .FilterIndex = folders.SaveScoreFilterIndex,
                        .InitialDir = folders.SaveScoreInitialDir,
                        .File = sheet.Score.Header.Name};
    if (!mvwGetSaveFileName(request))
        return false;
    folders.SaveScoreInitialDir = FolderOf(request.File);
    folders.SaveScoreFilterIndex = request.FilterIndex;
    return WriteTo(window, request.File);
}

bool cmAskToSaveScore(ScoreWnd& window)
{
    if (!window.Info().IsModified)
        return true;
    cmSetErrorID(Message::AskSaveChanges,
                 {.Text1 = window.Info().Score.Header.Name, .Force = true});
    switch (cmShowErrorMessage(Host().GetFrameWindow())) {
    case Answer::Yes:
        // The comma expression calls for the pending error to be shown and still yields false, so
        // an unsaved sheet does not count as settled.
        return cmSaveScore(window) || (ShowPendingError(), false);
    case Answer::No:
        return true;
    default:
        return false;
    }
}

bool cmMayCloseScore(const ScoreWnd& window)
{
    if (!cmIsExportingScore(window))
        return true;
    mvMessageBeep();
    return false;
}

void cmCloseScoreWindow(ScoreWnd& window)
{
    GetMDIClientWindow()->Destroy(window);
}

bool cmRevertScore(ScoreWnd& window)
{
    const ScoreWndInfo& sheet = window.Info();
    // cmMayCloseScore stands last because it beeps; a sheet with nothing to revert is turned down
    // silently.
    if (!sheet.IsModified || cmIsUntitledScore(sheet) || !cmMayCloseScore(window))
        return false;
    cmSetErrorID(Message::AskRevert, {.Force = true});
    if (cmShowErrorMessage(Host().GetFrameWindow()) != Answer::Yes)
        return true;
    // The file is read first, so that a sheet whose file has gone stays open.
    const std::string path = sheet.Path;
    ScoreWindowValues place = PlaceOf(window);
    auto score = cmOpenScoreFile(path, &place, true, OpenMode::Interactive);
    if (!score)
        return false;
    // Measured again, since the reader may have put another place in it. The new window opens
    // where the old one stands now.
    place = PlaceOf(window);
    // The new window comes before the old one goes, so the windows that show it stay.
    if (!OpenScoreWindow(std::move(*score), path, place, true))
        return false;
    // `sheet` refers into this window, so it must not be used from here on.
    cmCloseScoreWindow(window);
    return true;
}

} // namespace movra
