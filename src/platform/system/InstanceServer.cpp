#include "platform/system/InstanceServer.h"

#include <QCoreApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QWidget>

namespace platform {

InstanceServer::InstanceServer(QWidget *mainWindow, InstanceChannel channel)
    : QObject(mainWindow)
    , m_window(mainWindow)
    , m_server(new QLocalServer(this))
{
    if (!channel.prepare())
        return;
    const QString path = channel.socketPathFor(QCoreApplication::applicationPid());
    // The id is ours, so a file under this name was left by a dead process
    // that happened to have the same id.
    QLocalServer::removeServer(path);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &InstanceServer::accept);
    m_server->listen(path);
}

bool InstanceServer::isListening() const
{
    return m_server->isListening();
}

QString InstanceServer::socketPath() const
{
    return m_server->fullServerName();
}

void InstanceServer::accept()
{
    while (QLocalSocket *peer = m_server->nextPendingConnection()) {
        connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        if (!InstanceChannel::peerIsSameUser(peer->socketDescriptor())) {
            peer->abort();
            peer->deleteLater();
            continue;
        }
        connect(peer, &QLocalSocket::readyRead, peer, [this, peer] { serve(peer); });
    }
}

void InstanceServer::serve(QLocalSocket *peer)
{
    while (peer->canReadLine()) {
        const QByteArray request = peer->readLine(InstanceChannel::kMaxLine).trimmed();
        peer->write(answer(request) + '\n');
    }
    // A peer that sends an endless line is not one of ours.
    if (peer->bytesAvailable() > InstanceChannel::kMaxLine)
        peer->abort();
}

QByteArray InstanceServer::answer(const QByteArray &request)
{
    if (request == InstanceChannel::kTitleRequest)
        return m_window ? m_window->windowTitle().toUtf8().toPercentEncoding() : QByteArray();
    if (request == InstanceChannel::kRaiseRequest) {
        bringForward();
        return InstanceChannel::kRaiseReply;
    }
    return {};
}

// Like switching to the window from the task list: a minimised window comes
// back in the state it had before (maximised stays maximised).
void InstanceServer::bringForward()
{
    if (!m_window)
        return;
    if (m_window->isMinimized())
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    emit broughtForward();
}

} // namespace platform
