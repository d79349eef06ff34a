#pragma once

#include "platform/htmlcontrol/RequestGate.h"
#include "platform/htmlcontrol/RequestKind.h"

#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <optional>

namespace platform {

// Every request of one engine profile, put to the program's gate before
// anything is sent: documents and redirects of every window and frame,
// everything a page embeds, the connections scripts open (fetch, beacons,
// pings, WebSocket), and whatever a worker of any kind asks for, which no
// page's own interceptor is told of. The engine asks on the program's
// thread, and holds the request until the answer. A gate that was never set
// refuses everything but the program's own pages.
class ProfileRequestGate : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    explicit ProfileRequestGate(QObject *parent);

    void setGate(RequestGate gate) { m_gate = std::move(gate); }

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // The kind the gate judges a request of the engine's type as; a type
    // this build does not know is judged as the most restricted kind.
    static RequestKind kindOf(QWebEngineUrlRequestInfo::ResourceType type);
    // The kind of a type this build knows; nothing for any other.
    static std::optional<RequestKind> knownKindOf(QWebEngineUrlRequestInfo::ResourceType type);

private:
    RequestGate m_gate;
};

} // namespace platform
