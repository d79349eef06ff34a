#pragma once

#include <chrono>
#include <string>
#include <vector>

// The bank's keys as the site configuration names them: for one host (and
// port), the keys a genuine certificate chain of that host must lead to.
namespace pinning {

// The SHA-256 of a certificate's DER-encoded SubjectPublicKeyInfo, in
// standard base64 (44 characters): the form maintainers copy between the
// configuration, the pin-check tool and the refusal log.
struct Pin {
    std::string sha256;
    bool backup = false;   // a key kept offline, for the day the live one must go
};

struct PinSet {
    std::string host;      // lower case, as in an address; an IP address as written
    int port = 443;
    std::vector<Pin> pins;
    std::chrono::sys_days expires{};   // past this day the set only warns

    bool expiredOn(std::chrono::sys_days today) const { return today > expires; }
};

} // namespace pinning
