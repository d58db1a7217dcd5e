#include "app/rendering/composite_window.h"
#include "app/shell/window_opener.h"
#include "core/file/score_file.h"
#include "core/host.h"
#include "core/score/defaults.h"
#include "stage/stage_window.h"
#include "tests/app/fixture.h"
#include "tests/support/allocations.h"
#include "ui/hub.h"
#include "ui/preferences/records.h"
#include "ui/windows/mdi_client.h"
#include "utility/image/image.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QMdiSubWindow>
#include <QPushButton>

namespace movra {
namespace {

constexpr const char* kNoMemoryForScore = "Not enough memory to create a new x-sheet!";
constexpr const char* kNoMemoryForCommand = "Not enough memory to execute this command!";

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

    static int Count(MDIChildKind kind)
    {
        const QList<QMdiSubWindow*> windows = GetMDIClientWindow()->subWindowList();
        return static_cast<int>(std::ranges::count_if(windows, [kind](QMdiSubWindow* window) {
            const auto* child = dynamic_cast<MDIChildWnd*>(window->widget());
            return child && child->GetMDIChildKind() == kind;
        }));
    }

    TempFolder files;
    std::string sheetFile = files / "shot.tsf";
    std::optional<ShownMessages> shown;
};

// A command as the user gives it, whether it has done its work, and the message that its failure
// ends in, once the frame has begun it; before that, want of memory fails any command alike.
struct WindowCommand {
    const char* Name;
    std::function<void(LowMemoryWindows&)> Run;
    std::function<bool()> IsDone;
    std::vector<std::string> Messages;
};

void PrintTo(const WindowCommand& command, std::ostream* out)
{
    *out << command.Name;
}

struct WindowCommands : LowMemoryWindows, testing::WithParamInterface<WindowCommand> {};

TEST_P(WindowCommands, EndInTheirMessageAndKeepTheSheetsAndFiles)
{
    const ScoreData before = Sheet().Score;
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
            ASSERT_EQ(shown->Texts.size(), 1U);
            seen.push_back(shown->Texts[0]);
            shown->Texts.clear();
            EXPECT_EQ(windowsOpen(), windowsBefore);
            EXPECT_EQ(Sheet().Score, before);
            EXPECT_TRUE(Sheet().IsEditable);
            EXPECT_FALSE(Sheet().IsModified);
            EXPECT_EQ(files.Names(), names);
            EXPECT_EQ(mvGetHandleCount(), handles);
        });
    const auto isCommands = [](const std::string& text) { return text == kNoMemoryForCommand; };
    const auto begun = std::ranges::find_if_not(seen, isCommands);
    ASSERT_NE(begun, seen.end());
    EXPECT_THAT(std::vector(begun, seen.end()),
                testing::Each(testing::AnyOfArray(GetParam().Messages)));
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
                      {kNoMemoryForScore, "Failed to open the x-sheet!"}},
        WindowCommand{"ANewSheet",
                      [](LowMemoryWindows& test) {
                          test.WillConfirm();
                          test.Frame().OnCommand(Command::NewScore);
                      },
                      [] { return LowMemoryWindows::Count(MDIChildKind::Score) == 2; },
                      {kNoMemoryForScore}},
        WindowCommand{"OpeningTheStage",
                      [](LowMemoryWindows& test) { test.Frame().OnCommand(Command::StageWindow); },
                      [] { return cmGetStageWindow() != nullptr; },
                      {"Not enough memory to create the Stage window!"}},
        WindowCommand{
            "OpeningTheRenderingWindow",
            [](LowMemoryWindows& test) { test.Frame().OnCommand(Command::RenderingWindow); },
            [] { return cmGetCompositeWindow() != nullptr; },
            {"Not enough memory to create the Rendering window!"}}),
    [](const testing::TestParamInfo<WindowCommand>& command) { return command.param.Name; });

} // namespace
} // namespace movra
