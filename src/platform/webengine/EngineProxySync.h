#pragma once

#include <QNetworkProxy>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QWebEngineProfile;
class QWebEnginePage;

namespace platform {

// Makes the engine take up the application proxy (QNetworkProxy::
// applicationProxy()) before a navigation goes out. The engine notices a new
// application proxy only when a request asks for it, and passes it on
// afterwards: the first request after a change still uses the old proxy. So
// when the application proxy differs from the one last handed over, one
// throwaway request to a closed port on 127.0.0.1 is made; once it has
// failed, the engine uses the new proxy. Waiting is done by the caller's
// continuation, never by a local event loop (the engine calls the control
// from inside its own tasks, where it could not make progress).
class EngineProxySync : public QObject {
    Q_OBJECT
public:
    // The one instance for `profile`, made on first use and owned by it.
    static EngineProxySync *forProfile(QWebEngineProfile *profile);
    ~EngineProxySync() override;

    // True when the engine already uses the current application proxy.
    bool isCurrent() const;

    // Runs `then` once the engine uses the current application proxy: at once
    // when it does already, else after the hand-over, unless `context` is
    // gone by then.
    void whenCurrent(QObject *context, std::function<void()> then);

    // Controls that navigate through this profile say when they come and go;
    // the throwaway request's page lives only while any of them does (a page
    // must not outlive the engine's profile, which goes at the very end).
    void addUser();
    void removeUser();

private:
    explicit EngineProxySync(QWebEngineProfile *profile);
    void startProbe();
    void probeFinished();

    QWebEngineProfile *m_profile;
    QNetworkProxy m_handedOver;
    std::optional<QNetworkProxy> m_probing;   // set while a throwaway request runs
    QWebEnginePage *m_probe = nullptr;        // the page that makes it
    QTimer m_timeout;                         // how long the throwaway request may take at most
    int m_users = 0;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
};

} // namespace platform
