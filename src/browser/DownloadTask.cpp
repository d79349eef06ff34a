/*
 * Carries a download from acceptance to one final outcome. The constructor directs the bytes to a
 * partial file, and the finished signal leads to finish(), which renames or removes that file and
 * then announces the change. The outcome leaves Running once and does not change again, so later
 * cancels and signals have no effect.
 */
#include "browser/DownloadTask.h"

#include "platform/htmlcontrol/Download.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

DownloadTask::DownloadTask(platform::Download &download, QString finalPath, bool mayReplace, QObject *parent)
    : QObject(parent), m_download(&download), m_finalPath(std::move(finalPath)),
      m_partialPath(partialPathFor(m_finalPath)), m_mayReplace(mayReplace)
{
    // Both signals are connected before accept(), so nothing reported during acceptance is missed.
    connect(&download, &platform::Download::progressChanged, this, &DownloadTask::changed);
    connect(&download, &platform::Download::finished, this, &DownloadTask::finish);
    // A partial file left by an earlier run is ours to replace.
    QFile::remove(m_partialPath);
    const QFileInfo partial(m_partialPath);
    download.accept(partial.absolutePath(), partial.fileName());
}

DownloadTask::~DownloadTask()
{
    if (m_outcome != Outcome::Running)
        return;
    if (m_download) {
        // Disconnected first, so that cancelling cannot call finish() on an object being
        // destroyed.
        disconnect(m_download, nullptr, this, nullptr);
        m_download->cancel();
    }
    QFile::remove(m_partialPath);
}

QString DownloadTask::partialPathFor(const QString &finalPath)
{
    const QFileInfo info(finalPath);
    // Stays in the target's own folder, so the final rename need not cross file systems:
    // "/tmp/a.pdf" gives "/tmp/.a.pdf.part".
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part");
}

QString DownloadTask::freePathFor(const QString &path)
{
    if (!QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString base = info.completeBaseName();
    // The dot is added only with a suffix, so "notes" becomes "notes (2)". Only the last suffix is
    // split off: "a.tar.gz" becomes "a.tar (2).gz".
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = info.absolutePath() + u'/' + base + QStringLiteral(" (%1)").arg(n) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

qint64 DownloadTask::receivedBytes() const
{
    return m_download ? m_download->receivedBytes() : 0;
}

qint64 DownloadTask::totalBytes() const
{
    // With the download object gone the size is -1, which the dialog treats as unknown.
    return m_download ? m_download->totalBytes() : -1;
}

void DownloadTask::cancel()
{
    // The outcome is not set here; finish() sets it from the state the download reports.
    if (m_outcome == Outcome::Running && m_download)
        m_download->cancel();
}

void DownloadTask::finish()
{
    if (m_outcome != Outcome::Running || !m_download)
        return;
    switch (m_download->state()) {
    case platform::Download::State::Completed:
        // Checked at completion and not only at the start, since a file of that name may have
        // appeared during the download.
        if (!m_mayReplace)
            m_finalPath = freePathFor(m_finalPath);
        // rename() replaces in one step: a failure leaves any earlier file whole.
        if (::rename(QFile::encodeName(m_partialPath).constData(), QFile::encodeName(m_finalPath).constData()) == 0) {
            m_outcome = Outcome::Done;
        } else {
            m_outcome = Outcome::Failed;
            m_failure = QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(m_finalPath));
            QFile::remove(m_partialPath);
        }
        break;
    case platform::Download::State::Cancelled:
        m_outcome = Outcome::Cancelled;
        QFile::remove(m_partialPath);
        break;
    default:
        m_outcome = Outcome::Failed;
        m_failure = m_download->interruptReason();
        QFile::remove(m_partialPath);
        break;
    }
    // Emitted last, so listeners see the outcome, path and failure text already settled.
    emit changed();
}
