/*
 * Drives the export dialogs as a user would, then checks the files, preferences, beeps and logs
 * that follow. A test queues its answers on user before it issues the command, because the dialogs
 * open while the command is being carried out. Settings travel through Preferences().Export: the
 * fixture sets them, the dialog shows them, and OK writes them back. The export itself runs on
 * after the dialog has closed, so tests wait for cmIsExportRunning to turn false before they read
 * the output folder. SendToDDR adds a recorder plug-in whose work ends up in a text file.
 */
#include "app/commands/menu_state.h"
#include "app/export/batch_dialog.h"
#include "core/edit/undo.h"
#include "core/file/score_file.h"
#include "core/values/value_text.h"
#include "plugin-manager/ddr_plug_ins.h"
#include "render/export/run.h"
#include "tests/app/fixture.h"
#include "tests/support/files.h"
#include "tests/xsheet/fixture.h"
#include "ui/preferences/records.h"
#include "ui/windows/mdi_client.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <filesystem>

namespace movra {
namespace {

using testing::ElementsAre;

struct Export : SheetTest {
    Export()
    {
        // These join mvDRSL.mpi, which the AppTest constructor has already copied, so the file
        // type list offers one still format and two movie formats.
        for (const char* name : {"mvQT.mpm", "mvAVI.mpm"})
            std::filesystem::copy_file(std::string(SHIPPED_PLUG_INS) + name, plugIns / name);
        // Frame texts such as "1+05" need their "+".
        NewSheet({.Name = "shot.tsf",
                  .CameraWidth = 64,
                  .CameraHeight = 48,
                  .FrameDisplay = FrameMode::SecondsAndFrames});
        // The output path lies inside a temporary folder but is not created here, so the export
        // has to make it. With DoesUseCompositeDlg off, no Rendering Settings dialog follows the
        // Export dialog, and one queued answer is enough.
        ExportInfo& info = Preferences().Export;
        info.Folders[0].Path = out;
        info.DoesUseCompositeDlg = false;
        Preferences().General.AlertMode = Alert::Off;
    }

    // Opens the Export dialog and lets `answer` work on it, which ends it or leaves it to Esc.
    void Edit(const std::function<void(QWidget&)>& answer)
    {
        // A failed ASSERT inside an answer returns from that answer alone, so the visibility check
        // still closes the dialog and the test can go on. The answer is captured by reference,
        // which holds because Issue runs the dialog before this call returns.
        user.WillAnswer([&](QWidget& dialog) {
            answer(dialog);
            if (dialog.isVisible())
                Press(dialog, "Esc");
        });
        Issue(Command::Export);
    }

    static void ChooseType(QWidget& dialog, const char* name)
    {
        auto& types = Find<QComboBox>(dialog, "fileTypeList");
        // findText gives -1 for an unknown name, and setting that index would silently clear the
        // choice, so a missing plug-in is reported here instead.
        ASSERT_NE(types.findText(name), -1) << name;
        types.setCurrentIndex(types.findText(name));
    }

    static QString FrameText(int frame)
    {
        // Uses the open sheet's own header, so the text has the form that the dialog's frame
        // fields read and show.
        return QString::fromStdString(cmFrameToText(frame, Score().Header));
    }

