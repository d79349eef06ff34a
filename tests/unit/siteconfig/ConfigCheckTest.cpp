// The checks the build makes on a site configuration before it scrambles it:
// errors for what the program would not use as written, warnings for what
// would let the login window be led away from the bank.
#include "ConfigCheck.h"

#include "core/SiteLinkKeys.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace {

using scrambletool::checkConfiguration;
using scrambletool::ConfigFile;
using scrambletool::Finding;
using scrambletool::Severity;

// Two origins: the bank's site without a port, its e-banking on one.
std::map<std::string, std::string> bankLinks()
{
    std::map<std::string, std::string> links;
    for (const auto key : sitelinks::keyNames) {
        const std::string name(key.begin(), key.end());
        links[name] = "https://www.bank.example/k/" + name;
    }
    links["LOGIN"] = "https://ebank.bank.example:8443/login.html";
    links["CHANGECER"] = "https://www.bank.example/c?x=1-ampy=2";
    return links;
}

std::string linksXml(const std::map<std::string, std::string> &links, const std::string &extra = {})
{
    std::string xml = "<links>";
    for (const auto &[key, value] : links)
        xml += "<link key=\"" + key + "\">" + value + "</link>";
    return xml + extra + "</links>";
}

// Three made-up keys (base64 of 32 bytes each).
const std::string kPinA = "BhdZ2NJHY0hDL/gGhDgb9N3C4cPOPHZkgeeHObbDS7c=";
const std::string kPinB = "Di6ZRsQhikGGBjUqjtFktL5RN33c0tkXwWGyBu1gCb8=";
const std::string kPinC = "PdO9hStfj0Q0/q+JDkzAh2wVnFa1LhxIuYUgVKbxeZc=";

// A well-formed set: a live key and a backup, far from expiring.
std::string pinsXml(const std::string &attributes, const std::string &pins = "<pin>" + kPinA
                        + "</pin><pin backup=\"true\">" + kPinB + "</pin>")
{
    return "<pins " + attributes + ">" + pins + "</pins>";
}

// The bank's two https origins, each pinned.
const std::string kBankPins = pinsXml(R"(host="www.bank.example" expires="2030-01-01")")
    + pinsXml(R"(host="ebank.bank.example" port="8443" expires="2030-01-01")");

// The embedded entries come first, so that a whitelist pattern numbered as
// if they were its own shows in the messages; the pins too, last.
std::string whitelistXml(const std::vector<std::string> &patterns,
                         const std::vector<std::string> &embedded = {},
                         const std::string &pins = kBankPins)
{
    std::string xml = "<whitelist>" + pins;
    for (const auto &pattern : embedded)
        xml += "<embedded>" + pattern + "</embedded>";
    for (const auto &pattern : patterns)
        xml += "<url>" + pattern + "</url>";
    return xml + "</whitelist>";
}

const std::vector<std::string> kSafePatterns{R"(^https://www\.bank\.example/)",
                                             R"(^https://ebank\.bank\.example:8443/)"};
const std::string kEbank = kSafePatterns[1];
const std::string kPages = R"(<pages><page name="login" link="LOGIN"/><page name="cert" link="CHANGECER"/>)"
                           R"(<page role="requested"/></pages>)";

// The build's day, fixed. The last day of a month whose day the month six
// months on lacks (2027-02-31), so that the expiry's limit shows it.
constexpr auto kToday = std::chrono::sys_days(std::chrono::year(2026) / 8 / 31);

std::vector<Finding> check(const std::string &links, const std::string &whitelist,
                           const std::string &pages = kPages)
{
    return checkConfiguration({"links.xml", links}, {"whitelist.xml", whitelist}, {"pages.xml", pages},
                              kToday);
}

std::string dump(const std::vector<Finding> &findings)
{
    std::string text;
    for (const auto &finding : findings)
        text += scrambletool::format(finding) + "\n";
    return text.empty() ? "(no findings)" : text;
}

std::map<std::string, std::string> without(std::string key)
{
    auto links = bankLinks();
    links.erase(key);
    return links;
}

std::map<std::string, std::string> with(std::string key, std::string value)
{
    auto links = bankLinks();
    links[key] = value;
    return links;
}

