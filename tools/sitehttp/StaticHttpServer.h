#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

class QSslConfiguration;
class QTcpServer;
class QTcpSocket;

namespace sitehttp {

// Serves the files of one folder, and optionally pages held in memory, over
// HTTP on 127.0.0.1 only, or over HTTPS once given a TLS configuration. GET
// and HEAD; one request per connection. Meant for the demo site and for
// tests, not for the open network.
class StaticHttpServer : public QObject {
    Q_OBJECT
public:
    explicit StaticHttpServer(QObject *parent = nullptr);
    ~StaticHttpServer() override;

    // The folder whose files are served; none by default (routes only).
    void setRoot(const QString &folder);
    // A page held in memory at `path` (e.g. "/login.html"); it wins over a
    // file of the same path.
    void addRoute(const QString &path, const QByteArray &body,
                  const QByteArray &contentType = "text/html; charset=utf-8");

    // Serves HTTPS instead of HTTP from the next listen() on, presenting the
    // certificate chain and key of `tls` (see loadServerTls()). False, and
    // nothing changes, while the server listens.
    bool setTlsConfiguration(const QSslConfiguration &tls);
    bool isTls() const;

    // Listens on 127.0.0.1; port 0 picks a free one. False when the port is taken.
    bool listen(quint16 port = 0);
    void close();
    bool isListening() const;
    quint16 port() const;
    QString errorString() const;

    // "http://127.0.0.1:<port>/" ("https://" once TLS is set), and an
    // address below it.
    QUrl serverUrl() const;
    QUrl url(const QString &path) const;

signals:
    // After each response, with the request's decoded path and the status sent.
    void requestServed(const QString &path, int status);

private:
    struct Response {
        int status = 404;
        QByteArray contentType;
        QByteArray body;
    };
    struct Route {
        QByteArray body;
        QByteArray contentType;
    };

    void watchServer();
    void acceptConnections();
    void readRequest(QTcpSocket *socket);
    Response respond(const QByteArray &method, const QString &path) const;
    Response fileResponse(const QString &path) const;

    QTcpServer *m_server; // a QSslServer once TLS is set
    QString m_root;
    QHash<QString, Route> m_routes;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

} // namespace sitehttp
