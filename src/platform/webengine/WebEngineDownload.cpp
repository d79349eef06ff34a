#include "platform/webengine/WebEngineDownload.h"

#include "platform/htmlcontrol/ResourceAddress.h"

#include <QWebEngineDownloadRequest>

namespace platform {

WebEngineDownload::WebEngineDownload(QWebEngineDownloadRequest *request)
    : Download(request), m_request(request)
{
    connect(request, &QWebEngineDownloadRequest::receivedBytesChanged, this, &Download::progressChanged);
    connect(request, &QWebEngineDownloadRequest::totalBytesChanged, this, &Download::progressChanged);
    connect(request, &QWebEngineDownloadRequest::isFinishedChanged, this, [this] {
        if (m_request && m_request->isFinished())
            emit finished();
    });
}

QString WebEngineDownload::suggestedFileName() const
{
    return m_request ? m_request->suggestedFileName() : QString();
}

QString WebEngineDownload::address() const
{
    return m_request ? addressText(m_request->url()) : QString();
}

void WebEngineDownload::accept(const QString &directory, const QString &fileName)
{
    if (!m_request)
        return;
    m_request->setDownloadDirectory(directory);
    m_request->setDownloadFileName(fileName);
    m_request->accept();
}

void WebEngineDownload::cancel()
{
    if (m_request)
        m_request->cancel();
}

void WebEngineDownload::endAsBrokenOff()
{
    if (m_brokenOff)
        return;
    m_brokenOff = true;
    if (m_request) {
        disconnect(m_request, nullptr, this, nullptr);
        m_request->cancel();
    }
    emit finished();
}

Download::State WebEngineDownload::state() const
{
    if (m_brokenOff)
        return State::Interrupted;
    if (!m_request)
        return State::Cancelled;
    switch (m_request->state()) {
    case QWebEngineDownloadRequest::DownloadRequested:
        return State::Requested;
    case QWebEngineDownloadRequest::DownloadInProgress:
        return State::InProgress;
    case QWebEngineDownloadRequest::DownloadCompleted:
        return State::Completed;
    case QWebEngineDownloadRequest::DownloadCancelled:
        return State::Cancelled;
    case QWebEngineDownloadRequest::DownloadInterrupted:
        return State::Interrupted;
    }
    return State::Interrupted;
}

qint64 WebEngineDownload::receivedBytes() const
{
    return m_request ? m_request->receivedBytes() : 0;
}

qint64 WebEngineDownload::totalBytes() const
{
    return m_request ? m_request->totalBytes() : -1;
}

QString WebEngineDownload::interruptReason() const
{
    if (m_brokenOff)
        return QStringLiteral("网络连接中断，文件未下载完整");
    return m_request ? m_request->interruptReasonString() : QString();
}

} // namespace platform
