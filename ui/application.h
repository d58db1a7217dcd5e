// The program's QApplication.
#pragma once

#include <QApplication>
#include <QTimer>

namespace movra {

/// Fails only the event that runs out of memory. Whatever a window does as it paints, or as it is
/// clicked, dragged or typed into, ends there in Message::NoMemoryForCommand while the program goes
/// on; a window whose painting was cut short is painted again once the message has been read.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    /// What an event's failure calls for once it is over, beside its message.
    enum class Lost { Nothing, Painting, Views };

    /// Records that an event has run out of memory, with the diagnostic of what failed; the
    /// message is shown after the event. With Views, the windows that show the sheet are drawn
    /// again then too, and until memory is found for it, since what failed may have shown
    /// something that it has taken back.
    static void FailEvent(const char* diagnostic, Lost lost = Lost::Nothing) noexcept;

    /// How soon windows that could not be drawn again are tried again.
    static constexpr std::chrono::milliseconds kRetryInterval{10};

private:
    void Report();

    QTimer reporter_; ///< Made beforehand: when memory has run out, a queued call may not be.
    bool isReporting_ = false;
    bool isMessageWaiting_ = false;
    bool isPaintingLost_ = false;
    bool areViewsLost_ = false;
};

inline constexpr const char* kEventFailure = "QApplication::notify failure :";

/// Does what a window does for an event or a control's signal, where Qt would otherwise see the
/// want of memory: Qt frees nothing that an exception passes through, such as its copy of a mouse
/// event, so the failure is caught here and ends as notify would end it.
template <class Handler>
void FailOnlyThisEvent(const char* diagnostic, Handler&& handler) noexcept
{
    try {
        handler();
    } catch (const std::bad_alloc&) {
        Application::FailEvent(diagnostic);
    }
}

/// A window's own event(), so that none of its handlers' failures reaches Qt's code that called it.
template <class Handler>
bool HandleEventAlone(const QEvent& event, Handler&& handler) noexcept
{
    try {
        return handler();
    } catch (const std::bad_alloc&) {
        Application::FailEvent(kEventFailure, event.type() == QEvent::Paint
                                                  ? Application::Lost::Painting
                                                  : Application::Lost::Nothing);
        return true;
    }
}

/// A control's handler, of a signal with those arguments, that fails alone so.
template <class... Arguments, class Handler>
auto FailingAlone(Handler handler)
{
    return [handler = std::move(handler)](Arguments... arguments) {
        FailOnlyThisEvent(kEventFailure, [&] { handler(arguments...); });
    };
}

} // namespace movra
