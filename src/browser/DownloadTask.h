#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

namespace platform {
class Download;
}

// Saves one accepted download to `finalPath` without ever leaving half a file
// there: the bytes go to a partial file beside it (".<name>.part"), which
// becomes `finalPath` only when the download is complete, and is removed when
// it is cancelled or fails. A file already at `finalPath` is replaced only
// when `mayReplace` says the user agreed; otherwise the download keeps a free
// name beside it ("name (2).ext").
class DownloadTask : public QObject {
    Q_OBJECT
public:
    enum class Outcome { Running, Done, Failed, Cancelled };

    // Accepts `download` (which must not be accepted yet) into the partial file.
    DownloadTask(platform::Download &download, QString finalPath, bool mayReplace, QObject *parent = nullptr);
    // A download still running (the program is closing) is cancelled and
    // leaves nothing behind.
    ~DownloadTask() override;

    Outcome outcome() const { return m_outcome; }
    // Where the file is, or will be, once done.
    QString finalPath() const { return m_finalPath; }
    QString partialPath() const { return m_partialPath; }
    QString failure() const { return m_failure; }
    qint64 receivedBytes() const;
    qint64 totalBytes() const;

    void cancel();

    // The partial file's name for `finalPath`.
    static QString partialPathFor(const QString &finalPath);
    // `path`, or the first of "name (2).ext", "name (3).ext", ... that is free.
    static QString freePathFor(const QString &path);

signals:
    void changed();

private:
    void finish();

    QPointer<platform::Download> m_download;
    QString m_finalPath;
    QString m_partialPath;
    bool m_mayReplace;
    Outcome m_outcome = Outcome::Running;
    QString m_failure;
};
