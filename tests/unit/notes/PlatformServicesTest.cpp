/*
 * Checks the platform services against the running system: real environment variables, temporary
 * folders, file modes and a child process. The data folder is looked up with XDG_DATA_HOME
 * absolute, relative and unset, and ownership is tested on folders that differ in owner, mode and
 * existence. The launcher is judged by what its started script leaves on disk. Environment changes
 * affect the whole process, so the tests undo them before they end.
 */
#include "platform/system/ProgramLauncher.h"
#include "platform/system/ProgramLocations.h"
#include "support/UnprivilegedRun.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

TEST(SystemProgramLocations, UserDataFollowsXdgDataHome)
{
    platform::SystemProgramLocations locations;
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/srv/data");
    EXPECT_EQ(locations.userDataDirectory(), QStringLiteral("/srv/data"));
    // A relative value counts as no value, so the result is the same home folder default as for
    // the unset variable below.
    qputenv("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(locations.userDataDirectory(), QDir::homePath() + QStringLiteral("/.local/share"));
    qunsetenv("XDG_DATA_HOME");
    EXPECT_EQ(locations.userDataDirectory(), QDir::homePath() + QStringLiteral("/.local/share"));
    // A null value means the variable was unset at the start, which the call above has already
    // restored.
    if (!saved.isNull())
        qputenv("XDG_DATA_HOME", saved);
}

// The superuser owns every system folder, so no folder counts as root's own;
// an ordinary user's own folder counts while the user may write in it.
TEST(SystemProgramLocations, OnlyAnOrdinaryUsersOwnWritableFolderIsTheirs)
{
    platform::SystemProgramLocations locations;
    EXPECT_FALSE(locations.executableDirectory().isEmpty());
    if (::geteuid() == 0) {
        QTemporaryDir rootsOwn;
        EXPECT_FALSE(locations.isUsersOwnDirectory(rootsOwn.path()));
    }
    if (testsupport::ranAsUnprivilegedUser())
        return;

    QTemporaryDir dir;
    EXPECT_TRUE(locations.isUsersOwnDirectory(dir.path()));
    EXPECT_FALSE(locations.isUsersOwnDirectory(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(locations.isUsersOwnDirectory(QString()));
    EXPECT_FALSE(locations.isUsersOwnDirectory(QStringLiteral("/usr/bin")));   // root's
    const QString readOnly = dir.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkdir(readOnly));
    // Read and execute stay, so only the missing write permission can make the answer false.
    ASSERT_TRUE(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    EXPECT_FALSE(locations.isUsersOwnDirectory(readOnly));
    const QString file = dir.filePath(QStringLiteral("file"));
    // The temporary QFile closes at the end of the statement and leaves an empty file behind,
    // owned and writable but not a folder.
    ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly));
    EXPECT_FALSE(locations.isUsersOwnDirectory(file));
}

TEST(DesktopProgramLauncher, StartsAnInstalledProgram)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("tool.sh"));
    const QString marker = dir.filePath(QStringLiteral("started"));
    {
        // The inner scope closes the script before it is started; Linux refuses to execute a file
        // that is still open for writing.
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\n");
    }
    ASSERT_TRUE(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));

    platform::DesktopProgramLauncher launcher;
    EXPECT_TRUE(launcher.fileExists(program));
    EXPECT_FALSE(launcher.fileExists(dir.filePath(QStringLiteral("absent.exe"))));
    EXPECT_FALSE(launcher.fileExists(QString()));
    ASSERT_TRUE(launcher.start(program));
    // The script runs in its own process, so the marker may appear after start() returns. The wait
    // ends as soon as it exists, or after 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 20000));

    qputenv("KESTREL_TEST_VALUE", "\\a\\b");
    EXPECT_EQ(launcher.environmentValue(QStringLiteral("KESTREL_TEST_VALUE")), QStringLiteral("\\a\\b"));
    qunsetenv("KESTREL_TEST_VALUE");
    EXPECT_TRUE(launcher.environmentValue(QStringLiteral("KESTREL_TEST_VALUE")).isEmpty());
}

} // namespace
