/*
 * Lets one process hold a lock file while later starts send it their words over a local socket.
 * ClaimSingleInstance derives one name for both, then tries in turn to take the lock and to reach
 * its holder, until one works or the time is up. The holder's server starts with the lock, but
 * words are read only after Listen, from the event loop.
 */
#include "platform/single_instance.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace movra {
namespace {

constexpr int kPatienceMs = 3000;

// In a folder that only this user can reach.
QString MeetingPlace(const std::string& name)
{
    const QByteArray display = qgetenv("WAYLAND_DISPLAY") + qgetenv("DISPLAY");
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + '/' +
           QString::fromStdString(name) + '-' + QString::number(qChecksum(display), 16);
}

// Each word is followed by a zero.
bool HandOver(const QString& place, const SingleInstance::Words& words)
{
    QLocalSocket socket;
    socket.connectToServer(place);
    if (!socket.waitForConnected(kPatienceMs))
        return false;
    for (const std::string& word : words)
        socket.write(word.c_str(), qint64(word.size()) + 1);
    socket.waitForBytesWritten(kPatienceMs);
    return true;
}

class LocalClaim : public SingleInstance {
public:
    explicit LocalClaim(const QString& place) : place_(place), lock_(place + ".lock")
    {
        // A lock is stale only when its process has gone, however old it is.
        lock_.setStaleLockTime(0);
    }

    /// False when another process has it.
    bool Take()
    {
        // Only LockFailedError means that another process has the lock. After other errors this
        // process goes on as the first, without a server.
        if (!lock_.tryLock(0))
            return lock_.error() != QLockFile::LockFailedError;
        // A holder that was killed leaves its socket file behind, which would make listen fail.
        // Removing it needs the lock, or a running server would lose its name.
        QLocalServer::removeServer(place_);
        server_.listen(place_);
        return true;
    }

    void Listen(std::function<void(const Words&)> listener) override
    {
        listener_ = std::move(listener);
        QObject::connect(
            &server_, &QLocalServer::newConnection, &server_, [this] { Receive(); },
            Qt::QueuedConnection);
        // Collects the connections that arrived before the signal was connected.
        QMetaObject::invokeMethod(
            &server_, [this] { Receive(); }, Qt::QueuedConnection);
    }

private:
    void Receive()
    {
        while (const std::unique_ptr<QLocalSocket> socket{server_.nextPendingConnection()}) {
            // The sender disconnects after its last word, so waiting for that gets the words
            // whole.
            if (socket->state() == QLocalSocket::ConnectedState)
                socket->waitForDisconnected(kPatienceMs);
            Words words;
            for (const QByteArray& word : socket->readAll().split('\0'))
                words.push_back(word.toStdString());
            // The zero after the last word makes split add an empty item: "a" and "bc" travel as 5
            // bytes and split into "a", "bc" and "".
            words.pop_back();
            listener_(words);
        }
    }

    QString place_;
    QLockFile lock_;
    // Declared after lock_, so it is destroyed first and the socket is closed before another
    // process can take the lock.
    QLocalServer server_;
    std::function<void(const Words&)> listener_;
};

} // namespace

std::unique_ptr<SingleInstance> ClaimSingleInstance(const std::string& name,
                                                    const SingleInstance::Words& words)
{
    const QString place = MeetingPlace(name);
    auto claim = std::make_unique<LocalClaim>(place);
    // The other process may be just starting, or just ending.
    for (const QDeadlineTimer deadline(kPatienceMs); !deadline.hasExpired(); QThread::msleep(20)) {
        if (claim->Take())
            break;
        if (HandOver(place, words))
            return nullptr;
    }
    return claim;
}

} // namespace movra
