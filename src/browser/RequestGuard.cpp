#include "browser/RequestGuard.h"

#include "browser/PinnedHosts.h"

#include <QUrl>

using platform::PageRequest;
using platform::RequestKind;

RequestGuard::RequestGuard(const WhitelistFilter &filter, PinsReach pins, LogRefusal logRefusal)
    : m_filter(filter), m_pins(std::move(pins)), m_logRefusal(std::move(logRefusal))
{
}

bool RequestGuard::admitsFamily(const PageRequest &request) const
{
    return admits(request, m_filter.checkRequest(request.address, platform::isEmbeddedContent(request.kind)));
}

bool RequestGuard::admitsFree(const PageRequest &request) const
{
    return admits(request, m_filter.checkFreeRequest(request.address, platform::isEmbeddedContent(request.kind)));
}

platform::RequestGates RequestGuard::gates() const
{
    return {[this](const PageRequest &request) { return admitsFamily(request); },
            [this](const PageRequest &request) { return admitsFree(request); }};
}

bool RequestGuard::admits(const PageRequest &request, WhitelistFilter::Decision byLists) const
{
    if (request.kind == RequestKind::Worker || byLists != WhitelistFilter::Decision::Admitted) {
        if (m_logRefusal)
            m_logRefusal(request.page, platform::requestKindName(request.kind), request.address);
        return false;
    }
    PinnedHosts &pins = m_pins();
    const QUrl url(request.address);
    const PinnedHosts::Identity identity = pins.identityOf(url);
    if (identity == PinnedHosts::Identity::Pending)
        pins.verify(url);
    return identity == PinnedHosts::Identity::NotPinned || identity == PinnedHosts::Identity::Confirmed;
}
