// One real run of the health check on this machine: the real probes, the real
// pauses, the dialog shown modally over a main window. The result of each row
// may be anything; the run must complete, show its rows and keep the program
// responsive meanwhile.
#include "healthcheck/dialog/CListCtrlLink.h"
#include "healthcheck/dialog/CSafeToolDlg.h"
#include "healthcheck/probes/LinuxHealthProbes.h"
#include "platform/system/DebianSecuritySupport.h"
#include "platform/system/OsReleaseFile.h"
#include "platform/testing/RecordingShell.h"
#include "platform/testing/RecordingUserMessages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "widgets/CButtonST.h"
#include "widgets/StartLoad.h"

#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

namespace ctl = ids::ctl::health;

namespace {

// The engine is built on Chromium and its version says so; that alone never
// fails the row. It fails only when the system has a pending security update
// for the engine's own package, and passes only when also the distribution's
// lists give the engine regular support.
void expectBrowserRowFollowsTheEnginePackage(const CSafeToolDlg &dialog)
{
    const QString version = dialog.control<QLabel>(ctl::BrowserVersion)->text();
    const QString result = dialog.control<QLabel>(ctl::BrowserResult)->accessibleDescription();
    bool enginePending = false;
    for (const CHotfixesInfo &update : dialog.sequence().report().patchList)
        enginePending = enginePending || update.sourcePackage == QStringLiteral("qt6-webengine")
                     || update.package.startsWith(QStringLiteral("libqt6webengine"));
    std::printf("engine %s: %s%s\n", version.toUtf8().constData(), result.toUtf8().constData(),
                enginePending ? " (its package has a pending security update)" : "");
    EXPECT_FALSE(version.isEmpty());
    if (enginePending) {
        EXPECT_EQ(result, QStringLiteral("未通过"));
    } else {
        EXPECT_NE(result, QStringLiteral("未通过")) << "failed for being Chromium " << version.toStdString();
    }
    // On Debian the engine comes with the system's packages, so the system's
    // patch list decides, and Debian's word on the package's support.
    if (QFile::exists(QStringLiteral("/etc/debian_version"))
        && dialog.patchQuery().lastError() == CHotfixesInfoWUA::NoError) {
        const auto package = EngineBrowserVersionProbe().enginePackage();
        ASSERT_TRUE(package) << "the engine of a Debian machine is its package's";
        const auto support = platform::DebianSecuritySupport().read(package->source);
        const bool supported = support.known && !support.limited
                            && (!support.end || support.end->date > QDate::currentDate());
        std::printf("Debian's support for %s: %s\n", package->source.toUtf8().constData(),
                    !support.known ? "unknown" : support.limited ? "limited" : supported ? "regular" : "ended");
        EXPECT_EQ(result, enginePending ? QStringLiteral("未通过")
                          : supported   ? QStringLiteral("通过")
                                        : QStringLiteral("警告"));
    }
    // A release the table knows is named from this machine's os-release.
    const QLabel *note = dialog.control<QLabel>(ctl::BrowserRelease);
    std::printf("release note: %s\n", note->isHidden() ? "(none)" : note->text().toUtf8().constData());
    if (const auto release = platform::OsReleaseFile().read()) {
        for (const ReleaseEngine &row : ResourceTable::builtIn().releaseEngines()) {
            if (row.distribution == release->id && row.version == release->versionId) {
                EXPECT_FALSE(note->isHidden());
                EXPECT_TRUE(note->text().contains(row.name + u' ')) << note->text().toStdString();
            }
        }
    }
}

} // namespace

