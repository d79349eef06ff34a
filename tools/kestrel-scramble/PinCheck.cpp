/*
 * Turns the parsed pin sets into build findings, in two independent passes. pinSetFindings()
 * judges each set by itself: its problems become errors, and only a set without problems is looked
 * at for pin count, backup and expiry. unpinnedHostFindings() goes the other way, from the
 * admitted links to the sets: httpsEndpoint() reduces each address to a host and port, which is
 * looked up among those the sets name. Both go on after a finding, so one run reports them all.
 */
#include "PinCheck.h"

#include "HostileVariants.h"

#include <optional>
#include <set>
#include <utility>

namespace scrambletool {

namespace {

std::string lowerCased(std::string text)
{
    for (char &c : text) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return text;
}

std::string hostPort(const std::string &host, int port)
{
    return host + ':' + std::to_string(port);
}

// "pins 2 for ebank.example:443", or "pins 2" while the host is unknown.
std::string nameOf(const siteconfig::PinSetEntry &entry)
{
    std::string name = "pins " + std::to_string(entry.index);
    if (!entry.set.host.empty())
        name += " for " + hostPort(entry.set.host, entry.set.port);
    return name;
}

// The host (lower case) and port a connection to an https address goes to,
// or nothing for any other address.
std::optional<std::pair<std::string, int>> httpsEndpoint(const std::string &address)
{
    // Lower case makes the scheme test below ignore case and gives the spelling that is later
    // compared exactly with a set's host. An address without an origin yields an empty string,
    // which fails that test too.
    const std::string origin = lowerCased(originOf(address));
    constexpr std::string_view scheme = "https://";
    if (origin.compare(0, scheme.size(), scheme) != 0)
        return std::nullopt;
    std::string host = origin.substr(scheme.size());
    int port = 443;
    const auto colon = host.rfind(':');
    const auto bracket = host.rfind(']');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        const std::string digits = host.substr(colon + 1); // digits only, as originOf checked
        // std::stoi() throws on a number too big for int; five digits reach 99999 at most.
        if (digits.size() > 5)
            return std::nullopt; // no port: the address is no connection's
        port = std::stoi(digits);
        host.resize(colon);
    }
    return std::make_pair(std::move(host), port);
}

// Six calendar months on, or the month's last day where that day is missing.
std::chrono::sys_days sixMonthsAfter(std::chrono::sys_days day)
{
    using namespace std::chrono;
    // Adding months keeps the day number: 31 August 2025 gives 31 February 2026, which is not ok()
    // and becomes 28 February. Converted to sys_days as it is, it would run on to 3 March.
    year_month_day later = year_month_day(day) + months(6);
    if (!later.ok())
        later = later.year() / later.month() / last;
    return sys_days(later);
}

} // namespace

std::vector<Finding> pinSetFindings(const std::vector<siteconfig::PinSetEntry> &sets,
                                    const std::string &file, std::chrono::sys_days today)
{
    std::vector<Finding> findings;
    const auto add = [&](Severity severity, std::string message) {
        findings.push_back({severity, file, std::move(message)});
    };
    for (const siteconfig::PinSetEntry &entry : sets) {
        const std::string name = nameOf(entry);
        for (const std::string &problem : entry.problems)
            add(Severity::Error, name + " " + problem + "; the program leaves the whole set out");
        if (!entry.problems.empty())
            continue;
        const pinning::PinSet &set = entry.set;
        if (set.pins.size() < 2)
            add(Severity::Warning, name + " has only one pin; pin a second key, kept offline, so that the live key can be replaced without locking out the installs that carry this set");
        bool hasBackup = false;
        for (const pinning::Pin &pin : set.pins)
            hasBackup = hasBackup || pin.backup;
        if (!hasBackup)
            add(Severity::Warning, name + " marks no pin backup=\"true\"; pin the key kept offline for the day the live one must go, and mark it");
        const std::string expires = siteconfig::formatDay(set.expires);
        // Expiry is tested first because a past date also lies below the six-month limit; a set
        // gets one date warning at most. The limit itself counts: on 10 January 2026 a set that
        // expires on 10 July 2026 is warned about, one that expires on 11 July is not.
        if (set.expiredOn(today)) {
            add(Severity::Warning, name + " expired on " + expires
                                       + ", so the program only warns when the host shows another key; set a later expires date");
        } else if (set.expires <= sixMonthsAfter(today)) {
            add(Severity::Warning, name + " expires on " + expires + ", within six months of "
                                       + siteconfig::formatDay(today)
                                       + "; installs still in use then stop holding the host to its keys, so move the date ahead in this release");
        }
    }
    return findings;
}

std::vector<Finding> unpinnedHostFindings(const std::vector<siteconfig::PinSetEntry> &sets,
                                          const std::vector<AdmittedLink> &links, const std::string &file)
{
    // A set with problems still names its host: its errors say what to fix,
    // and a warning that the host has no set would mislead.
    std::set<std::pair<std::string, int>> pinned;
    for (const siteconfig::PinSetEntry &entry : sets)
        pinned.insert({entry.set.host, entry.set.port});
    std::vector<Finding> findings;
    std::set<std::pair<std::string, int>> reported;
    for (const AdmittedLink &link : links) {
        const auto endpoint = httpsEndpoint(link.address);
        // The order matters: the endpoint is tested before it is dereferenced, and insert() comes
        // last so that it records only unpinned endpoints. Its second member is false for a
        // repeat, so two links to one host and port give one warning, with the first link's key.
        if (!endpoint || pinned.count(*endpoint) || !reported.insert(*endpoint).second)
            continue;
        const auto &[host, port] = *endpoint;
        std::string element = "<pins host=\"" + host + "\"";
        if (port != 443)
            element += " port=\"" + std::to_string(port) + "\"";
        findings.push_back({Severity::Warning, file,
                            "no pins for " + hostPort(host, port) + ", which the whitelist admits (key "
                                + link.key + ", \"" + link.address
                                + "\"), so any certificate the system trusts is taken for the bank's; add "
                                + element + " expires=\"YYYY-MM-DD\"> with its keys"});
    }
    return findings;
}

} // namespace scrambletool
