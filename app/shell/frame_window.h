// The program's main window. Every command comes to it, from a menu, a key or another window.
#pragma once

#include "app/commands/menu_bar.h"
#include "ui/preferences/store.h"
#include "ui/step_timer.h"
#include "ui/windows/mdi_child.h"
#include "ui/windows/tool_window.h"

#include <QMainWindow>

#include <deque>

namespace movra {

/// Opens a document window of a kind: an X-sheet's from a path, or a new one for an empty path.
/// A failure leaves the pending error.
using WindowOpener = std::function<bool(MDIChildKind kind, const std::string& path)>;

class FrameWnd : public QMainWindow {
public:
    explicit FrameWnd(WindowOpener opener);
    ~FrameWnd() override;

    /// Carries a command out if it is enabled now, and shows its failure.
    void OnCommand(Command command);

    /// Opens the X-sheets among some files, as soon as nothing else is going on.
    void OpenFiles(const std::vector<std::string>& paths);

    /// As a WindowOpener does; false, with no error, in a program that has none.
    bool OpenWindow(MDIChildKind kind, const std::string& path = {});

    /// Brings it before other programs' windows, with the dialog that may be open.
    void BringToFront();

    MenuBar& Menus() { return *menus_; }
    ToolWnd& CelBankWindow() { return *celBank_; }
    ToolWnd& LayerSettingWindow() { return *layerSetting_; }
    PlacedWindows Placed() { return {*this, *celBank_, *layerSetting_}; }

    /// What runs the Stage's playback.
    StepTimer& Playback() { return playback_; }

private:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    bool TakesInputOf(const QWidget& widget) const;
    bool OnKey(const QKeyEvent& key);
    bool OpenNextFile();

    WindowOpener opener_;
    MenuBar* menus_;
    ToolWnd* celBank_;
    ToolWnd* layerSetting_;
    StepTimer playback_;
    StepTimer opening_;
    std::deque<std::string> filesToOpen_;
};

} // namespace movra
