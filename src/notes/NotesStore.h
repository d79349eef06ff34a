#pragma once

#include "notes/NotesFileLock.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace pugi {
class xml_document;
}

namespace notes {

// The user's calendar notes: at most one text per day in one XML file in
// code page 936, the whole document on the first line. Every operation reads
// the file again (the dated days are parsed only when its text has changed
// since) and every change rewrites it whole, so a change is visible to the
// next read at once. Several runs of the program may share the file: a change
// reads, edits and replaces it under a lock that they all take.
class NotesStore {
public:
    // What the file looked like when an operation read it.
    enum class FileState {
        Absent,     // no file yet: no notes, a change starts a new file
        Loaded,
        Unreadable, // exists but could not be read
        Malformed,  // first line not a document with a root element, or not code page 936
    };

    enum class ChangeResult {
        Done,
        RefusedUnreadable, // the file exists but could not be read: rewriting it would lose notes
        RefusedMalformed,  // the file is not ours to rewrite
        WriteFailed,       // the file could not be written; the old one is untouched
        Busy,              // another run of the program kept the lock: nothing was read or written
    };

    struct Note {
        bool found = false;
        QString text; // line breaks as CR LF
    };

    struct Dates {
        FileState state = FileState::Absent;
        QStringList dates; // in document order, unchecked, duplicates kept
    };

    // Replaces every line break inside a stored text.
    static constexpr QStringView kLineBreakToken = u"\\kestrelonline";

    explicit NotesStore(QString filePath);

    const QString &filePath() const { return m_filePath; }

    // The 8-character key of a day: year without leading zeros, month and day in two digits.
    static QString MakeDateKey(int year, int month, int day);

    // A day's note is the last of the root's children whose date is `key`;
    // a file edited by another hand may hold several. Writing and deleting
    // reach the same one, so that a change is what the user was shown.
    Note ReadNote(const QString &key) const;
    QStringList ReadNoteDates() const { return readNoteDates().dates; }
    Dates readNoteDates() const;

    // `text` as the user typed it, lines separated by CR LF. The note keeps
    // its place; the day's other children go, so that the text read next is
    // this one whatever the reader picks.
    ChangeResult WriteNote(const QString &key, const QString &text);
    // Removes every child of the day. Rewrites the file even when the key has no note.
    ChangeResult DeleteNote(const QString &key);

    // Runs after the new file has been written and flushed and before it
    // replaces the old one; returning false abandons the change there, as
    // if the program had stopped. For tests of an interrupted save.
    void setBeforeReplace(std::function<bool()> hook) { m_beforeReplace = std::move(hook); }
    // How long a change waits for another run's save before it gives up with Busy.
    void setLockWait(NotesFileLock::Wait wait) { m_lockWait = std::move(wait); }

private:
    // Absent, Unreadable, or Loaded with the file's first line (without its end).
    FileState readFirstLine(QByteArray &line) const;
    // `buffer` holds the parsed text and must live as long as `document`.
    FileState load(pugi::xml_document &document, QByteArray &buffer) const;
    static FileState parse(pugi::xml_document &document, QByteArrayView line, QByteArray &buffer);
    ChangeResult change(const std::function<void(pugi::xml_document &)> &edit);
    // `sizeHint`: about the size of the text the document was read from.
    // The bytes written, or null when the file was left as it was.
    std::optional<QByteArray> save(const pugi::xml_document &document, size_t sizeHint) const;
    void rememberDates(const QByteArray &line, const pugi::xml_document &document, FileState state) const;

    QString m_filePath;
    std::function<bool()> m_beforeReplace;
    NotesFileLock::Wait m_lockWait;
    // Every side pane asks for the dated days, at start-up and after each
    // dialog; the text is parsed again only when the file's first line is not
    // the one they were taken from. Comparing the text itself, not the
    // file's times, also sees a change another run made within the same
    // tick of the file system's clock.
    mutable std::optional<QByteArray> m_datesLine;
    mutable Dates m_dates;
};

} // namespace notes
