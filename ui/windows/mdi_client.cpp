#include "ui/windows/mdi_client.h"

#include "ui/hub.h"
#include "ui/preferences/records.h"
#include "ui/windows/tool_window.h"
#include "utility/window/status_bar.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScreen>

#include <algorithm>

namespace movra {
namespace {

MDIClientWnd* client = nullptr;

MDIChildWnd* ContentOf(const QMdiSubWindow* frame)
{
    return frame ? static_cast<MDIChildWnd*>(frame->widget()) : nullptr;
}

QMdiSubWindow* FrameOf(const MDIChildWnd& window)
{
    return static_cast<QMdiSubWindow*>(window.parentWidget());
}

// A document window's title bar and border. It has no buttons but the one that closes it.
class MDIChildFrame : public QMdiSubWindow {
public:
    explicit MDIChildFrame(QMdiArea& area)
        : QMdiSubWindow(nullptr, Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    {
        // Qt's menu has these, then "Stay on Top", a separator and "Close".
        const QList<QAction*> items = systemMenu()->actions();
        for (int i = 0; const char* help :
                        {"Restores the window to normal size", "Changes the position of the window",
                         "Changes the size of the window", "Minimizes the window to icon size",
                         "Enlarges the window to full size"})
            items[i++]->setStatusTip(help);
        systemMenu()->removeAction(items[items.size() - 3]);
        items.back()->setStatusTip("Closes the window");
        items.back()->setShortcut({});

        systemMenu()->addSeparator();
        systemMenu()
            ->addAction("Nex&t\tCtrl+F6", &area, &QMdiArea::activateNextSubWindow)
            ->setStatusTip("Switches to the next window");
        systemMenu()
            ->addAction("&Previous\tCtrl+Shift+F6", &area, &QMdiArea::activatePreviousSubWindow)
            ->setStatusTip("Switches to the previous window");
        connect(systemMenu(), &QMenu::hovered,
                [](const QAction* item) { mvwSetBarText(item->statusTip()); });
        connect(systemMenu(), &QMenu::aboutToHide, ResetStatusBarText);
    }

private:
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (MDIChildWnd* window = ContentOf(this); window && mdiArea())
            client->Close(*window);
    }
};

bool* VisibleFlagOf(MDIChildKind kind)
{
    WindowStateInfo& windows = Preferences().Windows;
    switch (kind) {
    case MDIChildKind::Stage:
        return &windows.Stage.Visible;
    case MDIChildKind::Composite:
        return &windows.Composite.Visible;
    case MDIChildKind::ZView:
        return &windows.ZView.Visible;
    case MDIChildKind::Score:
        break;
    }
    return nullptr;
}

std::vector<MDIChildWnd*> ListWindows(MDIChildKind kind, QMdiArea::WindowOrder order)
{
    std::vector<MDIChildWnd*> windows;
    for (const QMdiSubWindow* frame :
         client ? client->subWindowList(order) : QList<QMdiSubWindow*>()) {
        if (ContentOf(frame) && ContentOf(frame)->GetMDIChildKind() == kind)
            windows.push_back(ContentOf(frame));
    }
    return windows;
}

int cmCountScoreWindows()
{
    const QList<QMdiSubWindow*> frames = client->subWindowList();
    return static_cast<int>(std::ranges::count_if(frames, [](const QMdiSubWindow* frame) {
        const MDIChildWnd* window = ContentOf(frame);
        return window && window->GetMDIChildKind() == MDIChildKind::Score;
    }));
}

} // namespace

QRect MDIClientWnd::WithinReach(const QRect& frame) const
{
    // A place kept from a larger screen, or a damaged one, would put the window where the area,
    // which has no scroll bars, never shows it. The area may not have its size yet.
    const QSize area = viewport()->size().expandedTo(screen()->availableGeometry().size());
    return frame.translated(
        std::clamp(frame.left(), 0, std::max(0, area.width() - frame.width())) - frame.left(),
        std::clamp(frame.top(), 0, std::max(0, area.height() - frame.height())) - frame.top());
}

MDIClientWnd::MDIClientWnd()
{
    client = this;
    setObjectName("mdiClient");
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setActivationOrder(ActivationHistoryOrder);
    connect(this, &QMdiArea::subWindowActivated, this,
            [this] { IfMemoryAllows([this] { OnMDIActivate(); }); });
}

MDIClientWnd::~MDIClientWnd()
{
    disconnect(this, &QMdiArea::subWindowActivated, this, nullptr);
    client = nullptr;
}

void MDIClientWnd::Add(std::unique_ptr<MDIChildWnd> window, const QRect& frame)
{
    MDIChildWnd& added = *window;
    auto* border = new MDIChildFrame(*this);
    border->setWidget(window.release());
    addSubWindow(border);
    try {
        border->setGeometry(WithinReach(frame));
        border->show();
        Activate(added);
    } catch (const std::bad_alloc&) {
        Destroy(added);
        throw;
    }
}

void MDIClientWnd::Activate(MDIChildWnd& window)
{
    FrameOf(window)->raise();
    setActiveSubWindow(FrameOf(window));
    OnMDIActivate();
}

bool MDIClientWnd::Close(MDIChildWnd& window)
{
    if (!window.OnClose())
        return false;
    if (bool* visible = VisibleFlagOf(window.GetMDIChildKind()))
        *visible = false;
    Destroy(window);
    return true;
}

void MDIClientWnd::Destroy(MDIChildWnd& window)
{
    QMdiSubWindow* frame = FrameOf(window);
    if (!frame->mdiArea())
        return;
    // The other windows show a sheet, and so go before the last one does.
    if (window.GetMDIChildKind() == MDIChildKind::Score && cmCountScoreWindows() == 1) {
        for (const QMdiSubWindow* other : subWindowList()) {
            if (other != frame)
                Destroy(*ContentOf(other));
        }
    }
    // It goes even when the windows that follow the activation run out of memory.
    frame->deleteLater();
    removeSubWindow(frame);
    if (const QList<QMdiSubWindow*> rest = subWindowList(StackingOrder); !rest.isEmpty())
        setActiveSubWindow(rest.back());
    OnMDIActivate();
}

QMargins MDIClientWnd::FrameMargins()
{
    MDIChildFrame probe(*this);
    probe.setParent(viewport(), probe.windowFlags());
    return probe.contentsMargins();
}

void MDIClientWnd::OnMDIActivate()
{
    // A view that takes long to draw lets events through, and one of them, such as the keyboard
    // going back to a control of the sheet that was active before, may raise another sheet; the
    // views then follow that one.
    for (const MDIChildWnd* top = FindTopMDIChild(MDIChildKind::Score); topSheet_ != top;
         top = FindTopMDIChild(MDIChildKind::Score)) {
        // Views that could not follow for want of memory follow at the next activation.
        RefreshViews(SheetChange::Everything);
        topSheet_ = top;
        for (ToolWnd* tool : EnumToolWindows())
            tool->FollowPreference();
    }
}

MDIClientWnd* GetMDIClientWindow()
{
    return client;
}

MDIChildWnd* FindTopMDIChild(MDIChildKind kind)
{
    // Asked while memory runs out too, so it makes no list of its own.
    const QList<QMdiSubWindow*> frames =
        client ? client->subWindowList(QMdiArea::StackingOrder) : QList<QMdiSubWindow*>();
    for (qsizetype i = frames.size(); i-- > 0;) {
        if (MDIChildWnd* window = ContentOf(frames[i]); window && window->GetMDIChildKind() == kind)
            return window;
    }
    return nullptr;
}

void SetWindowClientSize(MDIChildWnd& window, QSize size)
{
    if (QMdiSubWindow* frame = FrameOf(window))
        frame->resize(size + frame->size() - window.size());
    window.resize(size);
}

bool cmCloseScore(MDIChildWnd& window)
{
    return client && client->Close(window);
}

MDIChildWnd* GetActiveMDIChild()
{
    // The active window is always raised, and Qt has none while the frame is not active itself.
    const QList<QMdiSubWindow*> frames =
        client ? client->subWindowList(QMdiArea::StackingOrder) : QList<QMdiSubWindow*>();
    return frames.isEmpty() ? nullptr : ContentOf(frames.back());
}

std::vector<MDIChildWnd*> EnumScoreWindows()
{
    return ListWindows(MDIChildKind::Score, QMdiArea::CreationOrder);
}

} // namespace movra
