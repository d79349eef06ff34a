#pragma once
// The build's checks of the bank's key pins (the <pins> entries of the
// whitelist file). Errors for a set the program would leave out; warnings for
// a set it uses but that could lock customers out at the next change of key,
// or that has stopped (or is about to stop) holding the host to its keys, and
// for a bank host the login window reaches over https without any pins.

#include "ConfigCheck.h"

#include "siteconfig/PinSetXml.h"

#include <chrono>
#include <string>
#include <vector>

namespace scrambletool {

// An address of the link table that the whitelist admits, so one the
// protected windows reach.
struct AdmittedLink {
    std::string key;
    std::string address;
};

// The problems of each set as errors, and for each set the program uses:
// fewer than two pins, no backup pin, an expiry date past or within six
// months of `today`.
std::vector<Finding> pinSetFindings(const std::vector<siteconfig::PinSetEntry> &sets,
                                    const std::string &file, std::chrono::sys_days today);

// A warning for each https host and port of `links` that no set names (once,
// with the first key that uses it).
std::vector<Finding> unpinnedHostFindings(const std::vector<siteconfig::PinSetEntry> &sets,
                                          const std::vector<AdmittedLink> &links, const std::string &file);

} // namespace scrambletool
