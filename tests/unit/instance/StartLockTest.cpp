/*
 * Checks the lock that lets one start at a time decide whether it becomes the running instance.
 * When the channel's folder is usable, the lock lies there and is held for the start only. When
 * the folder is refused, a lock under the home takes over and is kept until its object is
 * destroyed, so later starts learn that an instance runs. Each test prepares the folder first and
 * only then calls make(), because the choice is already reported when the lock object is built.
 */
#include "platform/system/StartLock.h"
#include "support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <list>

namespace {

using Turn = platform::StartLock::Turn;

// Long enough never to run out on a busy machine; a held lock under the home
// must be refused at once, not after this.
constexpr int kWaitMs = 60000;
// Only has to differ from the superuser's id 0, under which the test using it runs.
constexpr uid_t kOtherUser = 65534;

bool isEmptyFolder(const QString &path)
{
    // Hidden and System are included so that dot files and sockets count too; otherwise such a
    // leftover would go unnoticed.
    return QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

class StartLockTest : public ::testing::Test {
protected:
    platform::StartLock *make()
    {
        // Each lock appends its messages to reports, so the tests can read the reason for a
        // refusal.
        return &locks.emplace_back(channel, homeLock, [this](const QString &line) { reports.append(line); });
    }

    // Two starts while the folder is refused: the first becomes the instance
    // and keeps the lock past its start; the second is told to end; once the
    // first is gone a new start gets through.
    void expectOneInstanceThroughTheHomeLock(const QString &reason)
    {
        platform::StartLock *first = make();
        ASSERT_EQ(reports.size(), 1);
        for (const QString &part : {channel.directory(), reason, homeLock})
            EXPECT_TRUE(reports.first().contains(part)) << reports.first().toStdString();

        EXPECT_EQ(first->acquire(kWaitMs), Turn::Taken);
        // Under the home release() does not give the lock up: the next acquire() still gets
        // AnotherInstanceRuns.
        first->release();
        EXPECT_EQ(make()->acquire(kWaitMs), Turn::AnotherInstanceRuns);
        EXPECT_TRUE(reports.last().contains(QLatin1String("another instance is running")))
            << reports.last().toStdString();

        // Destroying the lock objects stands for the end of the process. It also leaves first
        // dangling, so first must not be used from here on.
        locks.clear();
        EXPECT_EQ(make()->acquire(kWaitMs), Turn::Taken);
        EXPECT_EQ(modeOf(QFileInfo(homeLock).absolutePath()), 0700u);
    }

    QTemporaryDir temp;
    platform::InstanceChannel channel{temp.path() + QStringLiteral("/runtime-kestrelview")};
    QString homeLock = temp.path() + QStringLiteral("/home/.local/state/kestrelview/instance.lock");
    QStringList reports;
    // A list, because make() hands out pointers to its elements and a list does not move them when
    // it grows. Declared last, so the locks go before the reports they write to.
    std::list<platform::StartLock> locks;
};

TEST_F(StartLockTest, PrivateFolderHoldsTheLockForTheStartOnly)
{
    platform::StartLock *first = make();
    platform::StartLock *second = make();
    ASSERT_EQ(first->acquire(kWaitMs), Turn::Taken);
    // A wait of 0 gives the answer at once: NotTaken while first holds the lock, Taken as soon as
    // first has released it.
    EXPECT_EQ(second->acquire(0), Turn::NotTaken);
    first->release();
    EXPECT_EQ(second->acquire(0), Turn::Taken);

    EXPECT_TRUE(reports.isEmpty()) << reports.join(u'\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(temp.path() + QStringLiteral("/home")));
}

TEST_F(StartLockTest, FolderMadeByAnotherUserFirstStillAllowsOneInstance)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a folder to another user";
    const QByteArray folder = QFile::encodeName(channel.directory());
    ASSERT_EQ(::mkdir(folder.constData(), 0777), 0);
    // mkdir() takes the umask out of the mode it is given, so the mode is set again to get exactly
    // 0777, the value checked at the end.
    ASSERT_EQ(::chmod(folder.constData(), 0777), 0);
    ASSERT_EQ(::chown(folder.constData(), kOtherUser, kOtherUser), 0);

    expectOneInstanceThroughTheHomeLock(QStringLiteral("belongs to user id %1").arg(kOtherUser));

    EXPECT_EQ(modeOf(channel.directory()), 0777u);
    EXPECT_TRUE(isEmptyFolder(channel.directory()));
}

// What another user can plant without the superuser's rights.
TEST_F(StartLockTest, LinkInPlaceOfTheFolderStillAllowsOneInstance)
{
    QTemporaryDir strangers;
    ASSERT_TRUE(QFile::link(strangers.path(), channel.directory()));

    expectOneInstanceThroughTheHomeLock(QStringLiteral("symbolic link"));

    EXPECT_TRUE(isEmptyFolder(strangers.path()));
}

TEST_F(StartLockTest, StartGoesOnWhenNoLockCanBeMadeUnderTheHome)
{
    // A plain file where the path needs the folder "home" keeps the lock's folders from being
    // created, and another one in place of the channel's folder rules out the first choice. With
    // both gone, each start gets NotTaken, not AnotherInstanceRuns.
    QFile inTheWay(temp.path() + QStringLiteral("/home"));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    QFile notAFolder(channel.directory());
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));

    EXPECT_EQ(make()->acquire(kWaitMs), Turn::NotTaken);
    EXPECT_EQ(make()->acquire(kWaitMs), Turn::NotTaken);
    ASSERT_FALSE(reports.isEmpty());
    EXPECT_TRUE(reports.last().contains(QLatin1String("cannot be made"))) << reports.last().toStdString();
}

} // namespace
