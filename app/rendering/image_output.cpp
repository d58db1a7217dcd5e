// Save Image, Capture To Clipboard and Send To DDR: the rendering image leaves the program as it
// stands.
#include "app/export/ddr_time_dialog.h"
#include "app/rendering/render_commands.h"
#include "app/shell/plug_ins.h"
#include "core/edit/score_window.h"
#include "core/messages/pending_error.h"
#include "plugin-manager/file_plug_ins.h"
#include "render/export/export_state.h"
#include "render/export/recorder.h"
#include "ui/hub.h"
#include "ui/preferences/records.h"
#include "utility/feedback.h"
#include "utility/file/path.h"
#include "utility/window/convert.h"

#include <QClipboard>
#include <QGuiApplication>

namespace movra {
namespace {

// Entry i of one list belongs to entry i of the other, so the two are only ever appended to
// together.
struct StillWriters {
    std::vector<FileType> Types;
    std::vector<uint32_t> Numbers; ///< Of the plug-in of each type.
};

// A movie plug-in writes frames into a movie that it has been asked to begin, so it is no choice
// for one image.
StillWriters FindStillWriters()
{
    const std::vector<FileType> types = GetExportFileFilter();
    StillWriters writers;
    // The plug-in index counts from 1 and the type list from 0. If the second of three types is a
    // movie writer, the lists hold the first and third, and choice 2 in the dialog then means the
    // third plug-in.
    for (uint32_t index = 1; index <= types.size(); ++index) {
        uint32_t number = 0;
        FilePlugInInfo info = {};
        // A plug-in whose number or information cannot be had is passed over, and the others are
        // still offered.
        if (mvIndexToFilePlugInNumber(index, FPCAP_WRITE, &number, nullptr) &&
            mvGetFilePlugInInformation(number, &info, nullptr) &&
            !(info.Format.Capabilities & FPCAP_MOVIE)) {
            writers.Types.push_back(types[index - 1]);
            writers.Numbers.push_back(number);
        }
    }
    return writers;
}

// The dialog adds the extension of the type that is chosen.
std::string StemOf(std::string_view name)
{
    // The extension comes without its dot, hence the further 1 taken off: "shot.tga" has 8
    // characters, less 3, less 1, which leaves "shot".
    const std::string_view extension = mvCopyExtension(name);
    return std::string(extension.empty() ? name
                                         : name.substr(0, name.size() - extension.size() - 1));
}

// The topmost sheet's window is dereferenced unchecked, so a sheet must be open when these
// commands run.
ScoreWndInfo& TopSheet()
{
    return cmGetScoreWndInfo(*cmGetScoreWindow());
}

} // namespace

bool SaveRenderedImage()
{
    const StillWriters writers = FindStillWriters();
    if (writers.Types.empty()) {
        cmSetErrorID(Message::SavePlugInNotFound, {.Diagnostic = "SaveRenderedImage failure :"});
        return false;
    }
    OpenSaveDlgInfo& dialogs = Preferences().FileDialogs;
    const ScoreWndInfo& sheet = TopSheet();
    QWidget* frame = GetFrameWindow();
    // The remembered filter may lie outside today's list: with three types, 5 opens as 3 and 0 as
    // 1. The clamp needs at least one type, which the return above ensures.
    FileRequest request = {
        .Place = {frame, frame},
        .Title = "Save Image",
        .Types = writers.Types,
        .FilterIndex = std::clamp(dialogs.SaveImageFilterIndex, 1, int(writers.Types.size())),
        .InitialDir = dialogs.SaveImageInitialDir,
        .File = StemOf(sheet.Score.Header.Name)};
    if (!mvwGetSaveFileName(request))
        return true;
    // Folder and filter are remembered before the write, so they stay even if the write fails.
    dialogs.SaveImageInitialDir = std::string(mvGetFolderfromFullPath(request.File));
    dialogs.SaveImageFilterIndex = request.FilterIndex;

    int err = 0;
    if (mvFilePlugInWriteImage(writers.Numbers[size_t(request.FilterIndex - 1)],
                               request.File.c_str(), sheet.RenderImage.Get(), 0, &err))
        return true;
    cmSetErrorID(Message::CannotSaveImage,
                 {.Diagnostic = "SaveRenderedImage mvFilePlugInWriteImage failure :"});
    return false;
}

bool CaptureToClipboard()
{
    const QImage picture = mvwImageToDib(TopSheet().RenderImage.Get());
    // A null picture is reported as a lack of memory, and the clipboard keeps what it had.
    if (picture.isNull())
        return FailForWantOfMemory("CaptureToClipboard mvwImageToDib failure :");
    QGuiApplication::clipboard()->setImage(picture);
    return true;
}

bool SendRenderedImageToDDR()
{
    // The refusal returns true and sets no error; the beep is all that the user gets.
    if (cmExportState().IsRecording) {
        mvMessageBeep();
        return true;
    }
    const auto recorder = cmFindDDRMachine(Preferences().General.DDRMachine);
    if (!recorder)
        return false;
    int frame = 0;
    // Leaving the time code dialog unconfirmed also counts as success, and nothing is sent.
    if (!DDRTimeDlg(frame, Command::SendToDDR).Ask())
        return true;
    return cmSendToDDR(TopSheet().RenderImage.Get(), *recorder, frame);
}

} // namespace movra
