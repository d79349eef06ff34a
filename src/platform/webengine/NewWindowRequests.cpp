#include "platform/webengine/NewWindowRequests.h"

#include "platform/htmlcontrol/ResourceAddress.h"

#include <QPointer>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>

#include <utility>

namespace platform {

NewWindowRequests::NewWindowRequests(QWebEnginePage &page, QObject *parent) : QObject(parent), m_page(page)
{
    connect(&m_page, &QWebEnginePage::newWindowRequested, this, &NewWindowRequests::take);
}

void NewWindowRequests::stop()
{
    disconnect(&m_page, nullptr, this, nullptr);
}

QWebEngineNewWindowRequest *NewWindowRequests::takeFor(const QString &address)
{
    QWebEngineNewWindowRequest *request = std::exchange(m_held, nullptr);
    return request && addressText(request->requestedUrl()) == address ? request : nullptr;
}

void NewWindowRequests::take(QWebEngineNewWindowRequest &request)
{
    if (!request.isUserInitiated())
        return;
    // A handler may destroy the control, and this with it.
    QPointer<NewWindowRequests> alive(this);
    bool cancel = false;
    emit windowRequested(cancel);
    if (!alive)
        return;
    const QUrl target = request.requestedUrl();
    m_held = &request;
    emit windowToOpen(target.isEmpty() ? QStringLiteral("about:blank") : addressText(target));
    if (alive)
        m_held = nullptr;
}

} // namespace platform
