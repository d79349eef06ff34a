#include "HealthFixtures.h"

#include "healthcheck/rules/HealthRules.h"
#include "platform/system/OsReleaseFile.h"
#include "platform/testing/ScriptedCommandRunner.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Package = BrowserVersionProbe::Package;

CHotfixesInfo update(const char *package, const char *source)
{
    CHotfixesInfo info;
    info.package = QString::fromLatin1(package);
    info.sourcePackage = QString::fromLatin1(source);
    return info;
}

HealthRules::Patches checked(QList<CHotfixesInfo> pending)
{
    HealthRules::Patches patches;
    patches.checked = true;
    patches.pending = std::move(pending);
    return patches;
}

const char *name(RowResult result)
{
    return result == RowResult::Pass ? "pass" : result == RowResult::Warning ? "warning" : "fail";
}

using Support = platform::SecuritySupport::Support;

// The distribution's lists are read and do not name the package.
Support regular()
{
    Support support;
    support.known = true;
    return support;
}

const QDate kToday{2027, 1, 5};

} // namespace

// The engine is judged by whether the system's updates have a pending
// security fix for its package, never by its version number.
TEST(HealthRulesTest, BrowserRowFollowsPendingSecurityUpdatesOfTheEnginePackage)
{
    const HealthRules rules(ResourceTable::builtIn());
    const Package engine{QStringLiteral("libqt6webenginecore6:amd64"), QStringLiteral("qt6-webengine")};
    HealthRules::Patches unchecked;
    unchecked.reason = QStringLiteral("找不到软件包管理器 apt-get");
    const struct {
        const char *name;
        std::optional<Package> package;
        HealthRules::Patches patches;
        RowResult result;
        const char *adviceContains;
    } cases[] = {
        {"nothing pending", engine, checked({}), RowResult::Pass, ""},
        {"other packages pending", engine, checked({update("libssl3", "openssl")}), RowResult::Pass, ""},
        {"the engine's package pending", engine, checked({update("libqt6webenginecore6", "qt6-webengine")}),
         RowResult::Fail, "请更新系统"},
        {"its sibling of the same source pending", engine, checked({update("libqt6webenginewidgets6", "qt6-webengine")}),
         RowResult::Fail, "libqt6webenginewidgets6"},
        {"pending for another architecture's name", engine, checked({update("libqt6webenginecore6:i386", "qt6-webengine")}),
         RowResult::Fail, "请更新系统"},
        {"engine not from a package", std::nullopt, checked({update("libqt6webenginecore6", "qt6-webengine")}),
         RowResult::Warning, "不是由系统的软件包安装的"},
        {"patch query could not check", engine, unchecked, RowResult::Warning, "找不到软件包管理器 apt-get"},
    };
    for (const auto &c : cases) {
        const RowState row =
            rules.browser(QStringLiteral("102.0.5005.177"), c.package, c.patches, std::nullopt, regular(), kToday);
        EXPECT_STREQ(name(row.result), name(c.result)) << c.name;
        EXPECT_EQ(row.status, QStringLiteral("Chromium 102.0.5005.177（2022 年）")) << "the row shows the engine's version";
        EXPECT_TRUE(row.advice.contains(QString::fromUtf8(c.adviceContains))) << c.name << ": " << row.advice.toStdString();
        EXPECT_EQ(row.repairOffered, c.result != RowResult::Pass) << c.name;
    }
}

// Pages outside the sandbox never pass: a passing engine warns, a failing
// one still fails, and the advice names both.
TEST(HealthRulesTest, PagesOutsideTheSandboxMakeTheBrowserRowWarn)
{
    const HealthRules rules(ResourceTable::builtIn());
    const Package engine{QStringLiteral("libqt6webenginecore6:amd64"), QStringLiteral("qt6-webengine")};
    const QString rootAdvice = QStringLiteral("以普通用户身份启动本程序");
    const struct {
        const char *name;
        HealthRules::Patches patches;
        RowResult result;
    } cases[] = {
        {"engine up to date", checked({}), RowResult::Warning},
        {"engine update pending", checked({update("libqt6webenginecore6", "qt6-webengine")}), RowResult::Fail},
    };
    for (const auto &c : cases) {
        const RowState row = rules.browser(QStringLiteral("102.0"), engine, c.patches, std::nullopt, regular(), kToday, false);
        EXPECT_STREQ(name(row.result), name(c.result)) << c.name;
        EXPECT_TRUE(row.advice.contains(rootAdvice)) << c.name << ": " << row.advice.toStdString();
        EXPECT_EQ(row.advice.contains(QStringLiteral("请更新系统")), c.result == RowResult::Fail) << c.name;
    }
}

