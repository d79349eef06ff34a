/*
 * Feeds plain XML to LoadSiteLinksFromXml and LoadWhitelistFromXml and checks what they leave in
 * an AppData. Most checks are tables: a row holds a document and the expected result, a
 * parameterized test loads the document over stale values, and the slots are compared one by one,
 * so leftovers fail as well as wrong values. Small helpers build long documents and their expected
 * lists from the same numbering, and describe() turns pin sets into text lines that compare and
 * print easily. The last test asks AppData itself which pattern admits an address.
 */
#include "core/AppData.h"
#include "siteconfig/SiteConfigXml.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace {

// Every test starts from stale values, so a loader that forgets to reset a
// slot shows up as a leftover.
AppData staleAppData()
{
    AppData app;
    // Walks the keys as integers, which relies on them running from 0 to KeyCount - 1 without
    // gaps.
    for (int key = 0; key < SiteLinks::KeyCount; ++key)
        app.siteLinks[static_cast<SiteLinks::Key>(key)] = QStringLiteral("stale");
    app.whitelist.fill(QStringLiteral("stale"));
    // The counts are stale too: a loader that empties the slots but keeps the 3 would still fail.
    app.whitelistCount = 3;
    app.embedded.fill(QStringLiteral("stale"));
    app.embeddedCount = 3;
    // One set with one pin that is no backup; a load that finds no sets must remove it.
    app.pins.push_back({"stale.example", 443, {{"stale", false}}, {}});
    return app;
}

// One row of the link table. A key left out of the map is a claim as well: its slot has to end up
// empty, so an empty map means that the load clears everything.
struct LinksCase {
    const char *name;
    const char *xml;
    std::map<SiteLinks::Key, QString> expected; // every other slot must be empty
};

// In the first row the entry with name="Finance" key="STOCK" fills Finance, because only the first
// attribute is read, and STOCK stays empty. The entry "login" differs from LOGIN in case, so its x
// must not replace L. The malformed row expects nothing at all, although its LOGIN entry is
// complete: a document that does not parse to the end contributes no entries.
const LinksCase kLinksCases[] = {
    {"key is the first attribute whatever its name, compared exactly",
     R"(<r><e k="LOGIN">L</e><e name="Finance" key="STOCK">F</e><e k="login">x</e><e k="Nope">y</e></r>)",
     {{SiteLinks::LOGIN, "L"}, {SiteLinks::Finance, "F"}}},
    {"amp marker replaced only for its keys",
     R"(<r><e k="CHANGECER">a-ampb-ampc</e><e k="LOGIN">a-ampb-ampc</e></r>)",
     {{SiteLinks::CHANGECER, "a&b&c"}, {SiteLinks::LOGIN, "a-ampb-ampc"}}},
    {"last duplicate wins",
     R"(<r><e k="LOGIN">first</e><e k="STOCK">s</e><e k="LOGIN">last</e></r>)",
     {{SiteLinks::LOGIN, "last"}, {SiteLinks::STOCK, "s"}}},
    {"value is all nested text, CDATA and entities included",
     R"(<r><e k="LOGIN">http://<b>h<i>o</i></b>/<![CDATA[p?a=1&b=2]]>&amp;c</e></r>)",
     {{SiteLinks::LOGIN, "http://ho/p?a=1&b=2&c"}}},
    {"only element children are entries",
     R"(<r>junk<!-- c --><?pi x?><e k="LOGIN">L</e>tail</r>)",
     {{SiteLinks::LOGIN, "L"}}},
    {"entry without attributes is skipped, the others load",
     R"(<r><e>orphan</e><e k="LOGIN">L</e></r>)",
     {{SiteLinks::LOGIN, "L"}}},
    {"entry without text gives an empty value", R"(<r><e k="LOGIN"/></r>)", {}},
    {"missing resource", "", {}},
    {"malformed", R"(<r><e k="LOGIN">L</e>)", {}},
    {"no root element", R"(<?xml version="1.0"?><!-- nothing -->)", {}},
    {"plain text", "LOGIN=http://x/", {}},
};

