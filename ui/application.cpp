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
    if (application->isReporting_ || application->isMessageWaiting_)
        return;
    FailForWantOfMemory(diagnostic);
    application->isMessageWaiting_ = true;
    IfMemoryAllows([application] { application->reporter_.start(0); });
}

void Application::Report()
{
    isReporting_ = true;
    if (std::exchange(isMessageWaiting_, false))
        IfMemoryAllows(ShowPendingError);
    isReporting_ = false;
    // Windows that cannot be drawn again yet are tried again a little later.
    if (areViewsLost_) {
        IfMemoryAllows([this] {
            RefreshViews(SheetChange::Values);
            areViewsLost_ = false;
        });
        if (areViewsLost_)
            IfMemoryAllows([this] { reporter_.start(kRetryInterval); });
    }
    if (std::exchange(isPaintingLost_, false)) {
        IfMemoryAllows([] {
            for (QWidget* window : topLevelWidgets())
                window->update();
        });
    }
}

} // namespace movra
