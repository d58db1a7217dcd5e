// The running program, with settings of its own, for a test to issue commands to.
#pragma once

#include "app/program.h"
#include "core/edit/score_window.h"
#include "tests/support/fakes.h"
#include "tests/support/user.h"
#include "ui/hub.h"
#include "ui/windows/mdi_client.h"

namespace movra {

/// A document window that only keeps what it is told.
struct BareWindow : MDIChildWnd {
    explicit BareWindow(MDIChildKind kind) : MDIChildWnd(kind, Qt::Horizontal | Qt::Vertical) {}

    void OnCommand(Command command) override { Commands.push_back(command); }
    bool OnClose() override { return MayClose; }
    void Refresh(SheetChange /*change*/) override { ++Refreshes; }
    void OnOtherKey(const QKeyEvent& event) override;
    QRect ViewRect() const override
    {
        return GetMDIChildKind() == MDIChildKind::Score ? QRect() : rect();
    }
    using MDIChildWnd::ScrollBar;
    using MDIChildWnd::UpdateMDIChildScrollBars;

    std::vector<Command> Commands;
    std::vector<int> Keys;
    int Refreshes = 0;
    bool MayClose = true;
};

struct BareSheet : BareWindow, ScoreWindow {
    explicit BareSheet(const std::string& path);

    // As the sheet's own window does, it has the views show what changed.
    void RefreshValues() override { RefreshViews(SheetChange::Values); }
};

/// Where batch exports keep their logs.
std::string BatchLogFolder();

/// Takes away the newest log of a batch export that opened a sheet of that name, and answers its
/// text; empty when there is none. The logs of other tests' batches stay.
std::string TakeBatchLog(const std::string& sheetName);

/// The plug-in folder holds the DRS plug-in and one effect. The program is not yet started.
struct AppTest : testing::Test {
    AppTest();

    /// Starts it, or ends it as the user would and starts it again.
    void Start(const std::vector<std::string>& files = {});
    void Quit();

    void Issue(Command command);

    /// Opens a BareWindow of any kind, or a BareSheet.
    static bool OpenBareWindow(MDIChildKind kind, const std::string& path);

    /// The topmost window of a kind, which must be open.
    static BareWindow& Top(MDIChildKind kind = MDIChildKind::Score);
    static ScoreWndInfo& Sheet() { return cmGetScoreWndInfo(*cmGetScoreWindow()); }
    FrameWnd& Frame() { return program->Frame(); }

    /// The menu item of a command, as it would be if its menu were opened now.
    QAction& Item(Command command);

    User user;
    PlugInFolder plugIns;
    WindowOpener opener = OpenBareWindow; ///< What the program opens its windows with.
    std::optional<Program> program;
};

} // namespace movra
