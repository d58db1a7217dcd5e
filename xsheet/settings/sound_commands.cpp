// A sheet's sound: imported, deleted, played over the selected frames, and described.
#include "xsheet/draw/page.h"
#include "xsheet/score_wnd.h"
#include "xsheet/settings/sheet_settings.h"

#include "core/edit/undo.h"
#include "core/messages/pending_error.h"
#include "core/score/accessors.h"
#include "core/sound/sound_track.h"
#include "resources/dialogs.h"
#include "ui/common_dialog.h"
#include "ui/hub.h"
#include "utility/feedback.h"

#include <QFormLayout>
#include <QLabel>

#include <filesystem>

namespace movra {
namespace {

// Only shows what it finds: the labels are filled in the constructor, and OK is the sole button.
class SoundInfoDlg : public CommonDlg {
public:
    explicit SoundInfoDlg(const ScoreSound& sound) : CommonDlg("Sound Info")
    {
        const std::filesystem::path path(sound.Path);
        // A file that cannot be read leaves what it would tell blank.
        const auto info = cmGetSoundInfo(sound);
        QString time;
        QString format;
        if (info) {
            time = QString::asprintf("%5.3f %s", info->Seconds, mvLoadString(StringID::Seconds));
            // The rate is shown in kilohertz with three decimals, so 44100 reads 44.100. Any
            // number of channels other than 1 is called stereo.
            format = QString::asprintf(
                "%5.3f%s, %d%s, %s", info->SampleRate / 1000, mvLoadString(StringID::KiloHertz),
                info->BitsPerSample, mvLoadString(StringID::Bit),
                mvLoadString(info->Channels == 1 ? StringID::Mono : StringID::Stereo));
        }
        Add("File Name :", "fileNameLabel", QString::fromStdString(path.filename().string()));
        Add("Location :", "locationLabel", QString::fromStdString(path.parent_path().string()));
        Add("Time :", "timeLabel", time);
        Add("Format :", "formatLabel", format);
        Buttons().setStandardButtons(QDialogButtonBox::Ok);
    }

private:
    void Add(const QString& label, const char* name, const QString& text)
    {
        auto* value = new QLabel(text);
        value->setObjectName(name);
        // File and folder names may hold characters that would otherwise be taken for markup.
        value->setTextFormat(Qt::PlainText);
        Form().addRow(label, value);
    }
};

// Edits beep and change nothing on a sheet that can no longer keep its undo.
bool RefusesEdit(const ScoreWnd& window)
{
    // True means that the edit was refused. The callers then return true themselves, because a
    // refusal is not a failed command.
    if (window.Info().IsEditable)
        return false;
    mvMessageBeep();
    return true;
}

bool cmSoundImport(ScoreWnd& window)
{
    if (RefusesEdit(window))
        return true;
    ScoreWndInfo& sheet = window.Info();
    // The sound is changed as a copy, so the sheet stays as it is until a file has been chosen.
    ScoreSound sound = cmGetScoreSound(sheet.Score);
    std::string path = sound.Path;
    // A sheet without a sound starts the dialog in its own folder: "/work/cut.x" gives "/work/",
    // where the slash at the end marks a folder. A sheet that has no path leaves the start empty.
    if (path.empty() && !sheet.Path.empty())
        path = std::filesystem::path(sheet.Path).parent_path().string() + "/";
    // The path goes in as the starting place and comes back as the chosen file. Cancelling is not
    // a failure.
    if (!mvwOpenWaveDlgProc({GetFrameWindow(), GetFrameWindow()}, path, kWaveFiles | kAiffFiles))
        return true;
    mvTimeCursor();
    // Playing ends before the sheet is given another sound.
    cmStopSound();
    sound.Path = std::move(path);
    cmSetScoreSound(sheet.Score, sound);
    // A column already in view needs only to be drawn again; otherwise showing it sets the flag
    // and lays the window out anew.
    if (sound.IsColumnShown)
        window.cmRedrawScore(kPageSound);
    else
        cmShowSoundColumn(window, true);
    // Comes last, when the sheet holds the new sound and the column's state.
    return cmChangeUndoBuffer(window);
}

bool cmSoundDelete(ScoreWnd& window)
{
    if (RefusesEdit(window))
        return true;
    // The question goes through the same pair of calls as an error message. Any answer but Yes
    // keeps the sound.
    cmSetErrorID(Message::AskDeleteSound, {.Force = true});
    if (cmShowErrorMessage(Host().GetFrameWindow()) != Answer::Yes)
        return true;
    mvTimeCursor();
    cmStopSound();
    ScoreData& score = window.Info().Score;
    // Read first, because the empty sound set next replaces the flag too.
    const bool wasShown = cmGetScoreSound(score).IsColumnShown;
    cmSetScoreSound(score, {});
    if (wasShown)
        cmShowSoundColumn(window, false);
    else
        window.cmRedrawScore(kPageSound);
    return cmChangeUndoBuffer(window);
}

// From the first selected frame's start to the last's, in 1/600 s.
void cmSoundPlay(const ScoreWnd& window)
{
    cmStopSound();
    const ScoreWndInfo& sheet = window.Info();
    const ScoreSelection& selection = sheet.View.Selection;
    const int rate = sheet.Score.Header.FrameRate;
    // Multiplies before it divides, so a fraction is lost only at the end: at 24 frames a second,
    // frame 1 starts at 25 and frame 48 at 1200, two seconds in. The rate must not be 0.
    const auto time = [rate](int frame) { return static_cast<uint32_t>(frame * 600 / rate); };
    // Filled by the call but not passed on, since playing counts as a command that does not fail.
    int err = 0;
    cmPlaySoundRange(sheet.Score.Sound,
                     SoundRange{time(selection.FirstFrame()), time(selection.LastFrame())}, err);
}

// Only a sheet with a sound has anything to show.
void cmSoundInfo(const ScoreWnd& window)
{
    if (cmHasScoreSound(window))
        SoundInfoDlg(window.Info().Score.Sound).Ask();
}

} // namespace

void cmShowSoundColumn(ScoreWnd& window, bool shown)
{
    // Taken before the flag changes, because the layout moves the left edge of the cells and the
    // same window would then count other columns. Fitting the window to the old count with force
    // is what widens or narrows it by the sound column alone.
    const ScoreClient client = window.Client();
    window.Info().Score.Sound.IsColumnShown = shown;
    window.cmLayoutScore();
    window.cmFitScoreWindow(client.VisibleColumns(), client.VisibleRows(), true);
}

bool cmSoundCommand(ScoreWnd& window, Command command)
{
    // Only importing and deleting can answer false; the other commands, and any that is not
    // listed, answer true.
    switch (command) {
    case Command::ImportSound:
        return cmSoundImport(window);
    case Command::DeleteSound:
        return cmSoundDelete(window);
    case Command::PlaySound:
        cmSoundPlay(window);
        break;
    case Command::StopSound:
        cmStopSound();
        break;
    case Command::ShowSoundInfo:
        cmSoundInfo(window);
        break;
    default:
        break;
    }
    return true;
}

} // namespace movra
