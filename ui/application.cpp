#include "ui/application.h"

#include "core/messages/pending_error.h"
#include "ui/hub.h"

#include <QWidget>

namespace movra {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    reporter_.setSingleShot(true);
    reporter_.callOnTimeout(this, &Application::Report);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    return HandleEventAlone(*event, [&] { return QApplication::notify(receiver, event); });
}

void Application::FailEvent(const char* diagnostic, Lost lost) noexcept
{
    auto* application = dynamic_cast<Application*>(instance());
    if (!application) {
        // A window by itself says so at once.
        FailForWantOfMemory(diagnostic);
        return IfMemoryAllows(ShowPendingError);
    }
    // The message waits until the event is over, since no box may open while a window paints;
    // one is enough while the user reads it.
    application->isPaintingLost_ |= lost == Lost::Painting;
    application->areViewsLost_ |= lost == Lost::Views;
    if (application->isReporting_ || application->reporter_.isActive())
        return;
    FailForWantOfMemory(diagnostic);
    IfMemoryAllows([application] { application->reporter_.start(); });
}

void Application::Report()
{
    isReporting_ = true;
    IfMemoryAllows(ShowPendingError);
    isReporting_ = false;
    if (std::exchange(areViewsLost_, false))
        IfMemoryAllows([] { RefreshViews(SheetChange::Values); });
    if (std::exchange(isPaintingLost_, false)) {
        IfMemoryAllows([] {
            for (QWidget* window : topLevelWidgets())
                window->update();
        });
    }
}

} // namespace movra
