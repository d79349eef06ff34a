#pragma once

// What ChainCheck found out about a server's certificates.

#include <string>
#include <vector>

namespace pinning {

enum class Verdict {
    Genuine,       // a verified path from the leaf reaches a pinned key
    NotGenuine,    // a verified path ends at a root, but no key on it is pinned
    Unverifiable,  // no certificates, an unreadable leaf, or a path that breaks off
    WrongHost,     // the leaf is not for the host asked for
    OutOfDate,     // the leaf is not valid at the time of the check
};

// "genuine", "not-genuine", ... as the tool and the log print it.
const char *verdictName(Verdict verdict);

struct ChainResult {
    Verdict verdict = Verdict::Unverifiable;
    std::string matchedPin;       // set when Genuine
    bool matchedBackup = false;   // the match was a backup pin: the bank has rotated its key
    // One per certificate the server sent, in its order; empty for one that
    // cannot be read.
    std::vector<std::string> servedPins;
    // The verified path as far as it went, leaf first (the leaf alone when it
    // failed the host or the dates): subjects (RFC 2253, UTF-8) and pins.
    std::vector<std::string> pathSubjects;
    std::vector<std::string> pathPins;
    std::string reason;           // one English sentence for maintainers
};

} // namespace pinning