namespace {

std::optional<platform::SystemRelease::Release> osRelease(const char *content)
{
    if (!content)
        return std::nullopt;
    return platform::OsReleaseFile::releaseOf(platform::OsReleaseFile::parse(content));
}

} // namespace

// The row names the engine of this system's release, and a later release's
// newer one, from the os-release file as read; a release it cannot name
// for sure is not named. The releases change nothing else of the row, and
// the distribution's word on the support stands between them.
TEST(HealthRulesTest, BrowserRowNamesTheEngineOfThisReleaseAndOfANewerOne)
{
    const HealthRules rules(ResourceTable::builtIn());
    const Package engine{QStringLiteral("libqt6webenginecore6:amd64"), QStringLiteral("qt6-webengine")};
    const QString bookworm = QStringLiteral("您的系统 Debian 12 提供的浏览器组件是 Qt WebEngine 6.4（Chromium 102）。");
    const QString trixie = QStringLiteral("您的系统 Debian 13 提供的浏览器组件是 Qt WebEngine 6.8（Chromium 122）。");
    const QString upgrade = QStringLiteral("Debian 13 提供更新的 Qt WebEngine 6.8（Chromium 122），升级系统即可获得。");
    const struct {
        const char *name;
        const char *osRelease;   // nullptr: none readable
        const char *version;     // the running engine's
        QString note;
    } cases[] = {
        {"Debian 12 learns of 13",
         "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\nVERSION_ID=\"12\"\n"
         "VERSION=\"12 (bookworm)\"\nVERSION_CODENAME=bookworm\nID=debian\n",
         "102.0.5005.177", bookworm + upgrade},
        {"Debian 13: nothing newer", "ID=debian\nVERSION_ID=\"13\"\nVERSION_CODENAME=trixie\n", "122.0.6261.171",
         trixie},
        {"quoted values", "ID='debian'\nVERSION_ID=\"1\"'2'\nVERSION_CODENAME=\"bookworm\"\nNAME=\"Debian \\\"GNU\\\"\"\n",
         "102.0.5005.177", bookworm + upgrade},
        {"garbage lines around the good ones",
         "\xff\xfe garbage\n=12\nID debian\n  # ID=ubuntu\nVERSION_ID=\"13\nVERSION_ID=1 3\n9X=13\n"
         "ID=debian\r\nVERSION_ID=12\r\n",
         "102.0.5005.177", bookworm + upgrade},
        {"garbage where the version should be", "ID=debian\nVERSION_ID=\"12\nVERSION_CODENAME=bookworm\n",
         "102.0.5005.177", {}},
        {"no os-release", nullptr, "102.0.5005.177", {}},
        {"another distribution of the same family", "ID=ubuntu\nID_LIKE=debian\nVERSION_ID=\"24.04\"\n"
         "VERSION_CODENAME=noble\n", "118.0.5993.220", {}},
        {"a release not in the table", "ID=debian\nVERSION_ID=\"11\"\nVERSION_CODENAME=bullseye\n", "", {}},
        {"testing: a codename but no version", "ID=debian\nVERSION_CODENAME=trixie\n", "122.0.6261.171", {}},
        {"codename and version disagree", "ID=debian\nVERSION_ID=12\nVERSION_CODENAME=trixie\n", "102.0", {}},
        {"an engine of its own already as new as the later release's",
         "ID=debian\nVERSION_ID=12\nVERSION_CODENAME=bookworm\n", "122.0.6261.171", bookworm},
        {"the engine's version unreadable", "ID=debian\nVERSION_ID=12\n", "", bookworm + upgrade},
    };
    const struct {
        const char *name;
        HealthRules::Patches patches;
        bool sandboxed;
    } outcomes[] = {
        {"nothing pending", checked({}), true},
        {"the engine's update pending", checked({update("libqt6webenginecore6", "qt6-webengine")}), true},
        {"outside the sandbox", checked({}), false},
    };
    const QString support = QStringLiteral("Debian 为浏览器组件提供安全更新。");
    for (const auto &c : cases) {
        for (const auto &o : outcomes) {
            const QString version = QString::fromLatin1(c.version);
            RowState row = rules.browser(version, engine, o.patches, osRelease(c.osRelease), regular(), kToday, o.sandboxed);
            const RowState unnamed = rules.browser(version, engine, o.patches, std::nullopt, regular(), kToday, o.sandboxed);
            EXPECT_TRUE(row.note.contains(support)) << c.name << ", " << o.name;
            EXPECT_EQ(row.note.remove(QRegularExpression(QStringLiteral("Debian 为浏览器组件提供安全更新。[^。]*。"))), c.note)
                << c.name << ", " << o.name;
            EXPECT_STREQ(name(row.result), name(unnamed.result)) << c.name << ", " << o.name;
            EXPECT_EQ(row.advice, unnamed.advice) << c.name << ", " << o.name;
            EXPECT_EQ(row.status, unnamed.status) << c.name << ", " << o.name;
            EXPECT_EQ(row.repairOffered, unnamed.repairOffered) << c.name << ", " << o.name;
        }
    }
    EXPECT_STREQ(name(rules.browser(QStringLiteral("102.0"), engine, checked({}), osRelease("ID=debian\nVERSION_ID=12\n"),
                                    regular(), kToday)
                          .result),
                 "pass")
        << "news of a newer release is no warning";
}

