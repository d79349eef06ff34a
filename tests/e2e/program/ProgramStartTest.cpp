// Starts the real program, as separate processes, in a private runtime and
// configuration folder, and checks what a user sees of its start-up: the
// login page in the title, a second start handed over to the first, "/a"
// letting a second window start, and an earlier run's style forgotten.
#include "support/ProgramUnderTest.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace {

const QString kLoginTitle = QStringLiteral("Kestrelview - 登录网银");
constexpr int kStartTimeoutMs = ProgramUnderTest::kStartTimeoutMs;

class ProgramStartTest : public ::testing::Test {
protected:
    ProgramUnderTest program{QStringLiteral(KESTREL_PROGRAM)};
};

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
