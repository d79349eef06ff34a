#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>

class QSslConfiguration;
class QTcpServer;
class QTcpSocket;

// An HTTP server for the HTML control's tests, on 127.0.0.1 only: any method,
// request bodies read, answers with a status and headers of the test's
// choosing, and a record of every request target. Pointed at as a proxy it
// sees absolute targets ("http://bank.test/a") and answers them all with its
// fallback page.
class RecordingHttpServer : public QObject {
    Q_OBJECT
public:
    struct Response {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;   // besides length and connection; a Content-Type replaces text/html
        qint64 claimedLength = -1;   // a Content-Length other than the body's: a broken answer
    };

    // One request as it arrived.
    struct Request {
        QString method;
        QString target;
        QByteArray referer;   // empty when none was sent
        QByteArray body;
        QByteArray acceptLanguage;   // empty when none was sent
    };

    explicit RecordingHttpServer(QObject *parent = nullptr);
    // The same over TLS, with the certificate chain and key of `tls`; url() is https.
    explicit RecordingHttpServer(const QSslConfiguration &tls, QObject *parent = nullptr);
    ~RecordingHttpServer() override;

    bool listen(quint16 port = 0);   // 0: any free port
    quint16 port() const;
    QUrl url(const QString &path) const;       // http://127.0.0.1:<port><path> (https over TLS)

    void page(const QString &path, const QByteArray &html);
    void redirect(const QString &path, const QUrl &target, int status = 302);   // 302 or 307
    void respond(const QString &path, const Response &response);
    void setFallback(const QByteArray &html);   // for paths without a route

    // "GET /a", "POST http://bank.test/b", in order of arrival.
    const QStringList &requests() const { return m_requests; }
    // The same, with what each carried.
    const QList<Request> &received() const { return m_received; }
    int requestsFor(const QString &path) const;   // by path, whatever the method or host
    // Connections accepted, whether or not a request came over them.
    int connections() const { return m_connections; }
    // Over TLS: handshakes that broke off (the client refused the certificate).
    int failedHandshakes() const { return m_failedHandshakes; }

signals:
    void requestReceived(const QString &methodAndTarget);

private:
    void serve();
    void readRequest(QTcpSocket *socket);

    QTcpServer *m_server;
    QHash<QString, Response> m_routes;
    QByteArray m_fallback;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QStringList m_requests;
    QList<Request> m_received;
    int m_connections = 0;
    int m_failedHandshakes = 0;
    QString m_scheme = QStringLiteral("http");
};
