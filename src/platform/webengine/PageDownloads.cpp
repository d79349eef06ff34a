#include "platform/webengine/PageDownloads.h"

#include "platform/webengine/UserActivation.h"
#include "platform/webengine/WebEngineDownload.h"

#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace platform {

PageDownloads::PageDownloads(QWebEngineProfile &profile, const QWebEnginePage &page, UserActivation &activation,
                             QObject *parent)
    : QObject(parent), m_profile(profile), m_page(page), m_activation(activation)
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
    download->setFollowsUserAction(m_activation.take());
    m_downloads.insert(request->id(), download);
    emit requested(download);
}

} // namespace platform
