/*
 * Operates the preferences dialog through its own controls, then checks the live preferences, a
 * restarted program or the stage window. The program is started by the fixture's constructor, so a
 * test can open the dialog at once. What the user does is queued as an answer before the command
 * that opens the dialog, and it runs while that command is still at work. The pages are tabs
 * chosen by index, and a page checks its values when it is left as well as when the dialog is
 * confirmed.
 */
#include "platform/module.h"
#include "resources/dialogs/common.h"
#include "stage/stage_window.h"
#include "tests/app/fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace movra {
namespace {

struct PreferencesDialog : AppTest {
    PreferencesDialog() { Start(); }

    // Opens the dialog, lets `edit` work on it, and ends it with a key.
    void Edit(const std::function<void(QWidget&, QTabWidget&)>& edit, const char* end = "Return")
    {
        // The answer holds `edit` and `end` by reference, so the dialog has to be opened before
        // this method returns.
        user.WillAnswer([&](QWidget& dialog) {
            auto& tabs = Find<QTabWidget>(dialog, "preferenceTabs");
            edit(dialog, tabs);
            Press(dialog, end);
        });
        Issue(Command::ChangePreferences);
    }

    // Asked for anew at each use, so a check after a restart reads the records of the new run.
    PreferenceInfo& Live() { return Preferences().General; }

