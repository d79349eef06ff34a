#include "healthcheck/rules/HealthCheckSequence.h"
#include "resources/ResourceTable.h"
#include "widget/healthcheck/FakeProbes.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>


namespace {

const char *rowName(HealthRow row)
{
    switch (row) {
    case HealthRow::Browser: return "browser";
    case HealthRow::Firewall: return "firewall";
    case HealthRow::Integrity: return "integrity";
    case HealthRow::Antivirus: return "antivirus";
    case HealthRow::Patches: return "patches";
    case HealthRow::KeyPins: return "keys";
    case HealthRow::AddedRoots: return "roots";
    case HealthRow::ProgramUpdate: break;
    }
    return "program";
}

// Drives a sequence with pauses that end at once (or are held when asked)
// and writes down everything it tells, in order.
struct Driver {
    FakeProbes fake;
    QStringList antivirusNames;
    QStringList log;
    bool hold = false;
    std::function<void()> held;
    HealthCheckSequence sequence{ResourceTable::builtIn(), fake.probes(), antivirusNames,
                                 [this](int ms, QObject *, std::function<void()> then) {
                                     log.append(QStringLiteral("pause %1").arg(ms));
                                     if (hold)
                                         held = std::move(then);
                                     else
                                         then();
                                 }};

    Driver()
    {
        QObject::connect(&sequence, &HealthCheckSequence::progressTextChanged, &sequence,
                         [this](const QString &text) { log.append(text); });
        QObject::connect(&sequence, &HealthCheckSequence::progressChanged, &sequence,
                         [this](int value) { log.append(QStringLiteral("progress %1").arg(value)); });
        QObject::connect(&sequence, &HealthCheckSequence::rowChanged, &sequence,
                         [this](HealthRow row) { log.append(QString::fromLatin1(rowName(row))); });
        QObject::connect(&sequence, &HealthCheckSequence::finished, &sequence,
                         [this] { log.append(QStringLiteral("finished")); });
    }

    void run(bool (HealthCheckSequence::*start)())
    {
        QSignalSpy done(&sequence, &HealthCheckSequence::finished);
        log.clear();
        ASSERT_TRUE((sequence.*start)());
        ASSERT_TRUE(done.count() > 0 || done.wait(10000));
    }
};

} // namespace

TEST(HealthSequenceTest, OpeningNamesEachStepThenPausesAndShowsItsRow)
{
    Driver d;
    d.fake.first.products = std::vector<AntivirusProduct>{{QStringLiteral("ClamAV"), {}, {}, {}}};
    d.run(&HealthCheckSequence::runOpening);
    EXPECT_EQ(d.log, (QStringList{
                         QStringLiteral("检测IE......"), QStringLiteral("pause 1000"), QStringLiteral("browser"),
                         QStringLiteral("检测防火墙状态......"), QStringLiteral("pause 1000"), QStringLiteral("firewall"),
                         QStringLiteral("程序一致性校验......"), QStringLiteral("pause 1000"), QStringLiteral("integrity"),
                         QStringLiteral("检测补丁..."), QStringLiteral("patches"),
                         QStringLiteral("检测防病毒软件......"), QStringLiteral("pause 1000"), QStringLiteral("antivirus"),
                         QStringLiteral("检测银行网站密钥和本机证书......"), QStringLiteral("keys"), QStringLiteral("roots"),
                         QStringLiteral("检查本程序的更新......"), QStringLiteral("program"),
                         QStringLiteral("启动程序......"), QStringLiteral("pause 1000"), QStringLiteral("finished"),
                     }));
    EXPECT_EQ(d.fake.runtime.calls, 0) << "the managed run-time is checked by 立即体检 only";
    EXPECT_EQ(d.sequence.report().overall(), RowResult::Pass);
    EXPECT_EQ(d.sequence.report().browser.status, QStringLiteral("Chromium 102.0.5005.177（2022 年）"));
    EXPECT_EQ(d.antivirusNames, QStringList{QStringLiteral("ClamAV")});
    EXPECT_EQ(d.fake.programUpdate.asked, QStringLiteral("kestrelview")) << "the package the probes were handed";
    EXPECT_EQ(d.sequence.report().programUpdate.status, QStringLiteral("1.4.0-1，已是最新版本"));
    EXPECT_FALSE(d.sequence.isRunning());
}