// However the table grows, the note names the newest engine of the later
// releases of the same distribution, from the first release that gives it.
TEST(HealthRulesTest, NewerReleaseIsTheFirstWithTheNewestEngineOfTheSameDistribution)
{
    QTemporaryDir folder;
    QFile table(folder.filePath(QStringLiteral("releases.xml")));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(R"(<releases>
      <release distribution="debian" version="15" name="Debian 15" engine="E15" chromium="130"/>
      <release distribution="debian" version="12" name="Debian 12" engine="E12" chromium="102"/>
      <release distribution="ubuntu" version="26.04" name="Ubuntu 26.04" engine="U" chromium="140"/>
      <release distribution="debian" version="14" name="Debian 14" engine="E14" chromium="130"/>
      <release distribution="debian" version="13" name="Debian 13" engine="E13" chromium="122"/>
    </releases>)");
    table.close();
    const auto resources = ResourceTable::fromDirectory(folder.path());
    for (const int id : {ids::str::BrowserReleaseEngine, ids::str::BrowserNewerRelease})
        resources->setString(id, ResourceTable::builtIn().string(id));
    const HealthRules rules(*resources);
    const std::pair<const char *, const char *> cases[] = {
        {"12", "Debian 14 提供更新的 E14（Chromium 130）"},
        {"13", "Debian 14 提供更新的 E14（Chromium 130）"},
        {"14", nullptr},
    };
    for (const auto &[version, newer] : cases) {
        const RowState row = rules.browser(QStringLiteral("102.0"), std::nullopt, checked({}),
                                           platform::SystemRelease::Release{QStringLiteral("debian"),
                                                                            QString::fromLatin1(version), {}},
                                           regular(), kToday);
        EXPECT_TRUE(row.note.startsWith(QStringLiteral("您的系统 Debian %1").arg(QString::fromLatin1(version))))
            << version << ": " << row.note.toStdString();
        if (newer) {
            EXPECT_TRUE(row.note.contains(QString::fromUtf8(newer))) << version << ": " << row.note.toStdString();
        } else {
            EXPECT_FALSE(row.note.contains(QStringLiteral("升级"))) << version << ": " << row.note.toStdString();
        }
    }
}

namespace {

Support limited(const char *words)
{
    Support support = regular();
    support.limited = QString::fromUtf8(words);
    return support;
}

Support ending(QDate day, const char *words = "")
{
    Support support = regular();
    support.end = platform::SecuritySupport::End{QStringLiteral("6.4.2-final+dfsg-1"), day, QString::fromUtf8(words)};
    return support;
}

Support both(Support a, const Support &b)
{
    if (b.limited)
        a.limited = b.limited;
    if (b.end)
        a.end = b.end;
    return a;
}

} // namespace

