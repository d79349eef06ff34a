#include "platform/webengine/ProfileRequestGate.h"

#include "platform/htmlcontrol/ResourceAddress.h"

namespace platform {

ProfileRequestGate::ProfileRequestGate(QObject *parent) : QWebEngineUrlRequestInterceptor(parent)
{
}

void ProfileRequestGate::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    if (url.scheme() == QLatin1String(resourceScheme))
        return;
    const PageRequest request{addressText(url), kindOf(info.resourceType()), addressText(info.firstPartyUrl())};
    if (!m_gate || !m_gate(request))
        info.block(true);
}

RequestKind ProfileRequestGate::kindOf(QWebEngineUrlRequestInfo::ResourceType type)
{
    // A kind this build does not know (a newer engine's) carries data
    // wherever the page chooses as far as we can tell, so it is held to the
    // addresses the windows may visit, as strictly as any kind is.
    return knownKindOf(type).value_or(RequestKind::Other);
}

std::optional<RequestKind> ProfileRequestGate::knownKindOf(QWebEngineUrlRequestInfo::ResourceType type)
{
    using Info = QWebEngineUrlRequestInfo;
    // No default: the compiler names every kind of the engine's list that
    // this switch leaves out.
    switch (type) {
    case Info::ResourceTypeMainFrame:
    case Info::ResourceTypeSubFrame:
    case Info::ResourceTypeNavigationPreloadMainFrame:
    case Info::ResourceTypeNavigationPreloadSubFrame:
        return RequestKind::Document;
    case Info::ResourceTypeStylesheet:
        return RequestKind::Style;
    case Info::ResourceTypeScript:
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // A JSON module is imported by a script and, like one, only read into
    // the page that imports it.
    case Info::ResourceTypeJson:
#endif
        return RequestKind::Script;
    case Info::ResourceTypeImage:
        return RequestKind::Image;
    case Info::ResourceTypeFontResource:
        return RequestKind::Font;
    case Info::ResourceTypeMedia:
        return RequestKind::Media;
    case Info::ResourceTypeFavicon:
        return RequestKind::Icon;
    case Info::ResourceTypeObject:
    case Info::ResourceTypePluginResource:
        return RequestKind::Object;
    case Info::ResourceTypeXhr:
        return RequestKind::Fetch;
    case Info::ResourceTypePing:
        return RequestKind::Ping;
    case Info::ResourceTypePrefetch:
        return RequestKind::Prefetch;
    case Info::ResourceTypeWebSocket:
        return RequestKind::WebSocket;
    case Info::ResourceTypeWorker:
    case Info::ResourceTypeSharedWorker:
    case Info::ResourceTypeServiceWorker:
        return RequestKind::Worker;
    case Info::ResourceTypeCspReport:
        return RequestKind::Report;
    case Info::ResourceTypeSubResource:
    case Info::ResourceTypeUnknown:
        return RequestKind::Other;
    }
    return std::nullopt;
}

} // namespace platform
