/*
 * Runs a StaticHttpServer on a temporary folder and talks to it over a plain TCP socket. The
 * fixture lays out the files, a link that leads outside the served folder and one route made in
 * memory, then starts listening. request() sends one request line and splits the answer into
 * status, head and body, which the tests compare with what the path should give.
 */
#include "sitehttp/StaticHttpServer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The status stays 0 when connecting or waiting for the end of the reply fails, which matches no
// status the tests expect.
struct Reply {
    int status = 0;
    QByteArray head;
    QByteArray body;
};

// Raw requests, so that paths reach the server exactly as written.
Reply request(const sitehttp::StaticHttpServer &server, const QByteArray &requestLine)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
    if (!socket.waitForConnected(30000))
        return {};
    // The reply counts as complete when the server closes the connection. The spy is set up before
    // the request is written, so the signal cannot be missed, and its wait() runs an event loop in
    // which a server of this thread can answer.
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    socket.write(requestLine + "\r\nHost: 127.0.0.1\r\n\r\n");
    if (!closed.wait(30000))
        return {};
    const QByteArray all = socket.readAll();
    const qsizetype split = all.indexOf("\r\n\r\n");
    // "HTTP/1.1 " is 9 characters long, so the three digits of the status start at index 9. The
    // body starts after the 4 characters of the blank line.
    return {all.mid(9, 3).toInt(), all.left(split), all.mid(split + 4)};
}

// Returns void because ASSERT_TRUE needs it; a failure ends only this helper, not the SetUp() that
// called it. The file is flushed and closed when it goes out of scope.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class StaticHttpServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // <tmp>/secret.txt lies outside the served folder <tmp>/www.
        ASSERT_TRUE(QDir(tmp.path()).mkpath(QStringLiteral("www/sub")));
        const QString www = tmp.filePath(QStringLiteral("www"));
        writeFile(tmp.filePath(QStringLiteral("secret.txt")), "secret");
        writeFile(www + "/index.html", "<p>home</p>");
        writeFile(www + "/style.css", "p{}");
        writeFile(www + "/sub/page.html", "<p>sub</p>");
        writeFile(www + "/sub/index.html", "<p>sub index</p>");
        QFile::link(tmp.filePath(QStringLiteral("secret.txt")), www + "/escape.txt");
        server.setRoot(www);
        server.addRoute(QStringLiteral("/made.html"), "<p>made</p>");
        ASSERT_TRUE(server.listen()) << server.errorString().toStdString();
    }

    // Declared before the server and so destroyed after it: the folder exists as long as the
    // server does.
    QTemporaryDir tmp;
    sitehttp::StaticHttpServer server;
};

TEST_F(StaticHttpServerTest, AnswersFilesRoutesAndRefusals)
{
    // %70 is the letter p, so /sub/%70age.html names page.html. The paths with %2e and %2f climb
    // from sub to above www once decoded and must be refused like the plain "..". The link
    // /escape.txt has a harmless path but a target outside the folder, and is answered as not
    // found.
    const struct {
        QByteArray requestLine;
        int status;
        QByteArray contentType; // checked when not empty
        QByteArray body;        // checked when not empty
    } cases[] = {
        {"GET /index.html HTTP/1.1", 200, "text/html; charset=utf-8", "<p>home</p>"},
        {"GET / HTTP/1.1", 200, "", "<p>home</p>"},
        {"GET /sub/ HTTP/1.1", 200, "", "<p>sub index</p>"},
        {"GET /style.css?v=2 HTTP/1.1", 200, "text/css; charset=utf-8", "p{}"},
        {"GET /sub/%70age.html HTTP/1.0", 200, "", "<p>sub</p>"},
        {"GET /made.html HTTP/1.1", 200, "text/html; charset=utf-8", "<p>made</p>"},
        {"GET /missing.html HTTP/1.1", 404, "", ""},
        {"GET /../secret.txt HTTP/1.1", 403, "", ""},
        {"GET /sub/%2e%2e/%2E%2E/secret.txt HTTP/1.1", 403, "", ""},
        {"GET /sub/..%2f..%2fsecret.txt HTTP/1.1", 403, "", ""},
        {"GET /..\\secret.txt HTTP/1.1", 403, "", ""},
        {"GET /escape.txt HTTP/1.1", 404, "", ""},
        {"POST /index.html HTTP/1.1", 405, "", ""},
        {"GET index.html HTTP/1.1", 400, "", ""},
        {"HELLO", 400, "", ""},
    };
    for (const auto &c : cases) {
        const Reply reply = request(server, c.requestLine);
        const std::string what = c.requestLine.toStdString();
        EXPECT_EQ(reply.status, c.status) << what;
        if (!c.contentType.isEmpty()) {
            EXPECT_TRUE(reply.head.contains("Content-Type: " + c.contentType)) << what;
        }
        if (!c.body.isEmpty()) {
            EXPECT_EQ(reply.body, c.body) << what;
        }
        // Applies to error replies too: neither the file's content nor a path echoed back may
        // appear, since both contain this word.
        EXPECT_FALSE(reply.body.contains("secret")) << what;
    }
}

TEST_F(StaticHttpServerTest, HeadSendsNoBodyAndEveryRequestIsReported)
{
    QSignalSpy served(&server, &sitehttp::StaticHttpServer::requestServed);
    const Reply reply = request(server, "HEAD /index.html HTTP/1.1");
    EXPECT_EQ(reply.status, 200);
    // "<p>home</p>" has 11 bytes; HEAD reports the length GET would send.
    EXPECT_TRUE(reply.head.contains("Content-Length: 11"));
    EXPECT_TRUE(reply.body.isEmpty());
    // The report must have been emitted by the time the client sees the connection closed.
    ASSERT_EQ(served.size(), 1);
    EXPECT_EQ(served[0][0].toString(), QStringLiteral("/index.html"));
    EXPECT_EQ(served[0][1].toInt(), 200);
}

TEST_F(StaticHttpServerTest, ReportsItsAddressAndATakenPort)
{
    EXPECT_EQ(server.serverUrl().host(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(server.url(QStringLiteral("/a/b.html")).toString(),
              QStringLiteral("http://127.0.0.1:%1/a/b.html").arg(server.port()));
    sitehttp::StaticHttpServer second;
    EXPECT_FALSE(second.listen(server.port())); // a taken port is reported, not shared
}

} // namespace