// GoogleTest finds this overload through the namespace of its argument and prints the row's name
// on a failure, instead of the raw bytes of the struct.
void PrintTo(const LinksCase &c, std::ostream *os) { *os << c.name; }

class LinksXml : public ::testing::TestWithParam<LinksCase> {};

TEST_P(LinksXml, FillsExactlyTheExpectedSlots)
{
    AppData app = staleAppData();
    LoadSiteLinksFromXml(app, QString::fromUtf8(GetParam().xml));
    for (int i = 0; i < SiteLinks::KeyCount; ++i) {
        const auto key = static_cast<SiteLinks::Key>(i);
        const auto expected = GetParam().expected.find(key);
        // A null QString and an empty one compare equal, so the loader may leave either in an
        // unused slot.
        EXPECT_EQ(app.siteLinks[key], expected == GetParam().expected.end() ? QString() : expected->second)
            << "key " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinksXml, ::testing::ValuesIn(kLinksCases));

// As a plain TEST this belongs to the suite "LinksXml", while the parameterized tests run as
// "Cases/LinksXml"; the shared name therefore does not mix two fixtures in one suite.
TEST(LinksXml, EveryKeyNameReachesItsSlotAndOnlyFiveTakeTheAmpMarker)
{
    // Maps each key name to whether its value has -amp replaced by &.
    const std::map<QString, bool> keys{
        {"Index", false}, {"FUNDS", false}, {"STOCK", false}, {"BRANCH", false},
        {"TOKAVA", false}, {"ZADEZE", false}, {"ZIRIVAR", false}, {"Finance", false},
        {"LOGIN", false}, {"ESOFTWARE", false}, {"CHANGECER", true}, {"ISLOGIN", true},
        {"ISLOGIN1", true}, {"HELPNOTICE", false}, {"HELPDEMO", false}, {"HELPWIN7", false},
        {"AD", false}, {"STOCKLEFT", false}, {"ENDKESTREL", true}, {"STARTCARD", true},
        {"TestUrl", false}, {"SINA", false}};
    // Fails when a key is added to the enum without a row here. A name listed twice would collapse
    // in the map and be caught the same way.
    ASSERT_EQ(keys.size(), size_t(SiteLinks::KeyCount));
    QString xml = QStringLiteral("<links>");
    // Each value starts with its own key name, so two swapped slots cannot go unnoticed. LOGIN,
    // for example, gives <link key="LOGIN">LOGIN?a=1-ampb=2</link>.
    for (const auto &[name, unused] : keys)
        xml += QStringLiteral("<link key=\"%1\">%1?a=1-ampb=2</link>").arg(name);
    xml += QStringLiteral("</links>");

    AppData app = staleAppData();
    LoadSiteLinksFromXml(app, xml);
    // The lookup goes by name here, not by enum value, so the text of every key is checked against
    // the slot it stands for.
    for (const auto &[name, replaces] : keys)
        EXPECT_EQ(app.siteLinks.value(name), name + (replaces ? "?a=1&b=2" : "?a=1-ampb=2"))
            << name.toStdString();
}

// One row of the whitelist table. Both lists are compared in full, and rows that leave out the
// last field expect an empty embedded list.
struct WhitelistCase {
    const char *name;
    QString xml;
    std::vector<QString> expected;
    std::vector<QString> embedded = {};
};

// `count` entries named `element` holding "^<prefix>0", "^<prefix>1", ...
QString entries(int count, const char *element = "u", const char *prefix = "p")
{
    QString xml;
    // The call with two strings has to come first: it fills %1 and %2 together, and the number
    // then takes the lowest marker left, %3. With the defaults, a count of 2 gives
    // <u>^p0</u><u>^p1</u>.
    for (int i = 0; i < count; ++i)
        xml += QStringLiteral("<%1>^%2%3</%1>").arg(QLatin1String(element), QLatin1String(prefix)).arg(i);
    return xml;
}

// Wraps the entries in a root element; a count of 25 runs from ^p0 to ^p24, five more than the
// table takes.
QString manyEntries(int count)
{
    return QStringLiteral("<w>") + entries(count) + QStringLiteral("</w>");
}

// The expected side of entries(): the same prefix and numbering without the tags, so patterns(2)
// is "^p0", "^p1". The two must change together.
std::vector<QString> patterns(int count, const char *prefix = "p")
{
    std::vector<QString> result;
    for (int i = 0; i < count; ++i)
        result.push_back(QStringLiteral("^%1%2").arg(QLatin1String(prefix)).arg(i));
    return result;
}

// Element names other than the special ones do not matter, so <u> and <x> both give patterns, and
// text is kept untrimmed, as " b " shows. Each list has its own limit of 20: with 25 <u> entries
// followed by 3 embedded ones, the whitelist stops at ^p19 while the embedded list still receives
// ^e0 to ^e2.
const WhitelistCase kWhitelistCases[] = {
    {"no children", "<w/>", {}},
    {"patterns kept in order and exactly as written",
     R"(<w><u>^http://a\.example/</u><u> b </u><x>[^"]*</x></w>)",
     {R"(^http://a\.example/)", " b ", R"([^"]*)"}},
    {"nested text and CDATA", "<w><u>^a<![CDATA[&<]]><b>c</b></u></w>", {"^a&<c"}},
    {"only element children are entries", "<w>x<!--c--><u>^a</u>y</w>", {"^a"}},
    {"empty entry is not a pattern", "<w><u/><u></u><u>^a</u></w>", {"^a"}},
    {"twenty entries fill the table", manyEntries(20), patterns(20)},
    {"entries beyond the twentieth are ignored", manyEntries(25), patterns(20)},
    {"missing resource", "", {}},
    {"malformed", "<w><u>^a</u>", {}},
    {"no root element", "<?xml version=\"1.0\"?>", {}},

    // Every entry named exactly "embedded" goes to the embedded list, in
    // order, wherever it stands; none of them is ever a whitelist pattern.
    {"embedded entries form their own list",
     R"(<w><embedded>^e0</embedded><u>^a</u><embedded> e1 </embedded><x>^b</x></w>)",
     {"^a", "^b"}, {"^e0", " e1 "}},
    {"only the exact name is embedded",
     R"(<w><Embedded>^E</Embedded><embeddedx>^X</embeddedx><p:embedded xmlns:p="urn:x">^P</p:embedded></w>)",
     {"^E", "^X", "^P"}},
    {"empty embedded entry is skipped, not made a whitelist pattern",
     "<w><embedded/><embedded></embedded><embedded>^e</embedded></w>", {}, {"^e"}},
    {"a full whitelist does not stop the embedded list",
     "<w>" + entries(25) + entries(3, "embedded", "e") + "</w>", patterns(20), patterns(3, "e")},
    {"a full embedded list does not stop the whitelist",
     "<w>" + entries(25, "embedded", "e") + entries(2) + "</w>", patterns(2), patterns(20, "e")},
};

