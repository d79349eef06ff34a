// The pin-check tool, run as a maintainer would, against a TLS server of the
// test's own on 127.0.0.1.

#include "pinning/SpkiPin.h"
#include "unit/pinning/TestChains.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Holds what one run of the tool gave. The tests below expect status 0 with a genuine verdict, 1
// with an unverifiable one and 2 for a refused command line.
struct ToolRun {
    // Stays -1 when the tool crashes or runs past the time limit. The tests expect 0, 1 or 2, so
    // such a run fails their comparison.
    int status = -1;
    QString out;
};

// Runs the tool without a proxy from the environment (the server is on this
// machine), keeping the event loop going for the test's server meanwhile.
ToolRun runTool(const QStringList &arguments)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"http_proxy", "https_proxy", "all_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY"})
        environment.remove(QString::fromLatin1(name));
    tool.setProcessEnvironment(environment);
    QEventLoop loop;
    // Connected before start() so that an early end is not missed. A process that cannot start
    // emits errorOccurred but no finished, hence the second connection.
    QObject::connect(&tool, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&tool, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // Bounds the wait at 60 seconds should the tool hang. The loop is the timer's context, so a
    // timer still pending when runTool returns is dropped with it.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    tool.start(QStringLiteral(PIN_CHECK_PATH), arguments);
    // A nested loop instead of waitForFinished(), which would block this thread. The test's
    // QSslServer lives on the same thread and could then not answer the handshake the tool is
    // waiting for.
    loop.exec();
    ToolRun run;
    // After a timeout the process is still running, so it is killed and the status keeps its -1.
    // An exit code has a meaning only after a normal exit.
    if (tool.state() == QProcess::NotRunning && tool.exitStatus() == QProcess::NormalExit)
        run.status = tool.exitCode();
    else
        tool.kill();
    run.out = QString::fromUtf8(tool.readAllStandardOutput());
    return run;
}

QString qt(const std::string &text) { return QString::fromStdString(text); }

TEST(PinCheckTool, RefusesAWrongCommandLineWithoutConnecting)
{
    // Near misses as well as plain mistakes: ports 0 and 65536 lie just outside 1 to 65535,
    // "backup:" has no pin after its prefix, the brackets of an IPv6 address hold an IPv4 one, and
    // "1::2::3" shortens zeros twice.
    const QList<QStringList> lines = {
        {},
        {QStringLiteral("--pin")},
        {QStringLiteral("--pin"), QStringLiteral("not-a-pin"), QStringLiteral("bank.test")},
        {QStringLiteral("--pin"), QStringLiteral("backup:"), QStringLiteral("bank.test")},
        {QStringLiteral("--unknown"), QStringLiteral("bank.test")},
        {QStringLiteral("bank.test"), QStringLiteral("other.test")},
        {QStringLiteral("bank.test:0")},
        {QStringLiteral("bank.test:65536")},
        {QStringLiteral("bank.test:https")},
        {QStringLiteral("[::1")},
        {QStringLiteral("[127.0.0.1]:443")},
        {QStringLiteral("1::2::3")},
    };
    for (const QStringList &line : lines)
        EXPECT_EQ(runTool(line).status, 2) << line.join(u' ').toStdString();
}

TEST(PinCheckTool, ShowsThePathAndWhichPinMatched)
{
    // The chain is dated around the real clock and not kNow, since the tool is a separate process
    // and gets no time on its command line.
    const std::time_t now = std::time(nullptr);
    const pinning::test::ServedChain chain = pinning::test::makeServedChain({"IP:127.0.0.1"}, now);
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Leaf first, then its issuer, the order TLS sends them in; the indexes in the expected
    // "served 0" and "served 1" lines follow it. The root is left out on purpose, as the last part
    // of the test relies on that.
    configuration.setLocalCertificateChain({QSslCertificate(QByteArray::fromStdString(chain.leaf), QSsl::Der),
                                            QSslCertificate(QByteArray::fromStdString(chain.intermediate), QSsl::Der)});
    configuration.setPrivateKey(QSslKey(QByteArray::fromStdString(pinning::test::privateKeyDer(chain.leafKey.get())),
                                        QSsl::Ec, QSsl::Der));
    QSslServer server;
    server.setSslConfiguration(configuration);
    // With no port given the system picks a free one, so serverPort() can be read only after
    // listen() succeeded.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost)) << server.errorString().toStdString();
    const QString target = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());

    const QString leaf = qt(pinning::spkiPinFromDer(chain.leaf));
    const QString intermediate = qt(pinning::spkiPinFromDer(chain.intermediate));
    const QString root = qt(pinning::spkiPinFromDer(chain.root));
    const QString path = QStringLiteral("path 0 %1 CN=served leaf\npath 1 %2 CN=Served CA\n").arg(leaf, intermediate);

    // The root's pin comes first and matches nothing in the path; the intermediate's, given as a
    // backup, does. The last line must therefore name the intermediate's pin and say backup.
    const ToolRun rotated = runTool({QStringLiteral("--pin"), root, QStringLiteral("--pin"),
                                     QStringLiteral("backup:") + intermediate, target});
    EXPECT_EQ(rotated.status, 0) << rotated.out.toStdString();
    EXPECT_TRUE(rotated.out.startsWith(QStringLiteral("served 0 %1\nserved 1 %2\n").arg(leaf, intermediate)))
        << rotated.out.toStdString();
    EXPECT_TRUE(rotated.out.contains(path + QStringLiteral("verdict genuine\n"))) << rotated.out.toStdString();
    EXPECT_TRUE(rotated.out.endsWith(QStringLiteral("matched %1 backup\n").arg(intermediate)))
        << rotated.out.toStdString();

    // Without pins, or with the root's pin only (the server does not send
    // the root and no trust store knows it): the path, and no match.
    for (const QStringList &pins : {QStringList{}, QStringList{QStringLiteral("--pin"), root}}) {
        const ToolRun unpinned = runTool(pins + QStringList{target});
        EXPECT_EQ(unpinned.status, 1) << unpinned.out.toStdString();
        EXPECT_TRUE(unpinned.out.contains(path + QStringLiteral("verdict unverifiable\n")))
            << unpinned.out.toStdString();
        EXPECT_TRUE(unpinned.out.endsWith(QStringLiteral("matched none\n"))) << unpinned.out.toStdString();
    }
}

} // namespace

int main(int argc, char **argv)
{
    // QProcess, the event loops and the server need an application object, so it is made before
    // the tests run and outlives them.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