    // Picks an entry of the pop-up menu that a click opens.
    static void ChooseFromMenu(QWidget& button, int entry, const std::function<void(QMenu&)>& look)
    {
        // The timer must be set before the click, since the open menu keeps the click from
        // returning; the timer then fires inside the menu's own event loop.
        QTimer::singleShot(50, [&, entry] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            look(*menu);
            // A negative entry means look and pick nothing. The menu still has to be closed, or
            // the click would go on waiting for it.
            if (entry < 0) {
                menu->close();
                return;
            }
            // The entry is a zero-based index into the menu's actions, so 8 is the ninth one,
            // whose text begins with "09".
            menu->setActiveAction(menu->actions()[entry]);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        Click(button);
    }

    // Empty until a test emplaces it, so Beeps counts from that moment and not from the start of
    // the fixture.
    std::optional<RecordedFeedback> feedback;
    TempFolder outFolder;
    // Declared after outFolder because its initializer reads that member.
    std::string out = outFolder / "out";
};

TEST_F(Export, OkKeepsTheSettingsAndExportsTheirRange)
{
    Edit([](QWidget& dialog) {
        ChooseType(dialog, "DRSL");
        auto& preset = Find(dialog, "presetButton");
        ChooseFromMenu(preset, 8, [](QMenu& menu) {
            EXPECT_EQ(menu.actions().size(), 13);
            EXPECT_TRUE(menu.actions()[0]->isChecked());
        });
        EXPECT_EQ(Find<QLineEdit>(dialog, "widthEdit").text(), "1024");
        EXPECT_EQ(Find<QLineEdit>(dialog, "heightEdit").text(), "768");
        EXPECT_TRUE(Find<QRadioButton>(dialog, "givenSizeRadio").isChecked());
        // Opens the menu a second time without picking, to see that the check mark has moved from
        // the first entry to the chosen one.
        ChooseFromMenu(preset, -1, [](QMenu& menu) {
            EXPECT_EQ(menu.actions()[8]->text(), "09 : 1024 * 768");
            EXPECT_TRUE(menu.actions()[8]->isChecked()) << "the remembered preset";
        });
        // Typing a frame is enough to switch from all frames to a range; the radio button is never
        // clicked.
        Type(Find(dialog, "fromEdit"), FrameText(2));
        EXPECT_TRUE(Find<QRadioButton>(dialog, "someFramesRadio").isChecked());
        Type(Find(dialog, "toEdit"), FrameText(4));
        Press(dialog, "Return");
    });
    const ExportInfo& info = Preferences().Export;
    EXPECT_EQ(std::tuple(info.Width, info.Height, info.StartFrame, info.EndFrame),
              std::tuple(1024, 768, 2, 4));
    // Frames 2 to 4 are three pictures, and the files are numbered from 1 rather than from the
    // start frame, which gives the numbers 1 and 3.
    ASSERT_TRUE(WaitUntil([] { return !cmIsExportRunning(); }));
    // An empty sheet shows one picture, written once and again as the last frame's number.
    EXPECT_THAT(TempFolder::List(out), ElementsAre("shot_0001.DRS", "shot_0003.DRS"));
}

TEST_F(Export, RefusesARangeOrSizeThatExportsNothing)
{
    // A copy, not a reference, so that the comparison at the end would notice a setting changed by
    // a refused OK.
    const ExportInfo before = Preferences().Export;
    feedback.emplace();
    Edit([&](QWidget& dialog) {
        // From 5 to 3 is an empty range. Return beeps, keeps the dialog open and puts the sheet's
        // last frame, FrameCount - 1, into To.
        Type(Find(dialog, "fromEdit"), FrameText(5));
        Type(Find(dialog, "toEdit"), FrameText(3));
        Press(dialog, "Return");
        EXPECT_EQ(feedback->Beeps, 1) << "From after To";
        EXPECT_EQ(Find<QLineEdit>(dialog, "toEdit").text(),
                  FrameText(Score().Header.FrameCount - 1));
        // Makes the range valid again, so that the width is the one thing left to refuse. The beep
        // count runs on from the first refusal, hence 2.
        Type(Find(dialog, "fromEdit"), FrameText(0));
        Type(Find(dialog, "widthEdit"), "0");
        Press(dialog, "Return");
        EXPECT_EQ(feedback->Beeps, 2) << "a width of 0";
        // With the width mended, the empty folder alone accounts for the disabled OK button. This
        // case is barred beforehand rather than refused with a beep.
        Type(Find(dialog, "widthEdit"), "320");
        Type(Find(dialog, "folder1Edit"), "");
        EXPECT_FALSE(
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled())
            << "no folder";
        // The dialog has survived both refusals; Edit now ends it with Esc, which must leave the
        // preferences alone.
        ASSERT_TRUE(dialog.isVisible());
    });
    EXPECT_EQ(Preferences().Export, before);
    EXPECT_FALSE(cmIsExportRunning());
}

TEST_F(Export, SetupOpensWhatTheFileTypeCanDo)
{
    const struct {
        const char* Type;
        const char* Dialog; ///< Null when Setup... is disabled.
    } cases[] = {{"DRSL", "exportStillDlg"},
                 {"QuickTime Movie", "exportMovieDlg"},
                 {"Video for Windows", nullptr}};
    for (const auto& c : cases) {
        Edit([&](QWidget& dialog) {
            ChooseType(dialog, c.Type);
            auto& setup = Find<QPushButton>(dialog, "setupButton");
            ASSERT_EQ(setup.isEnabled(), c.Dialog != nullptr) << c.Type;
            // Returns before an answer is queued for a second dialog that would never open to take
            // it.
            if (!c.Dialog)
                return;
            // Queued from within the outer answer, as the setup dialog opens on top of the Export
            // dialog. Esc closes the inner one here, and Edit then closes the outer one.
            user.WillAnswer([&](QWidget& sub) {
                EXPECT_EQ(sub.objectName(), c.Dialog);
                Press(sub, "Esc");
            });
            Click(setup);
        });
    }
}

TEST_F(Export, TheSheetStaysOpenUnderItsExportUntilEsc)
{
    // The length keeps the export busy while the commands below are issued; a short sheet could be
    // finished before Close arrives.
    NewSheet({.Name = "long.tsf", .FrameCount = 3000, .CameraWidth = 64, .CameraHeight = 48});
    // A camera that moves makes each frame a picture of its own, and so a step of its own.
    std::vector<CameraFrame>& camera = cmGetScoreWndInfo(Sheet()).Score.Camera.Frames.Edit();
    // Frame 0 stands at 0, frame 1 at 1 and so on, so no two frames share a camera position.
    for (size_t frame = 0; frame < camera.size(); ++frame)
        camera[frame].PositionX = double(frame);
    Edit([](QWidget& dialog) { Press(dialog, "Return"); });
    ASSERT_TRUE(cmIsExportRunning());
    // Recording starts once the export is under way, so the count of 2 is one beep for Close and
    // one for Quit.
    feedback.emplace();
    Issue(Command::Close);
    Issue(Command::Quit);
    EXPECT_EQ(feedback->Beeps, 2) << "neither the sheet nor the program closes";
    ASSERT_TRUE(Frame().isVisible());
    ASSERT_EQ(Score().Header.Name, "long.tsf");
    ASSERT_TRUE(cmIsExportRunning());
    feedback.reset();

    user.WillRead("User Abort!");
    Press(Sheet(), "Esc");
    ASSERT_TRUE(WaitUntil([] { return !cmIsExportRunning(); }));
    // The same command that was refused above now works, and the sheet that the fixture opened
    // first comes to the front.
    Issue(Command::Close);
    EXPECT_EQ(Score().Header.Name, "shot.tsf") << "the exported sheet closes after its export";
}

TEST_F(Export, BatchSetupOffersOnlyTheChangesTheListAllows)
{
    std::vector<std::string> sheets = {"a.tsf", "b.tsf"};
    user.WillAnswer([](QWidget& dialog) {
        // Gives one digit per button in the order OK, Delete, Up, Down, so "1101" means that Up
        // alone is disabled.
        const auto enabled = [&] {
            std::string flags;
            for (const char* name : {"okButton", "deleteButton", "upButton", "downButton"})
                flags += Find(dialog, name).isEnabled() ? '1' : '0';
            return flags;
        };
        auto& list = Find<QListWidget>(dialog, "sheetList");
        list.setCurrentRow(0);
        EXPECT_EQ(enabled(), "1101") << "the first sheet cannot go up";
        // The selection moves along with the sheet: a.tsf goes from row 0 to row 1 and stays
        // current, which is why Down is now the disabled one.
        Click(Find(dialog, "downButton"));
        EXPECT_EQ(list.item(1)->text(), "a.tsf");
        EXPECT_EQ(enabled(), "1110") << "nor the last down";
        // The second click selects nothing first, so it relies on the remaining sheet becoming
        // current after the first deletion.
        Click(Find(dialog, "deleteButton"));
        Click(Find(dialog, "deleteButton"));
        EXPECT_EQ(enabled(), "0000") << "nothing is left to move or export";
        Press(dialog, "Esc");
    });
    EXPECT_FALSE(BatchSetupDlg(sheets).Ask());
}

TEST_F(Export, ABatchThatIsNotSetUpLeavesTheOpenSheetAsItWas)
{
    // Leaves an unsaved change, so closing the sheet too early would bring up a question about
    // saving in place of Batch Setup.
    Click(Sheet(), CellPoint(1, 0));
    Enter("4");
    user.WillAnswer([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Batch Setup") << "before any question to save the sheet";
        Press(dialog, "Esc");
    });
    Issue(Command::BatchExport);
    ASSERT_NE(FindScoreWnd(), nullptr);
    EXPECT_TRUE(Sheet().Info().IsModified);
}

TEST_F(Export, AnExportThatCannotWriteLeavesTheSheetAndFilesAsTheyWere)
{
    Click(Sheet(), CellPoint(1, 0));
    Enter("4");
    // Drops the modified mark but keeps the undo step of the edit, so the test can tell whether
    // the failed export disturbs either of them.
    cmSetScoreSaved(Sheet());
    // A folder that cannot be made, since a file has its name.
    const std::string file = files / "taken";
    WriteText(file, "kept");
    ExportInfo& info = Preferences().Export;
    info.Folders[0].Path = file + "/out";
    info.DoesUseCompositeDlg = true;
    // The replies are queued in the order they are needed: the Export dialog, the Rendering
    // Settings that DoesUseCompositeDlg adds, then the error message.
    user.WillAnswer([](QWidget& dialog) { Press(dialog, "Return"); });
    user.WillAnswer([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Rendering Settings");
        Press(dialog, "Return");
    });
    user.WillRead("Failed to save the image!");
    Issue(Command::Export);
    ASSERT_TRUE(WaitUntil([] { return !cmIsExportRunning(); }));
    // The settings were confirmed unchanged, so nothing was edited that a save or undo would need.
    EXPECT_FALSE(Sheet().Info().IsModified);
    EXPECT_TRUE(Sheet().Info().IsUndoAvailable);
    EXPECT_EQ(ReadText(file), "kept");
}

TEST_F(Export, ABatchGoesOnPastASheetThatCannotBeRead)
{
    // Both good files hold the open sheet's score; the unreadable b.tsf goes between them, so that
    // c.tsf proves the batch went on.
    for (const char* name : {"a.tsf", "c.tsf"})
        ASSERT_TRUE(cmWriteScoreFile(Score(), files / name, {}));
    WriteText(files / "b.tsf", "not a sheet");
    user.WillAnswer([](QWidget& dialog) {
        // Each click opens a file dialog, which takes the next of the three answers queued in the
        // loop below.
        for (int i = 0; i < 3; ++i)
            Click(Find(dialog, "addButton"));
        Press(dialog, "Return");
    });
    for (const char* name : {"a.tsf", "b.tsf", "c.tsf"}) {
        // The name is captured by value because the loop has moved on by the time the answer runs.
        user.WillAnswer([&, name](QWidget& open) {
            auto& edit = Find<QLineEdit>(open, "fileNameEdit");
            // Without a completer, no list of suggestions can pop up over the typed path and take
            // the Return key.
            edit.setCompleter(nullptr);
            Type(edit, QString::fromStdString(files / name));
            Press(open, "Return");
        });
    }
    user.WillAnswer([](QWidget& dialog) {
        ChooseType(dialog, "DRSL");
        Find<QCheckBox>(dialog, "compositeDialogBox").setChecked(true);
        Press(dialog, "Return");
    });
    user.WillAnswer([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Rendering Settings") << "for the batch's own";
        Press(dialog, "Return");
    });
    Issue(Command::BatchExport);
    ASSERT_TRUE(cmIsExportRunning());
    EXPECT_EQ(FindScoreWnd(), nullptr) << "the open sheet is closed first";
    // Remembered while polling, since the window need not be there any more once the export has
    // ended.
    bool isShown = false;
    ASSERT_TRUE(WaitUntil([&] {
        isShown = isShown || FindTopMDIChild(MDIChildKind::Composite) != nullptr;
        return !cmIsExportRunning();
    }));
    EXPECT_TRUE(isShown) << "the Rendering window shows the frames";

    const std::vector<std::string> folders = TempFolder::List(out);
    // Must stop the test on failure, as both folders are indexed below. The unreadable sheet gets
    // no folder.
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_TRUE(folders[0].starts_with("a[") && folders[1].starts_with("c[")) << folders[0];
    EXPECT_THAT(TempFolder::List(out + "/" + folders[1]), ElementsAre("c_0001.DRS", "c_0048.DRS"));
    const std::string log = TakeBatchLog("b.tsf");
    EXPECT_THAT(log,
                testing::HasSubstr("Open Score : b.tsf\r\n    1 : Wrong x-sheet version!\r\n\r\n"));
    EXPECT_THAT(log, testing::EndsWith("Export Done.\r\n\r\n"));
    size_t done = 0;
    // Searching on from at + 1 finds the next occurrence and ends at npos; a.tsf and c.tsf account
    // for one each.
    for (size_t at = log.find("Export Done."); at != std::string::npos;
         at = log.find("Export Done.", at + 1))
        ++done;
    EXPECT_EQ(done, 2u) << "the two sheets that could be read";
}

struct SendToDDR : Export {
    SendToDDR()
    {
        int code = 0;
        // The file has to be open before it is handed over as the place where the recorder
        // plug-in's messages go.
        recording = mvOpenFile(recordingPath.c_str(), MV_FILE_CREATE_NEW, &code);
        mvwSetDebugMsgToDDRPlugIn(recording, recording);
        Issue(Command::RenderingWindow);
    }

