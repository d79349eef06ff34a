#include "siteconfig/PinSetXml.h"

#include "siteconfig/EntryText.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <utility>

namespace siteconfig {

namespace {

constexpr char kPinEntry[] = "pin";

std::string inQuotes(std::string_view text)
{
    std::string out;
    out += '"';
    out += text;
    out += '"';
    return out;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string lowerCased(std::string_view text)
{
    std::string out(text);
    for (char &c : out) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return out;
}

// A name or IPv4 address (letters, digits, "-", "."), or an IPv6 address in
// brackets, as the host stands in an address. What else maintainers write
// here (a scheme, a port, a path) would never equal the host of a connection.
bool isHost(std::string_view host)
{
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        for (const char c : host.substr(1, host.size() - 2)) {
            if (!isDigit(c) && !(c >= 'a' && c <= 'f') && c != ':' && c != '.')
                return false;
        }
        return true;
    }
    for (const char c : host) {
        if (!isDigit(c) && !(c >= 'a' && c <= 'z') && c != '-' && c != '.')
            return false;
    }
    return !host.empty();
}

std::optional<int> parsePort(std::string_view text)
{
    if (text.empty() || text.size() > 5)
        return std::nullopt;
    int port = 0;
    for (const char c : text) {
        if (!isDigit(c))
            return std::nullopt;
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (isDigit(c))
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

std::string hostPort(const pinning::PinSet &set)
{
    return set.host + ':' + std::to_string(set.port);
}

void readHostAndPort(const pugi::xml_node &element, PinSetEntry &entry)
{
    const pugi::xml_attribute host = element.attribute("host");
    entry.set.host = lowerCased(host.value());
    if (entry.set.host.empty()) {
        entry.problems.push_back(
            "has no host; name the host as in the bank's address, e.g. <pins host=\"ebank.kestrel.example\">");
    } else if (!isHost(entry.set.host)) {
        entry.problems.push_back("has the host " + inQuotes(host.value())
                                 + ", which is not a host name or address; write the host alone, without scheme, port or path");
    }
    if (const pugi::xml_attribute port = element.attribute("port")) {
        if (const auto number = parsePort(port.value()))
            entry.set.port = *number;
        else
            entry.problems.push_back("has the port " + inQuotes(port.value())
                                     + ", which is not a port; write a number from 1 to 65535, or leave it out for 443");
    }
}

void readExpiry(const pugi::xml_node &element, PinSetEntry &entry)
{
    const pugi::xml_attribute expires = element.attribute("expires");
    if (!expires) {
        entry.problems.push_back("has no expires date; add expires=\"YYYY-MM-DD\", the last day the pins are enforced");
    } else if (const auto day = parseDay(expires.value())) {
        entry.set.expires = *day;
    } else {
        entry.problems.push_back("has the expires date " + inQuotes(expires.value())
                                 + ", which is not a day written as YYYY-MM-DD");
    }
}

void readPins(const pugi::xml_node &element, PinSetEntry &entry)
{
    int index = 0;
    std::set<std::string> seen;
    for (const pugi::xml_node child : element.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const std::string name = "pin " + std::to_string(index++);
        if (std::strcmp(child.name(), kPinEntry) != 0) {
            entry.problems.push_back("has the entry <" + std::string(child.name())
                                     + ">, which is not read; write each key as <pin>, in lower case");
            continue;
        }
        pinning::Pin pin;
        pin.sha256 = entryText(child);
        if (!isSha256Base64(pin.sha256)) {
            entry.problems.push_back("has " + name + " " + inQuotes(pin.sha256)
                                     + ", which is not the base64 of a SHA-256 (32 bytes): write its 44 characters, the closing \"=\" included, without white space");
            continue;
        }
        if (const pugi::xml_attribute backup = child.attribute("backup")) {
            const std::string_view value = backup.value();
            if (value != "true" && value != "false")
                entry.problems.push_back("has " + name + " with backup=" + inQuotes(value)
                                         + "; write backup=\"true\" or leave it out");
            pin.backup = value == "true";
        }
        if (!seen.insert(pin.sha256).second) {
            entry.problems.push_back("has " + name + " " + inQuotes(pin.sha256) + " twice; keep one");
            continue;
        }
        entry.set.pins.push_back(std::move(pin));
    }
    // A set without keys could never be met: every connection to the host
    // would be refused until the set expires.
    if (index == 0)
        entry.problems.push_back("has no <pin>; add the keys, or remove the element to leave the host unpinned");
}

} // namespace

std::vector<PinSetEntry> readPinSets(const pugi::xml_node &root)
{
    std::vector<PinSetEntry> entries;
    std::set<std::pair<std::string, int>> named;
    for (const pugi::xml_node element : root.children()) {
        if (element.type() != pugi::node_element || element.name() != kPinsEntry)
            continue;
        PinSetEntry entry;
        entry.index = int(entries.size());
        readHostAndPort(element, entry);
        readExpiry(element, entry);
        readPins(element, entry);
        if (!entry.set.host.empty() && !named.insert({entry.set.host, entry.set.port}).second) {
            entry.problems.push_back("names " + hostPort(entry.set)
                                     + " again; an earlier <pins> already pins it, keep one set per host and port");
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::chrono::sys_days> parseDay(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    const auto number = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (!isDigit(text[i]))
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const auto year = number(0, 4);
    const auto month = number(5, 2);
    const auto day = number(8, 2);
    if (!year || !month || !day)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year(*year), std::chrono::month(unsigned(*month)),
                                           std::chrono::day(unsigned(*day))};
    if (!date.ok())
        return std::nullopt;
    return std::chrono::sys_days(date);
}

std::string formatDay(std::chrono::sys_days day)
{
    const std::chrono::year_month_day date(day);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    return text;
}

bool isSha256Base64(std::string_view text)
{
    // 32 bytes are 256 bits: 42 characters of six bits and a 43rd whose last
    // two bits are padding, so must be zero in the one form a digest is
    // written in; then one "=".
    if (text.size() != 44 || text[43] != '=')
        return false;
    for (std::size_t i = 0; i < 43; ++i) {
        const int value = base64Value(text[i]);
        if (value < 0 || (i == 42 && (value & 3) != 0))
            return false;
    }
    return true;
}

} // namespace siteconfig
