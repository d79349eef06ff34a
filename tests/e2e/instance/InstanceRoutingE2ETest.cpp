// Real processes finding each other through the instance channel. Each test
// has its own runtime folder, so it sees neither the other tests' instances
// nor a browser the user is running.
#include "support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTimeoutMs = 60000;

const QString kLogin = QStringLiteral("Kestrelview - 登录网银");
const QString kOpenAccount = QStringLiteral("Kestrelview - 开通网银");
const QString kCreditCard = QStringLiteral("Kestrelview - 信用卡");
const QString kDownload = QStringLiteral("Kestrelview - 下载程序");

struct Instance {
    QProcess process;
    QByteArray output;

    bool said(const QByteArray &line) const { return output.split('\n').contains(line); }
};

class InstanceRoutingE2E : public ::testing::Test {
protected:
    ~InstanceRoutingE2E() override
    {
        for (auto &instance : instances) {
            instance->process.kill();
            instance->process.waitForFinished(kTimeoutMs);
        }
    }

    Instance &start(const QString &title, const QStringList &arguments = {})
    {
        auto &instance = *instances.emplace_back(std::make_unique<Instance>());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("KESTREL_HELPER_TITLE"), title);
        instance.process.setProcessEnvironment(environment);
        instance.process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        instance.process.start(QStringLiteral(KV_INSTANCE_HELPER), arguments);
        return instance;
    }

    // Reads until the instance says `line` or ends.
    static bool waitFor(Instance &instance, const QByteArray &line)
    {
        while (!instance.said(line)) {
            const bool more = instance.process.state() != QProcess::NotRunning
                && instance.process.waitForReadyRead(kTimeoutMs);
            instance.output += instance.process.readAllStandardOutput();
            if (!more)
                return instance.said(line);
        }
        return true;
    }

    // "ready" when the instance started its own window, "routed" when it
    // handed over; "routed" also requires that it ended at once, with code 0.
    static std::string outcome(Instance &instance)
    {
        if (waitFor(instance, "ready"))
            return "ready";
        QProcess &process = instance.process;
        const bool ended = process.state() == QProcess::NotRunning || process.waitForFinished(kTimeoutMs);
        if (!instance.said("routed") || !ended)
            return "failed: " + instance.output.toStdString();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return "routed with exit code " + std::to_string(process.exitCode());
        return "routed";
    }

    Instance &startReady(const QString &title, const QStringList &arguments = {})
    {
        Instance &instance = start(title, arguments);
        EXPECT_TRUE(waitFor(instance, "ready")) << instance.output.toStdString();
        return instance;
    }

    QString channelDirectory() const { return runtime.path() + QStringLiteral("/kestrelview"); }

    QTemporaryDir runtime;
    std::vector<std::unique_ptr<Instance>> instances;
};

// The plain hand-over and the "/a" switch are proven on the real program
// (tests/e2e/program) and the routing rules by the routing table; here the
// socket finder among several running processes, and what the channel leaves
// on disk.
TEST_F(InstanceRoutingE2E, ChannelIsPrivateToTheUser)
{
    startReady(kCreditCard);

    EXPECT_EQ(modeOf(channelDirectory()), 0700u);
    const QStringList sockets = QDir(channelDirectory()).entryList(QDir::System);
    ASSERT_EQ(sockets.size(), 1);
    EXPECT_EQ(modeOf(channelDirectory() + u'/' + sockets.first()) & 0077, 0u);
}

TEST_F(InstanceRoutingE2E, InstanceOnAPageOutsideTheListIsNotRoutedTo)
{
    Instance &first = startReady(kDownload);

    EXPECT_EQ(outcome(start(kLogin)), "ready");

    first.process.kill();
    first.process.waitForFinished(kTimeoutMs);
    first.output += first.process.readAllStandardOutput();
    EXPECT_FALSE(first.said("raised"));
}

TEST_F(InstanceRoutingE2E, ThirdStartFindsTheEarliestTitleOfTheList)
{
    Instance &creditCard = startReady(kCreditCard);
    Instance &openAccount = startReady(kOpenAccount, {QStringLiteral("/a")});

    EXPECT_EQ(outcome(start(kLogin)), "routed");
    EXPECT_TRUE(waitFor(openAccount, "raised"));

    creditCard.process.kill();
    creditCard.process.waitForFinished(kTimeoutMs);
    creditCard.output += creditCard.process.readAllStandardOutput();
    EXPECT_FALSE(creditCard.said("raised"));
}

TEST_F(InstanceRoutingE2E, KilledInstanceLeavesNothingThatStopsTheNextStart)
{
    Instance &crashed = startReady(kCreditCard);
    crashed.process.kill();
    ASSERT_TRUE(crashed.process.waitForFinished(kTimeoutMs));
    const QStringList leftOver = QDir(channelDirectory()).entryList(QDir::System);
    ASSERT_EQ(leftOver.size(), 1);

    startReady(kCreditCard);

    EXPECT_FALSE(QDir(channelDirectory()).entryList(QDir::System).contains(leftOver.first()));
}

// Started at the same moment without "/a" (a double click on a launcher),
// exactly one stays and the others hand over to it.
TEST_F(InstanceRoutingE2E, SimultaneousStartsLeaveOneInstance)
{
    constexpr int kStarts = 4;
    for (int i = 0; i < kStarts; ++i)
        start(kLogin);
    int ready = 0;
    int routed = 0;
    for (auto &instance : instances) {
        const std::string result = outcome(*instance);
        ready += result == "ready";
        routed += result == "routed";
    }
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(routed, kStarts - 1);
}

} // namespace
