#include "app/shell/frame_window.h"

#include "app/celbank/celbank_window.h"
#include "app/commands/accelerators.h"
#include "app/commands/menu_state.h"
#include "app/commands/routing.h"
#include "app/layer_setup/layer_setting_window.h"
#include "core/file/paths.h"
#include "core/messages/pending_error.h"
#include "core/services.h"
#include "render/export/run.h"
#include "ui/windows/focus_stand_in.h"
#include "ui/windows/mdi_client.h"
#include "utility/feedback.h"
#include "utility/window/convert.h"
#include "utility/window/status_bar.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QRadioButton>

namespace movra {
namespace {

std::vector<std::string> ScoreFilesOf(const QDropEvent& drop)
{
    std::vector<std::string> paths;
    for (const QUrl& url : drop.mimeData()->urls()) {
        const std::string path = QFile::encodeName(url.toLocalFile()).toStdString();
        if (cmIsScoreFile(path))
            paths.push_back(path);
    }
    return paths;
}

bool IsNavigationKey(const QKeyEvent& key)
{
    return key.key() >= Qt::Key_Home && key.key() <= Qt::Key_PageDown &&
           !key.modifiers().testFlag(Qt::AltModifier);
}

// A control that has the focus keeps the keys that work it, which are the only way to work it from
// the keyboard: Space presses a button, or any control of a tool window, the arrow keys go from one
// radio button of a tool window to the next, and the controls that a window paints itself, its
// tabs, sliders, cels and header cells, keep the keys that their stand-ins take.
bool KeepsKey(const QWidget& control, const QKeyEvent& key)
{
    if (&control == control.window())
        return false;
    if (const auto* standIn = dynamic_cast<const FocusStandIn*>(&control))
        return standIn->TakesKey(key);
    const bool isToolWindow = dynamic_cast<const ToolWnd*>(control.window()) != nullptr;
    if (KeyName(key) == "Space")
        return isToolWindow || dynamic_cast<const QAbstractButton*>(&control);
    const bool isArrow = key.key() >= Qt::Key_Left && key.key() <= Qt::Key_Down;
    return isToolWindow && isArrow && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
           dynamic_cast<const QRadioButton*>(&control);
}

// The keys that go from one document window to the next; false for any other.
bool SwitchWindows(const QKeyEvent& key)
{
    const std::string name = KeyName(key);
    if (name == "Ctrl+F6")
        GetMDIClientWindow()->activateNextSubWindow();
    else if (name == "Ctrl+Shift+F6")
        GetMDIClientWindow()->activatePreviousSubWindow();
    else if (name == "Ctrl+F4")
        PostCommand(Command::Close);
    else
        return false;
    return true;
}

// Want of memory in a command is its failure, and not the program's.
template <class Work>
void RunAndReport(Work work)
{
    try {
        work();
    } catch (const std::bad_alloc&) {
        FailForWantOfMemory("FrameWnd::OnCommand failure :");
    }
    ShowPendingError();
}

} // namespace

FrameWnd::FrameWnd(WindowOpener opener)
    : opener_(std::move(opener)), menus_(new MenuBar([this] { return ReadMenuState(*this); }))
{
    setWindowTitle(ToQString(kProgramName));
    setAcceptDrops(true);
    setMenuBar(menus_);
    setCentralWidget(new MDIClientWnd);
    mvwCreateStatusBar(*this);
    ResetStatusBarText();

    celBank_ = new CelBankWnd(*this);
    layerSetting_ = new LayerSettingWnd(*this);
    qApp->installEventFilter(this);
}

FrameWnd::~FrameWnd()
{
    qApp->removeEventFilter(this);
}

void FrameWnd::OnCommand(Command command)
{
    RunAndReport([&] {
        if (IsEnabled(command, ReadMenuState(*this)))
            RouteCommand(*this, command);
    });
}

bool FrameWnd::OpenWindow(MDIChildKind kind, const std::string& path)
{
    return opener_ && opener_(kind, path);
}

void FrameWnd::OpenFiles(const std::vector<std::string>& paths)
{
    RunAndReport([&] {
        std::ranges::copy_if(paths, std::back_inserter(filesToOpen_), cmIsScoreFile);
        opening_.Start([this] { return OpenNextFile(); });
    });
}

bool FrameWnd::OpenNextFile()
{
    if (!filesToOpen_.empty()) {
        const std::string path = std::move(filesToOpen_.front());
        filesToOpen_.pop_front();
        RunAndReport([&] {
            if (IsEnabled(Command::Open, ReadMenuState(*this)))
                OpenWindow(MDIChildKind::Score, path);
            else
                mvMessageBeep();
        });
    }
    return !filesToOpen_.empty();
}

void FrameWnd::BringToFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    for (QWidget* window : {static_cast<QWidget*>(this), QApplication::activeModalWidget()}) {
        if (window) {
            window->raise();
            window->activateWindow();
        }
    }
}

