#include "WhitelistGate.h"

#include "platform/htmlcontrol/RequestKind.h"
#include "platform/htmlcontrol/ResourceAddress.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "siteconfig/SiteConfigLoader.h"

#include <QElapsedTimer>

WhitelistGate::WhitelistGate()
    : m_filter(m_app, ResourceTable::builtIn().string(ids::str::BlankPage), platform::resourceAddressPrefix()),
      m_gate([this](const QUrl &url, platform::RequestKind kind) { return mayGo(url, kind); }, nullptr)
{
    LoadSiteLinks(m_app, ResourceTable::builtIn());
    LoadWhitelist(m_app, ResourceTable::builtIn());
    if (m_app.whitelistCount == 0)
        qFatal("the built-in site configuration has no whitelist");
}

void WhitelistGate::resetCounts()
{
    m_checks = m_refused = m_checkNs = 0;
}

// What the login window's view does with a request, as text the way the
// control hands it over.
bool WhitelistGate::mayGo(const QUrl &url, platform::RequestKind kind)
{
    QElapsedTimer clock;
    clock.start();
    const bool admitted = m_filter.checkRequest(platform::addressText(url), platform::isEmbeddedContent(kind))
        != WhitelistFilter::Decision::Refused;
    m_checkNs += clock.nsecsElapsed();
    ++m_checks;
    m_refused += admitted ? 0 : 1;
    return admitted;
}
