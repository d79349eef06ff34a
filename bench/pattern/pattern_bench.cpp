// The navigation filter's real workload: a whitelist of 20 anchored patterns,
// tried in order against an address until one admits it, each pattern
// compiled afresh for every address and thrown away. Measured for our engine
// and, on equivalent patterns, for QRegularExpression and std::regex.
//
// Run: pattern_bench [--benchmark_min_time=2]
// "per_address" is the time one filter decision takes.

#include "pattern/WhitelistPatterns.h"

#include <QRegularExpression>
#include <QString>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

// One rule in two spellings, to be edited together. checkAgreement notices a mismatch only if one
// of kAddresses brings it out.
struct Entry {
    // Not usable as a PCRE pattern: "cdn\z" here means cdn and one or more digits, while in PCRE
    // \z is the end of the subject.
    const char16_t *dialect; // the whitelist entry as stored
    // Read by two engines, so it has to keep to syntax that both PCRE and the ECMAScript grammar
    // of std::regex accept, such as (?:...) and {4}.
    const char *pcre;        // the same rule for QRegularExpression and std::regex
};

// Our dialect differs where it matters: "\d" "\w" "\z" "\h" are groups of
// ASCII sets, (X) captures nothing, and "|" joins single operands.
constexpr std::array<Entry, whitelist::kPatternSlots> kWhitelist{{
    {u"^https://ebank\\.kestrel\\.example/", "^https://ebank\\.kestrel\\.example/"},
    {u"^https://ebank\\.kestrel\\.example:443/", "^https://ebank\\.kestrel\\.example:443/"},
    {u"^https://login\\.kestrel\\.example/", "^https://login\\.kestrel\\.example/"},
    {u"^https://pay\\.kestrel\\.example/", "^https://pay\\.kestrel\\.example/"},
    {u"^https://card\\.kestrel\\.example/", "^https://card\\.kestrel\\.example/"},
    {u"^https://www\\.kestrel\\.example/", "^https://www\\.kestrel\\.example/"},
    {u"^http://www\\.kestrel\\.example/", "^http://www\\.kestrel\\.example/"},
    {u"^https://static\\d?\\.kestrel\\.example/", "^https://static[0-9]?\\.kestrel\\.example/"},
    {u"^https://cdn\\z\\.kestrel\\.example/", "^https://cdn[0-9]+\\.kestrel\\.example/"},
    {u"^https://(ebank)|(netbank)\\.kestrel\\.example/",
     "^https://(?:ebank|netbank)\\.kestrel\\.example/"},
    {u"^https://news\\.kestrel\\.example/\\w/", "^https://news\\.kestrel\\.example/[a-zA-Z]+/"},
    {u"^https://stock\\.kestrel\\.example/quote\\?code=\\z",
     "^https://stock\\.kestrel\\.example/quote\\?code=[0-9]+"},
    {u"^https://map\\.kestrel\\.example/branch/\\z$",
     "^https://map\\.kestrel\\.example/branch/[0-9]+$"},
    {u"^https://help\\.kestrel\\.example/[a-z0-9\\-]+\\.html$",
     "^https://help\\.kestrel\\.example/[a-z0-9\\-]+\\.html$"},
    {u"^https://weibo\\.example/kestrelbank", "^https://weibo\\.example/kestrelbank"},
    {u"^https://download\\.kestrel\\.example/security/",
     "^https://download\\.kestrel\\.example/security/"},
    {u"^https://cert\\.kestrel\\.example/renew\\?step=[1-5]$",
     "^https://cert\\.kestrel\\.example/renew\\?step=[1-5]$"},
    {u"^https://(\\w\\.)?kestrel-ebank\\.example/", "^https://(?:[a-zA-Z]+\\.)?kestrel-ebank\\.example/"},
    {u"^https://ebank\\.kestrel\\.example\\.cn/", "^https://ebank\\.kestrel\\.example\\.cn/"},
    {u"^https://open\\.kestrel\\.example/apply\\?type=[a-z]+&id=\\h\\h\\h\\h",
     "^https://open\\.kestrel\\.example/apply\\?type=[a-z]+&id=[0-9a-fA-F]{4}"},
}};

// What the login window meets: mostly the bank's own pages (first patterns),
// a few further down the list, one for the last pattern, and many refusals
// (foreign hosts, look-alikes, trusted names in the query or user part).
const std::vector<std::string> kAddresses{
    "https://ebank.kestrel.example/login",
    "https://ebank.kestrel.example/ebank/account/overview?id=6222020200112233445&lang=zh_CN",
    "https://ebank.kestrel.example/ebank/transfer.do?step=2&token=8f3a9c0d11e24b6b",
    "https://login.kestrel.example/sso?service=https%3A%2F%2Febank.kestrel.example%2F",
    "https://static2.kestrel.example/css/main.css",
    "https://cdn17.kestrel.example/js/app.min.js",
    "https://map.kestrel.example/branch/10452",
    "https://cert.kestrel.example/renew?step=3",
    "https://open.kestrel.example/apply?type=card&id=00af",
    "https://evil.example/",
    "https://ebank.kestrel.example.evil.example/login",
    "http://ebank.kestrel.example/login",
    "https://evil.example/?next=https://ebank.kestrel.example/",
    "https://ebank.kestrel.example@evil.example/login",
    "https://www.search.example/search?q=kestrel+bank+login&source=hp&ei=Zx8kZc3nL4",
    "https://cdn.kestrel.example/js/app.min.js",
    "https://map.kestrel.example/branch/10452/photos",
    "https://help.kestrel.example/Guide.html",
    "https://weibo.example/otherbank",
    "https://ads.tracker.example/pixel.gif?u=https%3A%2F%2Febank.kestrel.example%2Flogin&r=1234567890",
    "about:blank#blocked",
    "https://cert.kestrel.example/renew?step=9",
    "https://open.kestrel.example/apply?type=card&id=00ag",
    "https://xn--kestrl-bank-9db.example/login",
    "https://ebank-kestrel.example/login",
    "https://kestrel.example.phish.example/ebank/login?session=0123456789abcdef0123456789abcdef",
};