void PrintTo(const WhitelistCase &c, std::ostream *os) { *os << c.name; }

class WhitelistXml : public ::testing::TestWithParam<WhitelistCase> {};

TEST_P(WhitelistXml, FillsSlotsInOrderAndLeavesTheRestEmpty)
{
    AppData app = staleAppData();
    LoadWhitelistFromXml(app, GetParam().xml);
    const auto &expected = GetParam().expected;
    EXPECT_EQ(app.whitelistCount, int(expected.size()));
    // Runs over the whole array and not just up to the count, so slots behind the last pattern
    // must have lost their stale text.
    for (size_t i = 0; i < app.whitelist.size(); ++i)
        EXPECT_EQ(app.whitelist[i], i < expected.size() ? expected[i] : QString()) << "whitelist slot " << i;
    const auto &embedded = GetParam().embedded;
    EXPECT_EQ(app.embeddedCount, int(embedded.size()));
    for (size_t i = 0; i < app.embedded.size(); ++i)
        EXPECT_EQ(app.embedded[i], i < embedded.size() ? embedded[i] : QString()) << "embedded slot " << i;
    // None of these documents has a pins entry, so the stale set has to be gone, even after a
    // document that does not parse.
    EXPECT_TRUE(app.pins.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, WhitelistXml, ::testing::ValuesIn(kWhitelistCases));

// Two different values, so that pins stored in the wrong order show up in the comparison.
const char kPinA[] = "BhdZ2NJHY0hDL/gGhDgb9N3C4cPOPHZkgeeHObbDS7c=";
const char kPinB[] = "Di6ZRsQhikGGBjUqjtFktL5RN33c0tkXwWGyBu1gCb8=";

// A set as one line: "host:port expires pin pin*", a backup marked "*".
std::string describe(const pinning::PinSet &set)
{
    // Splits the expiry day into its parts. Month and day are printed without leading zeros, so
    // 2028-06-30 becomes "2028-6-30", and the expected lines have to be written that way.
    const std::chrono::year_month_day day(set.expires);
    std::string text = set.host + ":" + std::to_string(set.port) + " " + std::to_string(int(day.year())) + "-"
        + std::to_string(unsigned(day.month())) + "-" + std::to_string(unsigned(day.day()));
    for (const pinning::Pin &pin : set.pins)
        text += " " + pin.sha256 + (pin.backup ? "*" : "");
    return text;
}

// Keeps the order of the sets, so one comparison of vectors checks their number, order and
// content.
std::vector<std::string> describe(const std::vector<pinning::PinSet> &sets)
{
    std::vector<std::string> lines;
    for (const auto &set : sets)
        lines.push_back(describe(set));
    return lines;
}

// "<pins ATTRIBUTES><pin>A</pin><pin backup="true">B</pin></pins>"
QString pinsEntry(const char *attributes, const QString &pins = QStringLiteral("<pin>%1</pin><pin backup=\"true\">%2</pin>")
                                                                    .arg(QLatin1String(kPinA), QLatin1String(kPinB)))
{
    // Both arguments go in with a single call, so text inserted for %1 is not searched again for
    // markers.
    return QStringLiteral("<pins %1>%2</pins>").arg(QLatin1String(attributes), pins);
}

// The tail that describe() gives for the default pins of pinsEntry(): A plain, B marked as the
// backup. It must stay above kPinsCases, which uses it during its own initialization; objects in
// one file are initialized in the order of their definitions.
const std::string kAB = std::string(" ") + kPinA + " " + kPinB + "*";

// One row of the pin table. The expected list is empty when no set of the document is usable.
struct PinsCase {
    const char *name;
    QString xml;
    std::vector<std::string> expected; // as describe() writes them, in order
};

// In the row of unusable sets each entry has one defect: no host, port 0, the impossible date
// 2028-02-30, no expiry, no pins. In the duplicate row "A.example" with port 443 becomes
// a.example:443 and loses to the first set, which left its port out, while port 444 makes a
// separate set. The replace() in the row on exact names turns both the opening and the closing tag
// into Pins, so the document still parses.
const PinsCase kPinsCases[] = {
    {"host lower-cased, port 443 when left out, backup marked",
     "<w>" + pinsEntry(R"(host="EBank.Example" expires="2028-06-30")") + "</w>",
     {"ebank.example:443 2028-6-30" + kAB}},
    {"sets in order, wherever they stand, with their ports",
     "<w>" + pinsEntry(R"(host="b.example" port="8443" expires="2028-01-02")") + "<u>^https://a/</u>"
         + pinsEntry(R"(host="a.example" expires="2029-12-31")") + "</w>",
     {"b.example:8443 2028-1-2" + kAB, "a.example:443 2029-12-31" + kAB}},
    {"only backup=\"true\" marks a backup; text as in every entry",
     "<w>" + pinsEntry(R"(host="a.example" expires="2028-06-30")",
                       QStringLiteral("<pin backup=\"false\"><![CDATA[%1]]></pin><pin>%2</pin>")
                           .arg(QLatin1String(kPinA), QLatin1String(kPinB)))
         + "</w>",
     {std::string("a.example:443 2028-6-30 ") + kPinA + " " + kPinB}},
    // A set is used whole or not at all; the others still load.
    {"a set with a broken pin is left out",
     "<w>" + pinsEntry(R"(host="a.example" expires="2028-06-30")",
                       QStringLiteral("<pin>%1</pin><pin>not-a-pin</pin>").arg(QLatin1String(kPinA)))
         + pinsEntry(R"(host="b.example" expires="2028-06-30")") + "</w>",
     {"b.example:443 2028-6-30" + kAB}},
    {"sets without host, with a bad port or expiry, or without pins are left out",
     "<w>" + pinsEntry(R"(expires="2028-06-30")") + pinsEntry(R"(host="a.example" port="0" expires="2028-06-30")")
         + pinsEntry(R"(host="b.example" expires="2028-02-30")") + pinsEntry(R"(host="c.example")")
         + pinsEntry(R"(host="d.example" expires="2028-06-30")", {}) + "</w>",
     {}},
    {"the first set of a host and port is used",
     "<w>" + pinsEntry(R"(host="a.example" expires="2028-06-30")")
         + pinsEntry(R"(host="A.example" port="443" expires="2029-06-30")")
         + pinsEntry(R"(host="a.example" port="444" expires="2029-06-30")") + "</w>",
     {"a.example:443 2028-6-30" + kAB, "a.example:444 2029-6-30" + kAB}},
    {"only the exact name is a set", "<w>" + pinsEntry(R"(host="a.example" expires="2028-06-30")").replace("pins", "Pins") + "</w>",
     {}},
    {"malformed document", pinsEntry(R"(host="a.example" expires="2028-06-30")") + "<w>", {}},
};

void PrintTo(const PinsCase &c, std::ostream *os) { *os << c.name; }

class PinsXml : public ::testing::TestWithParam<PinsCase> {};

// The pins never count as whitelist patterns; any other entry does.
TEST_P(PinsXml, LoadsTheSetsThatReadWhole)
{
    AppData app = staleAppData();
    LoadWhitelistFromXml(app, GetParam().xml);
    EXPECT_EQ(describe(app.pins), GetParam().expected);
    // Derives the expected count from the document's text: <u> entries and the capitalized <Pins,
    // which is an ordinary entry. The search is case-sensitive, so real <pins sets are not
    // counted. The malformed row contains neither and expects 0.
    const int patterns = GetParam().xml.count(QLatin1String("<u>")) + GetParam().xml.count(QLatin1String("<Pins"));
    EXPECT_EQ(app.whitelistCount, patterns);
}

INSTANTIATE_TEST_SUITE_P(Cases, PinsXml, ::testing::ValuesIn(kPinsCases));

// Each question consults its own list only: a CDN in the embedded list is no
// navigation target, and a page host in the whitelist is no embedded host.
TEST(WhitelistXml, EachListIsConsultedOnItsOwn)
{
    AppData app;
    LoadWhitelistFromXml(app, QStringLiteral(R"(<whitelist><url>^https://bank\.example/</url>)"
                                             R"(<embedded>^https://cdn0\.example/</embedded>)"
                                             R"(<embedded>^https://cdn1\.example/</embedded></whitelist>)"));
    // The numbers are positions in the list that was asked, and -1 means that no pattern admits
    // the address. The second CDN therefore gives 1 in the embedded list, although it is the third
    // entry of the document.
    const struct {
        const char *address;
        int whitelist;
        int embedded;
    } decisions[] = {
        {"https://bank.example/login.html", 0, -1},
        {"https://cdn0.example/app.js", -1, 0},
        {"https://cdn1.example/font.woff2", -1, 1},
        {"https://elsewhere.example/", -1, -1},
    };
    for (const auto &d : decisions) {
        // Adds the address to any failure message inside the loop.
        SCOPED_TRACE(d.address);
        EXPECT_EQ(app.firstAdmittingPattern(QString::fromLatin1(d.address)), d.whitelist);
        EXPECT_EQ(app.firstAdmittingEmbeddedPattern(QString::fromLatin1(d.address)), d.embedded);
    }
}

} // namespace