// What the distribution says of the engine's security support: limited,
// ended by today or unknown never passes, whatever the updates; an end still
// to come, or regular support, leaves the row to the updates. The note says
// which, and what the program does about it, between the release's engine
// and the newer release's.
TEST(HealthRulesTest, BrowserRowSaysWhetherTheDistributionSupportsTheEngine)
{
    const HealthRules rules(ResourceTable::builtIn());
    const Package engine{QStringLiteral("libqt6webenginecore6:amd64"), QStringLiteral("qt6-webengine")};
    const char *debianWords = "No security support upstream and backports not feasible, only for use on trusted content";
    const QString therefore = QStringLiteral("因此本程序只显示银行网站的内容，并关闭了把网页脚本编译成机器码的 JIT 编译器。");
    const QString besides = QStringLiteral("本程序只显示银行网站的内容，并关闭了把网页脚本编译成机器码的 JIT 编译器。");
    const struct {
        const char *name;
        std::optional<Package> package;
        Support support;
        RowResult result;          // with nothing pending
        QString note;              // the support's part of the note
        const char *advice;        // in the advice; nullptr: the row has none
    } cases[] = {
        {"limited", engine, limited(debianWords), RowResult::Warning,
         QStringLiteral("Debian 对浏览器组件只提供有限的安全支持，仅适合显示可信的内容。") + therefore,
         "只提供有限的安全支持（Debian 的说明：No security support upstream and backports not feasible, only for use "
         "on trusted content），它的安全漏洞不一定会得到修复"},
        {"limited, in no words", engine, limited(""), RowResult::Warning,
         QStringLiteral("Debian 对浏览器组件只提供有限的安全支持，仅适合显示可信的内容。") + therefore,
         "只提供有限的安全支持，它的安全漏洞"},
        {"ended", engine, ending({2026, 6, 12}, "https://bugs.debian.org/1138294"), RowResult::Warning,
         QStringLiteral("Debian 已于 2026年6月12日 停止为浏览器组件提供安全更新。") + therefore,
         "已停止为浏览器组件提供安全更新（Debian 的说明：https://bugs.debian.org/1138294），它的安全漏洞不会再得到修复"},
        {"ended today", engine, ending(kToday), RowResult::Warning,
         QStringLiteral("Debian 已于 2027年1月5日 停止为浏览器组件提供安全更新。") + therefore, "已停止为浏览器组件提供安全更新，"},
        {"ended on a day the list does not say clearly", engine, ending({}), RowResult::Warning,
         QStringLiteral("Debian 已停止为浏览器组件提供安全更新。") + therefore, "已停止为浏览器组件提供安全更新"},
        {"ended, and limited before", engine, both(limited(debianWords), ending({2026, 6, 12})), RowResult::Warning,
         QStringLiteral("Debian 已于 2026年6月12日 停止为浏览器组件提供安全更新。") + therefore, "已停止"},
        {"limited, and ending later", engine, both(limited(""), ending({2027, 6, 1})), RowResult::Warning,
         QStringLiteral("Debian 对浏览器组件只提供有限的安全支持，仅适合显示可信的内容。") + therefore, "有限的安全支持"},
        {"ending tomorrow", engine, ending({2027, 1, 6}), RowResult::Pass,
         QStringLiteral("Debian 为浏览器组件提供安全更新，直到 2027年1月6日。") + besides, nullptr},
        {"supported", engine, regular(), RowResult::Pass, QStringLiteral("Debian 为浏览器组件提供安全更新。") + besides,
         nullptr},
        {"the data is not installed", engine, Support{}, RowResult::Warning,
         QStringLiteral("没有安装 debian-security-support，无法得知 Debian 是否为浏览器组件提供安全更新。") + therefore,
         "请在终端运行 sudo apt install debian-security-support"},
        {"the engine's package is unknown", std::nullopt, limited(debianWords), RowResult::Warning,
         QStringLiteral("浏览器组件不是由系统的软件包安装的，无法得知它是否有安全更新。") + therefore,
         "不是由系统的软件包安装的"},
    };
    const QString bookworm = QStringLiteral("您的系统 Debian 12 提供的浏览器组件是 Qt WebEngine 6.4（Chromium 102）。");
    const QString upgrade = QStringLiteral("Debian 13 提供更新的 Qt WebEngine 6.8（Chromium 122），升级系统即可获得。");
    for (const auto &c : cases) {
        for (const bool enginePending : {false, true}) {
            const auto patches = checked(enginePending ? QList{update("libqt6webenginecore6", "qt6-webengine")}
                                                       : QList<CHotfixesInfo>{});
            const RowState row = rules.browser(QStringLiteral("102.0.5005.177"), c.package, patches,
                                               osRelease("ID=debian\nVERSION_ID=12\nVERSION_CODENAME=bookworm\n"),
                                               c.support, kToday);
            const std::string what = std::string(c.name) + (enginePending ? ", update pending" : "");
            // A pending update fails the row of a packaged engine, whatever
            // the distribution says.
            const RowResult result = enginePending && c.package ? RowResult::Fail : c.result;
            EXPECT_STREQ(name(row.result), name(result)) << what;
            EXPECT_EQ(row.note, bookworm + c.note + upgrade) << what;
            if (c.advice) {
                EXPECT_TRUE(row.advice.contains(QString::fromUtf8(c.advice))) << what << ": " << row.advice.toStdString();
                EXPECT_TRUE(row.repairOffered) << what;
            } else {
                EXPECT_EQ(row.advice.isEmpty(), !enginePending) << what << ": " << row.advice.toStdString();
            }
            EXPECT_EQ(row.status, QStringLiteral("Chromium 102.0.5005.177（2022 年）")) << what;
        }
    }
}

