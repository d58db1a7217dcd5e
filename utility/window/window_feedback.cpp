/*
 * Lets long work on the GUI thread serve the windows from inside its own abort checks. A check
 * that comes more than 40 ms after the windows were last served pumps events; an event filter on
 * the application then picks out cancel requests and turns other window input into closures, which
 * are queued again after the pump. The progress calls keep a stack of bars and show the innermost.
 * When the event loop is about to wait, the work counts as over, and the busy cursor goes.
 */
#include "utility/window/window_feedback.h"

#include "utility/window/splash.h"
#include "utility/window/status_bar.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QWindow>

#include <atomic>
#include <functional>
#include <optional>

namespace movra {
namespace {

// Work that is done sooner than this never lets the event loop in, and shows no progress bar.
constexpr int kQuietMs = 40;

// Atomic because IsAbortRequested may be asked from other threads, which read and clear it without
// pumping.
std::atomic<bool> isAbortRequested = false;
bool isPumping = false;
int listenerCount = 0;

template <class Event, class... Values>
std::function<void()> SendLater(QObject* receiver, Values... values)
{
    // The window may be deleted before the closure runs; the QPointer is null then and the event
    // is dropped.
    return [receiver = QPointer(receiver), values...] {
        Event event(values...);
        if (receiver)
            QCoreApplication::sendEvent(receiver, &event);
    };
}

// How to deliver a window's input later; null for an event that is none. Copies of mouse events
// would share their position with later ones, so events are made anew.
std::function<void()> Postpone(QWindow* window, const QEvent& event)
{
    switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(event);
        return SendLater<QKeyEvent>(window, key.type(), key.key(), key.modifiers(),
                                    key.nativeScanCode(), key.nativeVirtualKey(),
                                    key.nativeModifiers(), key.text(), key.isAutoRepeat());
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto& mouse = static_cast<const QMouseEvent&>(event);
        return SendLater<QMouseEvent>(window, mouse.type(), mouse.position(),
                                      mouse.globalPosition(), mouse.button(), mouse.buttons(),
                                      mouse.modifiers());
    }
    case QEvent::Wheel: {
        const auto& wheel = static_cast<const QWheelEvent&>(event);
        return SendLater<QWheelEvent>(window, wheel.position(), wheel.globalPosition(),
                                      wheel.pixelDelta(), wheel.angleDelta(), wheel.buttons(),
                                      wheel.modifiers(), wheel.phase(), wheel.inverted());
    }
    case QEvent::Close:
        return SendLater<QCloseEvent>(window);
    default:
        return nullptr;
    }
}

bool IsCancelRequest(const QEvent& event)
{
    if (event.type() == QEvent::KeyPress)
        return static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape;
    // The event is addressed to the window and not to the button, so the press is compared with
    // the button's rectangle by its global position.
    const QAbstractButton* button = FindCancelButton();
    return event.type() == QEvent::MouseButtonPress && button &&
           button->rect().contains(button->mapFromGlobal(
               static_cast<const QMouseEvent&>(event).globalPosition().toPoint()));
}

class WindowFeedback : public Feedback, private QObject {
public:
    WindowFeedback()
    {
        qApp->installEventFilter(this);
        // aboutToBlock is emitted when the event loop has nothing left to do and is about to wait,
        // so the handler that did the work has returned.
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
                [this] { OnIdle(); });
        quiet_.start();
    }
    ~WindowFeedback() override { OnIdle(); }

    bool IsAbortRequested() override
    {
        // Only the GUI thread may turn its event loop, and a check made by something running
        // inside the pump must not start a second one.
        if (QThread::currentThread() == thread() && !isPumping && quiet_.hasExpired(kQuietMs))
            Pump();
        // Reading clears the request, so one Esc stops one piece of work.
        return isAbortRequested.exchange(false);
    }

    void OpenBar(const char* caption, int stepCount, bool canCancel) override
    {
        // The delay counts from the outermost bar; one opened inside another does not start it
        // again.
        if (bars_.empty() && !isBarShown_)
            barQuiet_.start();
        bars_.push_back({QString::fromUtf8(caption), stepCount, canCancel});
    }

    void StepBar() override
    {
        if (bars_.empty())
            return;
        ++bars_.back().Step;
        UpdateBar();
    }

    void CloseBar() override
    {
        if (!bars_.empty())
            bars_.pop_back();
        // Closing an inner bar leaves its picture in place until the next update draws the outer
        // one. The display is taken away only with the last bar, and only if one was ever shown.
        if (bars_.empty() && std::exchange(isBarShown_, false))
            ShowProgress(nullptr);
    }

    void ShowBusyCursor() override
    {
        if (!std::exchange(isCursorBusy_, true))
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }

    void Beep() override { QApplication::beep(); }

    // A key counts as it was at the input that is being handled, however long ago that was.
    bool IsKeyHeld(MvKey key) override
    {
        const Qt::KeyboardModifiers held =
            modifiers_ ? *modifiers_ : QGuiApplication::queryKeyboardModifiers();
        return held.testFlag(key == MV_KEY_SHIFT     ? Qt::ShiftModifier
                             : key == MV_KEY_CONTROL ? Qt::ControlModifier
                                                     : Qt::AltModifier);
    }

    void ShowSplashText(const char* text) override { SetSplashText(QString::fromUtf8(text)); }