struct Case {
    const char *name;
    std::string links;
    std::string whitelist;
    Severity severity;
    std::string expected; // in the message of a finding of that severity; empty: no findings at all
    std::string pages = kPages;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

const std::vector<std::string> kTwentyOne(21, R"(^https://www\.bank\.example/)");

const std::string kCdn = R"(^https://cdn\.static\.example/)";
const std::vector<std::string> kCdns{kCdn};

std::vector<std::string> safePatternsUpTo(std::size_t count)
{
    auto patterns = kSafePatterns;
    patterns.resize(count, kSafePatterns[0]);
    return patterns;
}

const Case kCases[] = {
    {"Clean", linksXml(bankLinks()), whitelistXml(kSafePatterns), Severity::Error, ""},
    // "-amp" is "&" in the page's address, as the program reads it.
    {"AmpReplacedBeforeDeciding", linksXml(bankLinks()),
     whitelistXml({kEbank, R"(^https://www\.bank\.example/c\?x=1&y=2$)"}), Severity::Error, ""},
    // The bank's own plain-http service is no hostile variant of its https one.
    {"BankOwnOriginsAreNoVariants", linksXml(with("FUNDS", "http://www.bank.example/funds")),
     whitelistXml({R"(^https?://www\.bank\.example/)", kEbank}), Severity::Error, ""},

    {"MissingKey", linksXml(without("AD")), whitelistXml(kSafePatterns), Severity::Error,
     R"(key "AD" is missing)"},
    {"EmptyKey", linksXml(with("SINA", "")), whitelistXml(kSafePatterns), Severity::Error,
     R"(key "SINA" is missing or has no address)"},
    {"EntryWithoutKey", linksXml(bankLinks(), "<link>https://x/</link>"), whitelistXml(kSafePatterns),
     Severity::Error, "entry 22 <link> has no key attribute"},
    {"UnknownKeyIsIgnoredWithAWarning", linksXml(bankLinks(), R"(<link key="login">https://x/</link>)"),
     whitelistXml(kSafePatterns), Severity::Warning, R"(unknown key "login")"},
    {"UnparsablePattern", linksXml(bankLinks()), whitelistXml({kSafePatterns[0], kEbank, "^https://(www"}),
     Severity::Error, R"(pattern 2 "^https://(www" does not compile: parse code 3)"},
    {"EmptyPattern", linksXml(bankLinks()), whitelistXml({kSafePatterns[0], "", kEbank}), Severity::Error,
     "pattern 1 is empty"},
    {"TwentyOnePatterns", linksXml(bankLinks()), whitelistXml(kTwentyOne), Severity::Error,
     "21 patterns, at most 20"},
    {"PageRefused", linksXml(bankLinks()), whitelistXml({kSafePatterns[0]}), Severity::Error,
     R"(no pattern admits "https://ebank.bank.example:8443/login.html" (key LOGIN)"},
    {"PageRefusedWithTheAmpLeftIn", linksXml(bankLinks()),
     whitelistXml({kEbank, R"(^https://www\.bank\.example/c\?x=1-ampy=2$)"}), Severity::Error,
     R"(no pattern admits "https://www.bank.example/c?x=1&y=2" (key CHANGECER)"},
    {"PageNamesNoKey", linksXml(bankLinks()), whitelistXml(kSafePatterns), Severity::Error,
     R"(page 0 names the link "Login")", R"(<pages><page link="Login"/></pages>)"},

    {"Unanchored", linksXml(bankLinks()), whitelistXml({R"(www\.bank\.example/)", kEbank}),
     Severity::Warning, R"(pattern 0 "www\.bank\.example/" is not anchored)"},
    {"HostInQueryOfForeignHost", linksXml(bankLinks()), whitelistXml({R"(^https://.*www\.bank\.example/)", kEbank}),
     Severity::Warning, R"(admits "https://attacker.invalid/?next=https://www.bank.example/k/Index")"},
    {"HostInPathOfForeignHost", linksXml(bankLinks()), whitelistXml({R"(^https://.*www\.bank\.example/)", kEbank}),
     Severity::Warning, R"(admits "https://attacker.invalid/www.bank.example/k/Index")"},
    {"HostBeforeAt", linksXml(bankLinks()), whitelistXml({R"(^https://www\.bank\.example)", kEbank}),
     Severity::Warning, R"(admits "https://www.bank.example@attacker.invalid/k/Index")"},
    {"HostAsPrefixOfALongerHost", linksXml(bankLinks()), whitelistXml({R"(^https://www\.bank\.example[^/]*/)", kEbank}),
     Severity::Warning, R"(admits "https://www.bank.example.attacker.invalid/k/Index")"},
    {"AnotherPort", linksXml(bankLinks()), whitelistXml({R"(^https://www\.bank\.example(:\z)?/)", kEbank}),
     Severity::Warning, R"(admits "https://www.bank.example:1/k/Index")"},
    {"PortWithMoreDigits", linksXml(bankLinks()), whitelistXml({kSafePatterns[0], R"(^https://ebank\.bank\.example:8443)"}),
     Severity::Warning, R"(admits "https://ebank.bank.example:84430/login.html")"},
    {"PlainHttp", linksXml(bankLinks()), whitelistXml({R"(^https?://www\.bank\.example/)", kEbank}),
     Severity::Warning, R"(admits "http://www.bank.example/k/Index")"},
    // Every pattern is looked at, not only the first that admits a variant.
    {"LoosePatternBehindAnother", linksXml(bankLinks()),
     whitelistXml({kEbank, R"(www\.bank\.example/)", R"(^https?://www\.bank\.example/)"}), Severity::Warning,
     R"(pattern 2 "^https?://www\.bank\.example/" admits "http://www.bank.example/k/Index")"},

    // The embedded list: checked as the whitelist is, numbered on its own.
    // Each list holds 20; the other's entries do not count against it.
    {"EmbeddedClean", linksXml(bankLinks()), whitelistXml(safePatternsUpTo(20), std::vector(20, kCdn)),
     Severity::Error, ""},
    {"WhitelistNumbersSkipEmbeddedEntries", linksXml(bankLinks()),
     whitelistXml({kSafePatterns[0], kEbank, "^https://(www"}, kCdns), Severity::Error,
     R"(pattern 2 "^https://(www" does not compile)"},
    {"EmbeddedEmpty", linksXml(bankLinks()), whitelistXml(kSafePatterns, {kCdn, ""}), Severity::Error,
     "embedded pattern 1 is empty"},
    {"EmbeddedUnparsable", linksXml(bankLinks()), whitelistXml(kSafePatterns, {"^https://(cdn"}),
     Severity::Error, R"(embedded pattern 0 "^https://(cdn" does not compile: parse code 3)"},
    {"TwentyOneEmbedded", linksXml(bankLinks()), whitelistXml(kSafePatterns, std::vector(21, kCdn)),
     Severity::Error, "21 embedded patterns, at most 20"},
    // A page the login window opens is navigated to, which the embedded list never admits.
    {"PageAdmittedOnlyByAnEmbeddedPattern", linksXml(bankLinks()),
     whitelistXml({kSafePatterns[0]}, {kCdn, kEbank}), Severity::Error,
     R"(no pattern admits "https://ebank.bank.example:8443/login.html" (key LOGIN, page "login"), which is opened from the login window; add a pattern that admits it (embedded pattern 1 does)"},
    {"EmbeddedUnanchored", linksXml(bankLinks()), whitelistXml(kSafePatterns, {R"(cdn\.static\.example/)"}),
     Severity::Warning, R"(embedded pattern 0 "cdn\.static\.example/" is not anchored)"},
    {"EmbeddedAdmitsAHostileVariant", linksXml(bankLinks()),
     whitelistXml(kSafePatterns, {kCdn, R"(^https://www\.bank\.example)"}), Severity::Warning,
     R"(embedded pattern 1 "^https://www\.bank\.example" admits "https://www.bank.example@attacker.invalid/k/Index")"},
    // The program compares names exactly, so this one is a navigation pattern.
    {"EmbeddedInAnotherCase", linksXml(bankLinks()),
     R"(<whitelist><url>^https://www\.bank\.example/</url><url>^https://ebank\.bank\.example:8443/</url>)"
     R"(<Embedded>^https://cdn\.static\.example/</Embedded></whitelist>)",
     Severity::Warning, "pattern 2 <Embedded> is read as a whitelist pattern"},
};

// The whitelist file with the bank's two origins pinned by `pins`.
std::string pinnedBy(const std::string &pins)
{
    return whitelistXml(kSafePatterns, {}, pins);
}

// A set for www.bank.example (expiring in 2030) with `pins` inside, and the
// ebank origin pinned well.
std::string wwwPins(const std::string &pins)
{
    return pinnedBy(pinsXml(R"(host="www.bank.example" expires="2030-01-01")", pins)
                    + pinsXml(R"(host="ebank.bank.example" port="8443" expires="2030-01-01")"));
}

// ebank's set as written by `attributes` (pins well-formed), after www's.
std::string ebankPins(const std::string &attributes)
{
    return pinnedBy(pinsXml(R"(host="www.bank.example" expires="2030-01-01")") + pinsXml(attributes));
}

const std::string kEbankPort = R"(host="ebank.bank.example" port="8443" )";

// Broken sets: the program would leave them out, so the build refuses them.
const Case kPinErrorCases[] = {
    {"NoHost", linksXml(bankLinks()), ebankPins(R"(port="8443" expires="2030-01-01")"), Severity::Error,
     "pins 1 has no host"},
    {"EmptyHost", linksXml(bankLinks()), ebankPins(R"(host="" port="8443" expires="2030-01-01")"),
     Severity::Error, "pins 1 has no host"},
    {"HostWithScheme", linksXml(bankLinks()),
     ebankPins(R"(host="https://ebank.bank.example" port="8443" expires="2030-01-01")"), Severity::Error,
     R"(has the host "https://ebank.bank.example", which is not a host name)"},
    {"HostWithPort", linksXml(bankLinks()), ebankPins(R"(host="ebank.bank.example:8443" expires="2030-01-01")"),
     Severity::Error, R"(has the host "ebank.bank.example:8443", which is not a host name)"},
    {"PortZero", linksXml(bankLinks()), ebankPins(R"(host="ebank.bank.example" port="0" expires="2030-01-01")"),
     Severity::Error, R"(pins 1 for ebank.bank.example:443 has the port "0", which is not a port)"},
    {"PortTooLarge", linksXml(bankLinks()),
     ebankPins(R"(host="ebank.bank.example" port="65536" expires="2030-01-01")"), Severity::Error,
     R"(has the port "65536", which is not a port)"},
    {"PortNotANumber", linksXml(bankLinks()),
     ebankPins(R"(host="ebank.bank.example" port="84 43" expires="2030-01-01")"), Severity::Error,
     R"(has the port "84 43", which is not a port)"},
    {"PortEmpty", linksXml(bankLinks()), ebankPins(R"(host="ebank.bank.example" port="" expires="2030-01-01")"),
     Severity::Error, R"(has the port "", which is not a port)"},
    {"NoExpiry", linksXml(bankLinks()), ebankPins(kEbankPort), Severity::Error,
     "pins 1 for ebank.bank.example:8443 has no expires date"},
    {"ExpiryNotADay", linksXml(bankLinks()), ebankPins(kEbankPort + R"(expires="2029-02-29")"), Severity::Error,
     R"(has the expires date "2029-02-29", which is not a day written as YYYY-MM-DD)"},
    {"ExpiryMonthOutOfRange", linksXml(bankLinks()), ebankPins(kEbankPort + R"(expires="2029-13-01")"),
     Severity::Error, R"(has the expires date "2029-13-01")"},
    {"ExpiryInAnotherForm", linksXml(bankLinks()), ebankPins(kEbankPort + R"(expires="2029-1-31")"),
     Severity::Error, R"(has the expires date "2029-1-31")"},
    {"ExpiryWithTime", linksXml(bankLinks()), ebankPins(kEbankPort + R"(expires="2029-01-31T00:00")"),
     Severity::Error, R"(has the expires date "2029-01-31T00:00")"},
    {"SecondSetForAHostAndPort", linksXml(bankLinks()),
     pinnedBy(kBankPins + pinsXml(R"(host="EBANK.Bank.example" port="8443" expires="2031-01-01")")),
     Severity::Error, "pins 2 for ebank.bank.example:8443 names ebank.bank.example:8443 again"},
    // 443 written out is the port left out.
    {"SecondSetForTheDefaultPort", linksXml(bankLinks()),
     pinnedBy(kBankPins + pinsXml(R"(host="www.bank.example" port="443" expires="2031-01-01")")),
     Severity::Error, "pins 2 for www.bank.example:443 names www.bank.example:443 again"},
    {"PinTwiceInASet", linksXml(bankLinks()),
     wwwPins("<pin>" + kPinA + "</pin><pin backup=\"true\">" + kPinA + "</pin>"), Severity::Error,
     "pins 0 for www.bank.example:443 has pin 1 \"" + kPinA + "\" twice"},
    {"NoPin", linksXml(bankLinks()), wwwPins(""), Severity::Error, "pins 0 for www.bank.example:443 has no <pin>"},
    {"EntryOtherThanPin", linksXml(bankLinks()),
     wwwPins("<pin>" + kPinA + "</pin><Pin backup=\"true\">" + kPinB + "</Pin>"), Severity::Error,
     "has the entry <Pin>, which is not read"},
    {"BackupNeitherTrueNorFalse", linksXml(bankLinks()),
     wwwPins("<pin>" + kPinA + "</pin><pin backup=\"yes\">" + kPinB + "</pin>"), Severity::Error,
     R"(has pin 1 with backup="yes")"},
};

// What is not the base64 of a SHA-256, each as the only fault of a set.
const std::string kNotASha256[] = {
    "",
    "c2hvcnQ=",                                     // "short"
    "L3kOq9JmWJ6jG6tDeHGX9Wh6ZrE=",                 // 20 bytes, a SHA-1
    "BhdZ2NJHY0hDL_gGhDgb9N3C4cPOPHZkgeeHObbDS7c=", // the URL alphabet
    "BhdZ2NJHY0hDL/gGhDgb9N3C4cPOPHZkgeeHObbDS7d=", // bits set in the padding
    "BhdZ2NJHY0hDL/gGhDgb9N3C4cPOPHZkgeeHObbDS7c",  // the "=" left out
    " BhdZ2NJHY0hDL/gGhDgb9N3C4cPOPHZkgeeHObbDS7c=",
    "BhdZ2NJHY0hDL/gGhDgb9N3C4cPOPHZkgeeHObbDS7c=\n",
    "BhdZ2NJHY0hDL/gGhDgb9N3C4cPOPHZkgeeHObbDS7cA", // 33 bytes
};

TEST(ConfigCheckPins, APinNotTheBase64OfASha256IsAnError)
{
    for (const std::string &pin : kNotASha256) {
        SCOPED_TRACE(pin);
        const auto findings = check(linksXml(bankLinks()),
                                    wwwPins("<pin>" + pin + "</pin><pin backup=\"true\">" + kPinB + "</pin>"));
        ASSERT_EQ(findings.size(), 1u) << dump(findings);
        EXPECT_EQ(findings[0].severity, Severity::Error);
        EXPECT_EQ(findings[0].message.rfind("pins 0 for www.bank.example:443 has pin 0 \"" + pin
                                                + "\", which is not the base64 of a SHA-256 (32 bytes)", 0),
                  0u)
            << dump(findings);
    }
}

// Sets the program uses, but which could lock customers out at the next
// change of key, no longer or soon no longer hold the host to its keys, or
// are missing for a host the protected windows reach over https.
const Case kPinWarningCases[] = {
    {"PinsClean", linksXml(bankLinks()), whitelistXml(kSafePatterns), Severity::Error, ""},
    {"OnePin", linksXml(bankLinks()), wwwPins("<pin backup=\"true\">" + kPinA + "</pin>"), Severity::Warning,
     "pins 0 for www.bank.example:443 has only one pin"},
    {"NoBackup", linksXml(bankLinks()),
     wwwPins("<pin>" + kPinA + "</pin><pin backup=\"false\">" + kPinB + "</pin><pin>" + kPinC + "</pin>"),
     Severity::Warning, R"(pins 0 for www.bank.example:443 marks no pin backup="true")"},
    {"Expired", linksXml(bankLinks()), ebankPins(kEbankPort + R"(expires="2026-08-30")"), Severity::Warning,
     "pins 1 for ebank.bank.example:8443 expired on 2026-08-30"},
    {"ExpiresToday", linksXml(bankLinks()), ebankPins(kEbankPort + R"(expires="2026-08-31")"), Severity::Warning,
     "pins 1 for ebank.bank.example:8443 expires on 2026-08-31, within six months of 2026-08-31"},
    // Six months on from August 31st is the last day of February.
    {"ExpiresOnTheLastDayOfSixMonths", linksXml(bankLinks()), ebankPins(kEbankPort + R"(expires="2027-02-28")"),
     Severity::Warning, "expires on 2027-02-28, within six months"},
    {"ExpiresTheDayAfterSixMonths", linksXml(bankLinks()), ebankPins(kEbankPort + R"(expires="2027-03-01")"),
     Severity::Error, ""},
    {"HttpsHostWithoutPins", linksXml(bankLinks()), whitelistXml(kSafePatterns, {}, ""), Severity::Warning,
     R"(no pins for ebank.bank.example:8443, which the whitelist admits (key LOGIN, "https://ebank.bank.example:8443/login.html"))"},
    {"HttpsHostWithoutPinsOnTheDefaultPort", linksXml(bankLinks()),
     whitelistXml(kSafePatterns, {}, pinsXml(R"(host="ebank.bank.example" port="8443" expires="2030-01-01")")),
     Severity::Warning, "no pins for www.bank.example:443, which the whitelist admits (key Index,"},
    // A set for the host on another port is no set for the bank's port.
    {"HttpsHostPinnedOnAnotherPort", linksXml(bankLinks()),
     ebankPins(R"(host="ebank.bank.example" expires="2030-01-01")"), Severity::Warning,
     "no pins for ebank.bank.example:8443"},
    // Hosts compare in lower case, as the hosts of addresses do.
    {"PinsHostInCapitals", linksXml(with("LOGIN", "https://EBank.bank.example:8443/login.html")),
     whitelistXml({kSafePatterns[0], R"(^https://EBank\.bank\.example:8443/)"}, {},
                  pinsXml(R"(host="www.bank.example" expires="2030-01-01")")
                      + pinsXml(R"(host="EBANK.BANK.EXAMPLE" port="8443" expires="2030-01-01")")),
     Severity::Error, ""},
    {"PlainHttpHostNeedsNoPins", linksXml(with("FUNDS", "http://funds.bank.example/")),
     whitelistXml({kSafePatterns[0], kEbank, R"(^http://funds\.bank\.example/)"}), Severity::Error, ""},
    // The protected windows never reach an address the whitelist refuses.
    {"RefusedHttpsHostNeedsNoPins", linksXml(with("SINA", "https://weibo.example/bank")),
     whitelistXml(kSafePatterns), Severity::Error, ""},
    // Pins are no whitelist patterns, nor counted as ones.
    {"PatternNumbersSkipPins", linksXml(bankLinks()),
     whitelistXml({kSafePatterns[0], kEbank, "^https://(www"}), Severity::Error,
     R"(pattern 2 "^https://(www" does not compile)"},
    {"PinsInAnotherCase", linksXml(bankLinks()),
     whitelistXml(kSafePatterns, {}, kBankPins + R"(<Pins host="www.bank.example">^https://x/</Pins>)"),
     Severity::Warning, "pattern 0 <Pins> is read as a whitelist pattern, not as key pins"},
};

class ConfigCheck : public ::testing::TestWithParam<Case> {};

TEST_P(ConfigCheck, Finds)
{
    const Case &c = GetParam();
    const auto findings = check(c.links, c.whitelist, c.pages);
    if (c.expected.empty()) {
        EXPECT_TRUE(findings.empty()) << dump(findings);
        return;
    }
    bool found = false;
    for (const auto &finding : findings)
        found = found || (finding.severity == c.severity && finding.message.find(c.expected) != std::string::npos);
    EXPECT_TRUE(found) << "expected " << (c.severity == Severity::Error ? "error" : "warning") << " with: "
                       << c.expected << "\n" << dump(findings);
    // A warning alone never stops the build.
    if (c.severity == Severity::Warning) {
        EXPECT_FALSE(scrambletool::hasError(findings)) << dump(findings);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigCheck, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(PinErrors, ConfigCheck, ::testing::ValuesIn(kPinErrorCases),
                         [](const auto &info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(PinWarnings, ConfigCheck, ::testing::ValuesIn(kPinWarningCases),
                         [](const auto &info) { return std::string(info.param.name); });

std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The configurations we ship pass the build's checks without a word, with the
// program's own page table.
TEST(ConfigCheckShipped, BothSitesHaveNoFindings)
{
    const std::string pages = readFile(KV_PAGES_XML);
    ASSERT_NE(pages.find("link="), std::string::npos);
    for (const std::string site : {"demo", "production"}) {
        std::string links = readFile(KV_CONFIG_DIR "/" + site + "/links.xml");
        std::string whitelist = readFile(KV_CONFIG_DIR "/" + site + "/whitelist.xml");
        // The build fills these in; the demo keys are made then, so any
        // well-formed pins and a far date stand in for them here.
        const std::pair<std::string, std::string> filled[] = {
            {"@KESTREL_DEMO_PORT@", KV_DEMO_PORT},
            {"@KESTREL_DEMO_TLS_PORT@", KV_DEMO_TLS_PORT},
            {"@KESTREL_DEMO_TLS_PIN@", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA="},
            {"@KESTREL_DEMO_TLS_BACKUP_PIN@", "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA="},
            {"@KESTREL_DEMO_TLS_PIN_EXPIRES@", "2099-12-31"},
        };
        for (std::string *text : {&links, &whitelist}) {
            for (const auto &[placeholder, value] : filled)
                for (auto at = text->find(placeholder); at != std::string::npos; at = text->find(placeholder))
                    text->replace(at, placeholder.size(), value);
        }
        EXPECT_EQ(dump(check(links, whitelist, pages)), "(no findings)") << site;
    }
}

} // namespace