    void SetStage(const char* field, const char* value)
    {
        // The other fields of the page keep what they show, so confirming changes one measure and
        // leaves its neighbours as they were.
        Edit([=](QWidget& dialog, QTabWidget& tabs) {
            tabs.setCurrentIndex(4);
            Type(Find(dialog, field), value);
        });
    }
};

TEST_F(PreferencesDialog, StoresEveryPageOnOkAndKeepsItAfterARestart)
{
    Edit([](QWidget& dialog, QTabWidget& tabs) {
        Type(Find(dialog, "plugInDirEdit"), "/elsewhere");
        tabs.setCurrentIndex(1);
        // A click flips a box, so the flags expected below depend on the defaults: this one begins
        // off and ends true, while the outline box begins on and ends false.
        Find<QCheckBox>(dialog, "invertFieldCheck").click();
        Find<QSpinBox>(dialog, "figureCountSpin").setValue(6);
        Find<QRadioButton>(dialog, "alert2Radio").click();
        Type(Find(dialog, "wavePathEdit"), "/sounds/done.wav");
        tabs.setCurrentIndex(2);
        Find<QCheckBox>(dialog, "movieThumbnailCheck").click();
        Find<QCheckBox>(dialog, "saveOutlineCheck").click();
        tabs.setCurrentIndex(3);
        Find<QCheckBox>(dialog, "pasteKeyframeCheck").click();
        Find<QCheckBox>(dialog, "correctPositionCheck").click();
        tabs.setCurrentIndex(4);
        // This width is not a multiple of 8 and is stored as the next one, 3208. The height of
        // 20000 already is a multiple and stays.
        Type(Find(dialog, "stageWidthEdit"), "3201");
        Type(Find(dialog, "stageHeightEdit"), "20000");
        Type(Find(dialog, "stageCenterXEdit"), "0");
        Type(Find(dialog, "stageCenterYEdit"), "77");
        Find<QCheckBox>(dialog, "stageEffectCheck").click();
    });
    // Runs before and after the restart, so both are held to the same values. The plug-in folder
    // is left out because it is changed in between.
    const auto check = [&] {
        const PreferenceInfo& p = Live();
        EXPECT_TRUE(p.DoesInvertTeleCineField);
        EXPECT_EQ(p.FigureCount, 6);
        EXPECT_EQ(p.AlertMode, Alert::ExternalSound);
        EXPECT_EQ(p.WaveFullPath, "/sounds/done.wav");
        EXPECT_TRUE(p.DoesCreateMovieThumbnail);
        EXPECT_FALSE(p.DoesSaveOutline);
        EXPECT_FALSE(p.DoesPasteKeyFrame);
        EXPECT_FALSE(p.IsCorrectionPosition);
        EXPECT_EQ(std::tuple(p.StageWidth, p.StageHeight, p.StageCenterX, p.StageCenterY),
                  std::tuple(3208, 20000, 0, 77));
        EXPECT_TRUE(p.DoesEffectWhenDrawStage);
    };
    check();
    EXPECT_EQ(Live().PlugInDir, "/elsewhere");
    // A restart looks for plug-ins in the new folder, so the test's own is put back.
    Live().PlugInDir = plugIns / "";
    Quit();
    Start();
    check();
}

TEST_F(PreferencesDialog, APageThatRefusesItsValuesStaysInFront)
{
    // A copy, not a reference, since it has to keep the old values while the dialog is at work.
    const PreferenceInfo before = Live();
    Edit(
        [](QWidget& dialog, QTabWidget& tabs) {
            Type(Find(dialog, "plugInDirEdit"), "");
            // The empty folder keeps its page from being left: the tab goes back to 0 and the
            // field is filled again.
            tabs.setCurrentIndex(3);
            EXPECT_EQ(tabs.currentIndex(), 0);
            EXPECT_FALSE(Find<QLineEdit>(dialog, "plugInDirEdit").text().isEmpty());

            tabs.setCurrentIndex(4);
            Type(Find(dialog, "stageWidthEdit"), "4000");
            Type(Find(dialog, "stageHeightEdit"), "2399");
            // The width is acceptable but the height is not, so Return leaves the dialog open and
            // puts 2400 in place of 2399.
            Press(dialog, "Return");
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(Find<QLineEdit>(dialog, "stageHeightEdit").text(), "2400");
            // A centre of 20001 is refused when the page is left, so tab 4 stays in front. Esc
            // then ends the dialog even with that value in the field, and nothing typed reaches
            // the live preferences.
            Type(Find(dialog, "stageCenterXEdit"), "20001");
            tabs.setCurrentIndex(5);
            EXPECT_EQ(tabs.currentIndex(), 4);
        },
        "Esc");
    EXPECT_EQ(Live().StageWidth, before.StageWidth);
    EXPECT_EQ(Live().PlugInDir, before.PlugInDir);
}

TEST_F(PreferencesDialog, SelectBeginsInTheFolderTypedWhereTheProgramFindsIt)
{
    QString kept;
    // Two answers are queued before the command. The click on the folder button opens a second
    // dialog inside the first, and the next answer serves that one before `kept` is read.
    user.WillAnswer([&](QWidget& dialog) {
        auto& folder = Find<QLineEdit>(dialog, "plugInDirEdit");
        Type(folder, "..");
        Click(Find(dialog, "plugInDirButton"));
        kept = folder.text();
        Press(dialog, "Esc");
    });
    QString shown;
    user.WillAnswer([&](QWidget& dialog) {
        shown = Find<QLabel>(dialog, "folderText").text();
        Click(Find(dialog, "okButton"));
    });
    Issue(Command::ChangePreferences);
    // A relative folder counts from where the program lies and not from the working directory.
    // With the program in /opt/movra, typing .. has to show /opt.
    const QString programFolder = QFileInfo(ToQPath(GetProgramPath())).absolutePath();
    EXPECT_EQ(shown, QDir::cleanPath(programFolder + "/.."));
    EXPECT_EQ(kept, "..") << "the same folder, still beside the program";
}

TEST_F(PreferencesDialog, ControlsFollowTheirSwitches)
{
    Edit(
        [](QWidget& dialog, QTabWidget& tabs) {
            tabs.setCurrentIndex(1);
            // The state is read anew at each call, in the order play button, wave button, path
            // field.
            const auto enabled = [&] {
                return std::tuple(Find(dialog, "playButton").isEnabled(),
                                  Find(dialog, "waveButton").isEnabled(),
                                  Find(dialog, "wavePathEdit").isEnabled());
            };
            // The mode at the start lets a sound be played but takes no file. Mode 0 turns all
            // three controls off, and mode 2 turns them all on.
            EXPECT_EQ(enabled(), std::tuple(true, false, false));
            Find<QRadioButton>(dialog, "alert0Radio").click();
            EXPECT_EQ(enabled(), std::tuple(false, false, false));
            Find<QRadioButton>(dialog, "alert2Radio").click();
            EXPECT_EQ(enabled(), std::tuple(true, true, true));
            // With no path there is nothing to play.
            Type(Find(dialog, "wavePathEdit"), "");
            Find<QPushButton>(dialog, "playButton").click();
            EXPECT_EQ(Find<QPushButton>(dialog, "playButton").text(), "&Play");

            tabs.setCurrentIndex(2);
            // This box begins checked, so the click clears it and takes the two other thumbnail
            // boxes with it. The outline box does not depend on it.
            Find<QCheckBox>(dialog, "loadThumbnailCheck").click();
            EXPECT_FALSE(Find(dialog, "saveThumbnailCheck").isEnabled());
            EXPECT_FALSE(Find(dialog, "movieThumbnailCheck").isEnabled());
            EXPECT_TRUE(Find(dialog, "saveOutlineCheck").isEnabled());

            tabs.setCurrentIndex(5);
            EXPECT_EQ(Find<QComboBox>(dialog, "machineCombo").count(), 0);
        },
        "Return");
    EXPECT_FALSE(Live().DoesLoadThumbnail);
    EXPECT_EQ(Live().AlertMode, Alert::ExternalSound);
    // An empty combo box has the index -1, which must not end up in the record.
    EXPECT_EQ(Live().DDRMachine, 0);
}

TEST_F(PreferencesDialog, ANewStageSizeMakesTheStagePictureAgain)
{
    Preferences().Windows.Stage = {};
    // Opens the real stage window directly, since the test needs its true size, mapping and scroll
    // position.
    ASSERT_TRUE(cmOpenStageWindow(Frame().Playback()));
    Settle();
    StageWnd& stage = *cmGetStageWindow();
    const int reduction = stage.Mapping().Reduction;
    // The largest window is the reduced picture plus the scroll bars and the panel. At a reduction
    // of 2, for instance, 8000 x 2400 would give 4000 and 1200 before those are added.
    const auto largest = [&](int width, int height) {
        return QSize(width / reduction + kScrollBarSize,
                     height / reduction + kScrollBarSize + kStagePanelHeight);
    };
    SetStage("stageWidthEdit", "8000");
    EXPECT_EQ(stage.maximumSize(), largest(8000, 2400));
    stage.ScrollBy({40, 30});
    const QPoint scrolled = stage.Scroll();
    // Without a real scroll the later checks would hold whether or not the position was kept.
    ASSERT_NE(scrolled, QPoint());

    // Another centre keeps the picture and the place in it.
    SetStage("stageCenterXEdit", "1000");
    EXPECT_EQ(stage.Mapping().Center.X, 1000);
    EXPECT_EQ(stage.Scroll(), scrolled);

    // Another size begins again at the top left.
    SetStage("stageHeightEdit", "6000");
    EXPECT_EQ(stage.maximumSize(), largest(8000, 6000));
    EXPECT_EQ(stage.Scroll(), QPoint());
}

} // namespace
} // namespace movra
