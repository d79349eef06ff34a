/*
 * Answers HTTP requests from a table of routes and records what came in. Both constructors end in
 * serve(), which connects each accepted socket to readRequest(); that gathers bytes per socket
 * until a request is whole, records it, emits requestReceived, writes one answer and closes the
 * connection. Routes and the fallback are looked up for each request, so a test can change them in
 * between. Accepting and reading run on signals, so the event loop must turn meanwhile.
 */
#include "support/RecordingHttpServer.h"

#include <algorithm>

#include <QHostAddress>
#include <QNetworkProxy>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>

RecordingHttpServer::RecordingHttpServer(QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this))
{
    serve();
}

RecordingHttpServer::RecordingHttpServer(const QSslConfiguration &tls, QObject *parent)
    : QObject(parent)
{
    // A connection is handed over once its handshake has completed, so
    // connections() counts handshakes too.
    auto *server = new QSslServer(this);
    // A web server asks no certificate of its clients (a request for one
    // makes the HTML engine drop the connection).
    QSslConfiguration configuration = tls;
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(configuration);
    connect(server, &QSslServer::errorOccurred, this, [this] { ++m_failedHandshakes; });
    m_server = server;
    m_scheme = QStringLiteral("https");
    serve();
}

void RecordingHttpServer::serve()
{
    // The tests set an application proxy; a listening socket must not take it.
    m_server->setProxy(QNetworkProxy::NoProxy);
    // A connection is ready once it is pending: at once in plain HTTP, after
    // its handshake over TLS. Whichever signal comes first takes them all.
    const auto takeConnections = [this] {
        // The loop empties the queue, so the signal that comes second finds nothing and each
        // socket is counted and connected once.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            ++m_connections;
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                // The table is keyed by the socket's address; a leftover entry could pass its
                // bytes to a later socket allocated at the same place.
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            // Bytes that came with the handshake are waiting already.
            if (socket->bytesAvailable() > 0)
                readRequest(socket);
        }
    };
    connect(m_server, &QTcpServer::newConnection, this, takeConnections);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, takeConnections);
}

RecordingHttpServer::~RecordingHttpServer() = default;

bool RecordingHttpServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 RecordingHttpServer::port() const
{
    return m_server->serverPort();
}

QUrl RecordingHttpServer::url(const QString &path) const
{
    // The path goes in last, so that a "%20" in it is not taken for a placeholder by a following
    // arg().
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(m_scheme).arg(port()).arg(path));
}

void RecordingHttpServer::page(const QString &path, const QByteArray &html)
{
    m_routes.insert(path, Response{200, html, {}});
}

void RecordingHttpServer::redirect(const QString &path, const QUrl &target, int status)
{
    m_routes.insert(path, Response{status, {}, {{"Location", target.toEncoded()}}});
}

void RecordingHttpServer::respond(const QString &path, const Response &response)
{
    m_routes.insert(path, response);
}

void RecordingHttpServer::setFallback(const QByteArray &html)
{
    // A null array, the initial state, means no fallback and gives 404 for unknown paths; an empty
    // but non-null one is served with 200.
    m_fallback = html;
}

int RecordingHttpServer::requestsFor(const QString &path) const
{
    int count = 0;
    for (const QString &request : m_requests) {
        const QString target = request.section(u' ', 1);
        if (QUrl(target).path() == path)
            ++count;
    }
    return count;
}

void RecordingHttpServer::readRequest(QTcpSocket *socket)
{
    // A request may arrive in pieces over several readyRead signals; the early returns for an
    // incomplete one keep this entry for the next piece.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    qsizetype contentLength = 0;
    QByteArray referer;
    QByteArray acceptLanguage;
    for (const QByteArray &line : lines) {
        if (line.toLower().startsWith("content-length:"))
            contentLength = line.mid(15).trimmed().toLongLong();
        else if (line.toLower().startsWith("referer:"))
            referer = line.mid(8).trimmed();
        else if (line.toLower().startsWith("accept-language:"))
            acceptLanguage = line.mid(16).trimmed();
    }
    // With the blank line found at 50 and a length of 10, 50 + 4 + 10 = 64 bytes must be there
    // before the request is recorded.
    if (buffer.size() < headEnd + 4 + contentLength)
        return;
    const QList<QByteArray> requestLine = lines.front().trimmed().split(' ');
    if (requestLine.size() < 2) {
        socket->disconnectFromHost();
        return;
    }
    const QString method = QString::fromLatin1(requestLine[0]);
    const QString target = QString::fromLatin1(requestLine[1]);
    m_requests.append(method + u' ' + target);
    m_received.append(Request{method, target, referer, buffer.mid(headEnd + 4, contentLength), acceptLanguage});
    // Emitted before the route is looked up, so a directly connected slot can still set the answer
    // to this very request.
    emit requestReceived(m_requests.back());

    Response response;
    const auto route = m_routes.constFind(QUrl(target).path());
    if (route != m_routes.constEnd())
        response = *route;
    else if (!m_fallback.isNull())
        response = Response{200, m_fallback, {}};
    else
        response = Response{404, "<html><head><title>missing</title></head></html>", {}};

    const QByteArray reason = response.status == 200   ? " OK"
                              : response.status == 302 ? " Found"
                              : response.status == 307 ? " Temporary Redirect"
                              : response.status == 401 ? " Unauthorized"
                                                       : " Not Found";
    const bool typed = std::any_of(response.headers.begin(), response.headers.end(), [](const auto &header) {
        return header.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    });
    // A claimed length of 100 over a 5-byte body announces 100, and the connection ends early for
    // the client; the default -1 announces the real size.
    QByteArray out = "HTTP/1.1 " + QByteArray::number(response.status) + reason
                     + (typed ? QByteArray() : QByteArray("\r\nContent-Type: text/html; charset=utf-8"))
                     + "\r\nContent-Length: "
                     + QByteArray::number(response.claimedLength >= 0 ? response.claimedLength : response.body.size())
                     + "\r\nCache-Control: no-store\r\nConnection: close\r\n";
    for (const auto &[name, value] : response.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n" + response.body;
    m_buffers.remove(socket);
    socket->write(out);
    // Qt closes the connection only after the written bytes have gone out; the disconnected
    // handler then deletes the socket.
    socket->disconnectFromHost();
}