private:
    void UpdateBar()
    {
        // Restarting the timer below limits drawing to once in 40 ms, however often the work
        // steps. Work that ends sooner shows no bar at all.
        if (bars_.empty() || !barQuiet_.hasExpired(kQuietMs))
            return;
        ShowProgress(&bars_.back());
        isBarShown_ = true;
        barQuiet_.start();
    }

    void Pump()
    {
        UpdateBar();
        isPumping = true;
        QCoreApplication::processEvents();
        isPumping = false;
        // If the work asks again before it ends, these are simply kept back again.
        for (std::function<void()>& deliver : std::exchange(postponed_, {}))
            QMetaObject::invokeMethod(this, std::move(deliver), Qt::QueuedConnection);
        // Started after the pump, so the time spent painting does not count against the next 40 ms
        // of work.
        quiet_.start();
    }

    void OnIdle()
    {
        // Inside a pump the work is still going on, so its cursor and any request to cancel must
        // stay.
        if (isPumping)
            return;
        if (std::exchange(isCursorBusy_, false))
            QGuiApplication::restoreOverrideCursor();
        // A request nobody asked about would otherwise cancel the next work. While an
        // AbortListener lives it is kept, since that work goes on over many turns of the event
        // loop.
        if (listenerCount == 0)
            isAbortRequested = false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Taking a key for ourselves keeps it from triggering one of Qt's shortcuts meanwhile.
        if (isPumping && event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (!isPumping && event->isInputEvent()) {
            // Kept for IsKeyHeld. Restarting the timer as well gives the handler of this input its
            // full 40 ms before the first pump.
            modifiers_ = static_cast<QInputEvent*>(event)->modifiers();
            quiet_.start();
        }
        // Input reaches the QWindow first and is passed on to the widgets from there. Stopping it
        // here keeps it from all of them, and keeps one key press from being postponed twice.
        if (!watched->isWindowType())
            return false;

        // Outside a pump, an open dialog or menu keeps its own Esc.
        const bool isHeard =
            isPumping || (listenerCount > 0 && !QApplication::activeModalWidget() &&
                          !QApplication::activePopupWidget());
        if (isHeard && IsCancelRequest(*event)) {
            isAbortRequested = true;
            return true;
        }
        auto deliver = isPumping ? Postpone(static_cast<QWindow*>(watched), *event) : nullptr;
        if (!deliver)
            return false;
        // Returning true stops delivery now. The closure sends a new event once isPumping is
        // false, and this filter then lets it through.
        postponed_.push_back(std::move(deliver));
        event->ignore();
        return true;
    }

    QElapsedTimer quiet_; ///< Since the windows were last served.
    QElapsedTimer barQuiet_;
    std::vector<BarProgress> bars_; ///< The innermost, which is the one shown, comes last.
    bool isBarShown_ = false;
    bool isCursorBusy_ = false;
    std::optional<Qt::KeyboardModifiers> modifiers_;
    std::vector<std::function<void()>> postponed_;
};

} // namespace

std::unique_ptr<Feedback> MakeWindowFeedback()
{
    return std::make_unique<WindowFeedback>();
}

bool IsInsideLongWork()
{
    return isPumping;
}

AbortListener::AbortListener()
{
    ++listenerCount;
}

AbortListener::~AbortListener()
{
    // The last listener takes an unanswered request with it, so it cannot reach later work.
    if (--listenerCount == 0)
        isAbortRequested = false;
}

} // namespace movra
