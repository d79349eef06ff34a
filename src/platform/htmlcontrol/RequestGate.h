#pragma once

#include "platform/htmlcontrol/RequestKind.h"

#include <QString>

#include <functional>

namespace platform {

// One request the engine is about to send, from whichever frame, realm or
// worker of a profile made it.
struct PageRequest {
    QString address;   // in the encoded form of every event
    RequestKind kind = RequestKind::Other;
    QString page;      // the address of the top document it is made for, when the engine knows it
};

// Whether a request may be sent. The engine holds the request until the
// answer, and sends nothing of it when the answer is no.
using RequestGate = std::function<bool(const PageRequest &request)>;

// The gates of the engine's two profiles: the protected family's (the login
// window and the windows its pages open) and every other window's. Until the
// program sets its own, both refuse every request that would leave the
// machine's own page scheme, so a page made too early sends nothing.
struct RequestGates {
    RequestGate family;
    RequestGate free;

    // For tests and benchmarks whose pages are not the bank's.
    static RequestGates admittingAll()
    {
        const RequestGate all = [](const PageRequest &) { return true; };
        return {all, all};
    }
};

} // namespace platform
