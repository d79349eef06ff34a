/*
 * Runs the demo site program as a child process and checks over real sockets that it serves its
 * pages by HTTP and HTTPS, with the certificate chain and pins found in KV_DEMO_TLS_DIR. A test
 * starts a DemoSite, reads the addresses it prints, and hands them to fetchPlainStatus or
 * fetchTls. Both clients write a bare request and read the reply only after the server has closed
 * the connection. readPins and pinOf give pins in the same text form, so the file can be compared
 * with the keys actually served. The last test needs no server: it runs the CMake script on small
 * files of its own.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty, so a caller has to check for content or compare
// with a text that is not empty.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An ASSERT needs a void function and leaves only this one: after a failed open the failure is
// recorded, but the calling test goes on.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

QString tlsFile(const char *name) { return QStringLiteral(KV_DEMO_TLS_DIR "/") + QLatin1String(name); }

// pins.txt as name -> value ("ca", "backup", "expires").
QHash<QString, QString> readPins()
{
    QHash<QString, QString> pins;
    // Splits at the first space: "expires 2028-12-12" gives the value "2028-12-12" under
    // "expires". The empty piece after the last newline has no space and is dropped, as is a line
    // that begins with one. Of a repeated name the last value stays.
    for (const QByteArray &line : readFile(tlsFile("pins.txt")).split('\n')) {
        const qsizetype space = line.indexOf(' ');
        if (space > 0)
            pins.insert(QString::fromLatin1(line.left(space)), QString::fromLatin1(line.mid(space + 1)));
    }
    return pins;
}

// What the program pins: base64 SHA-256 of the DER SubjectPublicKeyInfo.
QString pinOf(const QSslCertificate &certificate)
{
    // A SHA-256 hash is 32 bytes, so the text is 44 characters long, padding included; the check
    // of the backup pin's size relies on that.
    return QString::fromLatin1(
        QCryptographicHash::hash(certificate.publicKey().toDer(), QCryptographicHash::Sha256).toBase64());
}

// kestrel-demo-site on free ports, stopped at the end of the test.
class DemoSite {
public:
    explicit DemoSite(const QStringList &tlsArguments)
    {
        // Port 0 lets the system choose, so the real numbers are known only from what addresses()
        // reads. Nothing waits here for the program to start; a failed start shows up as
        // NotRunning in the waits below.
        m_process.start(QStringLiteral(KV_DEMO_SITE),
                        QStringList{QStringLiteral("--root"), QStringLiteral(KV_DEMO_WWW),
                                    QStringLiteral("--port"), QStringLiteral("0"),
                                    QStringLiteral("--tls-port"), QStringLiteral("0")}
                            + tlsArguments);
    }
    ~DemoSite()
    {
        // The wait after the kill lets the child be gone before its QProcess is destroyed.
        m_process.kill();
        m_process.waitForFinished();
    }

    // The addresses it printed (in one write, so all are there with the first).
    QStringList addresses()
    {
        // Also stops waiting once the program has ended, so an early exit is reported at once
        // instead of after 30 seconds. Output gathers in m_out, so a second call returns the
        // earlier lines too.
        if (!QTest::qWaitFor([this] {
                m_out += m_process.readAllStandardOutput();
                return m_out.contains('\n') || m_process.state() == QProcess::NotRunning;
            }, 30000))
            return {};
        return QString::fromUtf8(m_out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Its first line on standard error.
    QString message()
    {
        if (!QTest::qWaitFor([this] {
                m_err += m_process.readAllStandardError();
                return m_err.contains('\n') || m_process.state() == QProcess::NotRunning;
            }, 30000))
            return {};
        // Returns all that has arrived by then, which may be more than the first line.
        return QString::fromUtf8(m_err);
    }

private:
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
};

// The defaults stand for failure: a refused handshake leaves `encrypted` false and fills `errors`,
// and a status of 0 means that no complete reply came.
struct Fetched {
    bool encrypted = false;
    QList<QSslError> errors;
    QList<QSslCertificate> chain;
    int status = 0;
    QByteArray body;
};

// GET `path` over TLS, trusting only `trusted` and checking the server's
// certificate against `peerName`.
Fetched fetchTls(quint16 port, const QString &peerName, const QList<QSslCertificate> &trusted,
                 const QByteArray &path)
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Replaces the default CA list instead of adding to it, so the system's authorities do not
    // count and an empty list trusts nobody.
    config.setCaCertificates(trusted);
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    QSslSocket socket;
    socket.setSslConfiguration(config);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port, peerName);
    Fetched fetched;
    if (!socket.waitForEncrypted(30000)) {
        fetched.errors = socket.sslHandshakeErrors();
        return fetched;
    }
    fetched.encrypted = true;
    fetched.chain = socket.peerCertificateChain();
    // Set up before the request is written, so that a quick close by the server cannot be missed.
    QSignalSpy closed(&socket, &QSslSocket::disconnected);
    socket.write("GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    // The close marks the end of the reply, since no Content-Length is read; a server that kept
    // the connection open would leave the status at 0.
    if (!closed.wait(30000))
        return fetched;
    const QByteArray all = socket.readAll();
    // In "HTTP/1.1 200 OK" the status starts at index 9 and is three digits long; the body starts
    // four bytes after the start of the empty line's "\r\n\r\n".
    fetched.status = all.mid(9, 3).toInt();
    fetched.body = all.mid(all.indexOf("\r\n\r\n") + 4);
    return fetched;
}

// Returns 0 when the connection fails or the server does not close it in time.
int fetchPlainStatus(const QString &address)
{
    QTcpSocket socket;
    const QUrl url(address);
    socket.connectToHost(url.host(), static_cast<quint16>(url.port()));
    if (!socket.waitForConnected(30000))
        return 0;
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    socket.write("GET /login.html HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    if (!closed.wait(30000))
        return 0;
    return socket.readAll().mid(9, 3).toInt();
}

TEST(DemoSiteTlsTest, ServesThePagesOverTlsWithTheBuiltChainAndPins)
{
    // Exactly one certificate is expected, because ca.first() is later compared with the end of
    // the served chain.
    const QList<QSslCertificate> ca = QSslCertificate::fromPath(tlsFile("ca.pem"));
    ASSERT_EQ(ca.size(), 1) << "no demo CA in " KV_DEMO_TLS_DIR;
    const QHash<QString, QString> pins = readPins();
    ASSERT_TRUE(pins.contains(QStringLiteral("ca")) && pins.contains(QStringLiteral("backup"))
                && pins.contains(QStringLiteral("expires")))
        << "pins.txt of " KV_DEMO_TLS_DIR " is incomplete";

    DemoSite site({QStringLiteral("--tls-cert"), tlsFile("server.pem"),
                   QStringLiteral("--tls-key"), tlsFile("server.key")});
    const QStringList addresses = site.addresses();
    // HTTP comes first and HTTPS second; a site without usable TLS files prints only the first, as
    // the next test shows.
    ASSERT_EQ(addresses.size(), 2) << addresses.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(addresses[0].startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_EQ(fetchPlainStatus(addresses[0]), 200) << "HTTP is served beside HTTPS";
    const QUrl secure(addresses[1]);
    ASSERT_EQ(secure.scheme(), QStringLiteral("https"));
    ASSERT_GT(secure.port(), 0);
    const auto port = static_cast<quint16>(secure.port());

    // The chain holds for both names the certificate is for, and only with
    // the demo CA trusted: the check is not one that passes anything.
    const struct {
        const char *peerName;
        QList<QSslCertificate> trusted;
        bool accepted;
    } trust[] = {
        {"127.0.0.1", ca, true},
        {"localhost", ca, true},
        {"bank.invalid", ca, false},
        {"127.0.0.1", {}, false},
    };
    for (const auto &t : trust) {
        const Fetched fetched = fetchTls(port, QString::fromLatin1(t.peerName), t.trusted, "/login.html");
        const std::string what = std::string(t.peerName) + (t.trusted.isEmpty() ? ", nothing trusted" : "");
        EXPECT_EQ(fetched.encrypted, t.accepted) << what;
        // A refused row must also carry certificate errors, so a connection that failed for
        // another reason does not pass as a refusal.
        EXPECT_EQ(fetched.errors.isEmpty(), t.accepted) << what;
    }

    const Fetched fetched = fetchTls(port, QStringLiteral("127.0.0.1"), ca, "/login.html");
    ASSERT_TRUE(fetched.encrypted);
    EXPECT_EQ(fetched.status, 200);
    const QByteArray page = readFile(QStringLiteral(KV_DEMO_WWW "/login.html"));
    ASSERT_FALSE(page.isEmpty());
    EXPECT_EQ(fetched.body, page);

    // The served chain ends in the demo CA, whose key is the pin; the backup
    // key is kept out of service.
    ASSERT_EQ(fetched.chain.size(), 2);
    // The server's own certificate comes first in the chain and the CA last.
    EXPECT_EQ(fetched.chain.last(), ca.first());
    EXPECT_EQ(pinOf(fetched.chain.last()), pins.value(QStringLiteral("ca")));
    const QString backup = pins.value(QStringLiteral("backup"));
    EXPECT_EQ(backup.size(), 44);
    for (const QSslCertificate &certificate : fetched.chain)
        EXPECT_NE(pinOf(certificate), backup);
    // Compared in UTC, so that the local time zone cannot shift the date by a day.
    EXPECT_EQ(pins.value(QStringLiteral("expires")),
              ca.first().expiryDate().toUTC().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST(DemoSiteTlsTest, WithoutItsTlsFilesServesHttpAndSaysSo)
{
    QTemporaryDir tmp;
    // The directory is new and empty, so the certificate is certain to be missing while the key is
    // the real one.
    DemoSite site({QStringLiteral("--tls-cert"), tmp.filePath(QStringLiteral("missing.pem")),
                   QStringLiteral("--tls-key"), tlsFile("server.key")});
    const QStringList addresses = site.addresses();
    ASSERT_EQ(addresses.size(), 1) << addresses.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(addresses[0].startsWith(QStringLiteral("http://127.0.0.1:")));
    EXPECT_EQ(fetchPlainStatus(addresses[0]), 200);
    const QString message = site.message();
    EXPECT_TRUE(message.contains(QStringLiteral("no HTTPS")) && message.contains(QStringLiteral("missing.pem")))
        << message.toStdString();
}

// The build step that fills the demo site's settings into the configuration:
// every name it knows, in both files, and nothing else.
TEST(DemoSiteTlsTest, ConfigurationStepFillsInPortsAndPins)
{
    QTemporaryDir tmp;
    const QString source = tmp.filePath(QStringLiteral("source"));
    const QString out = tmp.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(source));
    // The semicolon separates list items in CMake; it has to come through the step unchanged.
    writeFile(source + "/links.xml", "<link>http://127.0.0.1:@KESTREL_DEMO_PORT@/a;b</link>\n");
    // The last two marks must stay as they are: one is a name the step does not fill in, the other
    // lacks its closing "@".
    writeFile(source + "/whitelist.xml",
              "<url>^https://127\\.0\\.0\\.1:@KESTREL_DEMO_TLS_PORT@/</url>\n"
              "<pin>@KESTREL_DEMO_TLS_PIN@</pin><pin>@KESTREL_DEMO_TLS_BACKUP_PIN@</pin>"
              "<until>@KESTREL_DEMO_TLS_PIN_EXPIRES@</until> @KESTREL_SCRAMBLE_KEY@ @KESTREL_DEMO_PORT\n");
    const QString caPin = QStringLiteral("aCdb0d3kECkoXK42hjcILe2GPCaR2NOFk6osznVBLw8=");
    const QString backupPin = QStringLiteral("YoxIHJnPy0IiuO9RaxSy3LKWqwtFBzbnsOMN96of8gU=");

    // Writes the pins file anew and runs the script on the same source and output directories.
    // Returns the exit code, or -1 when CMake did not end normally.
    const auto run = [&](const QByteArray &pinsText) {
        writeFile(tmp.filePath(QStringLiteral("pins.txt")), pinsText);
        QProcess cmake;
        cmake.start(QStringLiteral(KV_CMAKE),
                    {QStringLiteral("-DSOURCE_DIR=") + source, QStringLiteral("-DOUT_DIR=") + out,
                     QStringLiteral("-DKESTREL_DEMO_PORT=8731"), QStringLiteral("-DKESTREL_DEMO_TLS_PORT=8733"),
                     QStringLiteral("-DPINS_FILE=") + tmp.filePath(QStringLiteral("pins.txt")),
                     QStringLiteral("-P"), QStringLiteral(KV_CONFIGURE_SITE_FILES)});
        EXPECT_TRUE(cmake.waitForFinished(60000));
        return cmake.exitStatus() == QProcess::NormalExit ? cmake.exitCode() : -1;
    };

    ASSERT_EQ(run(("ca " + caPin + "\nbackup " + backupPin + "\nexpires 2028-12-12\n").toLatin1()), 0);
    EXPECT_EQ(readFile(out + "/links.xml"), "<link>http://127.0.0.1:8731/a;b</link>\n");
    EXPECT_EQ(readFile(out + "/whitelist.xml"),
              ("<url>^https://127\\.0\\.0\\.1:8733/</url>\n<pin>" + caPin + "</pin><pin>" + backupPin
               + "</pin><until>2028-12-12</until> @KESTREL_SCRAMBLE_KEY@ @KESTREL_DEMO_PORT\n")
                  .toLatin1());

    // A pins file without the backup pin stops the build.
    EXPECT_NE(run(("ca " + caPin + "\nexpires 2028-12-12\n").toLatin1()), 0);
}

} // namespace
