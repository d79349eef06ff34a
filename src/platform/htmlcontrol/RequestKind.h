#pragma once

#include <QString>

namespace platform {

// What a page's request is for, as far as the whitelist cares: a document of
// a window or frame, content embedded in a page, or a connection a script
// opens to send or fetch data.
enum class RequestKind {
    Document,        // a window's or a frame's document
    Image,
    Script,
    Style,
    Font,
    Media,
    Icon,
    Object,          // <object>, <embed> and what they load
    Fetch,           // fetch, XMLHttpRequest, EventSource
    Ping,            // navigator.sendBeacon, <a ping>
    Prefetch,        // <link rel=prefetch>
    WebSocket,
    Worker,          // the script of a dedicated, shared or service worker
    Report,          // the engine's own reports (Content Security Policy violations)
    Other,           // anything else, and every kind the engine does not tell apart: held
                     // to the addresses the windows may visit, as strictly as any kind
};

// Content that a page shows or runs in place: the kinds a site may take from
// hosts it never sends its windows to (a CDN for scripts, styles and fonts).
// Everything else carries data wherever the page chooses, and so is held to
// the addresses its windows may visit.
inline bool isEmbeddedContent(RequestKind kind)
{
    switch (kind) {
    case RequestKind::Image:
    case RequestKind::Script:
    case RequestKind::Style:
    case RequestKind::Font:
    case RequestKind::Media:
    case RequestKind::Icon:
        return true;
    default:
        return false;
    }
}

// The kind's name in maintainers' logs.
inline QString requestKindName(RequestKind kind)
{
    switch (kind) {
    case RequestKind::Document: return QStringLiteral("document");
    case RequestKind::Image: return QStringLiteral("image");
    case RequestKind::Script: return QStringLiteral("script");
    case RequestKind::Style: return QStringLiteral("style");
    case RequestKind::Font: return QStringLiteral("font");
    case RequestKind::Media: return QStringLiteral("media");
    case RequestKind::Icon: return QStringLiteral("icon");
    case RequestKind::Object: return QStringLiteral("object");
    case RequestKind::Fetch: return QStringLiteral("fetch");
    case RequestKind::Ping: return QStringLiteral("ping");
    case RequestKind::Prefetch: return QStringLiteral("prefetch");
    case RequestKind::WebSocket: return QStringLiteral("websocket");
    case RequestKind::Worker: return QStringLiteral("worker");
    case RequestKind::Report: return QStringLiteral("report");
    case RequestKind::Other: return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

} // namespace platform
