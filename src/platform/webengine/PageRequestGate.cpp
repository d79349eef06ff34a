#include "platform/webengine/PageRequestGate.h"

namespace platform {

PageRequestGate::PageRequestGate(Check mayGo, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent), m_mayGo(std::move(mayGo))
{
}

void PageRequestGate::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    if (!m_mayGo(info.requestUrl(), kindOf(info.resourceType())))
        info.block(true);
}

RequestKind PageRequestGate::kindOf(QWebEngineUrlRequestInfo::ResourceType type)
{
    using Info = QWebEngineUrlRequestInfo;
    switch (type) {
    case Info::ResourceTypeMainFrame:
    case Info::ResourceTypeSubFrame:
    case Info::ResourceTypeNavigationPreloadMainFrame:
    case Info::ResourceTypeNavigationPreloadSubFrame:
        return RequestKind::Document;
    case Info::ResourceTypeStylesheet:
        return RequestKind::Style;
    case Info::ResourceTypeScript:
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
        break;
    }
    return RequestKind::Other;
}

} // namespace platform
