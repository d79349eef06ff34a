#pragma once

#include <QByteArray>
#include <QString>

namespace notes {

// Keeps other runs of the program out of the notes file while one of them
// reads, changes and replaces it: without it, two saves at the same moment
// each start from the file as it was and the later one drops the other's
// note. The lock is a kernel lock on a file beside the notes file, so it
// ends with the process that holds it; the file is removed on release.
class NotesFileLock {
public:
    // Waits until the lock is held, or fails when its file cannot be made
    // (the notes file's folder is not writable either, then).
    explicit NotesFileLock(const QString &notesFilePath);
    ~NotesFileLock();
    NotesFileLock(const NotesFileLock &) = delete;
    NotesFileLock &operator=(const NotesFileLock &) = delete;

    bool isHeld() const { return m_fd >= 0; }

    static QString lockFilePath(const QString &notesFilePath) { return notesFilePath + QStringLiteral(".lock"); }

private:
    QByteArray m_path;
    int m_fd = -1;
};

} // namespace notes
