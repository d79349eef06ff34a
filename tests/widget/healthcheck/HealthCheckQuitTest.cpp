// Quitting the program while the health check runs: the event loops end, the
// dialog goes with the program, and nothing waits out a check that hangs.
// Its own program, since quitting ends every event loop of the process.
#include "FakeProbes.h"

#include "healthcheck/dialog/CSafeToolDlg.h"
#include "platform/testing/RecordingShell.h"
#include "platform/testing/RecordingUserMessages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "widgets/CButtonST.h"
#include "widgets/StartLoad.h"

#include <QApplication>
#include <QMainWindow>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct Program {
    QMainWindow mainWindow;
    FakeProbes fake;
    StuckPackageManager apt;
    platform::RecordingShell shell;
    platform::RecordingUserMessages messages;
    QStringList antivirusNames;
    std::unique_ptr<CSafeToolDlg> dialog;
    bool execReturned = false;

    Program()
    {
        mainWindow.resize(800, 600);
        mainWindow.show();
        dialog = std::make_unique<CSafeToolDlg>(
            ResourceTable::builtIn(), fake.probes(apt), shell, messages, antivirusNames,
            [](int, QObject *context, std::function<void()> then) { QTimer::singleShot(0, context, std::move(then)); },
            &mainWindow);
    }

    // Runs the program's event loop with the health check shown modally, as
    // its command does, and calls `whenStuck` once the package manager hangs.
    int run(std::function<void()> whenStuck)
    {
        QTimer::singleShot(0, &mainWindow, [this] {
            dialog->exec();
            execReturned = true;
        });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &mainWindow, [&] {
            if (apt.isRunning()) {
                watch.stop();
                whenStuck();
            }
        });
        watch.start(10);
        // A quit that does not end the loop must not hang the suite.
        QTimer::singleShot(60000, &mainWindow, [] {
            ADD_FAILURE() << "the program did not quit";
            QCoreApplication::exit(1);
        });
        return QApplication::exec();
    }
};

} // namespace

TEST(HealthCheckQuitTest, QuittingDuringTheOpeningChecksEndsTheProgram)
{
    Program program;
    const int status = program.run([&] {
        EXPECT_TRUE(program.dialog->progressWindow()->isVisible());
        EXPECT_FALSE(program.dialog->isVisible());
        QCoreApplication::quit();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(program.execReturned);
    // The program's objects go at exit; the hanging query is stopped, not
    // waited out.
    program.dialog.reset();
    EXPECT_TRUE(program.apt.interrupted);
}

TEST(HealthCheckQuitTest, QuittingDuringRunChecksEndsTheProgram)
{
    Program program;
    program.apt.setStuck(false);
    bool opened = false;
    QObject::connect(program.dialog.get(), &CSafeToolDlg::checksFinished, &program.mainWindow, [&] {
        if (!opened) {
            // The opening is done: "立即体检" now hangs on the package manager.
            opened = true;
            program.apt.setStuck(true);
            program.fake.setPatches("apt/none.txt");
            QTest::mouseClick(program.dialog->control<CButtonST>(ids::ctl::health::RunAgain), Qt::LeftButton);
        }
    });
    const int status = program.run([&] {
        EXPECT_TRUE(program.dialog->isVisible());
        EXPECT_TRUE(program.dialog->isRunning());
        QCoreApplication::quit();
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(program.execReturned);
    program.dialog.reset();
    EXPECT_TRUE(program.apt.interrupted);
}
