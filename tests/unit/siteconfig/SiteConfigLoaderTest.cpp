/*
 * Checks that LoadSiteLinks and LoadWhitelist find their strings in a ResourceTable, descramble
 * them and fill an AppData. Each test builds its table, runs both loaders on the same AppData and
 * compares the slots. Scrambled strings must come back as links, patterns and pins, while missing
 * or unscrambled ones must leave the links and the whitelist empty.
 */
#include "core/AppData.h"
#include "resources/ResourceIds.h"
#include "siteconfig/DescrambleText.h"
#include "siteconfig/SiteConfigLoader.h"
#include "resources/ResourceTable.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

TEST(SiteConfigLoader, ReadsTheScrambledStrings)
{
    ResourceTable resources;
    resources.setString(ids::str::SiteLinks,
                        *ScrambleText(R"(<l><e k="LOGIN">http://h/</e><e k="CHANGECER">a-ampb</e></l>)"));
    // The pins travel in the whitelist's string, scrambled with the rest.
    resources.setString(ids::str::Whitelist,
                        *ScrambleText(R"(<w><u>^http://h/</u><pins host="H" port="8443" expires="2028-06-30">)"
                                      R"(<pin>BhdZ2NJHY0hDL/gGhDgb9N3C4cPOPHZkgeeHObbDS7c=</pin>)"
                                      R"(<pin backup="true">Di6ZRsQhikGGBjUqjtFktL5RN33c0tkXwWGyBu1gCb8=</pin>)"
                                      R"(</pins></w>)"));
    AppData app;
    LoadSiteLinks(app, resources);
    LoadWhitelist(app, resources);
    EXPECT_EQ(app.siteLinks[SiteLinks::LOGIN], QStringLiteral("http://h/"));
    // The stored text is a-ampb; for this key the marker -amp becomes &, which gives a&b.
    EXPECT_EQ(app.siteLinks[SiteLinks::CHANGECER], QStringLiteral("a&b"));
    EXPECT_EQ(app.whitelistCount, 1);
    EXPECT_EQ(app.whitelist[0], QStringLiteral("^http://h/"));
    // An ASSERT, because the lines below index into the vector and would read past its end if the
    // set had not loaded.
    ASSERT_EQ(app.pins.size(), 1u);
    EXPECT_EQ(app.pins[0].host, "h");
    EXPECT_EQ(app.pins[0].port, 8443);
    EXPECT_EQ(app.pins[0].expires, std::chrono::sys_days(std::chrono::year(2028) / 6 / 30));
    ASSERT_EQ(app.pins[0].pins.size(), 2u);
    EXPECT_EQ(app.pins[0].pins[0].sha256, "BhdZ2NJHY0hDL/gGhDgb9N3C4cPOPHZkgeeHObbDS7c=");
    EXPECT_FALSE(app.pins[0].pins[0].backup);
    EXPECT_EQ(app.pins[0].pins[1].sha256, "Di6ZRsQhikGGBjUqjtFktL5RN33c0tkXwWGyBu1gCb8=");
    EXPECT_TRUE(app.pins[0].pins[1].backup);
}

TEST(SiteConfigLoader, MissingOrUnscrambledStringsGiveEmptyTables)
{
    ResourceTable missing;
    ResourceTable plain; // written without scrambling: descrambles to noise
    plain.setString(ids::str::SiteLinks, QStringLiteral(R"(<l><e k="LOGIN">x</e></l>)"));
    plain.setString(ids::str::Whitelist, QStringLiteral("<w><u>^x</u></w>"));
    for (const ResourceTable *resources : {&missing, &plain}) {
        AppData app;
        // Old values go in first, so the test also fails if a loader gives up on a bad string
        // without clearing what was there.
        app.siteLinks[SiteLinks::LOGIN] = QStringLiteral("stale");
        app.whitelistCount = 2;
        LoadSiteLinks(app, *resources);
        LoadWhitelist(app, *resources);
        EXPECT_TRUE(app.siteLinks[SiteLinks::LOGIN].isEmpty());
        EXPECT_EQ(app.whitelistCount, 0);
    }
}

} // namespace
