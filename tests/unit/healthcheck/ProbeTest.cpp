/*
 * Checks the probes for the engine version, the firewall and the managed run-time. The first test
 * asks the engine that is really linked in; the others give the probes a fixture tree as file
 * system root and, for the firewall, scripted commands. Each table case builds a new probe, so no
 * case sees what an earlier one found.
 */
#include "HealthFixtures.h"

#include "healthcheck/probes/BrowserVersionProbe.h"
#include "healthcheck/probes/EngineBrowserVersionProbe.h"
#include "healthcheck/probes/LinuxFireWall.h"
#include "healthcheck/probes/LinuxManagedRuntime.h"
#include "platform/testing/ScriptedCommandRunner.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(BrowserVersionTest, EngineVersionIsTheChromiumOfTheLinkedEngine)
{
    EngineBrowserVersionProbe engine;
    const auto version = engine.readVersion();
    ASSERT_TRUE(version.has_value());
    // Anchored at both ends: four groups of digits and nothing around them.
    EXPECT_TRUE(version->contains(QRegularExpression(QStringLiteral(R"(^\d+\.\d+\.\d+\.\d+$)"))))
        << version->toStdString();
    EXPECT_TRUE(QFileInfo(EngineBrowserVersionProbe::engineLibrary()).fileName().startsWith(
        QStringLiteral("libQt6WebEngineCore.so")))
        << EngineBrowserVersionProbe::engineLibrary().toStdString();

    // Two kinds of having no version: a reader that returns an empty string gives a value that is
    // empty, a missing reader gives no value. An optional without a value would not equal
    // QString(), so the first check tells the two apart.
    EngineBrowserVersionProbe unreadable(QStringLiteral("/"), [] { return QString(); });
    EXPECT_EQ(unreadable.readVersion(), QString());
    EngineBrowserVersionProbe absent(QStringLiteral("/"), nullptr);
    EXPECT_FALSE(absent.readVersion().has_value());
}

// The engine's package is the one whose file list holds the engine's library,
// under either spelling of a merged /usr; a development package that lists
// only the unversioned link does not count.
TEST(BrowserVersionTest, EnginePackageOwnsTheEngineLibrary)
{
    // The first two paths differ in directory and in version suffix but belong to the same
    // package. A library below /opt is in no package's list, and a root that does not exist has no
    // lists to search; both end without a package.
    const struct {
        const char *library;
        const char *root;
        const char *package;   // empty: none
    } cases[] = {
        {"/usr/lib/x86_64-linux-gnu/libQt6WebEngineCore.so.6.4.2", "engine", "libqt6webenginecore6:amd64"},
        {"/lib/x86_64-linux-gnu/libQt6WebEngineCore.so.6", "engine", "libqt6webenginecore6:amd64"},
        {"/opt/qt/lib/libQt6WebEngineCore.so.6", "engine", ""},
        {"/usr/lib/x86_64-linux-gnu/libQt6WebEngineCore.so.6.4.2", "no-such-root", ""},
    };
    for (const auto &c : cases) {
        const QString library = QString::fromLatin1(c.library);
        // The library path comes from the lambda and not from the running program, so a case can
        // name a file that need not exist.
        EngineBrowserVersionProbe probe(healthFixture(c.root), EngineBrowserVersionProbe::engineVersion,
                                        [library] { return library; });
        const auto package = probe.enginePackage();
        // Turns a missing package into an empty name, which is how the table writes it.
        EXPECT_EQ(package ? package->name : QString(), QString::fromLatin1(c.package)) << c.library;
        if (package) {
            EXPECT_EQ(package->source, QStringLiteral("qt6-webengine")) << c.library;
        }
    }
}

