#include "core/AppData.h"
#include "siteconfig/SiteConfigXml.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Every test starts from stale values, so a loader that forgets to reset a
// slot shows up as a leftover.
AppData staleAppData()
{
    AppData app;
    for (int key = 0; key < SiteLinks::KeyCount; ++key)
        app.siteLinks[static_cast<SiteLinks::Key>(key)] = QStringLiteral("stale");
    app.whitelist.fill(QStringLiteral("stale"));
    app.whitelistCount = 3;
    return app;
}

struct LinksCase {
    const char *name;
    const char *xml;
    std::map<SiteLinks::Key, QString> expected; // every other slot must be empty
};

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

void PrintTo(const LinksCase &c, std::ostream *os) { *os << c.name; }

class LinksXml : public ::testing::TestWithParam<LinksCase> {};

TEST_P(LinksXml, FillsExactlyTheExpectedSlots)
{
    AppData app = staleAppData();
    LoadSiteLinksFromXml(app, QString::fromUtf8(GetParam().xml));
    for (int i = 0; i < SiteLinks::KeyCount; ++i) {
        const auto key = static_cast<SiteLinks::Key>(i);
        const auto expected = GetParam().expected.find(key);
        EXPECT_EQ(app.siteLinks[key], expected == GetParam().expected.end() ? QString() : expected->second)
            << "key " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LinksXml, ::testing::ValuesIn(kLinksCases));

TEST(LinksXml, EveryKeyNameReachesItsSlotAndOnlyFiveTakeTheAmpMarker)
{
    const std::map<QString, bool> keys{
        {"Index", false}, {"FUNDS", false}, {"STOCK", false}, {"BRANCH", false},
        {"TOKAVA", false}, {"ZADEZE", false}, {"ZIRIVAR", false}, {"Finance", false},
        {"LOGIN", false}, {"ESOFTWARE", false}, {"CHANGECER", true}, {"ISLOGIN", true},
        {"ISLOGIN1", true}, {"HELPNOTICE", false}, {"HELPDEMO", false}, {"HELPWIN7", false},
        {"AD", false}, {"STOCKLEFT", false}, {"ENDKESTREL", true}, {"STARTCARD", true},
        {"TestUrl", false}, {"SINA", false}};
    ASSERT_EQ(keys.size(), size_t(SiteLinks::KeyCount));
    QString xml = QStringLiteral("<links>");
    for (const auto &[name, unused] : keys)
        xml += QStringLiteral("<link key=\"%1\">%1?a=1-ampb=2</link>").arg(name);
    xml += QStringLiteral("</links>");

    AppData app = staleAppData();
    LoadSiteLinksFromXml(app, xml);
    for (const auto &[name, replaces] : keys)
        EXPECT_EQ(app.siteLinks.value(name), name + (replaces ? "?a=1&b=2" : "?a=1-ampb=2"))
            << name.toStdString();
}

struct WhitelistCase {
    const char *name;
    QString xml;
    std::vector<QString> expected;
};

QString manyEntries(int count)
{
    QString xml = QStringLiteral("<w>");
    for (int i = 0; i < count; ++i)
        xml += QStringLiteral("<u>^p%1</u>").arg(i);
    return xml + QStringLiteral("</w>");
}

std::vector<QString> patterns(int count)
{
    std::vector<QString> result;
    for (int i = 0; i < count; ++i)
        result.push_back(QStringLiteral("^p%1").arg(i));
    return result;
}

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
};

void PrintTo(const WhitelistCase &c, std::ostream *os) { *os << c.name; }

class WhitelistXml : public ::testing::TestWithParam<WhitelistCase> {};

TEST_P(WhitelistXml, FillsSlotsInOrderAndLeavesTheRestEmpty)
{
    AppData app = staleAppData();
    LoadWhitelistFromXml(app, GetParam().xml);
    const auto &expected = GetParam().expected;
    ASSERT_EQ(app.whitelistCount, int(expected.size()));
    for (size_t i = 0; i < app.whitelist.size(); ++i)
        EXPECT_EQ(app.whitelist[i], i < expected.size() ? expected[i] : QString()) << "slot " << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, WhitelistXml, ::testing::ValuesIn(kWhitelistCases));

} // namespace
