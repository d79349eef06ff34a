#pragma once
// The bank's key pins in the whitelist file, read the same way by the program
// and by the build's check, so that the program uses exactly what the check
// passed. Plain C++ (the scrambler tool builds it without Qt).
//
// Shape: elements named exactly "pins", directly under the root:
//   <pins host="ebank.kestrel.example" port="443" expires="2027-12-31">
//     <pin>BASE64-SHA256-OF-SPKI</pin>
//     <pin backup="true">BASE64-SHA256-OF-SPKI</pin>
//   </pins>
// host: required, a host name or IP address as in an address (no scheme,
// port or path), lower-cased when read. port: 1..65535, 443 when absent.
// expires: YYYY-MM-DD, required. Each <pin>: the base64 of a 32-byte SHA-256
// in its canonical 44-character form; backup: "true" or "false" (the default).

#include "pinning/PinSet.h"

#include <pugixml.hpp>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace siteconfig {

inline constexpr std::string_view kPinsEntry = "pins";

// One <pins> element. The program uses `set` only when `problems` is empty:
// a set read in part could hold the old key without the new one and lock
// customers out, where a set left out only leaves the host unpinned (and the
// build refuses the file anyway).
struct PinSetEntry {
    int index = 0;                     // among the file's <pins> elements, from 0
    pinning::PinSet set;               // as far as it could be read
    std::vector<std::string> problems; // each a sentence fragment naming what is wrong and the fix
};

// Every element named "pins" among `root`'s children, in order. A later set
// for a host and port that an earlier one already names has a problem, so the
// first one is used.
std::vector<PinSetEntry> readPinSets(const pugi::xml_node &root);

// The day written as YYYY-MM-DD (exactly: four, two and two digits), or
// nullopt when it is not a day of the calendar.
std::optional<std::chrono::sys_days> parseDay(std::string_view text);

// YYYY-MM-DD.
std::string formatDay(std::chrono::sys_days day);

// Whether `text` is the canonical standard base64 of exactly 32 bytes.
bool isSha256Base64(std::string_view text);

} // namespace siteconfig
