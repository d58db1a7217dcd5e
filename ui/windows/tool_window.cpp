/*
 * Ties a floating window's visibility to a preference and to whether there is a sheet. Toggling
 * and closing both write the preference first and then let FollowPreference work out what is
 * shown.
 */
#include "ui/windows/tool_window.h"

#include "core/edit/score_window.h"
#include "resources/controls/flat_button.h"
#include "ui/application.h"

#include <QCloseEvent>

namespace movra {

// The reference is kept and written later, so the preference must outlive the window.
ToolWnd::ToolWnd(QWidget& frame, const char* name, QSize clientSize, bool& visible)
    : QWidget(&frame, Qt::Tool), visible_(visible)
{
    setObjectName(name);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(clientSize);
}

void ToolWnd::ToggleWindowVisible()
{
    visible_ = !isVisible();
    FollowPreference();
}

void ToolWnd::FollowPreference()
{
    // The preference stays as it was when there is no sheet, so a wanted window returns with the
    // next call that finds one.
    setVisible(visible_ && cmGetScoreWindow());
}

void ToolWnd::OrderTabByPlace()
{
    // Unlike a tool bar's, these buttons have no menu item or key to stand in for them.
    for (FlatButton* button : findChildren<FlatButton*>(Qt::FindDirectChildrenOnly))
        button->setFocusPolicy(Qt::TabFocus);
    std::vector<QWidget*> controls;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (control->focusPolicy() & Qt::TabFocus)
            controls.push_back(control);
    }
    // Ordered by y, then x: a control at x 50, y 3 comes before one at x 5, y 20.
    std::ranges::stable_sort(
        controls, {}, [](const QWidget* control) { return std::pair(control->y(), control->x()); });
    for (size_t i = 1; i < controls.size(); ++i)
        setTabOrder(controls[i - 1], controls[i]);
}

bool ToolWnd::event(QEvent* event)
{
    return HandleEventAlone(*event, [&] { return QWidget::event(event); });
}

void ToolWnd::closeEvent(QCloseEvent* event)
{
    event->ignore();
    // Without this test, closing a hidden window would toggle it open.
    if (isVisible())
        ToggleWindowVisible();
}

std::vector<ToolWnd*> EnumToolWindows()
{
    std::vector<ToolWnd*> windows;
    for (QObject* owned : GetFrameWindow()->children()) {
        if (auto* window = dynamic_cast<ToolWnd*>(owned))
            windows.push_back(window);
    }
    return windows;
}

} // namespace movra
