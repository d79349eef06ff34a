#include "notes/NotesFileLock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace notes {

NotesFileLock::NotesFileLock(const QString &notesFilePath)
    : m_path(QFile::encodeName(lockFilePath(notesFilePath)))
{
    for (;;) {
        const int fd = ::open(m_path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0)
            return;
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            ::close(fd);
            return;
        }
        // The holder before us removes the file as it lets go; if we waited
        // on the removed one, another run may hold a new one: start over.
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(m_path.constData(), &named) == 0 && held.st_dev == named.st_dev
            && held.st_ino == named.st_ino) {
            m_fd = fd;
            return;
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