    ~SendToDDR() override
    {
        int code = 0;
        // The order matters: the plug-in goes first, then the pointers to the file are withdrawn,
        // and the file is closed when nothing refers to it any longer.
        mvDestroyDDRPlugIn();
        mvwSetDebugMsgToDDRPlugIn(nullptr, nullptr);
        mvCloseFile(recording, &code);
    }

    TempFolder recorderFolder;
    std::string recordingPath = recorderFolder / "recording.txt";
    MvFile* recording = nullptr;
};

TEST_F(SendToDDR, RecordsTheRenderedImageAtTheTimeCodeAsked)
{
    EXPECT_FALSE(IsEnabled(Command::SendToDDR, ReadMenuState(Frame()))) << "with no recorder";
    int code = 0;
    // The recorder comes from the test plug-ins' own folder, not from the plugIns folder that the
    // fixture fills.
    ASSERT_TRUE(mvInitializeDDRPlugIn_E(nullptr, TEST_PLUG_INS, kTestHostId, &code));
    Issue(Command::RenderCurrentFrame);
    ASSERT_TRUE(IsEnabled(Command::SendToDDR, ReadMenuState(Frame())));

    user.WillAnswer([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Send To DDR");
        // At 30 frames a second, 1:02:15 is 62 * 30 + 15 = 1875, the position expected in the
        // recording.
        Type(Find(dialog, "jumpToEdit"), "1:02:15");
        Press(dialog, "Return");
    });
    Issue(Command::SendToDDR);
    // The recorder's position, how often, and the top-left pixel of the sheet's white.
    EXPECT_THAT(ReadText(recordingPath), testing::EndsWith("\n1875: 1 x FFFFFFFF\n"));

    // No dialog answer is queued this time: the message has to come instead of the Send To DDR
    // dialog.
    Preferences().General.DDRMachine = 2;
    user.WillRead("DDR not connected!");
    Issue(Command::SendToDDR);
}

TEST_F(SendToDDR, TheExportDialogShowsARememberedInPointOfEachSheet)
{
    int code = 0;
    ASSERT_TRUE(mvInitializeDDRPlugIn_E(nullptr, TEST_PLUG_INS, kTestHostId, &code));
    ExportInfo& info = Preferences().Export;
    info.DoesExportDDR = true;
    // An in point of -1 in each part stands for the sheet's own, so the dialog must check that
    // radio button, and OK must store -1 again rather than a time worked out from the sheet.
    info.In = {-1, -1, -1, -1};
    Edit([](QWidget& dialog) {
        EXPECT_TRUE(Find<QCheckBox>(dialog, "ddrExportBox").isChecked());
        EXPECT_TRUE(Find<QRadioButton>(dialog, "sheetInPointRadio").isChecked());
        Press(dialog, "Return");
    });
    EXPECT_EQ(Preferences().Export.In.Hours, -1);
}

} // namespace
} // namespace movra
