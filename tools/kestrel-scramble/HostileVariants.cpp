/*
 * Takes an address apart into scheme, host, port and tail and joins the pieces again as look-alike
 * addresses, so that a whitelist pattern can be tried against each. split() does the parsing for
 * both originOf() and hostileVariants(), which return an empty result when it refuses the address.
 * describe() and remedy() turn a variant's kind into message text. No state is kept between calls.
 */
#include "HostileVariants.h"

namespace scrambletool {

namespace {

// A name under the reserved .invalid domain: never a real host, never the bank's.
constexpr std::string_view kForeignHost = "attacker.invalid";

struct Parts {
    std::string scheme;
    std::string hostPort; // host, and ":port" when the address names one
    std::string host;
    std::string port;     // digits only, empty when none
    std::string tail;     // path, query and fragment; "/" when there are none
};

bool isSchemeChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+'
        || c == '-' || c == '.';
}

bool allDigits(std::string_view text)
{
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return !text.empty();
}

bool split(std::string_view address, Parts &parts)
{
    const auto schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos || schemeEnd == 0)
        return false;
    for (const char c : address.substr(0, schemeEnd)) {
        if (!isSchemeChar(c))
            return false;
    }
    const auto authorityStart = schemeEnd + 3;
    auto authorityEnd = address.find_first_of("/?#", authorityStart);
    if (authorityEnd == std::string_view::npos)
        authorityEnd = address.size();
    std::string_view hostPort = address.substr(authorityStart, authorityEnd - authorityStart);
    if (const auto at = hostPort.rfind('@'); at != std::string_view::npos)
        hostPort.remove_prefix(at + 1);
    std::string_view host = hostPort;
    std::string_view port;
    const auto colon = hostPort.rfind(':');
    const auto bracket = hostPort.rfind(']');
    // A colon inside brackets belongs to an IPv6 host: "[::1]" has no port, "[::1]:8443" has port
    // 8443.
    if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
        host = hostPort.substr(0, colon);
        port = hostPort.substr(colon + 1);
        if (!allDigits(port))
            return false;
    }
    if (host.empty())
        return false;
    parts.scheme = address.substr(0, schemeEnd);
    parts.hostPort = hostPort;
    parts.host = host;
    parts.port = port;
    parts.tail = authorityEnd < address.size() ? std::string(address.substr(authorityEnd)) : "/";
    return true;
}

} // namespace

const char *describe(VariantKind kind)
{
    switch (kind) {
    case VariantKind::ForeignQuery:
        return "the bank address in the query string of a foreign host";
    case VariantKind::ForeignPath:
        return "the bank host in the path of a foreign host";
    case VariantKind::UserInfo:
        return "the bank host before \"@\", a foreign host after it";
    case VariantKind::LongerHost:
        return "the bank host as the start of a longer, foreign host";
    case VariantKind::OtherPort:
        return "the bank host on another port";
    case VariantKind::PlainHttp:
        return "the bank host over plain http";
    }
    return "";
}

const char *remedy(VariantKind kind)
{
    switch (kind) {
    case VariantKind::ForeignQuery:
    case VariantKind::ForeignPath:
        return "anchor it with \"^\" and write scheme and host out, with nothing that can match \"/\" before the host";
    case VariantKind::UserInfo:
    // These three put something other than "/" right after the bank's host or port, so one remedy
    // covers them.
    case VariantKind::LongerHost:
    case VariantKind::OtherPort:
        return "end the host, or its port, with \"/\"";
    case VariantKind::PlainHttp:
        return "write the scheme out as \"https\"";
    }
    return "";
}

std::string originOf(std::string_view address)
{
    Parts parts;
    return split(address, parts) ? parts.scheme + "://" + parts.hostPort : std::string();
}

std::vector<HostileVariant> hostileVariants(std::string_view address)
{
    Parts p;
    if (!split(address, p))
        return {};
    std::vector<std::string> tails{p.tail};
    // Skipped when the address's own tail is "/", which would only repeat each variant. An https
    // address without a port thus yields 7 variants for the tail "/" and 14 for "/login".
    if (p.tail != "/")
        tails.emplace_back("/");
    const std::string foreign(kForeignHost);
    const std::string portPart = p.port.empty() ? std::string() : ":" + p.port;

    std::vector<HostileVariant> variants;
    const auto add = [&](VariantKind kind, std::string variant) {
        variants.push_back({kind, std::move(variant)});
    };
    add(VariantKind::ForeignQuery, "https://" + foreign + "/?next=" + std::string(address));
    if (p.tail != "/")
        add(VariantKind::ForeignQuery, "https://" + foreign + "/?next=" + p.scheme + "://" + p.hostPort + "/");
    for (const auto &tail : tails)
        add(VariantKind::ForeignPath, "https://" + foreign + "/" + p.hostPort + tail);
    for (const auto &tail : tails)
        add(VariantKind::UserInfo, p.scheme + "://" + p.hostPort + "@" + foreign + tail);
    for (const auto &tail : tails) {
        // The first host goes on after a dot, the second lengthens the bank's last label, as in
        // "ebank.examplex.invalid"; a pattern may refuse one and admit the other. The port is kept
        // for patterns that ask for it.
        add(VariantKind::LongerHost, p.scheme + "://" + p.host + "." + foreign + portPart + tail);
        add(VariantKind::LongerHost, p.scheme + "://" + p.host + "x.invalid" + portPart + tail);
    }
    for (const auto &tail : tails) {
        if (p.port.empty()) {
            add(VariantKind::OtherPort, p.scheme + "://" + p.host + ":1" + tail);
        } else {
            // A port that starts with the bank's, and a different one.
            add(VariantKind::OtherPort, p.scheme + "://" + p.host + ":" + p.port + "0" + tail);
            // For port 8443 the variants use 84430 and 1. When the bank's own port is 1, the
            // second would be the bank address itself.
            if (p.port != "1")
                add(VariantKind::OtherPort, p.scheme + "://" + p.host + ":1" + tail);
        }
    }
    if (p.scheme == "https") {
        for (const auto &tail : tails)
            add(VariantKind::PlainHttp, "http://" + p.hostPort + tail);
    }
    return variants;
}

} // namespace scrambletool
