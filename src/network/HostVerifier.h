#pragma once

#include "pinning/PinSet.h"

#include <QString>
#include <QStringList>

#include <functional>

// Asks a pinned host, over a connection of the program's own, whether the
// key it presents leads to one of the bank's pins. The program's backend
// shakes hands through the proxy the pages use and sends nothing; tests
// answer as they like.
class HostVerifier {
public:
    struct Verdict {
        bool genuine = false;
        QString reason;          // for maintainers: why a host was not confirmed
        QStringList servedPins;  // the pins of the chain the host served, leaf first
    };

    virtual ~HostVerifier() = default;

    // Calls `done` exactly once, later, from the event loop (never from
    // inside this call).
    virtual void verify(const pinning::PinSet &pins, std::function<void(const Verdict &)> done) = 0;
};
