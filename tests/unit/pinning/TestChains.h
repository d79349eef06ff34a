#pragma once

// The bank's genuine chain and an attacker's, made once per test program.

#include "unit/pinning/TestCertificates.h"

namespace pinning::test {

// The moment the chains are checked at. Every certificate is valid then but
// the expired ones; the leaves took effect a day before.
inline constexpr std::time_t kNow = 1750000000;   // June 2025
inline constexpr std::time_t kDay = 24 * 60 * 60;

struct TestChains {
    EvpPkeyPtr rootKey, intermediateKey, leafKey, oldRootKey, rogueKey, rogueLeafKey, loopKeyA, loopKeyB;

    std::string root;           // self-signed, UTF-8 name
    std::string intermediate;   // signed by root
    std::string expiredIntermediate;   // the intermediate's name and key, ended before kNow
    std::string oldRoot;        // self-signed, the bank's root before root
    std::string crossSigned;    // root's name and key, signed by oldRoot
    std::string leaf;           // bank.test, signed by intermediate
    std::string addressLeaf;    // 127.0.0.1 and ::1, signed by intermediate
    std::string expiredLeaf;    // bank.test, ended before kNow
    std::string otherLeaf;      // other.test: a genuine leaf of the bank's CA, for someone else

    std::string rogueRoot;          // the attacker's own root
    std::string rogueLeaf;          // bank.test, signed by rogueRoot
    std::string impostorLeaf;       // bank.test naming the intermediate as issuer, signed by the rogue key
    std::string impostorIntermediate;   // the intermediate's name on the rogue key, naming root as issuer
    std::string leafUnderLeaf;      // bank.test, signed by otherLeaf's key (no CA)
    std::string loopA, loopB;       // two CAs signing each other
    std::string leafUnderLoop;      // bank.test, signed by loopA

    static const TestChains &get();
};

// A chain valid around `now`: root, intermediate and a leaf for the
// subjectAltName entries given, with the leaf's key for a server.
struct ServedChain {
    EvpPkeyPtr leafKey;
    std::string leaf, intermediate, root;
};
ServedChain makeServedChain(const std::vector<std::string> &names, std::time_t now);

} // namespace pinning::test
