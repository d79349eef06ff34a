// Starts the real program, as separate processes, in a private runtime and
// configuration folder, and checks what a user sees of its start-up: the
// login page in the title, a second start handed over to the first, "/a"
// letting a second window start, and an earlier run's style forgotten.
#include "platform/InstanceChannel.h"
#include "platform/LocalSocketWindowFinder.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace std::chrono_literals;

const QString kLoginTitle = QStringLiteral("Kestrelview - 登录网银");
constexpr int kStartTimeoutMs = 60000;

class ProgramStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        QDir(home.path()).mkpath(QStringLiteral("runtime"));
        QDir(home.path()).mkpath(QStringLiteral("config"));
        QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                | QFileDevice::ExeOwner);
    }

    void TearDown() override
    {
        for (auto &process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
        }
    }

    QString runtimeDir() const { return home.filePath(QStringLiteral("runtime")); }
    QString configDir() const { return home.filePath(QStringLiteral("config")); }

    QProcess *start(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(KESTREL_PROGRAM), arguments);
        EXPECT_TRUE(process->waitForStarted(kStartTimeoutMs));
        processes.push_back(std::move(process));
        return processes.back().get();
    }

    // Whether a running instance shows this title, asked over its socket.
    bool someInstanceShows(const QString &title) const
    {
        platform::InstanceChannel channel(runtimeDir() + QStringLiteral("/kestrelview"));
        platform::LocalSocketWindowFinder finder(channel, 2000ms);
        return finder.findWindow(title).has_value();
    }

    bool waitForTitle(const QString &title) const
    {
        return QTest::qWaitFor([&] { return someInstanceShows(title); }, kStartTimeoutMs);
    }

    int runningInstances() const
    {
        platform::InstanceChannel channel(runtimeDir() + QStringLiteral("/kestrelview"));
        return int(channel.peerSockets().size());
    }

    QTemporaryDir home;
    std::vector<std::unique_ptr<QProcess>> processes;
};

} // namespace

TEST_F(ProgramStartTest, OpensTheLoginPageAndForgetsTheLastRunsStyle)
{
    const QString store = configDir() + QStringLiteral("/Kestrel2/KestrelOnlineBanking3.conf");
    {
        QSettings earlier(store, QSettings::NativeFormat);
        earlier.setValue(QStringLiteral("Workspace/ApplicationLook"), 216);
    }
    QProcess *first = start({});
    ASSERT_TRUE(waitForTitle(kLoginTitle));
    EXPECT_EQ(first->state(), QProcess::Running);

    QSettings now(store, QSettings::NativeFormat);
    EXPECT_EQ(now.value(QStringLiteral("Workspace/ApplicationLook")).toInt(), 210);
}

TEST_F(ProgramStartTest, ASecondStartHandsOverAndEndsAtOnce)
{
    start({});
    ASSERT_TRUE(waitForTitle(kLoginTitle));

    QProcess *second = start({});
    ASSERT_TRUE(second->waitForFinished(kStartTimeoutMs));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(runningInstances(), 1);
}

TEST_F(ProgramStartTest, SwitchSlashAStartsASecondWindowButSlashCapitalADoesNot)
{
    start({});
    ASSERT_TRUE(waitForTitle(kLoginTitle));

    QProcess *upper = start({QStringLiteral("/A")});
    ASSERT_TRUE(upper->waitForFinished(kStartTimeoutMs));
    EXPECT_EQ(upper->exitCode(), 0);

    QProcess *second = start({QStringLiteral("/a")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return runningInstances() == 2; }, kStartTimeoutMs));
    EXPECT_EQ(second->state(), QProcess::Running);
}