TEST(HealthCheckRealRunTest, OpensRunsAgainAndClosesWithTheMachinesOwnAnswers)
{
    QMainWindow mainWindow;
    mainWindow.resize(800, 600);
    mainWindow.show();

    LinuxHealthProbes machine;
    platform::RecordingShell shell;   // nothing is opened on the test machine
    platform::RecordingUserMessages messages;
    QStringList antivirusNames;
    CSafeToolDlg dialog(ResourceTable::builtIn(), machine.probes(), shell, messages, antivirusNames,
                        CSafeToolDlg::timerPauses(), &mainWindow);

    // Ticks of the main window's event loop while the checks run.
    int ticksDuringChecks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, &mainWindow, [&] {
        if (dialog.isRunning())
            ++ticksDuringChecks;
    });
    ticker.start(50);

    QElapsedTimer openingClock;
    qint64 openingMs = 0, runMs = 0, openingProbeMs = 0, runProbeMs = 0;
    bool sawProgressWindow = false;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, &mainWindow, [&] {
        if (dialog.progressWindow() && dialog.progressWindow()->isVisible())
            sawProgressWindow = true;
    });
    watcher.start(20);

    QTimer::singleShot(0, &dialog, [&] {
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isVisible(), 120000);
        openingMs = openingClock.elapsed();
        openingProbeMs = dialog.lastProbeMilliseconds();
        for (const int picture : {ctl::BrowserResult, ctl::FirewallResult, ctl::IntegrityResult, ctl::AntivirusResult,
                                  ctl::PatchResult, ctl::KeyPinsResult, ctl::AddedRootsResult,
                                  ctl::ProgramUpdateResult}) {
            const QString result = dialog.control<QLabel>(picture)->accessibleDescription();
            EXPECT_FALSE(result.isEmpty()) << picture;
            std::printf("row %d: %s\n", picture, result.toUtf8().constData());
        }
        EXPECT_EQ(dialog.control<CListCtrlLink>(ctl::PatchList)->columnCount(), 5);
        EXPECT_EQ(dialog.control<QLabel>(ctl::IntegrityResult)->accessibleDescription(), QStringLiteral("通过"))
            << "this test program is stamped after linking";
        expectBrowserRowFollowsTheEnginePackage(dialog);

        QSignalSpy done(&dialog, &CSafeToolDlg::checksFinished);
        QElapsedTimer runClock;
        runClock.start();
        QTest::mouseClick(dialog.control<CButtonST>(ctl::RunAgain), Qt::LeftButton);
        EXPECT_TRUE(done.wait(120000));
        runMs = runClock.elapsed();
        runProbeMs = dialog.lastProbeMilliseconds();
        QTest::mouseClick(dialog.control<CButtonST>(ctl::Close), Qt::LeftButton);
    });
    openingClock.start();
    dialog.exec();

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(sawProgressWindow);
    EXPECT_GT(ticksDuringChecks, 0) << "the event loop kept running during the checks";
    std::printf("opening: %lld ms (fixed pauses 5000 ms, probes added %lld ms)\n", openingMs, openingProbeMs);
    std::printf("立即体检: %lld ms (fixed pauses 7000 ms, probes added %lld ms)\n", runMs, runProbeMs);
    std::printf("patches listed: %d, antivirus products: %lld, firewall text: %s\n",
                int(dialog.patchQuery().records().size()), qlonglong(antivirusNames.size()),
                dialog.control<QLabel>(ctl::FirewallText)->text().toUtf8().constData());
}

// Without the package manager the patch row cannot check: it warns, with the
// reason and an empty list, and the browser row cannot be decided either.
TEST(HealthCheckRealRunTest, WithoutThePackageManagerOnThePathThePatchRowWarns)
{
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyPath.path().toLocal8Bit());

    LinuxHealthProbes machine;
    platform::RecordingShell shell;
    platform::RecordingUserMessages messages;
    QStringList antivirusNames;
    CSafeToolDlg dialog(ResourceTable::builtIn(), machine.probes(), shell, messages, antivirusNames,
                        [](int, QObject *context, std::function<void()> then) {
                            QTimer::singleShot(0, context, std::move(then));
                        });
    QSignalSpy done(&dialog, &CSafeToolDlg::checksFinished);
    dialog.show();
    const bool finished = done.wait(120000);
    qputenv("PATH", path);
    ASSERT_TRUE(finished);

    const auto result = [&](int picture) { return dialog.control<QLabel>(picture)->accessibleDescription(); };
    EXPECT_EQ(result(ctl::PatchResult), QStringLiteral("警告"));
    EXPECT_EQ(dialog.control<CListCtrlLink>(ctl::PatchList)->topLevelItemCount(), 0);
    EXPECT_EQ(dialog.control<CListCtrlLink>(ctl::PatchList)->emptyText(),
              QStringLiteral("无法检查系统补丁：找不到软件包管理器 apt-get"));
    EXPECT_EQ(result(ctl::BrowserResult), QStringLiteral("警告"));
}
