#include "app/preview/preview_player.h"
#include "app/rendering/composite_window.h"
#include "app/shell/frame_window.h"
#include "app/shell/window_opener.h"
#include "core/edit/undo.h"
#include "core/file/score_file.h"
#include "core/host.h"
#include "core/score/accessors.h"
#include "core/score/defaults.h"
#include "render/cels/cel_bank.h"
#include "render/cels/cel_cache.h"
#include "render/export/run.h"
#include "stage/panel_controls.h"
#include "stage/playback.h"
#include "stage/stage_window.h"
#include "stage/zview_window.h"
#include "tests/app/fixture.h"
#include "tests/support/allocations.h"
#include "tests/support/images.h"
#include "tests/support/little_memory.h"
#include "ui/application.h"
#include "ui/hub.h"
#include "ui/preferences/records.h"
#include "ui/windows/mdi_client.h"
#include "utility/image/image.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <thread>

namespace movra {
namespace {

constexpr const char* kNoMemoryForScore = "Not enough memory to create a new x-sheet!";
constexpr const char* kNoMemoryForCommand = "Not enough memory to execute this command!";
constexpr const char* kNoMemoryForUndo = "Not enough memory to create undo buffer for further "
                                         "operation. Please save the x-sheet and close it!";

// Keeps what the program would have shown, and serves it otherwise as the program does.
struct ShownMessages : CoreHost {
    explicit ShownMessages(CoreHost& program) : program_(program) {}

    MvWindow GetFrameWindow() override { return program_.GetFrameWindow(); }
    ScoreWindow* GetScoreWindow() override { return program_.GetScoreWindow(); }
    bool PurgeCelCache() override { return program_.PurgeCelCache(); }
    EditPreferences GetEditPreferences() override { return program_.GetEditPreferences(); }
    Answer ShowMessage(MvWindow /*owner*/, std::string_view /*title*/, std::string_view text,
                       MessageBox /*box*/) override
    {
        // Keeping it takes no memory from the program.
        const int left = PostponeAllocationFailures();
        Texts.emplace_back(text);
        FailAllocationsAfter(left);
        return Answer::Ok;
    }

    std::vector<std::string> Texts;

private:
    CoreHost& program_;
};

// A sheet of a few frames, by itself.
struct LowMemoryWindows : AppTest {
    LowMemoryWindows()
    {
        opener = OpenDocumentWindow;
        ScoreSettings settings = {.Name = "shot.tsf"};
        settings.FrameCount = 8;
        settings.LayerCount = 2;
        settings.CameraWidth = settings.CameraHeight = 64;
        ScoreData score = cmNewScoreData(settings);
        EXPECT_TRUE(cmWriteScoreFile(score, sheetFile, {}));
        Start({sheetFile});
        EXPECT_TRUE(WaitUntil([] { return EnumScoreWindows().size() == 1; }));
        // The views open as the commands say.
        for (const MDIChildKind kind :
             {MDIChildKind::Stage, MDIChildKind::ZView, MDIChildKind::Composite}) {
            if (MDIChildWnd* view = FindTopMDIChild(kind))
                GetMDIClientWindow()->Close(*view);
        }
        Settle();
        // A smaller stage makes each turn quicker.
        Preferences().General.StageWidth = 320;
        Preferences().General.StageHeight = 240;
        shown.emplace(Host());
    }

