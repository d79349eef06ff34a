#include "WhitelistGate.h"

#include "platform/htmlcontrol/RequestKind.h"
#include "platform/htmlcontrol/ResourceAddress.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "siteconfig/SiteConfigLoader.h"

#include <QElapsedTimer>

WhitelistGate::WhitelistGate()
    : m_filter(m_app, ResourceTable::builtIn().string(ids::str::BlankPage), platform::resourceAddressPrefix()),
      m_gate(nullptr)
{
    LoadSiteLinks(m_app, ResourceTable::builtIn());
    LoadWhitelist(m_app, ResourceTable::builtIn());
    if (m_app.whitelistCount == 0)
        qFatal("the built-in site configuration has no whitelist");
    m_pins = std::make_unique<PinnedHosts>(m_app.pins, m_verifier, [] { return QDateTime::currentDateTime(); });
    m_guard = std::make_unique<RequestGuard>(m_filter, [this]() -> PinnedHosts & { return *m_pins; }, nullptr);
    m_gate.setGate([this](const platform::PageRequest &request) { return mayGo(request); });
}

void WhitelistGate::resetCounts()
{
    m_checks = m_refused = m_checkNs = 0;
}

// What the family's gate does with a request.
bool WhitelistGate::mayGo(const platform::PageRequest &request)
{
    QElapsedTimer clock;
    clock.start();
    const bool admitted = m_guard->admitsFamily(request);
    m_checkNs += clock.nsecsElapsed();
    ++m_checks;
    m_refused += admitted ? 0 : 1;
    return admitted;
}
