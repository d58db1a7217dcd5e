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

private:
    void Report();

    QTimer reporter_; ///< Made beforehand: when memory has run out, a queued call may not be.
    bool isReporting_ = false;
    bool isPaintingLost_ = false;
};

} // namespace movra
