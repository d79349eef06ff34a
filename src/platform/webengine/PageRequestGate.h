#pragma once

#include "platform/htmlcontrol/RequestKind.h"

#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>

#include <functional>
#include <optional>

namespace platform {

// The engine's requests of one page, handed to its owner before anything is
// sent: documents and redirects, everything a page embeds, and the
// connections its scripts open (fetch, beacons, pings, WebSocket). The
// engine asks on the program's thread, and holds the request until the
// answer.
class PageRequestGate : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    // `mayGo` answers whether the request may be sent.
    using Check = std::function<bool(const QUrl &url, RequestKind kind)>;

    PageRequestGate(Check mayGo, QObject *parent);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // The kind the gate judges a request of the engine's type as; a type
    // this build does not know is judged as the most restricted kind.
    static RequestKind kindOf(QWebEngineUrlRequestInfo::ResourceType type);
    // The kind of a type this build knows; nothing for any other.
    static std::optional<RequestKind> knownKindOf(QWebEngineUrlRequestInfo::ResourceType type);

private:
    Check m_mayGo;
};

} // namespace platform
