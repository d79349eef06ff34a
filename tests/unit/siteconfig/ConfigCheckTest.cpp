// The checks the build makes on a site configuration before it scrambles it:
// errors for what the program would not use as written, warnings for what
// would let the login window be led away from the bank.
#include "ConfigCheck.h"

#include "core/SiteLinkKeys.h"

#include <gtest/gtest.h>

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

// The embedded entries come first, so that a whitelist pattern numbered as
// if they were its own shows in the messages.
std::string whitelistXml(const std::vector<std::string> &patterns,
                         const std::vector<std::string> &embedded = {})
{
    std::string xml = "<whitelist>";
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

std::vector<Finding> check(const std::string &links, const std::string &whitelist,
                           const std::string &pages = kPages)
{
    return checkConfiguration({"links.xml", links}, {"whitelist.xml", whitelist}, {"pages.xml", pages});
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
        for (std::string *text : {&links, &whitelist}) {
            for (auto at = text->find("@KESTREL_DEMO_PORT@"); at != std::string::npos;
                 at = text->find("@KESTREL_DEMO_PORT@"))
                text->replace(at, 19, KV_DEMO_PORT);
        }
        EXPECT_EQ(dump(check(links, whitelist, pages)), "(no findings)") << site;
    }
}

} // namespace
