#include "platform/webengine/EngineProxySync.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace platform {

namespace {

// A port on 127.0.0.1 that nothing listens on: one the system just handed
// out and that was given back at once.
quint16 closedLoopbackPort()
{
    QTcpServer server;
    server.setProxy(QNetworkProxy::NoProxy);
    if (!server.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

EngineProxySync *EngineProxySync::forProfile(QWebEngineProfile *profile)
{
    if (auto *existing = profile->findChild<EngineProxySync *>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new EngineProxySync(profile);
}

EngineProxySync::EngineProxySync(QWebEngineProfile *profile)
    : QObject(profile), m_profile(profile)
{
    // What the engine saw when it set up the profile; until the program sets
    // another application proxy there is nothing to hand over.
    m_handedOver = QNetworkProxy::applicationProxy();
    m_timeout.setSingleShot(true);
    m_timeout.setInterval(5000);
    connect(&m_timeout, &QTimer::timeout, this, &EngineProxySync::probeFinished);
}

EngineProxySync::~EngineProxySync() = default;

bool EngineProxySync::isCurrent() const
{
    return !m_probing && QNetworkProxy::applicationProxy() == m_handedOver;
}

void EngineProxySync::whenCurrent(QObject *context, std::function<void()> then)
{
    if (isCurrent()) {
        then();
        return;
    }
    m_waiting.emplace_back(context, std::move(then));
    if (!m_probing)
        startProbe();
}

void EngineProxySync::addUser()
{
    ++m_users;
}

void EngineProxySync::removeUser()
{
    if (--m_users > 0)
        return;
    // Nobody is left to wait for a hand-over; one still running is finished
    // by the next navigation.
    m_timeout.stop();
    m_probing.reset();
    m_waiting.clear();
    delete m_probe;
    m_probe = nullptr;
}

void EngineProxySync::startProbe()
{
    m_probing = QNetworkProxy::applicationProxy();
    if (!m_probe) {
        // Kept for the next hand-over; it shows nothing, not even an error page.
        m_probe = new QWebEnginePage(m_profile, this);
        m_probe->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        connect(m_probe, &QWebEnginePage::loadFinished, this, &EngineProxySync::probeFinished);
    }
    m_timeout.start();
    const quint16 port = closedLoopbackPort();
    if (port != 0)
        m_probe->load(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
}

void EngineProxySync::probeFinished()
{
    if (!m_probing)
        return;
    m_timeout.stop();
    m_handedOver = *m_probing;
    m_probing.reset();
    if (QNetworkProxy::applicationProxy() != m_handedOver) {
        startProbe();   // changed again meanwhile
        return;
    }
    auto waiting = std::move(m_waiting);
    m_waiting.clear();
    for (auto &[context, then] : waiting) {
        if (context)
            then();
    }
}

} // namespace platform
