#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

class QWebEngineDownloadRequest;
class QWebEnginePage;
class QWebEngineProfile;

namespace platform {

class Download;
class UserActivation;
class WebEngineDownload;

// The downloads of one page. The profile is every control's; this takes the
// requests of its own page, each as a Download that records whether it
// answers the user's click or key in the page (see UserActivation, which
// the offer uses up).
//
// The engine resumes a broken download by itself, as a new request for the
// same download. The program does not: the download ends as broken off
// (the user may start it again), and the resumption, left unaccepted, is
// dropped.
class PageDownloads : public QObject {
    Q_OBJECT
public:
    PageDownloads(QWebEngineProfile &profile, const QWebEnginePage &page, UserActivation &activation,
                  QObject *parent);

    // No more downloads are taken: the page is closing.
    void stop();

signals:
    // A new download of the page, dropped unless accepted while this is raised.
    void requested(platform::Download *download);

private:
    void take(QWebEngineDownloadRequest *request);

    QWebEngineProfile &m_profile;
    const QWebEnginePage &m_page;
    UserActivation &m_activation;
    QHash<quint32, QPointer<WebEngineDownload>> m_downloads;   // by the engine's download id
};

} // namespace platform