// The row's text is the engine's Chromium version with the year its major
// version came out, from the resources' table; a version past the table's
// has no year rather than a guessed one.
TEST(HealthRulesTest, BrowserRowNamesTheChromiumVersionAndItsYear)
{
    const HealthRules rules(ResourceTable::builtIn());
    const std::pair<const char *, const char *> cases[] = {
        {"102.0.5005.177", "Chromium 102.0.5005.177（2022 年）"},
        {"122.0.6261.171", "Chromium 122.0.6261.171（2024 年）"},
        {"96.0.4664.110", "Chromium 96.0.4664.110（2021 年）"},
        {"97.0.4692.99", "Chromium 97.0.4692.99（2022 年）"},
        {"143.0.7499.40", "Chromium 143.0.7499.40（2025 年）"},
        {"156.0.7000.1", "Chromium 156.0.7000.1（年份不详）"},
        {"not a version", "Chromium not a version（年份不详）"},
        {"", ""},
    };
    for (const auto &[version, status] : cases) {
        const RowState row = rules.browser(QString::fromLatin1(version), std::nullopt, checked({}), std::nullopt,
                                           regular(), kToday);
        EXPECT_EQ(row.status, QString::fromUtf8(status)) << version;
    }
}

// "Could not check" is a warning with its reason, never a pass, for the
// patch query and every other probe.
TEST(HealthRulesTest, ChecksThatCouldNotRunWarnWithTheirReason)
{
    const HealthRules rules(ResourceTable::builtIn());
    const struct {
        const char *name;
        const char *output;   // nullptr: apt-get not installed
        int exitCode;
        bool crash;
        const char *root;
        RowResult result;
        const char *status;
    } cases[] = {
        {"nothing pending", "apt/none.txt", 0, false, "without-clamav", RowResult::Pass, ""},
        {"security updates pending", "apt/security.txt", 0, false, "without-clamav", RowResult::Fail, ""},
        {"no package manager", nullptr, 0, false, "without-clamav", RowResult::Warning,
         "无法检查系统补丁：找不到软件包管理器 apt-get"},
        {"held or broken packages", "apt/failure.txt", 100, false, "without-clamav", RowResult::Warning,
         "无法检查系统补丁：apt-get 查询更新失败（退出码 100）"},
        {"package manager killed", "apt/none.txt", 0, true, "without-clamav", RowResult::Warning,
         "无法检查系统补丁：apt-get 没有完成查询"},
        {"unreadable package database", "apt/security.txt", 0, false, "no-such-root", RowResult::Warning,
         "无法检查系统补丁：无法读取已安装软件包的数据库"},
        {"output not understood", "apt/malformed.txt", 0, false, "without-clamav", RowResult::Warning,
         "无法检查系统补丁：无法识别 apt-get 的输出"},
    };
    for (const auto &c : cases) {
        platform::ScriptedCommandRunner apt;
        if (c.crash)
            apt.crash(QStringLiteral("apt-get"));
        else if (c.output)
            apt.answerFromFile(QStringLiteral("apt-get"), c.exitCode, healthFixture(c.output));
        CHotfixesInfoWUA query(apt, healthFixture(c.root));
        testing::internal::CaptureStdout();
        query.QueryMissingSecurityUpdates();
        testing::internal::GetCapturedStdout();
        const HealthRules::Patches outcome = rules.patchOutcome(query);
        const RowState row = rules.patches(outcome);
        EXPECT_STREQ(name(row.result), name(c.result)) << c.name;
        EXPECT_EQ(row.status, QString::fromUtf8(c.status)) << c.name;
        if (c.result == RowResult::Warning) {
            EXPECT_TRUE(outcome.pending.isEmpty()) << c.name << ": nothing listed when it could not check";
        }
        // The updater is offered unless nothing is missing.
        EXPECT_EQ(row.repairOffered, c.result != RowResult::Pass) << c.name;
    }

    const RowState firewall = rules.firewall(CFireWall::State::Unknown);
    EXPECT_EQ(firewall.result, RowResult::Warning);
    EXPECT_EQ(firewall.status, QStringLiteral("无法检查防火墙状态"));
    EXPECT_TRUE(firewall.repairOffered);
    EXPECT_EQ(rules.firewall(CFireWall::State::Off).result, RowResult::Fail);

    const RowState integrity = rules.integrity(IntegrityProbe::Result::Unreadable);
    EXPECT_EQ(integrity.result, RowResult::Warning);
    EXPECT_FALSE(integrity.advice.isEmpty());
    EXPECT_EQ(rules.integrity(IntegrityProbe::Result::Changed).result, RowResult::Fail);

    const RowState unknownAntivirus = rules.antivirus(AntivirusTree{}, /*unreadable=*/true);
    EXPECT_EQ(unknownAntivirus.result, RowResult::Warning);
    EXPECT_EQ(unknownAntivirus.status, QStringLiteral("无法检查防病毒软件"));
    const RowState noAntivirus = rules.antivirus(AntivirusTree{}, false);
    EXPECT_EQ(noAntivirus.result, RowResult::Fail);
    EXPECT_EQ(noAntivirus.status, QStringLiteral("您没有安装防病毒软件"));
    EXPECT_TRUE(noAntivirus.advice.contains(QStringLiteral("ClamAV"))) << "the advice names a product to install";
    AntivirusTree found;
    found.count = 1;
    EXPECT_EQ(rules.antivirus(found, true).result, RowResult::Pass) << "a product found elsewhere is enough";
}

