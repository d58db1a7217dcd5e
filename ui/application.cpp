#include "ui/application.h"

#include "core/messages/pending_error.h"
#include "ui/hub.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QWidget>

#include <memory>

namespace movra {
namespace {

// More threads draw no faster, and each holds the address space of its stack.
constexpr int kMaxDrawingThreads = 8;

// Qt hands the drawing of a large picture out in parts to the threads of its global pool and waits
// for them all, but a part whose thread cannot start is never drawn, and the window waits for good.
// A thread cannot start when memory is short, so the pool starts all its threads while memory is
// plenty, and keeps them.
void KeepDrawingThreads()
{
    QThreadPool& pool = *QThreadPool::globalInstance();
    pool.setMaxThreadCount(std::min(pool.maxThreadCount(), kMaxDrawingThreads));
    pool.setExpiryTimeout(-1);
    // Each part holds its thread until all have been handed out, so that each takes one of its own.
    const auto handedOut = std::make_shared<QSemaphore>();
    const int count = pool.maxThreadCount();
    for (int i = 0; i < count; ++i)
        pool.start([handedOut] { handedOut->acquire(); });
    handedOut->release(count);
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    KeepDrawingThreads();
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