TEST(HealthSequenceTest, RunAgainMarksItsStepsOnTheProgressBarAndRefusesWhileRunning)
{
    Driver d;
    d.run(&HealthCheckSequence::runAgain);
    EXPECT_EQ(d.log, (QStringList{
                         QStringLiteral("progress 10"), QStringLiteral("pause 1000"), QStringLiteral("browser"),
                         QStringLiteral("progress 20"), QStringLiteral("pause 1000"), QStringLiteral("firewall"),
                         QStringLiteral("progress 60"), QStringLiteral("pause 1000"),
                         QStringLiteral("progress 70"), QStringLiteral("pause 1000"), QStringLiteral("integrity"),
                         QStringLiteral("progress 80"), QStringLiteral("pause 1000"), QStringLiteral("antivirus"),
                         QStringLiteral("patches"), QStringLiteral("progress 90"), QStringLiteral("keys"),
                         QStringLiteral("roots"), QStringLiteral("program"), QStringLiteral("progress 99"), QStringLiteral("pause 2000"),
                         QStringLiteral("progress 0"), QStringLiteral("finished"),
                     }));
    EXPECT_EQ(d.sequence.managedRuntimeText(), QStringLiteral("2.0.50727"));

    d.hold = true;
    ASSERT_TRUE(d.sequence.runAgain());
    ASSERT_TRUE(d.held);
    EXPECT_TRUE(d.sequence.isRunning());
    EXPECT_FALSE(d.sequence.runAgain());
    EXPECT_FALSE(d.sequence.runOpening());
    QSignalSpy done(&d.sequence, &HealthCheckSequence::finished);
    d.hold = false;
    std::exchange(d.held, nullptr)();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(d.fake.browser.calls, 2) << "one run each time";
}

TEST(HealthSequenceTest, BrowserRowWaitsForThePatchQueryAndFailsOnlyOnAnEngineUpdate)
{
    Driver d;
    d.fake.setPatches("apt/security.txt");
    d.run(&HealthCheckSequence::runOpening);
    EXPECT_EQ(d.sequence.report().browser.result, RowResult::Pass) << "other packages' updates are not the engine's";
    EXPECT_EQ(d.sequence.report().patches.result, RowResult::Fail);
    EXPECT_EQ(d.sequence.report().patchList.size(), 3);

    d.fake.setPatches("apt/engine-security.txt");
    d.run(&HealthCheckSequence::runAgain);
    EXPECT_EQ(d.sequence.report().browser.result, RowResult::Fail);
    EXPECT_TRUE(d.sequence.report().browser.advice.contains(QStringLiteral("libqt6webenginecore6")));

    d.fake.removePackageManager();
    d.run(&HealthCheckSequence::runAgain);
    const HealthReport &report = d.sequence.report();
    EXPECT_EQ(report.browser.result, RowResult::Warning);
    EXPECT_EQ(report.patches.result, RowResult::Warning);
    EXPECT_EQ(report.patches.status, QStringLiteral("无法检查系统补丁：找不到软件包管理器 apt-get"));
    EXPECT_TRUE(report.patchList.isEmpty());
}

// The distribution's lists are asked about the engine package's source, at
// every run, and only when the engine has a package; their word reaches
// the row.
TEST(HealthSequenceTest, BrowserRowAsksTheDistributionAboutTheEnginesSourcePackage)
{
    Driver d;
    d.fake.support.support.limited = QStringLiteral("only for use on trusted content");
    d.run(&HealthCheckSequence::runOpening);
    EXPECT_EQ(d.fake.support.asked, QStringList{QStringLiteral("qt6-webengine")});
    EXPECT_EQ(d.sequence.report().browser.result, RowResult::Warning) << "limited support is never current";
    EXPECT_TRUE(d.sequence.report().browser.note.contains(QStringLiteral("有限的安全支持")));

    d.fake.support.support.limited.reset();
    d.run(&HealthCheckSequence::runAgain);
    EXPECT_EQ(d.fake.support.asked.size(), 2);
    EXPECT_EQ(d.sequence.report().browser.result, RowResult::Pass);

    d.fake.browser.package.reset();
    d.run(&HealthCheckSequence::runAgain);
    EXPECT_EQ(d.fake.support.asked.size(), 2) << "no package, no source to ask about";
}