namespace {

pinning::PinSet pinSet(const char *host, std::chrono::sys_days expires)
{
    pinning::PinSet set;
    set.host = host;
    set.pins = {{"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", false}};
    set.expires = expires;
    return set;
}

} // namespace

// Past a set's last day the program only warns about unknown keys, so the
// customer is told to update it, from 30 days before that day on. The row
// names the earliest last day of all sets.
TEST(HealthRulesTest, KeyPinsRowWarnsFromThirtyDaysBeforeTheEarliestLastDay)
{
    using namespace std::chrono;
    const HealthRules rules(ResourceTable::builtIn());
    const QDate today(2025, 6, 1);
    const sys_days day = sys_days{2025y / June / 1};
    const struct {
        const char *name;
        std::vector<pinning::PinSet> pins;
        RowResult result;
        const char *status;
    } cases[] = {
        {"no pins: nothing can expire", {}, RowResult::Pass, "本程序没有固定银行网站的密钥"},
        {"all well within their dates",
         {pinSet("ebank.example", day + days{400}), pinSet("pay.example", day + days{31})},
         RowResult::Pass, "有效期至 2025年7月2日"},
        {"thirty days left", {pinSet("ebank.example", day + days{400}), pinSet("pay.example", day + days{30})},
         RowResult::Warning, "将于 2025年7月1日 过期"},
        {"its last day is today", {pinSet("ebank.example", day)}, RowResult::Warning, "将于 2025年6月1日 过期"},
        {"one set past its day", {pinSet("ebank.example", day + days{400}), pinSet("pay.example", day - days{1})},
         RowResult::Warning, "已于 2025年5月31日 过期"},
        {"the earliest named, not the first", {pinSet("ebank.example", day - days{1}), pinSet("pay.example", day - days{90})},
         RowResult::Warning, "已于 2025年3月3日 过期"},
    };
    const QString download = ResourceTable::builtIn().string(ids::str::ProgramDownloadUrl);
    for (const auto &c : cases) {
        const RowState row = rules.keyPins(c.pins, today);
        EXPECT_STREQ(name(row.result), name(c.result)) << c.name;
        EXPECT_EQ(row.status, QString::fromUtf8(c.status)) << c.name;
        EXPECT_EQ(row.repairOffered, c.result != RowResult::Pass) << c.name;
        if (c.result == RowResult::Pass) {
            EXPECT_TRUE(row.advice.isEmpty()) << c.name;
        } else {
            // The advice says how: the new version from the bank's site.
            EXPECT_TRUE(row.advice.contains(download)) << c.name << ": " << row.advice.toStdString();
            EXPECT_TRUE(row.advice.contains(QStringLiteral("新版本"))) << c.name;
            EXPECT_TRUE(row.advice.contains(row.status.section(u' ', 1, 1))) << c.name << ": names the day";
        }
    }
}

