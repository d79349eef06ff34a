#pragma once
// The program's request gate as a whole profile gets it: the engine's
// interceptor (platform::ProfileRequestGate) asking the program's guard
// (RequestGuard, the protected family's rule: the whitelist, the embedded
// list, no workers, the pinned hosts' verdicts) over the site configuration
// built into this binary, loaded as the program loads it.
// It counts the checks and the time spent in them, so that the check's own
// share of the gate's cost shows apart from the engine's.

#include "browser/PinnedHosts.h"
#include "browser/RequestGuard.h"
#include "browser/WhitelistFilter.h"
#include "core/AppData.h"
#include "platform/webengine/ProfileRequestGate.h"

#include <QtGlobal>

#include <memory>

class WhitelistGate {
public:
    WhitelistGate();

    platform::ProfileRequestGate *interceptor() { return &m_gate; }

    qint64 checks() const { return m_checks; }
    qint64 refused() const { return m_refused; }
    qint64 checkNs() const { return m_checkNs; }
    void resetCounts();

private:
    // Never answers: no pinned host is confirmed (the bench asks none).
    struct SilentVerifier : HostVerifier {
        void verify(const pinning::PinSet &, std::function<void(const Verdict &)>) override {}
    };

    bool mayGo(const platform::PageRequest &request);

    AppData m_app;
    WhitelistFilter m_filter;
    SilentVerifier m_verifier;
    std::unique_ptr<PinnedHosts> m_pins;
    std::unique_ptr<RequestGuard> m_guard;
    platform::ProfileRequestGate m_gate;
    qint64 m_checks = 0;
    qint64 m_refused = 0;
    qint64 m_checkNs = 0;
};
