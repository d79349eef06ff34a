#pragma once
// Addresses an attacker can make that look like a bank address to a loosely
// written whitelist pattern. A pattern that admits one of them lets the login
// window be led away from the bank, so the build warns about it.

#include <string>
#include <string_view>
#include <vector>

namespace scrambletool {

enum class VariantKind {
    ForeignQuery,  // the bank address in the query string of a foreign host
    ForeignPath,   // the bank host in the path of a foreign host
    UserInfo,      // the bank host before "@", the foreign host after it
    LongerHost,    // the bank host as the start of a longer, foreign host
    OtherPort,     // the bank host on another port
    PlainHttp,     // the bank host over http where the bank uses https
};

// What the kind means, for messages ("the bank host before \"@\" ...").
const char *describe(VariantKind kind);

// How to write a pattern that does not admit the kind.
const char *remedy(VariantKind kind);

struct HostileVariant {
    VariantKind kind;
    std::string address;
};

// Scheme and authority ("https://host:port"), or empty when `address` has no
// "scheme://" with a host. Addresses with the same origin share variants.
std::string originOf(std::string_view address);

// The variants of one bank address, grouped by kind in the order of
// VariantKind. Each kind is tried with the address's own path and with "/",
// since a pattern may pin either. Empty when the address has no origin.
std::vector<HostileVariant> hostileVariants(std::string_view address);

} // namespace scrambletool