// Any root added beyond the distribution's warns, naming how many and where;
// a store that exists but could not be read warns with the reason.
TEST(HealthRulesTest, AddedRootsRowNamesHowManyAndWhereAndNeverPassesAnUnreadStore)
{
    using Store = AddedRootsProbe::UserStore;
    const QString nssdb = QStringLiteral("/home/kim/.pki/nssdb");
    const auto found = [&](Store store, QStringList user, QStringList machine) {
        AddedRootsProbe::Found f;
        f.userStore = store;
        f.userStorePath = store == Store::Absent ? QString() : nssdb;
        f.userRoots = std::move(user);
        f.machineRoots = std::move(machine);
        return f;
    };
    const QStringList five = {QStringLiteral("/usr/local/share/ca-certificates/a.crt"),
                              QStringLiteral("/usr/local/share/ca-certificates/b.crt"),
                              QStringLiteral("/usr/local/share/ca-certificates/c.crt"),
                              QStringLiteral("/usr/local/share/ca-certificates/d.crt"),
                              QStringLiteral("/opt/scanner/root.pem")};
    const struct {
        const char *name;
        AddedRootsProbe::Found found;
        RowResult result;
        const char *status;
        QStringList adviceHas;
        QStringList adviceLacks;
    } cases[] = {
        {"nothing added, no store of the user's", found(Store::Absent, {}, {}), RowResult::Pass, "没有发现", {}, {}},
        {"the user's store holds none", found(Store::Read, {}, {}), RowResult::Pass, "没有发现", {}, {}},
        {"trusted authorities in the user's store",
         found(Store::Read, {QStringLiteral("Acme Inspection CA"), QStringLiteral("代理根证书")}, {}),
         RowResult::Warning, "2 个（用户证书库）",
         {nssdb, QStringLiteral("Acme Inspection CA、代理根证书"), QStringLiteral("防病毒软件的 HTTPS 扫描"),
          QStringLiteral("换一台计算机")},
         {QStringLiteral("系统证书目录：")}},
        {"certutil missing", found(Store::NoReader, {}, {}), RowResult::Warning, "用户证书库无法读取",
         {nssdb, QStringLiteral("sudo apt install libnss3-tools")}, {QStringLiteral("换一台计算机")}},
        {"certutil failed", found(Store::ReadFailed, {}, {}), RowResult::Warning, "用户证书库无法读取",
         {nssdb, QStringLiteral("certutil 没能读取")}, {QStringLiteral("libnss3-tools")}},
        {"machine additions: a few named, the rest counted", found(Store::Absent, {}, five), RowResult::Warning,
         "5 个（系统证书目录）",
         {QStringLiteral("a.crt、/usr/local/share/ca-certificates/b.crt、/usr/local/share/ca-certificates/c.crt 等 5 个"),
          QStringLiteral("update-ca-certificates")},
         {QStringLiteral("d.crt"), QStringLiteral("root.pem")}},
        {"both stores", found(Store::Read, {QStringLiteral("Acme Inspection CA")}, five.first(1)), RowResult::Warning,
         "2 个（用户证书库、系统证书目录）", {QStringLiteral("Acme Inspection CA"), QStringLiteral("a.crt")}, {}},
        {"machine additions, user's store unread", found(Store::NoReader, {}, five.first(1)), RowResult::Warning,
         "1 个（系统证书目录），用户证书库无法读取", {QStringLiteral("a.crt"), QStringLiteral("libnss3-tools")}, {}},
    };
    const HealthRules rules(ResourceTable::builtIn());
    for (const auto &c : cases) {
        const RowState row = rules.addedRoots(c.found);
        EXPECT_STREQ(name(row.result), name(c.result)) << c.name;
        EXPECT_EQ(row.status, QString::fromUtf8(c.status)) << c.name;
        EXPECT_EQ(row.repairOffered, c.result != RowResult::Pass) << c.name;
        EXPECT_EQ(row.advice.isEmpty(), c.result == RowResult::Pass) << c.name;
        for (const QString &part : c.adviceHas)
            EXPECT_TRUE(row.advice.contains(part)) << c.name << ": " << part.toStdString() << " in "
                                                   << row.advice.toStdString();
        for (const QString &part : c.adviceLacks)
            EXPECT_FALSE(row.advice.contains(part)) << c.name << ": " << part.toStdString();
    }
}

