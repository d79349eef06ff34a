#pragma once

// The pin rule: whether the certificates a server sent lead, signature by
// signature, from a leaf for the host to one of the bank's pinned keys.

#include "pinning/ChainResult.h"
#include "pinning/PinSet.h"

#include <ctime>
#include <string>
#include <vector>

namespace pinning {

class ChainCheck
{
public:
    // Certificates on one path, leaf included; a longer one is cut off there.
    static constexpr int kMaxPathLength = 10;

    // servedDer: the server's certificates, DER, leaf first and the rest in
    // whatever order it sent them. anchorsDer: certificates the server did not
    // send that may continue the path (the machine's trust store, a root kept
    // by the bank); may be empty. A pinned certificate counts only when the
    // path reaches it: one merely appended to the chain proves nothing.
    // pins.expires is left to the caller; pins.host and pins.port are not
    // read, host is what the leaf must match (a name, or an IPv4 or IPv6
    // address, the latter with or without brackets).
    ChainResult check(const std::vector<std::string> &servedDer, const std::string &host,
                      const PinSet &pins, std::time_t now,
                      const std::vector<std::string> &anchorsDer) const;
};

} // namespace pinning
