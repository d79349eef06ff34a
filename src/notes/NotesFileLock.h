#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

namespace notes {

// Keeps other runs of the program out of the notes file while one of them
// reads, changes and replaces it: without it, two saves at the same moment
// each start from the file as it was and the later one drops the other's
// note. The lock is a kernel lock on a file beside the notes file, so it
// ends with the process that holds it; the file is removed on release.
class NotesFileLock {
public:
    enum class Status {
        Held,
        Busy,   // another run kept it for the whole wait
        Failed, // its file cannot be made (nor, then, the notes file)
    };

    // The lock is taken on the interface thread: a run that hangs while
    // holding it must cost the user a short pause, not the program.
    struct Wait {
        std::chrono::milliseconds limit{3000};
        std::chrono::milliseconds interval{50};
        // Between two tries; empty sleeps for the interval. Tests put their
        // own here, so that they neither wait nor depend on the clock.
        std::function<void(std::chrono::milliseconds)> pause;
    };

    // Tries until the lock is held or the wait is over.
    explicit NotesFileLock(const QString &notesFilePath);
    NotesFileLock(const QString &notesFilePath, const Wait &wait);
    ~NotesFileLock();
    NotesFileLock(const NotesFileLock &) = delete;
    NotesFileLock &operator=(const NotesFileLock &) = delete;

    Status status() const { return m_status; }
    bool isHeld() const { return m_status == Status::Held; }

    static QString lockFilePath(const QString &notesFilePath) { return notesFilePath + QStringLiteral(".lock"); }

private:
    Status tryOnce();

    QByteArray m_path;
    int m_fd = -1;
    Status m_status = Status::Failed;
};

} // namespace notes
