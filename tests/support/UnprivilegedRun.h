#pragma once

// Checks that the superuser's rights would defeat (a file made unreadable or
// read-only by its permissions) still run when the suite runs as root, as it
// does in CI: the test binary starts again as the unprivileged user "nobody"
// with only the current test selected, and that run must pass it. Nothing
// is skipped: when that run cannot be made, the test fails and says why.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// False in an unprivileged process: the test goes on. In the superuser's
// process, runs the current test again as "nobody" (its outcome is recorded
// in this test) and returns true.
inline bool ranAsUnprivilegedUser()
{
    if (::geteuid() != 0)
        return false;
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2").arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()));

    // The binary and the run's temporary files go to a folder every user can
    // reach: the build tree may sit where "nobody" may not enter.
    QTemporaryDir place;
    if (!place.isValid() || ::chmod(QFile::encodeName(place.path()).constData(), 01777) != 0) {
        ADD_FAILURE() << "no folder for the unprivileged run";
        return true;
    }
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const QString copy = place.filePath(QStringLiteral("test"));
    if (error || !QFile::copy(QString::fromStdString(self.string()), copy)
        || ::chmod(QFile::encodeName(copy).constData(), 0755) != 0) {
        ADD_FAILURE() << "cannot copy the test binary for the unprivileged run";
        return true;
    }

    const passwd *nobody = ::getpwnam("nobody");
    const QString uid = QString::number(nobody ? nobody->pw_uid : 65534);
    const QString gid = QString::number(nobody ? nobody->pw_gid : 65534);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), place.path());
    environment.insert(QStringLiteral("HOME"), place.path());
    // The outer run's report file and sharding are not this run's.
    for (const char *name : {"GTEST_OUTPUT", "GTEST_SHARD_INDEX", "GTEST_TOTAL_SHARDS", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(QLatin1String(name));
    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=") + uid, QStringLiteral("--regid=") + gid,
                                          QStringLiteral("--clear-groups"), QStringLiteral("--"), copy, filter});
    if (!run.waitForStarted(60000)) {
        ADD_FAILURE() << "setpriv (util-linux) is needed to run this test as an unprivileged user: "
                      << run.errorString().toStdString();
        return true;
    }
    run.waitForFinished(300000);
    const QByteArray output = run.readAll();
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test.")) << output.toStdString();
    EXPECT_FALSE(output.contains("[  SKIPPED ]")) << output.toStdString();
    return true;
}

} // namespace testsupport
