// Starts the real program, as separate processes, in a private runtime and
// configuration folder, and checks what a user sees of its start-up: the
// login page in the title, a second start handed over to the first, "/a"
// letting a second window start, and an earlier run's style forgotten.
#include "support/ProgramUnderTest.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <cstring>

#include <signal.h>

namespace {

const QString kLoginTitle = QStringLiteral("Kestrelview - 登录网银");
constexpr int kStartTimeoutMs = ProgramUnderTest::kStartTimeoutMs;

class ProgramStartTest : public ::testing::Test {
protected:
    ProgramUnderTest program{QStringLiteral(KESTREL_PROGRAM)};
};

// Whether one of the process's children is the engine's helper process.
bool hasEngineChild(qint64 pid)
{
    for (const QFileInfo &entry : QDir(QStringLiteral("/proc")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(entry.filePath() + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (comm) state ppid ...": the name may hold spaces, the last ')' ends it.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> rest = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest.at(1).toLongLong() == pid && line.contains("QtWebEngine"))
            return true;
    }
    return false;
}

} // namespace

TEST_F(ProgramStartTest, OpensTheLoginPageAndForgetsTheLastRunsStyle)
{
    const QString store = program.configDir() + QStringLiteral("/Kestrel2/KestrelOnlineBanking3.conf");
    {
        QSettings earlier(store, QSettings::NativeFormat);
        earlier.setValue(QStringLiteral("Workspace/ApplicationLook"), 216);
    }
    QProcess &first = program.start();
    ASSERT_TRUE(program.waitForTitle(kLoginTitle));
    EXPECT_EQ(first.state(), QProcess::Running);

    QSettings now(store, QSettings::NativeFormat);
    EXPECT_EQ(now.value(QStringLiteral("Workspace/ApplicationLook")).toInt(), 210);
}

TEST_F(ProgramStartTest, ASecondStartHandsOverAndEndsAtOnce)
{
    program.start();
    ASSERT_TRUE(program.waitForTitle(kLoginTitle));

    QProcess &second = program.start();
    ASSERT_TRUE(second.waitForFinished(kStartTimeoutMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(program.runningInstances(), 1);
}

TEST_F(ProgramStartTest, SwitchSlashAStartsASecondWindowButSlashCapitalADoesNot)
{
    program.start();
    ASSERT_TRUE(program.waitForTitle(kLoginTitle));

    QProcess &upper = program.start({QStringLiteral("/A")});
    ASSERT_TRUE(upper.waitForFinished(kStartTimeoutMs));
    EXPECT_EQ(upper.exitCode(), 0);

    QProcess &second = program.start({QStringLiteral("/a")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return program.runningInstances() == 2; }, kStartTimeoutMs));
    EXPECT_EQ(second.state(), QProcess::Running);
}

// Asked to end by any of the signals that end programs, it closes as on the
// exit command: it exits normally and its instance socket is gone, so the
// next start is the only instance.
TEST_F(ProgramStartTest, EveryEndingSignalClosesAsTheExitCommandDoes)
{
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(::strsignal(signalNumber));
        QProcess &running = program.start();
        ASSERT_TRUE(program.waitForTitle(kLoginTitle));
        ::kill(pid_t(running.processId()), signalNumber);
        ASSERT_TRUE(running.waitForFinished(kStartTimeoutMs));
        EXPECT_EQ(running.exitStatus(), QProcess::NormalExit) << program.standardError().toStdString();
        EXPECT_EQ(running.exitCode(), 0);
        EXPECT_EQ(program.runningInstances(), 0);
    }
}

// One line in a session's environment, or in a launcher, must not open a
// port that controls the banking session.
TEST(ProgramEngineSettings, NoDebuggingPortOpensFromTheEnvironmentOrTheCommandLine)
{
    auto freePort = [] {
        QTcpServer probe;
        EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        return probe.serverPort();
    };
    const quint16 flagPort = freePort();
    const quint16 variablePort = freePort();
    const quint16 switchPort = freePort();
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                 QStringLiteral("--remote-debugging-port=%1 --ignore-certificate-errors").arg(flagPort));
    extra.insert(QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING"), QStringLiteral("127.0.0.1:%1").arg(variablePort));
    ProgramUnderTest program{QStringLiteral(KESTREL_PROGRAM), extra};

    QProcess &started = program.start({QStringLiteral("--remote-debugging-port=%1").arg(switchPort)});
    ASSERT_TRUE(program.waitForTitle(kLoginTitle));
    // The engine opens its debugging port as it starts, before it starts the
    // processes that render pages.
    ASSERT_TRUE(QTest::qWaitFor([&] { return hasEngineChild(started.processId()); }, kStartTimeoutMs));

    for (const quint16 port : {flagPort, variablePort, switchPort}) {
        QTcpSocket socket;
        const bool answered = QTest::qWaitFor([&] {
            socket.abort();
            socket.connectToHost(QHostAddress::LocalHost, port);
            return socket.waitForConnected(200);
        }, 2000);
        EXPECT_FALSE(answered) << "port " << port << " answers";
    }
    for (const QString &dropped : {QStringLiteral("--ignore-certificate-errors"),
                                   QStringLiteral("QTWEBENGINE_REMOTE_DEBUGGING"),
                                   QStringLiteral("--remote-debugging-port=%1").arg(switchPort)})
        EXPECT_TRUE(program.standardError().contains(dropped)) << dropped.toStdString();
}
