/*
 * Runs a small event-driven web server on the loopback address. A new connection gets an entry in
 * m_pending, which collects its bytes until the request head is complete or too long. The entry is
 * then removed, the answer is taken from the in-memory routes or else from the root folder, and
 * the connection is closed after it. The listening socket is swapped for a TLS one when a
 * configuration is set, which has to happen before listen().
 */
#include "sitehttp/StaticHttpServer.h"

#include "sitehttp/ContentTypes.h"
#include "sitehttp/HttpRequest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

namespace sitehttp {

namespace {

// Bounds what a connection may send without completing its head; beyond it the request is answered
// with 400.
constexpr qsizetype kMaxHeadBytes = 16 * 1024;

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    default: return "Error";
    }
}

// Only the status goes into the page, no text from the request, so nothing needs escaping.
QByteArray errorPage(int status)
{
    const QByteArray title = QByteArray::number(status) + ' ' + reasonPhrase(status);
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title
        + "</title></head><body><h1>" + title + "</h1></body></html>\n";
}

} // namespace

StaticHttpServer::StaticHttpServer(QObject *parent)
    : QObject(parent), m_server(new QTcpServer(this))
{
    watchServer();
}

StaticHttpServer::~StaticHttpServer() = default;

void StaticHttpServer::setRoot(const QString &folder) { m_root = folder; }

void StaticHttpServer::addRoute(const QString &path, const QByteArray &body,
                                const QByteArray &contentType)
{
    m_routes.insert(path, Route{body, contentType});
}

bool StaticHttpServer::setTlsConfiguration(const QSslConfiguration &tls)
{
    if (m_server->isListening())
        return false;
    auto *server = qobject_cast<QSslServer *>(m_server);
    if (!server) {
        // The signal connection goes with the old server, hence the new watchServer() call below.
        // If the server is already a TLS one, only its configuration is replaced.
        delete m_server;
        server = new QSslServer(this);
        m_server = server;
        watchServer();
    }
    server->setSslConfiguration(tls);
    return true;
}

bool StaticHttpServer::isTls() const { return qobject_cast<const QSslServer *>(m_server) != nullptr; }

bool StaticHttpServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

void StaticHttpServer::close() { m_server->close(); }
bool StaticHttpServer::isListening() const { return m_server->isListening(); }
// The port actually bound, also after listen(0); it is 0 while not listening, so URLs are only
// useful after listen().
quint16 StaticHttpServer::port() const { return m_server->serverPort(); }
QString StaticHttpServer::errorString() const { return m_server->errorString(); }

QUrl StaticHttpServer::serverUrl() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/")
                    .arg(isTls() ? QStringLiteral("https") : QStringLiteral("http"))
                    .arg(port()));
}

QUrl StaticHttpServer::url(const QString &path) const
{
    // Resolved against the root URL, so "/a.html" and "a.html" give the same address.
    return serverUrl().resolved(QUrl(path));
}

void StaticHttpServer::watchServer()
{
    // A TLS server queues a connection only once its handshake is done and
    // reports that with pendingConnectionAvailable alone.
    if (isTls())
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this,
                &StaticHttpServer::acceptConnections);
    else
        connect(m_server, &QTcpServer::newConnection, this, &StaticHttpServer::acceptConnections);
}

void StaticHttpServer::acceptConnections()
{
    // One signal may stand for several queued connections, so the queue is emptied each time.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // Ours, not the listening server's: setTlsConfiguration() may replace that.
        socket->setParent(this);
        // An entry here means that the socket has not been answered yet.
        m_pending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
    }
}

void StaticHttpServer::readRequest(QTcpSocket *socket)
{
    const auto pending = m_pending.find(socket);
    if (pending == m_pending.end())
        return; // already answered; anything further is ignored
    pending->append(socket->readAll());
    // A head may arrive in several pieces, so the whole buffer is searched after each one.
    const qsizetype headLength = endOfHead(*pending);
    if (headLength < 0 && pending->size() <= kMaxHeadBytes)
        return;

    const auto request = headLength < 0 ? std::nullopt : parseRequestHead(pending->left(headLength));
    // Removed before the reply is written, so later input on this socket cannot trigger a second
    // answer. `pending` must not be used from here on.
    m_pending.erase(pending);
    const Response response = request ? respond(request->method, request->path)
                                      : Response{400, "text/html; charset=utf-8", errorPage(400)};
    // Content-Length gives the size of the full body for HEAD too, although the body is then left
    // out.
    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
        + reasonPhrase(response.status) + "\r\nContent-Type: " + response.contentType
        + "\r\nContent-Length: " + QByteArray::number(response.body.size())
        + "\r\nCache-Control: no-store\r\nConnection: close\r\n";
    if (response.status == 405)
        head += "Allow: GET, HEAD\r\n";
    socket->write(head + "\r\n");
    if (!request || request->method != "HEAD")
        socket->write(response.body);
    // Qt sends the data still queued before it closes; the disconnected handler then deletes the
    // socket.
    socket->disconnectFromHost();
    emit requestServed(request ? request->path : QString(), response.status);
}

StaticHttpServer::Response StaticHttpServer::respond(const QByteArray &method,
                                                     const QString &path) const
{
    if (method != "GET" && method != "HEAD")
        return {405, "text/html; charset=utf-8", errorPage(405)};
    // The key is compared exactly with the decoded path, so a route needs its leading "/" and
    // matching case.
    if (const auto route = m_routes.constFind(path); route != m_routes.cend())
        return {200, route->contentType, route->body};
    return fileResponse(path);
}

StaticHttpServer::Response StaticHttpServer::fileResponse(const QString &path) const
{
    const auto relative = relativeFilePath(path);
    if (!relative)
        return {403, "text/html; charset=utf-8", errorPage(403)};
    const Response notFound{404, "text/html; charset=utf-8", errorPage(404)};
    if (m_root.isEmpty())
        return notFound;
    // For "/" the relative path is empty, which names the root folder itself and so leads to its
    // index.html.
    QFileInfo info(QDir(m_root).filePath(*relative));
    if (info.isDir())
        info.setFile(QDir(info.filePath()).filePath(QStringLiteral("index.html")));
    // A link inside the folder must not lead out of it either.
    const QString root = QFileInfo(m_root).canonicalFilePath() + QLatin1Char('/');
    // The slash at the end of `root` matters: with "/srv/site/" a file in "/srv/site-old" does not
    // pass as a prefix match. Outside files get the same 404 as absent ones.
    if (!info.isFile() || !info.canonicalFilePath().startsWith(root))
        return notFound;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return notFound;
    return {200, contentTypeFor(info.fileName()), file.readAll()};
}

} // namespace sitehttp
