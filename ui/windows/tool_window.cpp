#include "ui/windows/tool_window.h"

#include "core/edit/score_window.h"

#include <QCloseEvent>

namespace movra {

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
    setVisible(visible_ && cmGetScoreWindow());
}

void ToolWnd::closeEvent(QCloseEvent* event)
{
    event->ignore();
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
