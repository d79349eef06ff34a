#include "notes/NotesFileLock.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace notes {

NotesFileLock::NotesFileLock(const QString &notesFilePath) : NotesFileLock(notesFilePath, Wait{}) {}

NotesFileLock::NotesFileLock(const QString &notesFilePath, const Wait &wait)
    : m_path(QFile::encodeName(lockFilePath(notesFilePath)))
{
    // Counted in intervals rather than read off the clock, so that a test's
    // pause, which returns at once, still ends the wait after as many tries.
    const std::chrono::milliseconds step = std::max(wait.interval, std::chrono::milliseconds(1));
    std::chrono::milliseconds waited{0};
    m_status = tryOnce();
    while (m_status == Status::Busy && waited + step <= wait.limit) {
        if (wait.pause)
            wait.pause(step);
        else
            std::this_thread::sleep_for(step);
        waited += step;
        m_status = tryOnce();
    }
}

NotesFileLock::Status NotesFileLock::tryOnce()
{
    for (;;) {
        const int fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return Status::Failed;
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX | LOCK_NB);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            const bool busy = errno == EWOULDBLOCK;
            ::close(fd);
            return busy ? Status::Busy : Status::Failed;
        }
        // The holder before us removes the file as it lets go; if we locked
        // the removed one, another run may hold a new one: look again.
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(m_path.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            m_fd = fd;
            return Status::Held;
        }
        ::close(fd);
    }
}

NotesFileLock::~NotesFileLock()
{
    if (m_fd < 0)
        return;
    // Removed while still held, so that nobody can lock this one afterwards.
    ::unlink(m_path.constData());
    ::close(m_fd);
}

} // namespace notes