TEST(HealthSequenceTest, ProbesThatCannotFindOutWarn)
{
    Driver d;
    d.fake.firewall.answer = CFireWall::State::Unknown;
    d.fake.integrity.answer = IntegrityProbe::Result::Unreadable;
    d.fake.first.products.reset();
    d.fake.setPatches("apt/failure.txt", 100);
    d.fake.addedRoots.answer.userStore = AddedRootsProbe::UserStore::NoReader;
    d.fake.programUpdate.answer = {ProgramUpdateProbe::State::NoTool, {}, {}, -1};
    d.run(&HealthCheckSequence::runOpening);
    for (const HealthRow row : {HealthRow::Browser, HealthRow::Firewall, HealthRow::Integrity, HealthRow::Antivirus,
                                HealthRow::Patches, HealthRow::AddedRoots, HealthRow::ProgramUpdate})
        EXPECT_EQ(d.sequence.report().row(row).result, RowResult::Warning) << rowName(row);
    EXPECT_EQ(d.sequence.report().overall(), RowResult::Warning);
}

// The pins are the program's, judged on the day the probes give; they are
// read at each run, so a run sees them as they are then.
TEST(HealthSequenceTest, KeyRowJudgesTheHandedOverPinsByTodayAndTheRootRowTheProbesAnswer)
{
    using namespace std::chrono;
    Driver d;
    d.fake.first.products = std::vector<AntivirusProduct>{{QStringLiteral("ClamAV"), {}, {}, {}}};
    pinning::PinSet set;
    set.host = "ebank.example";
    set.expires = sys_days{2025y / December / 31};
    d.fake.pins = {set};
    d.fake.addedRoots.answer.machineRoots = {QStringLiteral("/usr/local/share/ca-certificates/proxy.crt")};
    d.run(&HealthCheckSequence::runOpening);
    EXPECT_EQ(d.sequence.report().keyPins.result, RowResult::Pass);
    EXPECT_EQ(d.sequence.report().keyPins.status, QStringLiteral("有效期至 2025年12月31日"));
    EXPECT_EQ(d.sequence.report().addedRoots.result, RowResult::Warning);
    EXPECT_EQ(d.sequence.report().overall(), RowResult::Warning);

    d.fake.today = QDate(2026, 1, 1);
    d.fake.addedRoots.answer = {};
    d.run(&HealthCheckSequence::runAgain);
    EXPECT_EQ(d.sequence.report().keyPins.result, RowResult::Warning);
    EXPECT_EQ(d.sequence.report().keyPins.status, QStringLiteral("已于 2025年12月31日 过期"));
    EXPECT_EQ(d.sequence.report().addedRoots.result, RowResult::Pass);

    d.fake.pins.clear();
    d.run(&HealthCheckSequence::runAgain);
    EXPECT_EQ(d.sequence.report().keyPins.status, QStringLiteral("本程序没有固定银行网站的密钥"));
    EXPECT_EQ(d.sequence.report().overall(), RowResult::Pass);
}

// A program that quits during a check destroys the sequence while the
// package manager still runs: its command is stopped, the workers are
// awaited and nothing reaches the gone sequence.
TEST(HealthSequenceTest, DestroyingItDuringACheckStopsThePackageManagerAndAwaitsTheWorkers)
{
    FakeProbes fake;
    StuckPackageManager apt;
    QStringList names;
    bool finished = false;
    {
        HealthCheckSequence sequence(ResourceTable::builtIn(), fake.probes(apt), names,
                                     [](int, QObject *, std::function<void()> then) { then(); });
        QObject::connect(&sequence, &HealthCheckSequence::finished, &sequence, [&] { finished = true; });
        ASSERT_TRUE(sequence.runOpening());
        {
            std::unique_lock lock(apt.mutex);
            ASSERT_TRUE(apt.changed.wait_for(lock, std::chrono::seconds(30), [&] { return apt.running; }));
        }
        EXPECT_TRUE(sequence.isRunning()) << "the browser row waits for the patch query";
    }
    EXPECT_TRUE(apt.interrupted);
    QCoreApplication::processEvents();
    EXPECT_FALSE(finished);
}
