#pragma once

#include "browser/WhitelistFilter.h"
#include "platform/htmlcontrol/RequestGate.h"

#include <QString>

#include <functional>

class PinnedHosts;

// The one place that decides whether a request the engine is about to send
// may go, for each of the engine's two profiles (platform::RequestGates):
// every request of every window, frame, realm and worker comes here before
// anything of it is sent.
//
// - No worker of any kind starts: its script is never fetched. A worker's
//   requests are its own and a service worker would answer the windows'
//   own, none of which a bank page needs.
// - The protected family's requests are held to the whitelist (and, for
//   content shown in place, the embedded list); every other window's to
//   the bank's sites as well (WhitelistFilter::checkFreeRequest).
// - Nothing goes to a pinned host without a fresh verdict that it is the
//   bank's, in any window; the check it waits for is started here if none
//   runs.
// A refusal by the lists is written to the refusal log, naming the page
// the request was made for.
class RequestGuard {
public:
    using PinsReach = std::function<PinnedHosts &()>;
    // (page, kind, address) of a refused request.
    using LogRefusal = std::function<void(const QString &page, const QString &kind, const QString &address)>;

    RequestGuard(const WhitelistFilter &filter, PinsReach pins, LogRefusal logRefusal);

    bool admitsFamily(const platform::PageRequest &request) const;
    bool admitsFree(const platform::PageRequest &request) const;

    // Both gates, for the engine's profiles; they use this guard, which
    // must outlive them.
    platform::RequestGates gates() const;

private:
    bool admits(const platform::PageRequest &request, WhitelistFilter::Decision byLists) const;

    const WhitelistFilter &m_filter;
    PinsReach m_pins;
    LogRefusal m_logRefusal;
};
