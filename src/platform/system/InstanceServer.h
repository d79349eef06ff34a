#pragma once

#include "platform/system/InstanceChannel.h"

#include <QObject>
#include <QPointer>

class QLocalServer;
class QLocalSocket;
class QWidget;

namespace platform {

// Lets later starts find this instance: answers with the main window's
// current title and brings the window forward on request. It listens from
// construction on and is owned by the main window, so it stops listening
// (and removes its socket) when the window goes.
class InstanceServer : public QObject {
    Q_OBJECT

public:
    explicit InstanceServer(QWidget *mainWindow, InstanceChannel channel = InstanceChannel());

    // False when the channel folder could not be made private or the socket
    // could not be opened; the instance then runs without being findable.
    bool isListening() const;
    QString socketPath() const;

signals:
    void broughtForward();

private:
    void accept();
    void serve(QLocalSocket *peer);
    QByteArray answer(const QByteArray &request);
    void bringForward();

    QPointer<QWidget> m_window;
    QLocalServer *m_server;
};

} // namespace platform
