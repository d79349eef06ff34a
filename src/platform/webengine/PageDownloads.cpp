#include "platform/webengine/PageDownloads.h"

#include "platform/webengine/WebEngineDownload.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace platform {

namespace {

// How long a click or key in a page counts as the user's asking for what the
// page then starts: a download answering a clicked link arrives after the
// server's answer. The engine keeps a user's activation as long.
constexpr qint64 kUserActionMs = 5000;

} // namespace

PageDownloads::PageDownloads(QWebEngineProfile &profile, const QWebEnginePage &page, QObject *parent)
    : QObject(parent), m_profile(profile), m_page(page)
{
    connect(&m_profile, &QWebEngineProfile::downloadRequested, this, &PageDownloads::take);
}

void PageDownloads::stop()
{
    disconnect(&m_profile, nullptr, this, nullptr);
}

void PageDownloads::take(QWebEngineDownloadRequest *request)
{
    if (request->page() != &m_page)
        return;
    if (const QPointer<WebEngineDownload> earlier = m_downloads.value(request->id())) {
        earlier->endAsBrokenOff();
        return;
    }
    auto *download = new WebEngineDownload(request);
    download->setFollowsUserAction(m_sinceUserAction.isValid() && m_sinceUserAction.elapsed() < kUserActionMs);
    m_downloads.insert(request->id(), download);
    emit requested(download);
}

} // namespace platform