bool FrameWnd::event(QEvent* event)
{
    if (event->type() != CommandEvent::kType)
        return QMainWindow::event(event);
    const Command command = static_cast<CommandEvent*>(event)->Id;
    if (IsInsideLongWork())
        PostCommand(command);
    else
        OnCommand(command);
    return true;
}

// Dialogs, menus and a window that is being moved with the keyboard all keep their keys.
bool FrameWnd::TakesInputOf(const QWidget& widget) const
{
    const QWidget* owner = widget.window();
    return (owner == this || owner == celBank_ || owner == layerSetting_) && &widget != menus_ &&
           !QApplication::activeModalWidget() && !QApplication::activePopupWidget() &&
           !QWidget::mouseGrabber();
}

// Sees all input first, so that keys and the wheel mean the same whichever control has the focus.
bool FrameWnd::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::Wheel) ||
        !watched->isWidgetType() || !TakesInputOf(*static_cast<QWidget*>(watched)))
        return false;
    if (type != QEvent::Wheel) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        return !KeepsKey(*static_cast<QWidget*>(watched), key) && OnKey(key);
    }

    MDIChildWnd* active = GetActiveMDIChild();
    const int turn = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (!active || !centralWidget()->isAncestorOf(static_cast<QWidget*>(watched)))
        return false;
    if (turn != 0)
        active->OnMouseWheel(turn > 0);
    return true;
}

bool FrameWnd::OnKey(const QKeyEvent& key)
{
    MDIChildWnd* active = GetActiveMDIChild();
    if (active && QGuiApplication::mouseButtons() == Qt::NoButton)
        active->SetCursor(active->mapFromGlobal(QCursor::pos()), key.modifiers());
    if (key.type() != QEvent::KeyPress)
        return false;

    MDIChildWnd* sheet = FindTopMDIChild(MDIChildKind::Score);
    if (KeyName(key) == "Space" && sheet && sheet != active) {
        GetMDIClientWindow()->Activate(*sheet);
    } else if (IsNavigationKey(key)) {
        if (active)
            active->OnKeyDown(key);
    } else if (const Command command = FindAccelerator(key); command != Command::None) {
        OnCommand(command);
    } else {
        return SwitchWindows(key);
    }
    return true;
}

void FrameWnd::closeEvent(QCloseEvent* event)
{
    // The sheet being exported stays open until its export ends, and so does the program.
    if (cmIsExportRunning()) {
        mvMessageBeep();
        return event->ignore();
    }
    while (MDIChildWnd* sheet = FindTopMDIChild(MDIChildKind::Score)) {
        if (!cmCloseScore(*sheet))
            return event->ignore();
    }
    SavePreferences(Placed());
}

void FrameWnd::dragEnterEvent(QDragEnterEvent* event)
{
    // Only ever as a copy: a move would have the file deleted where it came from.
    event->setDropAction(Qt::CopyAction);
    event->setAccepted(!ScoreFilesOf(*event).empty());
}

void FrameWnd::dropEvent(QDropEvent* event)
{
    OpenFiles(ScoreFilesOf(*event));
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace movra