// Widens each char to one UTF-16 unit without decoding, which is right for ASCII only: a
// multi-byte UTF-8 character would come out as several wrong units.
std::vector<std::u16string> toUtf16(const std::vector<std::string> &in)
{
    std::vector<std::u16string> out;
    for (const auto &s : in)
        out.emplace_back(s.begin(), s.end()); // ASCII
    return out;
}

// Answers the index of the admitting pattern; checkAgreement holds it to the same index, or -1 for
// a refusal, as the two functions below.
int decideDialect(const std::u16string &address)
{
    // Filled again on every call, so copying these 20 pointers is part of the measured time. The
    // pointers refer to string literals and stay valid.
    std::array<const char16_t *, kWhitelist.size()> patterns;
    for (std::size_t i = 0; i < kWhitelist.size(); ++i)
        patterns[i] = kWhitelist[i].dialect;
    return whitelist::firstAdmittingPattern(patterns, address.c_str());
}

// The expression is built inside the loop on purpose: moving it out would drop the compiling from
// the measurement. An address admitted by pattern i costs i + 1 expressions and a refused one
// costs all 20, so the refusals weigh most. One pass over kAddresses builds 73 for the 9 admitted
// and 340 for the 17 refused.
int decideQt(const QString &address)
{
    for (std::size_t i = 0; i < kWhitelist.size(); ++i) {
        const QRegularExpression re(QString::fromLatin1(kWhitelist[i].pcre));
        if (re.match(address).hasMatch())
            return static_cast<int>(i);
    }
    return -1;
}

// The same loop as decideQt, with the expression again built for each try, so that the two differ
// only in the engine.
int decideStd(const std::string &address)
{
    for (std::size_t i = 0; i < kWhitelist.size(); ++i) {
        const std::regex re(kWhitelist[i].pcre);
        // A search, not std::regex_match, because most patterns describe just the start of an
        // address; regex_match would demand that they cover all of it. The leading ^ keeps the
        // search from admitting a trusted name found later, as in a query.
        if (std::regex_search(address, re))
            return static_cast<int>(i);
    }
    return -1;
}

// The three engines must agree on every address, or the comparison is void.
void checkAgreement()
{
    const auto wide = toUtf16(kAddresses);
    int admitted = 0;
    for (std::size_t i = 0; i < kAddresses.size(); ++i) {
        const int ours = decideDialect(wide[i]);
        const int qt = decideQt(QString::fromStdString(kAddresses[i]));
        // This local does not hide the namespace in std::fprintf below: a name before :: is looked
        // up only among namespaces, types and templates.
        const int std = decideStd(kAddresses[i]);
        // Compares the index and not just admitted or refused, so each engine also tries the same
        // number of patterns. For the cdn17 address all three must answer 8, after nine tries.
        if (ours != qt || ours != std) {
            std::fprintf(stderr, "engines disagree on %s: ours %d, Qt %d, std %d\n",
                         kAddresses[i].c_str(), ours, qt, std);
            std::exit(1);
        }
        // Index 0 is an admission too, so the test is >= 0 and not the truth of the number.
        admitted += ours >= 0;
    }
    // Goes to stderr, which keeps it out of the benchmark report on stdout.
    std::fprintf(stderr, "%zu addresses, %d admitted, %zu refused; the engines agree\n",
                 kAddresses.size(), admitted, kAddresses.size() - admitted);
}

// To be called after the timed loop, when state.iterations() holds the final number of passes.
void setCounters(benchmark::State &state)
{
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kAddresses.size()));
    // The rate flag multiplies the 26 addresses by the passes and divides by the time; the
    // inversion turns that into seconds per address. With 100 passes in 5.2 s, 2600 addresses give
    // 2 ms each.
    state.counters["per_address"] = benchmark::Counter(
        static_cast<double>(kAddresses.size()),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One iteration is a pass over all the addresses, so the plain time column shows a whole pass and
// per_address a single decision.
void BM_Filter_PatternDialect(benchmark::State &state)
{
    // Converted before the loop, so that the widening is not timed.
    const auto addresses = toUtf16(kAddresses);
    for (auto _ : state) {
        for (const auto &a : addresses)
            benchmark::DoNotOptimize(decideDialect(a));
    }
    setCounters(state);
}
BENCHMARK(BM_Filter_PatternDialect);

void BM_Filter_QRegularExpression(benchmark::State &state)
{
    // Likewise made ahead: the loop times the decisions, not the conversion to QString.
    std::vector<QString> addresses;
    for (const auto &a : kAddresses)
        addresses.push_back(QString::fromStdString(a));
    for (auto _ : state) {
        for (const auto &a : addresses)
            benchmark::DoNotOptimize(decideQt(a));
    }
    setCounters(state);
}
BENCHMARK(BM_Filter_QRegularExpression);

// Needs no prepared copy, since std::regex reads the std::string addresses as they are.
void BM_Filter_StdRegex(benchmark::State &state)
{
    for (auto _ : state) {
        for (const auto &a : kAddresses)
            benchmark::DoNotOptimize(decideStd(a));
    }
    setCounters(state);
}
BENCHMARK(BM_Filter_StdRegex);

} // namespace

int main(int argc, char **argv)
{
    // Comes before anything is timed: a disagreement ends the program with status 1 and no
    // figures.
    checkAgreement();
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so whatever remains, such as a misspelt flag,
    // stops the run before it measures with unintended settings.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