    // Answers the next dialog with OK; memory runs out as the harness says once the dialog has
    // gone.
    void WillConfirm(const std::function<void(QWidget&)>& fill = {})
    {
        const int left = PostponeAllocationFailures();
        user.WillAnswer([=](QWidget& dialog) {
            if (fill)
                fill(dialog);
            QObject::connect(&dialog, &QObject::destroyed, [left] { FailAllocationsAfter(left); });
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
    }

    // Answers the next dialog with OK, where memory runs out as the walk has it from the press
    // on, and cancels it if it stays open. What it shows beforehand takes no memory from the walk.
    void WillConfirmInTurn(int left, const std::function<void(QWidget&)>& fill = {})
    {
        user.WillAnswer([=, this](QWidget& dialog) {
            if (fill)
                fill(dialog);
            QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
            FailAllocationsAfter(left);
            ok->click();
            const int rest = PostponeAllocationFailures();
            if (dialog.isVisible()) {
                EXPECT_FALSE(shown->Texts.empty()) << "An OK that neither ends nor says why";
                dynamic_cast<QDialog&>(dialog).reject();
            }
            QObject::connect(&dialog, &QObject::destroyed, [rest] { FailAllocationsAfter(rest); });
        });
    }

    static int Count(MDIChildKind kind)
    {
        const QList<QMdiSubWindow*> windows = GetMDIClientWindow()->subWindowList();
        return static_cast<int>(std::ranges::count_if(windows, [kind](QMdiSubWindow* window) {
            const auto* child = dynamic_cast<MDIChildWnd*>(window->widget());
            return child && child->GetMDIChildKind() == kind;
        }));
    }

    // Two cels of the camera's size in the test's folder.
    static void WriteCels(const std::string& folder)
    {
        uint32_t plugIn = 0;
        ASSERT_TRUE(mvGetFilePlugInNumber("a.drs", FPCAP_WRITE, &plugIn, nullptr));
        for (const auto& [name, colour] : {std::pair("a.drs", 0xFF2040C0U), {"b.drs", 0xFFC04020U}})
            mvFilePlugInWriteImage(plugIn, (folder + name).c_str(),
                                   MakeImage(64, Pixels(64 * 64, colour)).Get(), 0, nullptr);
    }

    // Those cels in the sheet's first CelBank, with thumbnails, and the first on every frame of
    // the first layer.
    static void ShowCels(const std::string& folder)
    {
        WriteCels(folder);
        ScoreWindow& sheet = *cmGetScoreWindow();
        int err = 0;
        ASSERT_TRUE(cmLoadCelBank(sheet, 0,
                                  {folder + "a.drs", mvGetFilePlugInCountEx(FPCAP_READ) + 1},
                                  Preferences().General, err));
        ScoreData& score = cmGetScoreWndInfo(sheet).Score;
        for (int frame = 0; frame < score.Header.FrameCount; ++frame) {
            LayerCell cell = cmGetLayerCell(score, 0, frame);
            cell.Cel = 1;
            cmSetLayerCell(score, 0, frame, cell);
        }
        cmCreateUndoBuffers(sheet);
        RefreshViews(SheetChange::Everything);
        Settle();
    }

    // Answers the cel import dialog with a file of the test's folder, and so with the folder.
    void WillImport(const char* name)
    {
        const int left = PostponeAllocationFailures();
        const std::string path = files / name;
        user.WillAnswer([=](QWidget& dialog) {
            auto& edit = Find<QLineEdit>(dialog, "fileNameEdit");
            edit.setCompleter(nullptr);
            Type(edit, QString::fromStdString(path));
            QObject::connect(&dialog, &QObject::destroyed, [left] { FailAllocationsAfter(left); });
            Press(dialog, "Return");
        });
    }

    // Clicks a button of the CelBank window, with no events after its own.
    void ClickCelBank(const char* button)
    {
        QWidget& widget = Find(Frame().CelBankWindow(), button);
        QTest::mouseClick(widget.window()->windowHandle(), Qt::LeftButton, {},
                          widget.mapTo(widget.window(), widget.rect().center()));
    }

    static int CelCount() { return int(AppTest::Sheet().Score.CelBanks[0].Cels.Size()); }

    TempFolder files;
    std::string sheetFile = files / "shot.tsf";
    std::optional<ShownMessages> shown;
};

// A command as the user gives it, whether it has done its work, and the messages that its failure
// ends in at each of its steps, in their order; before the first, want of memory fails any command
// alike.
struct WindowCommand {
    const char* Name;
    std::function<void(LowMemoryWindows&)> Run;
    std::function<bool()> IsDone;
    std::vector<std::string> Messages;
    std::function<void(LowMemoryWindows&)> Prepare = [](LowMemoryWindows&) {};
};

void PrintTo(const WindowCommand& command, std::ostream* out)
{
    *out << command.Name;
}

struct WindowCommands : LowMemoryWindows, testing::WithParamInterface<WindowCommand> {};

TEST_P(WindowCommands, EndInTheirMessageAndKeepTheSheetsAndFiles)
{
    GetParam().Prepare(*this);
    const ScoreData before = Sheet().Score;
    const int zoom = Preferences().Windows.Stage.Zoom;
    const std::vector<std::string> names = files.Names();
    const auto windowsOpen = [] {
        return std::vector{Count(MDIChildKind::Score), Count(MDIChildKind::Stage),
                           Count(MDIChildKind::Composite)};
    };
    const auto windowsBefore = windowsOpen();
    const size_t handles = mvGetHandleCount();
    std::vector<std::string> seen;
    FailInTurn(
        [&] {
            GetParam().Run(*this);
            PostponeAllocationFailures();
            return GetParam().IsDone() && shown->Texts.empty();
        },
        [&] {
            Settle();
            // Windows that memory was still short for as they were painted afterwards say so too.
            ASSERT_FALSE(shown->Texts.empty());
            EXPECT_THAT(std::vector(shown->Texts.begin() + 1, shown->Texts.end()),
                        testing::Each(std::string(kNoMemoryForCommand)));
            seen.push_back(shown->Texts[0]);
            shown->Texts.clear();
            EXPECT_EQ(windowsOpen(), windowsBefore);
            EXPECT_EQ(Preferences().Windows.Stage.Zoom, zoom);
            if (seen.back() == kNoMemoryForUndo) {
                // The edit stands, and the sheet can only be saved.
                EXPECT_TRUE(Sheet().IsModified && !Sheet().IsEditable);
                Sheet().Score = before;
                Sheet().IsModified = false;
                Sheet().IsEditable = cmCreateUndoBuffers(*cmGetScoreWindow());
                return;
            }
            if (Sheet().Score != before) {
                // The edit was made whole before memory ran out, and is kept for undo and saving.
                EXPECT_TRUE(Sheet().IsModified && Sheet().IsUndoAvailable);
                EXPECT_TRUE(cmUndo(*cmGetScoreWindow()));
            }
            EXPECT_EQ(Sheet().Score, before);
            EXPECT_EQ(mvImageGetWidthDirect(Sheet().RenderImage.Get()), before.Header.CameraWidth);
            EXPECT_TRUE(Sheet().IsEditable);
            EXPECT_FALSE(Sheet().IsModified);
            EXPECT_EQ(files.Names(), names);
            EXPECT_EQ(mvGetHandleCount(), handles);
        });
    // Each failure says what the command had come to: the frame's own check, then its steps in
    // their order.
    std::vector<std::string> steps = GetParam().Messages;
    steps.insert(steps.begin(), kNoMemoryForCommand);
    auto step = steps.begin();
    for (const std::string& text : seen) {
        step = std::find(step, steps.end(), text);
        ASSERT_NE(step, steps.end()) << testing::PrintToString(seen);
    }
    EXPECT_THAT(GetParam().Messages, testing::Each(testing::AnyOfArray(seen)));
}

INSTANTIATE_TEST_SUITE_P(
    LowMemory, WindowCommands,
    testing::Values(
        WindowCommand{"OpeningASheet",
                      [](LowMemoryWindows& test) {
                          if (!test.Frame().OpenWindow(MDIChildKind::Score, test.sheetFile))
                              ShowPendingError();
                      },
                      [] { return LowMemoryWindows::Count(MDIChildKind::Score) == 2; },
                      {"Failed to open the x-sheet!", kNoMemoryForScore}},
        WindowCommand{"ANewSheet",
                      [](LowMemoryWindows& test) {
                          test.WillConfirm();
                          test.Frame().OnCommand(Command::NewScore);
                      },
                      [] { return LowMemoryWindows::Count(MDIChildKind::Score) == 2; },
                      {kNoMemoryForScore}},
        WindowCommand{"ImportingCels",
                      [](LowMemoryWindows& test) {
                          test.WillImport("a.drs");
                          test.ClickCelBank("importButton");
                      },
                      [] { return LowMemoryWindows::CelCount() == 2; },
                      {kNoMemoryForCommand, kNoMemoryForUndo, kNoMemoryForCommand},
                      [](LowMemoryWindows& test) { LowMemoryWindows::WriteCels(test.files / ""); }},
        WindowCommand{"ReloadingCels",
                      [](LowMemoryWindows& test) { test.ClickCelBank("reloadButton"); },
                      [] { return AppTest::Sheet().Score.CelBanks[0].Cels[1].Width == 32; },
                      {kNoMemoryForCommand, kNoMemoryForUndo, kNoMemoryForCommand},
                      [](LowMemoryWindows& test) {
                          LowMemoryWindows::ShowCels(test.files / "");
                          // The second cel has shrunk since.
                          uint32_t plugIn = 0;
                          mvGetFilePlugInNumber("a.drs", FPCAP_WRITE, &plugIn, nullptr);
                          mvFilePlugInWriteImage(plugIn, (test.files / "b.drs").c_str(),
                                                 MakeImage(32, Pixels(32 * 32, 0xFF00FF00)).Get(),
                                                 0, nullptr);
                      }},
        WindowCommand{"OpeningTheStage",
                      [](LowMemoryWindows& test) { test.Frame().OnCommand(Command::StageWindow); },
                      [] { return cmGetStageWindow() != nullptr; },
                      {"Not enough memory to create the Stage window!"}},
        WindowCommand{
            "OpeningTheRenderingWindow",
            [](LowMemoryWindows& test) { test.Frame().OnCommand(Command::RenderingWindow); },
            [] { return cmGetCompositeWindow() != nullptr; },
            {"Not enough memory to create the Rendering window!"}},
        WindowCommand{"SheetSettings",
                      [](LowMemoryWindows& test) {
                          test.WillConfirm([](QWidget& dialog) {
                              Type(Find(dialog, "framesEdit"), "12");
                              Type(Find(dialog, "layersEdit"), "3");
                              Type(Find(dialog, "cameraWidthEdit"), "80");
                          });
                          test.Frame().OnCommand(Command::GeneralSettings);
                      },
                      [] {
                          const ScoreHeader& header = AppTest::Sheet().Score.Header;
                          return header.FrameCount == 12 && header.LayerCount == 3 &&
                                 mvImageGetWidthDirect(AppTest::Sheet().RenderImage.Get()) == 80;
                      },
                      {kNoMemoryForCommand, kNoMemoryForUndo}},
        WindowCommand{"ZoomingTheStage",
                      [](LowMemoryWindows& test) { test.Frame().OnCommand(Command::StageZoomIn); },
                      [] { return Preferences().Windows.Stage.Zoom == -4; },
                      {kNoMemoryForCommand},
                      [](LowMemoryWindows& test) {
                          test.Frame().OnCommand(Command::StageWindow);
                          Settle();
                      }},
        WindowCommand{
            "RenderingTheFrame",
            [](LowMemoryWindows& test) { test.Frame().OnCommand(Command::RenderCurrentFrame); },
            [] { return mvImageGetPixelDirect(AppTest::Sheet().RenderImage.Get(), 0, 0) != 0; },
            {"Not enough memory to do rendering!", kNoMemoryForCommand},
            [](LowMemoryWindows& test) {
                test.Frame().OnCommand(Command::RenderingWindow);
                Settle();
            }}),
    [](const testing::TestParamInfo<WindowCommand>& command) { return command.param.Name; });

// Presses the left button at the first point, moves through the others and lets go at the last,
// as the window system would, then leaves; it takes no memory of the program's.
void DragAlong(QWidget& widget, std::initializer_list<QPoint> points,
               Qt::KeyboardModifiers keys = {})
{
    QWindow* window = widget.window()->windowHandle();
    const auto at = [&](QPoint point) { return widget.mapTo(widget.window(), point); };
    QTest::mousePress(window, Qt::LeftButton, keys, at(*points.begin()));
    for (const QPoint point : points)
        QTest::mouseMove(window, at(point));
    QTest::mouseRelease(window, Qt::LeftButton, keys, at(*std::prev(points.end())));
    // The cursor leaves, and with it the place that the Stage shows for it.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&widget, &leave);
}

StageWnd& Stage()
{
    return *cmGetStageWindow();
}

TapFrame FirstTap()
{
    return cmGetTapFrame(AppTest::Sheet().Score, 0, AppTest::Sheet().Score.Header.CurrentFrame);
}

// The Stage over the first pegbar, with a tool.
std::function<void(LowMemoryWindows&)> StageWith(StageTool tool)
{
    return [tool](LowMemoryWindows& test) {
        test.Frame().OnCommand(Command::StageWindow);
        Preferences().Windows.Stage.Tool = tool;
    };
}

// A drag through the Stage's view, from its middle.
std::function<void(QWidget&)> DragsTheView(QPoint by, Qt::KeyboardModifiers keys = {})
{
    return [by, keys](QWidget& stage) {
        const QPoint from = Stage().ViewRect().center();
        DragAlong(stage, {from, from + by / 2, from + by}, keys);
    };
}

void Undo(LowMemoryWindows& test)
{
    test.Frame().OnCommand(Command::Undo);
}

void BackToTheFirstFrame(LowMemoryWindows& /*test*/)
{
    cmGetScoreWindow()->GoToFrame(0);
    RefreshViews(SheetChange::Frame);
}

// Layer Setup over the first layer, which shows the cels.
void SetUpTheFirstLayer(LowMemoryWindows& test)
{
    LowMemoryWindows::ShowCels(test.files / "");
    AppTest::Sheet().Score.Header.CurrentColumn = 1;
    RefreshViews(SheetChange::Everything);
    test.Frame().OnCommand(Command::StageWindow);
    if (!test.Frame().LayerSettingWindow().isVisible())
        test.Frame().OnCommand(Command::LayerSettingWindow);
}

LayerRecord FirstLayer()
{
    return cmGetLayerRecord(AppTest::Sheet().Score, 0);
}

// What a window does for Qt as it is painted or clicked. A click has done its work when IsDone
// holds, which Undo takes back; a paint, when it shows what it showed before. Its failure ends in
// one of the messages given.
struct WindowEvent {
    const char* Name;
    std::function<void(LowMemoryWindows&)> Prepare;
    std::function<QWidget&()> Window;
    std::function<void(QWidget&)> Click = {};
    std::function<bool()> IsDone = [] { return true; };
    std::function<void(LowMemoryWindows&)> Undo = [](LowMemoryWindows&) {};
    std::vector<std::string> Messages = {kNoMemoryForCommand};
    /// Whether the window shows the same once all the windows are drawn again; the preview starts
    /// again from its first frame.
    bool IsDrawnAlike = true;
};

void PrintTo(const WindowEvent& event, std::ostream* out)
{
    *out << event.Name;
}

QWidget& LayerSetupWindow()
{
    return dynamic_cast<FrameWnd*>(GetFrameWindow())->LayerSettingWindow();
}

// A click on one of Layer Setup's boxes, which switches a setting of the layer on.
WindowEvent LayerBox(const char* name, const char* box, bool LayerRecord::*setting)
{
    return {name,
            SetUpTheFirstLayer,
            LayerSetupWindow,
            [box](QWidget& window) {
                Click(Find(window, box), {4, 6});
            },
            [setting] { return FirstLayer().*setting; },
            Undo};
}

QWidget& ZView()
{
    return *cmGetZViewWindow();
}

StepTimer& Playback()
{
    return dynamic_cast<FrameWnd*>(GetFrameWindow())->Playback();
}

int CurrentFrame()
{
    return AppTest::Sheet().Score.Header.CurrentFrame;
}

// Playback steps at the sheet's rate; the quickest takes the least time to wait for each turn.
void PlayQuickly()
{
    AppTest::Sheet().Score.Header.FrameRate = kMaxFrameRate;
}

// Plays with a panel's Play button until another frame shows, and stops with its Stop button. A
// playback that goes on after a Stop that failed is stopped as a second Stop would. The buttons'
// commands run at once, as the frame takes them.
std::function<void(QWidget&)> PlaysAFrame(const char* panelButtons)
{
    return [prefix = std::string(panelButtons)](QWidget& panel) {
        const auto press = [&](int id) {
            const int left = PostponeAllocationFailures();
            QWidget& button = Find(panel, (prefix + std::to_string(id)).c_str());
            FailAllocationsAfter(left);
            QTest::mouseClick(button.window()->windowHandle(), Qt::LeftButton, {},
                              button.mapTo(button.window(), QPoint(4, 4)));
            QCoreApplication::sendPostedEvents();
        };
        press(1030);
        // Woken by the step itself rather than at the next poll, which may be most of a step later.
        const QDeadlineTimer deadline(std::chrono::seconds(20));
        while (Playback().IsRunning() && CurrentFrame() == 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        press(1031);
        const int left = PostponeAllocationFailures();
        cmStageStop(Playback());
        FailAllocationsAfter(left);
    };
}

bool HasPlayedAFrame()
{
    return !Playback().IsRunning() && CurrentFrame() != 0;
}

void StopAtTheFirstFrame(LowMemoryWindows& test)
{
    cmStageStop(Playback());
    BackToTheFirstFrame(test);
}

// A click on a button of the Z-view's panel, with the Z-view open over the sheet as `prepare`
// leaves it.
WindowEvent ZViewButton(const char* name, int id, std::function<bool()> isDone,
                        std::function<void(LowMemoryWindows&)> undo,
                        std::function<void(LowMemoryWindows&)> prepare = {})
{
    return {name,
            [prepare = std::move(prepare)](LowMemoryWindows& test) {
                test.Frame().OnCommand(Command::ZViewWindow);
                if (prepare)
                    prepare(test);
            },
            ZView,
            [id](QWidget& zView) {
                Click(Find(zView, ("zViewButton" + std::to_string(id)).c_str()), {4, 4});
            },
            std::move(isDone),
            std::move(undo)};
}

int CurrentTap()
{
    return AppTest::Sheet().Score.Header.CurrentTap;
}

void MakeTapCurrent(int tap)
{
    AppTest::Sheet().Score.Header.CurrentTap = tap;
    RefreshViews(SheetChange::Values);
}

void GoToFrame(int frame)
{
    cmGetScoreWindow()->GoToFrame(frame);
    RefreshViews(SheetChange::Frame);
}

// A view of the Z-view at one frame, and stepping through frames from there.
WindowEvent ZViewFrameButton(const char* name, int id, int from, int to)
{
    return ZViewButton(
        name, id, [to] { return CurrentFrame() == to; },
        [from](LowMemoryWindows& /*test*/) { GoToFrame(from); },
        [from](LowMemoryWindows& /*test*/) { GoToFrame(from); });
}

void ToggleInbetween(LowMemoryWindows& /*test*/)
{
    cmPanelPlaybackButton(*cmGetScoreWindow(), kInbetween);
}

// Layer Setup's Preview tab, on the first layer's Main track.
void PreviewTheFirstLayer(LowMemoryWindows& test)
{
    SetUpTheFirstLayer(test);
    Click(LayerSetupWindow(), {115, 12});
}

// The colour in the middle of the preview's picture.
QColor PreviewColour()
{
    return LayerSetupWindow().grab().toImage().pixelColor(56 + 80, 26 + 60);
}

void ChooseLowerTrack(LowMemoryWindows& /*test*/)
{
    Click(Find(LayerSetupWindow(), "lowerRadio"), {4, 7});
}

// The preview's box of the frame number, as it is painted with memory to spare.
QImage ShownFrameNumber()
{
    const int left = PostponeAllocationFailures();
    const QImage box = LayerSetupWindow().grab(QRect(175, 148, 41, 13)).toImage();
    FailAllocationsAfter(left);
    return box;
}

// Plays the preview with its Play button until it shows another frame, and stops it with its Stop
// button, or as a second Stop would after one that failed.
WindowEvent PlayingTheLayerPreview()
{
    auto first = std::make_shared<QImage>();
    const auto hasMoved = [first] { return ShownFrameNumber() != *first; };
    return {"PlayingTheLayerPreview",
            [first](LowMemoryWindows& test) {
                PreviewTheFirstLayer(test);
                Settle();
                *first = ShownFrameNumber();
            },
            LayerSetupWindow,
            [hasMoved](QWidget& window) {
                Click(Find(window, "playButton"));
                WaitUntil([&] { return !cmIsPreviewPlaying() || hasMoved(); });
                Click(Find(window, "stopButton"));
                const int left = PostponeAllocationFailures();
                cmStopPreview();
                FailAllocationsAfter(left);
            },
            [hasMoved] { return !cmIsPreviewPlaying() && hasMoved(); },
            [](LowMemoryWindows& /*test*/) { RefreshViews(SheetChange::Values); },
            {kNoMemoryForCommand},
            false};
}

// Stills of the DRS kind, written into the test's folder.
void ExportStillsTo(QWidget& dialog, const std::string& folder)
{
    auto& types = Find<QComboBox>(dialog, "fileTypeList");
    types.setCurrentIndex(types.findText("DRSL"));
    Type(Find(dialog, "folder1Edit"), QString::fromStdString(folder));
}

bool HasExported(const LowMemoryWindows& test)
{
    return WaitUntil([] { return !cmIsExportRunning(); }) &&
           std::ranges::count_if(test.files.Names(), [](const std::string& name) {
               return name.ends_with(".DRS");
           }) > 0;
}

// Answers Batch Setup with the sheet that is open.
void BatchTheOpenSheet(LowMemoryWindows& test)
{
    test.user.WillAnswer([](QWidget& setup) {
        Click(Find(setup, "addButton"));
        Press(setup, "Return");
    });
    test.WillImport("shot.tsf");
}

// The batch has exported that sheet into a folder of its own, and kept a log of it. A batch that
// did not start has left no log.
bool HasExportedABatch(const LowMemoryWindows& test)
{
    const bool hasEnded = WaitUntil([] { return !cmIsExportRunning(); });
    std::error_code error;
    for (const auto& log : std::filesystem::directory_iterator(BatchLogFolder(), error))
        EXPECT_GT(log.file_size(), 0u) << log.path();
    return hasEnded &&
           std::ranges::count_if(
               test.files.Names(),
               [](const std::string& name) { return name.starts_with("shot["); }) > 0 &&
           !TakeBatchLog("shot.tsf").empty();
}

// The OK of the Export dialog that a command opens, after the dialogs that `before` answers,
// through to the start of the export.
WindowEvent ConfirmingAnExportOf(const char* name, Command command,
                                 std::function<void(LowMemoryWindows&)> before,
                                 std::function<bool(const LowMemoryWindows&)> isDone)
{
    auto test = std::make_shared<LowMemoryWindows*>();
    return {name,
            [test](LowMemoryWindows& fixture) {
                *test = &fixture;
                Preferences().Export.DoesUseCompositeDlg = false;
                Preferences().General.AlertMode = Alert::Off;
            },
            []() -> QWidget& { return *FindTopMDIChild(MDIChildKind::Score); },
            [test, command, before = std::move(before)](QWidget& /*sheet*/) {
                const int left = PostponeAllocationFailures();
                LowMemoryWindows& fixture = **test;
                const std::string folder = fixture.files / "";
                before(fixture);
                fixture.WillConfirmInTurn(
                    left, [folder](QWidget& dialog) { ExportStillsTo(dialog, folder); });
                fixture.Frame().OnCommand(command);
            },
            [test, isDone = std::move(isDone)] { return isDone(**test); }};
}

struct WindowEvents : LowMemoryWindows, testing::WithParamInterface<WindowEvent> {};

// Windows that memory was short for are drawn again shortly: on a busy machine later than the
// interval says, so the window is watched until it stops changing.
void AwaitTheRetries(QWidget& window)
{
    QImage looked = window.grab().toImage();
    WaitUntil([&] {
        QTest::qWait(int(2 * Application::kRetryInterval.count()));
        QImage again = window.grab().toImage();
        const bool isStill = again == looked;
        looked = std::move(again);
        return isStill;
    });
}

// Want of memory fails the one event in the message. What it was to change stays as it was, unless
// it had been done before memory ran out; the window shows what it holds, and the program goes on.
TEST_P(WindowEvents, FailOnlyThemselves)
{
    const WindowEvent& event = GetParam();
    event.Prepare(*this);
    RefreshViews(SheetChange::Everything);
    Settle();
    QWidget& window = event.Window();
    const QImage picture = window.grab().toImage();
    const ScoreData before = Sheet().Score;
    const bool wasModified = Sheet().IsModified;
    const bool couldUndo = Sheet().IsUndoAvailable;
    const std::vector<std::string> names = files.Names();
    const auto views = [] {
        return std::vector{Preferences().Windows.Stage.Zoom, Sheet().RenderZoom,
                           Sheet().RenderScroll.X, Sheet().RenderScroll.Y};
    };
    const auto viewsBefore = views();
    cmInitCelCache();
    const size_t handles = mvGetHandleCount();
    // Windows drawn again afterwards may say so too.
    std::vector<std::string> seen;
    std::vector<std::string> afterwards = event.Messages;
    afterwards.emplace_back(kNoMemoryForCommand);
    const int failures = FailInTurn(
        [&] {
            QImage painted;
            if (event.Click)
                event.Click(window);
            else
                painted = window.grab().toImage();
            PostponeAllocationFailures();
            Settle();
            if (!shown->Texts.empty())
                AwaitTheRetries(window);
            EXPECT_TRUE(!shown->Texts.empty() || event.Click || painted == picture);
            return shown->Texts.empty() && event.IsDone();
        },
        [&] {
            // Memory may stay short for the events that follow, such as the button's release.
            ASSERT_THAT(shown->Texts, testing::Not(testing::IsEmpty()));
            EXPECT_THAT(std::vector(shown->Texts.begin() + 1, shown->Texts.end()),
                        testing::Each(testing::AnyOfArray(afterwards)));
            const std::string first = shown->Texts.front();
            seen.push_back(first);
            shown->Texts.clear();
            if (first == kNoMemoryForUndo) {
                // The edit stands, and the sheet can only be saved.
                EXPECT_TRUE(Sheet().IsModified && !Sheet().IsEditable);
                Sheet().Score = before;
                Sheet().IsModified = false;
                Sheet().IsEditable = cmCreateUndoBuffers(*cmGetScoreWindow());
                RefreshViews(SheetChange::Everything);
                Settle();
                return;
            }
            EXPECT_THAT(first, testing::AnyOfArray(event.Messages));
            const QImage shownNow = window.grab().toImage();
            RefreshViews(SheetChange::Everything);
            Settle();
            EXPECT_TRUE(!event.IsDrawnAlike || window.grab().toImage() == shownNow)
                << "The window shows another state.";
            if (event.Click && event.IsDone()) {
                event.Undo(*this);
                Settle();
            } else {
                EXPECT_EQ(Sheet().IsModified, wasModified);
                EXPECT_EQ(Sheet().IsUndoAvailable, couldUndo);
            }
            EXPECT_EQ(Sheet().Score, before);
            EXPECT_EQ(files.Names(), names);
            EXPECT_EQ(views(), viewsBefore);
            EXPECT_TRUE(window.grab().toImage() == picture);
            cmInitCelCache();
            EXPECT_EQ(mvGetHandleCount(), handles);
        });
    EXPECT_GT(failures, 0);
    EXPECT_THAT(event.Messages, testing::Each(testing::AnyOfArray(seen)));
}

INSTANTIATE_TEST_SUITE_P(
    LowMemory, WindowEvents,
    testing::Values(
        WindowEvent{"PaintingTheStageImage",
                    [](LowMemoryWindows& test) {
                        LowMemoryWindows::ShowCels(test.files / "");
                        test.Frame().OnCommand(Command::StageWindow);
                        test.Frame().OnCommand(Command::ShowImage);
                    },
                    []() -> QWidget& { return *cmGetStageWindow(); }},
        WindowEvent{"PaintingTheCelBank",
                    [](LowMemoryWindows& test) { LowMemoryWindows::ShowCels(test.files / ""); },
                    []() -> QWidget& {
                        return dynamic_cast<FrameWnd*>(GetFrameWindow())->CelBankWindow();
                    }},
        WindowEvent{"ZoomingWithTheStagesTool",
                    [](LowMemoryWindows& test) {
                        test.Frame().OnCommand(Command::StageWindow);
                        Preferences().Windows.Stage.Tool = StageTool::Zoom;
                    },
                    []() -> QWidget& { return *cmGetStageWindow(); },
                    [](QWidget& stage) {
                        Click(stage, dynamic_cast<StageWnd&>(stage).ViewRect().center());
                    },
                    [] { return Preferences().Windows.Stage.Zoom == -4; },
                    [](LowMemoryWindows& test) { test.Frame().OnCommand(Command::StageZoomOut); }},
        WindowEvent{"DraggingWithThePositionTool", StageWith(StageTool::Position),
                    []() -> QWidget& { return Stage(); }, DragsTheView({12, 6}),
                    [] { return FirstTap().PositionX != 0; }, Undo},
        WindowEvent{"DraggingWithTheScaleTool", StageWith(StageTool::Scale),
                    []() -> QWidget& { return Stage(); }, DragsTheView({12, 0}),
                    [] { return FirstTap().ScaleX != 100; }, Undo},
        WindowEvent{"DraggingWithTheRotationTool", StageWith(StageTool::Rotation),
                    []() -> QWidget& { return Stage(); }, DragsTheView({12, 0}),
                    [] { return FirstTap().RotationZ != 0; }, Undo},
        WindowEvent{"DraggingWithTheCenterTool", StageWith(StageTool::Center),
                    []() -> QWidget& { return Stage(); }, DragsTheView({12, 6}),
                    [] { return FirstTap().CenterX != 0; }, Undo},
        WindowEvent{"ScrollingTheStageByHand",
                    [](LowMemoryWindows& test) {
                        Preferences().General.StageWidth = 1600;
                        Preferences().General.StageHeight = 1200;
                        Preferences().Windows.Stage.Zoom = -2;
                        StageWith(StageTool::Position)(test);
                    },
                    []() -> QWidget& { return Stage(); },
                    DragsTheView({-40, -30}, Qt::ControlModifier),
                    [] { return Stage().Scroll() != QPoint(); },
                    [](LowMemoryWindows& /*test*/) { Stage().ScrollBy(-Stage().Scroll()); }},
        WindowEvent{"DraggingTheStagesFrameSlider", StageWith(StageTool::Position),
                    []() -> QWidget& { return Stage(); },
                    [](QWidget& stage) {
                        DragAlong(stage, {{44, 127}, {200, 127}, {361, 127}});
                    },
                    [] { return AppTest::Sheet().Score.Header.CurrentFrame == 7; },
                    BackToTheFirstFrame},
        WindowEvent{"DraggingAZViewSlider",
                    [](LowMemoryWindows& test) { test.Frame().OnCommand(Command::ZViewWindow); },
                    []() -> QWidget& { return *cmGetZViewWindow(); },
                    [](QWidget& zView) {
                        const int row = cmGetZViewPanelHeight(false) + 16;
                        DragAlong(zView, {{200, row}, {300, row}, {376, row}});
                    },
                    [] { return FirstTap().PositionZ != 0; }, Undo},
        WindowEvent{"KeyingAValueOnTheStage",
                    [](LowMemoryWindows& test) {
                        StageWith(StageTool::Position)(test);
                        Find(Stage(), "stageField0").setFocus();
                    },
                    []() -> QWidget& { return Stage(); },
                    [](QWidget& stage) {
                        Click(Find(stage, "stageButton1040"), {4, 4});
                    },
                    [] { return FirstTap().PositionXKey == KeyFlag::Continuous; }, Undo},
        WindowEvent{"KeyingTheDepthInTheZView",
                    [](LowMemoryWindows& test) {
                        test.Frame().OnCommand(Command::ZViewWindow);
                        Find(*cmGetZViewWindow(), "zViewDepth").setFocus();
                    },
                    []() -> QWidget& { return *cmGetZViewWindow(); },
                    [](QWidget& zView) {
                        Click(Find(zView, "zViewButton1040"), {4, 4});
                    },
                    [] { return FirstTap().PositionZKey == KeyFlag::Continuous; }, Undo},
        WindowEvent{"ChoosingALayersBlendMode", SetUpTheFirstLayer, LayerSetupWindow,
                    [](QWidget& window) {
                        // As the list does once a mode is picked from it.
                        auto& mode = Find<QComboBox>(window, "modeCombo");
                        mode.setCurrentIndex(1);
                        Q_EMIT mode.activated(1);
                    },
                    [] { return FirstLayer().Blend != BlendMode::Normal; }, Undo},
        LayerBox("SmoothingALayer", "smoothingCheck", &LayerRecord::IsSmoothed),
        LayerBox("TilingALayer", "tilingXCheck", &LayerRecord::TilesX),
        WindowEvent{"PlayingOnTheStage",
                    [](LowMemoryWindows& test) {
                        LowMemoryWindows::ShowCels(test.files / "");
                        PlayQuickly();
                        test.Frame().OnCommand(Command::StageWindow);
                        test.Frame().OnCommand(Command::ShowImage);
                    },
                    []() -> QWidget& { return Stage(); },
                    PlaysAFrame("stageButton"),
                    HasPlayedAFrame,
                    StopAtTheFirstFrame,
                    {kNoMemoryForCommand, "Not enough memory to do rendering!"}},
        WindowEvent{"PlayingFromTheZView",
                    [](LowMemoryWindows& test) {
                        // Playback is the Stage's.
                        PlayQuickly();
                        test.Frame().OnCommand(Command::StageWindow);
                        test.Frame().OnCommand(Command::ZViewWindow);
                    },
                    ZView, PlaysAFrame("zViewButton"), HasPlayedAFrame, StopAtTheFirstFrame},
        ZViewButton(
            "FoldingTheZViewsPanel", 1020, [] { return Preferences().Windows.ZView.IsReduce; },
            [](LowMemoryWindows& /*test*/) { cmGetZViewWindow()->cmToggleZViewReduce(); }),
        ZViewButton(
            "ChoosingTheNextPegbar", kNext, [] { return CurrentTap() == 1; },
            [](LowMemoryWindows& /*test*/) { MakeTapCurrent(0); }),
        ZViewButton(
            "ChoosingThePreviousPegbar", kPrevious, [] { return CurrentTap() == 0; },
            [](LowMemoryWindows& /*test*/) { MakeTapCurrent(1); },
            [](LowMemoryWindows& /*test*/) { MakeTapCurrent(1); }),
        WindowEvent{"ChoosingAPegbarFromTheZViewsMenu",
                    [](LowMemoryWindows& test) { test.Frame().OnCommand(Command::ZViewWindow); },
                    ZView,
                    [](QWidget& zView) {
                        const int left = PostponeAllocationFailures();
                        const MenuPick pick(2);
                        FailAllocationsAfter(left);
                        Click(Find(zView, "zViewButton1010"), {4, 4});
                    },
                    [] { return CurrentTap() == 2; },
                    [](LowMemoryWindows& /*test*/) { MakeTapCurrent(0); }},
        ZViewButton(
            "SwitchingInbetweeningInTheZView", kInbetween,
            [] { return Preferences().Inbetween.IsInbetween; }, ToggleInbetween),
        ZViewFrameButton("GoingToTheNextFrameInTheZView", kNextFrame, 0, 1),
        ZViewFrameButton("GoingToThePreviousFrameInTheZView", kPreviousFrame, 3, 2),
        ZViewFrameButton("GoingToTheFirstFrameInTheZView", kFirstFrame, 3, 0),
        ZViewFrameButton("GoingToTheLastFrameInTheZView", kLastFrame, 0, 7),
        WindowEvent{"ChoosingTheTrackToPreview",
                    [](LowMemoryWindows& test) {
                        PreviewTheFirstLayer(test);
                        ChooseLowerTrack(test);
                    },
                    LayerSetupWindow,
                    [](QWidget& window) {
                        Click(Find(window, "mainRadio"), {4, 7});
                    },
                    [] { return PreviewColour() != QColor(Qt::white); }, ChooseLowerTrack},
        PlayingTheLayerPreview(),
        ConfirmingAnExportOf(
            "ConfirmingAnExport", Command::Export, [](LowMemoryWindows& /*test*/) {}, HasExported),
        ConfirmingAnExportOf("ConfirmingABatchExport", Command::BatchExport, BatchTheOpenSheet,
                             HasExportedABatch),
        WindowEvent{"ZoomingTheRenderedFrame",
                    [](LowMemoryWindows& test) {
                        LowMemoryWindows::ShowCels(test.files / "");
                        test.Frame().OnCommand(Command::RenderingWindow);
                        test.Frame().OnCommand(Command::RenderCurrentFrame);
                    },
                    []() -> QWidget& { return *cmGetCompositeWindow(); },
                    [](QWidget& view) {
                        Click(view, dynamic_cast<CompositeWnd&>(view).GetImageRect().center());
                    },
                    [] { return AppTest::Sheet().RenderZoom == 1; },
                    [](LowMemoryWindows& test) {
                        test.Frame().OnCommand(Command::RenderZoomOut);
                        AppTest::Sheet().RenderScroll = {};
                    }}),
    [](const testing::TestParamInfo<WindowEvent>& event) { return event.param.Name; });

// The memo's OK runs out of memory before it takes the text: the old memo stays, and so does the
// dialog, until an OK that succeeds.
TEST_F(LowMemoryWindows, AMemoThatFindsNoMemoryKeepsTheDialogOpen)
{
    bool stayedOpen = false;
    user.WillAnswer([&](QWidget& dialog) {
        Find<QPlainTextEdit>(dialog, "memoEdit")
            .setPlainText("A memo longer than a short string\nof two lines");
        auto& memo = dynamic_cast<QDialog&>(dialog);
        FailAllocationsAfter(0);
        try {
            memo.accept();
        } catch (const std::bad_alloc&) {
            ADD_FAILURE() << "The want of memory went on to Qt";
        }
        PostponeAllocationFailures();
        stayedOpen = memo.isVisible();
        memo.accept();
    });
    Frame().OnCommand(Command::SheetMemo);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(shown->Texts, std::vector<std::string>{kNoMemoryForCommand});
    EXPECT_EQ(Sheet().Score.Header.Memo, "A memo longer than a short string\r\nof two lines");
}

// The threads of Qt's pool that are alive, by the name that Qt gives them.
int PooledThreads()
{
    int count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(task.path() / "comm"), name);
        count += name == "Thread (pooled)" ? 1 : 0;
    }
    return count;
}

// Qt draws a large picture in parts on the threads of its pool and waits for them all, so where no
// thread can start, as when memory is short, they must have been started before.
TEST(LowMemoryDrawing, GoesOnWhereNoThreadCanStart)
{
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "The thread sanitizer needs more memory of its own to start a thread.";
#endif
    StartApplication();
    ASSERT_TRUE(WaitUntil([] {
        return PooledThreads() == QThreadPool::globalInstance()->maxThreadCount();
    })) << "the drawing below would wait for good";
    QImage picture(1000, 1000, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(200, 40, 30, 128));
    QImage page(1000, 1000, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        // Less than a thread's stack.
        const LittleAddressSpace limit(256);
        ASSERT_TRUE(limit.IsSet());
        try {
            std::thread([] {}).join();
            GTEST_SKIP() << "A thread that has ended left its stack for another to start on.";
        } catch (const std::system_error&) {
        }
        QPainter painter(&page);
        painter.setClipRegion(QRegion(0, 0, 1000, 500) + QRegion(0, 500, 500, 500));
        painter.drawImage(0, 0, picture);
    }
    EXPECT_EQ(page.pixel(999, 0), page.pixel(0, 999));
    EXPECT_NE(page.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(page.pixel(999, 999), qRgb(255, 255, 255)) << "outside the clip";
}

} // namespace
} // namespace movra
