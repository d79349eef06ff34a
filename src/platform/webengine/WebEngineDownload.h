#pragma once

#include "platform/htmlcontrol/Download.h"

#include <QPointer>

class QWebEngineDownloadRequest;

namespace platform {

// A download on Qt WebEngine: the engine's request, as a Download. It is a
// child of the request, so it lives as long as the engine keeps it.
class WebEngineDownload : public Download {
    Q_OBJECT
public:
    explicit WebEngineDownload(QWebEngineDownloadRequest *request);

    QString suggestedFileName() const override;
    QString address() const override;
    void accept(const QString &directory, const QString &fileName) override;
    void cancel() override;
    State state() const override;
    qint64 receivedBytes() const override;
    qint64 totalBytes() const override;
    QString interruptReason() const override;

    // The connection broke and the engine started over on its own: this
    // download ends as interrupted.
    void endAsBrokenOff();

private:
    QPointer<QWebEngineDownloadRequest> m_request;
    bool m_brokenOff = false;
};

} // namespace platform
