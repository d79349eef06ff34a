#include "platform/system/LocalSocketWindowFinder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QLocalSocket>

namespace platform {

LocalSocketWindowFinder::LocalSocketWindowFinder(InstanceChannel channel,
                                                 std::chrono::milliseconds peerTimeout)
    : m_channel(std::move(channel))
    , m_peerTimeout(peerTimeout)
{
}

std::optional<WindowFinder::Handle> LocalSocketWindowFinder::findWindow(const QString &title)
{
    if (!m_channel.prepare())
        return std::nullopt;
    for (const QString &socketPath : m_channel.peerSockets()) {
        if (const std::optional<QString> peerTitle = titleOf(socketPath); peerTitle == title)
            return socketPath;
    }
    return std::nullopt;
}

// Start-up looks for thirteen titles in turn; each peer is asked once and its
// answer kept for the rest of that search.
std::optional<QString> LocalSocketWindowFinder::titleOf(const QString &socketPath)
{
    if (const auto known = m_titles.constFind(socketPath); known != m_titles.constEnd())
        return *known;
    if (m_unresponsive.contains(socketPath))
        return std::nullopt;
    const std::optional<QByteArray> reply = ask(socketPath, InstanceChannel::kTitleRequest);
    if (!reply)
        return std::nullopt;
    const QString peerTitle = QString::fromUtf8(QByteArray::fromPercentEncoding(*reply));
    m_titles.insert(socketPath, peerTitle);
    return peerTitle;
}

void LocalSocketWindowFinder::switchToThisWindow(const Handle &window)
{
    // Waiting for the answer makes sure the request has been taken before
    // this process goes away; there is nothing to do if it never comes.
    ask(window, InstanceChannel::kRaiseRequest);
}

std::optional<QByteArray> LocalSocketWindowFinder::ask(const QString &socketPath, const char *request)
{
    const QDeadlineTimer deadline(m_peerTimeout);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
        if (socket.error() == QLocalSocket::SocketTimeoutError)
            m_unresponsive.insert(socketPath);
        else
            forgetIfStale(socketPath);
        return std::nullopt;
    }
    if (!InstanceChannel::peerIsSameUser(socket.socketDescriptor()))
        return std::nullopt;

    socket.write(QByteArray(request) + '\n');
    QByteArray received;
    while (!received.contains('\n')) {
        if (received.size() > InstanceChannel::kMaxLine)
            return std::nullopt;
        if (!socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            if (deadline.hasExpired())
                m_unresponsive.insert(socketPath);
            return std::nullopt;
        }
        received += socket.readAll();
    }
    return received.left(received.indexOf('\n'));
}

// A process that died without closing its server leaves its socket file
// behind. The file goes only when nobody listens on it and its process is
// gone, so a server that is just starting up is never cut off.
void LocalSocketWindowFinder::forgetIfStale(const QString &socketPath)
{
    const std::optional<qint64> pid = InstanceChannel::pidOf(socketPath);
    if (pid && InstanceChannel::processIsGone(*pid))
        QFile::remove(socketPath);
}

} // namespace platform
