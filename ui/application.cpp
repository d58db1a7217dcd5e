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
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc&) {
        // The message waits until the event is over, since no box may open while a window paints;
        // one is enough while the user reads it.
        isPaintingLost_ |= event->type() == QEvent::Paint;
        if (!isReporting_ && !reporter_.isActive()) {
            FailForWantOfMemory("QApplication::notify failure :");
            IfMemoryAllows([this] { reporter_.start(); });
        }
        return true;
    }
}

void Application::Report()
{
    isReporting_ = true;
    IfMemoryAllows(ShowPendingError);
    isReporting_ = false;
    if (std::exchange(isPaintingLost_, false)) {
        IfMemoryAllows([] {
            for (QWidget* window : topLevelWidgets())
                window->update();
        });
    }
}

} // namespace movra