// The program passes only when apt would install no other version of it; a
// program apt cannot speak for warns with the reason. Only a waiting update
// has a repair: the updater.
TEST(HealthRulesTest, ProgramRowPassesOnlyOnTheCandidateAndOffersTheUpdaterForAWaitingOne)
{
    using State = ProgramUpdateProbe::State;
    const QString download = ResourceTable::builtIn().string(ids::str::ProgramDownloadUrl);
    const struct {
        const char *name;
        ProgramUpdateProbe::Found found;
        RowResult result;
        const char *status;
        QStringList adviceHas;
        bool repair;
    } cases[] = {
        {"current", {State::Current, QStringLiteral("1.4.0-1"), QStringLiteral("1.4.0-1"), -1}, RowResult::Pass,
         "1.4.0-1，已是最新版本", {}, false},
        {"update waiting", {State::UpdateWaiting, QStringLiteral("1.4.0-1"), QStringLiteral("1.5.0-1"), -1},
         RowResult::Warning, "1.4.0-1，有新版本 1.5.0-1",
         {QStringLiteral("新版本 1.5.0-1"), QStringLiteral("现在的版本是 1.4.0-1"), QStringLiteral("立即更新")}, true},
        {"not installed from its package", {State::NotPackaged, {}, {}, -1}, RowResult::Warning, "不是从软件包安装的",
         {QStringLiteral("自行编译"), download}, false},
        {"apt-cache missing", {State::NoTool, {}, {}, -1}, RowResult::Warning, "无法检查是否有新版本",
         {QStringLiteral("找不到软件包管理器的 apt-cache")}, false},
        {"apt-cache failed", {State::ToolFailed, {}, {}, 100}, RowResult::Warning, "无法检查是否有新版本",
         {QStringLiteral("apt-cache 查询失败（退出码 100）")}, false},
        {"apt-cache did not finish", {State::ToolFailed, {}, {}, -1}, RowResult::Warning, "无法检查是否有新版本",
         {QStringLiteral("apt-cache 没有完成查询")}, false},
        {"apt-cache's answer not understood", {State::Unreadable, {}, {}, -1}, RowResult::Warning,
         "无法检查是否有新版本", {QStringLiteral("无法识别 apt-cache 的输出")}, false},
    };
    const HealthRules rules(ResourceTable::builtIn());
    for (const auto &c : cases) {
        const RowState row = rules.programUpdate(c.found);
        EXPECT_STREQ(name(row.result), name(c.result)) << c.name;
        EXPECT_EQ(row.status, QString::fromUtf8(c.status)) << c.name;
        EXPECT_EQ(row.repairOffered, c.repair) << c.name;
        EXPECT_EQ(row.advice.isEmpty(), c.result == RowResult::Pass) << c.name;
        for (const QString &part : c.adviceHas)
            EXPECT_TRUE(row.advice.contains(part)) << c.name << ": " << part.toStdString() << " in "
                                                   << row.advice.toStdString();
    }
}
