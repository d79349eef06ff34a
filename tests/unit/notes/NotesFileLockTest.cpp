#include "notes/NotesFileLock.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using notes::NotesFileLock;
using Status = NotesFileLock::Status;
using std::chrono::milliseconds;

// "Another run" is a second lock in this process: flock() locks belong to
// the open file, so two descriptors exclude each other as two processes do.
class NotesFileLockTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path() const { return dir.filePath(QStringLiteral("message.xml")); }
    QString lockPath() const { return NotesFileLock::lockFilePath(path()); }

    // Whether somebody holds the lock file that is there now, asked with a
    // plain flock() so that the answer does not depend on the class.
    bool lockFileIsHeld() const
    {
        const int fd = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        ::close(fd);
        return held;
    }

    // Records the pauses instead of sleeping; `onPause` sees how many came before.
    NotesFileLock::Wait recordedWait(milliseconds limit, milliseconds interval,
                                     std::function<void(int)> onPause = {})
    {
        return {limit, interval, [this, onPause](milliseconds pause) {
                    pauses.push_back(pause);
                    if (onPause)
                        onPause(int(pauses.size()));
                }};
    }

    QTemporaryDir dir;
    std::vector<milliseconds> pauses;
};

TEST_F(NotesFileLockTest, HeldElsewhereIsBusyAfterTheWholeWait)
{
    struct Case {
        const char *name;
        milliseconds limit, interval;
        int tries; // pauses come between them
        milliseconds pause;
    };
    const Case cases[] = {
        {"limit in whole intervals", milliseconds(300), milliseconds(50), 7, milliseconds(50)},
        {"limit between intervals", milliseconds(120), milliseconds(50), 3, milliseconds(50)},
        {"no wait", milliseconds(0), milliseconds(50), 1, milliseconds(50)},
        {"no interval", milliseconds(3), milliseconds(0), 4, milliseconds(1)},
    };
    const NotesFileLock other(path());
    ASSERT_TRUE(other.isHeld());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pauses.clear();
        {
            const NotesFileLock waiter(path(), recordedWait(c.limit, c.interval));
            EXPECT_EQ(waiter.status(), Status::Busy);
            EXPECT_FALSE(waiter.isHeld());
        }
        EXPECT_EQ(pauses, std::vector<milliseconds>(size_t(c.tries - 1), c.pause));
        EXPECT_TRUE(lockFileIsHeld()) << "the waiter must leave the holder's file and lock alone";
    }
    // Without a pause of its own the lock sleeps, and still gives up.
    EXPECT_EQ(NotesFileLock(path(), {milliseconds(2), milliseconds(1), {}}).status(), Status::Busy);
}

TEST_F(NotesFileLockTest, WaiterGetsTheLockOnlyIfTheOtherRunLetsGoForGood)
{
    std::optional<NotesFileLock> other;
    std::optional<NotesFileLock> third;
    struct Case {
        const char *name;
        bool thirdTakesIt; // right after the other run lets go
        Status expected;
    };
    const Case cases[] = {
        {"let go", false, Status::Held},
        {"let go and another run took it", true, Status::Busy},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pauses.clear();
        other.emplace(path());
        ASSERT_TRUE(other->isHeld());
        {
            const NotesFileLock waiter(path(), recordedWait(milliseconds(500), milliseconds(50), [&](int pause) {
                                           if (pause != 2)
                                               return;
                                           other.reset();
                                           if (c.thirdTakesIt)
                                               third.emplace(path());
                                       }));
            EXPECT_EQ(waiter.status(), c.expected);
            EXPECT_EQ(pauses.size(), c.expected == Status::Held ? 2u : 10u);
            EXPECT_TRUE(lockFileIsHeld());
        }
        EXPECT_EQ(QFile::exists(lockPath()), c.thirdTakesIt) << "released with its file removed";
        third.reset();
    }
}

TEST_F(NotesFileLockTest, LockFileThatCannotBeMadeFailsAtOnce)
{
    // The file's folder would have to be inside a plain file.
    QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    const NotesFileLock lock(dir.filePath(QStringLiteral("not-a-folder/message.xml")),
                             recordedWait(milliseconds(300), milliseconds(50)));
    EXPECT_EQ(lock.status(), Status::Failed);
    EXPECT_TRUE(pauses.empty());
}

} // namespace
