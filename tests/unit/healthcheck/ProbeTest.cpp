#include "HealthFixtures.h"

#include "healthcheck/BrowserVersionProbe.h"
#include "healthcheck/EngineBrowserVersionProbe.h"
#include "healthcheck/LinuxFireWall.h"
#include "healthcheck/LinuxManagedRuntime.h"
#include "platform/testing/ScriptedCommandRunner.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using Class = BrowserVersionProbe::Class;

TEST(BrowserVersionTest, FirstCharacterDecides)
{
    const std::pair<const char *, Class> cases[] = {
        {"8.0.6001.18702", Class::Pass}, {"9.11.9600.18125", Class::Pass}, {"7.0.5730.13", Class::Warning},
        {"10.0", Class::Fail},           {"", Class::Fail},                {"108.0.5359.220", Class::Fail},
        {" 9.0", Class::Fail},           {"9", Class::Pass},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(BrowserVersionProbe::classify(QString::fromLatin1(text)), expected) << text;
}

TEST(BrowserVersionTest, EngineVersionIsTheChromiumOfTheLinkedEngine)
{
    EngineBrowserVersionProbe engine;
    const auto version = engine.readVersion();
    ASSERT_TRUE(version.has_value());
    EXPECT_TRUE(version->contains(QRegularExpression(QStringLiteral(R"(^\d+\.\d+\.\d+\.\d+$)"))))
        << version->toStdString();

    EngineBrowserVersionProbe unreadable([] { return QString(); });
    EXPECT_EQ(unreadable.readVersion(), QString());
    EngineBrowserVersionProbe absent(nullptr);
    EXPECT_FALSE(absent.readVersion().has_value());
}

namespace {

struct FirewallCase {
    const char *name;
    const char *root;
    const char *firewalld;        // output of "firewall-cmd --state", nullptr: not installed
    int firewalldExit;
    const char *nftFile;          // fixture with "nft list ruleset", nullptr: not permitted
    const char *iptablesFile;
    bool expected;
    bool diagnostic;
};

const FirewallCase kFirewallCases[] = {
    {"ufw enabled", "ufw-on", nullptr, 0, nullptr, nullptr, true, false},
    {"ufw disabled, nothing else", "ufw-off", nullptr, 0, nullptr, nullptr, false, false},
    {"firewalld running", "empty", "running\n", 0, nullptr, nullptr, true, false},
    {"firewalld not running", "empty", "not running\n", 252, nullptr, nullptr, false, false},
    {"ufw off but firewalld running", "ufw-off", "running\n", 0, nullptr, nullptr, true, false},
    {"nft input chain drops", "empty", nullptr, 0, "nft-input-drop.txt", nullptr, true, false},
    {"nft drops only output", "empty", nullptr, 0, "nft-accept.txt", nullptr, false, false},
    {"iptables rejects input", "empty", nullptr, 0, nullptr, "iptables-input-drop.txt", true, false},
    {"nothing readable", "empty", nullptr, 0, nullptr, nullptr, false, true},
};

} // namespace

TEST(FirewallTest, LinuxSourcesOnFixtureTrees)
{
    for (const FirewallCase &c : kFirewallCases) {
        platform::ScriptedCommandRunner commands;
        if (c.firewalld)
            commands.answer(QStringLiteral("firewall-cmd"), c.firewalldExit, c.firewalld);
        if (c.nftFile)
            commands.answerFromFile(QStringLiteral("nft"), 0, healthFixture(c.nftFile));
        else
            commands.answer(QStringLiteral("nft"), 1, {}, "Operation not permitted");
        if (c.iptablesFile)
            commands.answerFromFile(QStringLiteral("iptables"), 0, healthFixture(c.iptablesFile));
        LinuxFireWall firewall(commands, healthFixture(c.root));
        testing::internal::CaptureStdout();
        const bool enabled = firewall.isEnabled();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(enabled, c.expected) << c.name;
        EXPECT_EQ(!printed.empty(), c.diagnostic) << c.name << ": " << printed;
    }
}

TEST(FirewallTest, UfwConfigurationReadsLikeTheShellDoes)
{
    EXPECT_TRUE(LinuxFireWall::ufwEnabled("ENABLED=yes\n"));
    EXPECT_TRUE(LinuxFireWall::ufwEnabled("ENABLED=\"yes\"  # on\n"));
    EXPECT_FALSE(LinuxFireWall::ufwEnabled("#ENABLED=yes\nENABLED=no\n"));
    EXPECT_FALSE(LinuxFireWall::ufwEnabled("ENABLED=yes\nENABLED=no\n"));
    EXPECT_FALSE(LinuxFireWall::ufwEnabled(""));
}

TEST(ManagedRuntimeTest, NewestInstalledVersionByDirectory)
{
    const std::pair<const char *, QString> cases[] = {
        {"mono-2.0", QStringLiteral("2.0.50727")},
        {"mono-old", QStringLiteral("1.1.4322")},
        {"dotnet", QStringLiteral("4.0")},
        {"empty", QStringLiteral("没有安装微软托管程序运行时")},
        {"no-such-root", QStringLiteral("没有安装微软托管程序运行时")},
    };
    for (const auto &[root, expected] : cases)
        EXPECT_EQ(LinuxManagedRuntime(healthFixture(root)).findVersion(), expected) << root;
}