namespace {

// One machine as the probe would find it: files below root, and the answers of three commands.
struct FirewallCase {
    const char *name;
    const char *root;
    const char *firewalld;        // output of "firewall-cmd --state", nullptr: not installed
    int firewalldExit;
    const char *nftFile;          // fixture with "nft list ruleset", nullptr: not permitted
    const char *iptablesFile;
    CFireWall::State expected;
    // Whether the probe is expected to print something to standard output.
    bool diagnostic;
};

constexpr auto On = CFireWall::State::On;
constexpr auto Off = CFireWall::State::Off;

// Any source that reports a firewall is enough for On, so ufw being off does not hide a running
// firewalld. One readable source that says no is enough for Off, even though nft refuses in the
// same case. Only input counts: dropping output alone is Off. Unknown remains for the case where
// no source could be read, and that is the only one that prints a diagnostic.
const FirewallCase kFirewallCases[] = {
    {"ufw enabled", "ufw-on", nullptr, 0, nullptr, nullptr, On, false},
    {"ufw disabled, nothing else", "ufw-off", nullptr, 0, nullptr, nullptr, Off, false},
    {"firewalld running", "empty", "running\n", 0, nullptr, nullptr, On, false},
    {"firewalld not running", "empty", "not running\n", 252, nullptr, nullptr, Off, false},
    {"ufw off but firewalld running", "ufw-off", "running\n", 0, nullptr, nullptr, On, false},
    {"nft input chain drops", "empty", nullptr, 0, "nft-input-drop.txt", nullptr, On, false},
    {"nft drops only output", "empty", nullptr, 0, "nft-accept.txt", nullptr, Off, false},
    {"iptables rejects input", "empty", nullptr, 0, nullptr, "iptables-input-drop.txt", On, false},
    {"nothing readable", "empty", nullptr, 0, nullptr, nullptr, CFireWall::State::Unknown, true},
};

} // namespace

TEST(FirewallTest, LinuxSourcesOnFixtureTrees)
{
    for (const FirewallCase &c : kFirewallCases) {
        platform::ScriptedCommandRunner commands;
        // A null pointer leaves the command without an answer, which stands for not installed.
        if (c.firewalld)
            commands.answer(QStringLiteral("firewall-cmd"), c.firewalldExit, c.firewalld);
        // nft has an answer in every case: where no ruleset is given it fails the way it does for
        // a user without the rights to list it.
        if (c.nftFile)
            commands.answerFromFile(QStringLiteral("nft"), 0, healthFixture(c.nftFile));
        else
            commands.answer(QStringLiteral("nft"), 1, {}, "Operation not permitted");
        if (c.iptablesFile)
            commands.answerFromFile(QStringLiteral("iptables"), 0, healthFixture(c.iptablesFile));
        LinuxFireWall firewall(commands, healthFixture(c.root));
        // The capture covers the state() call only, so the text belongs to this case alone.
        testing::internal::CaptureStdout();
        const CFireWall::State state = firewall.state();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(state, c.expected) << c.name;
        EXPECT_EQ(!printed.empty(), c.diagnostic) << c.name << ": " << printed;
    }
}

TEST(FirewallTest, UfwConfigurationReadsLikeTheShellDoes)
{
    // As in a shell, quotes are removed, text after # is ignored and the last assignment wins, so
    // yes followed by no is off. An empty file is off as well.
    EXPECT_TRUE(LinuxFireWall::ufwEnabled("ENABLED=yes\n"));
    EXPECT_TRUE(LinuxFireWall::ufwEnabled("ENABLED=\"yes\"  # on\n"));
    EXPECT_FALSE(LinuxFireWall::ufwEnabled("#ENABLED=yes\nENABLED=no\n"));
    EXPECT_FALSE(LinuxFireWall::ufwEnabled("ENABLED=yes\nENABLED=no\n"));
    EXPECT_FALSE(LinuxFireWall::ufwEnabled(""));
}

TEST(ManagedRuntimeTest, NewestInstalledVersionByDirectory)
{
    // The result is text to be shown, not an error: a tree without a run-time and a root that does
    // not exist both give the sentence that none is installed.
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
