#include "core/AppData.h"
#include "resources/ResourceIds.h"
#include "siteconfig/DescrambleText.h"
#include "siteconfig/SiteConfigLoader.h"
#include "resources/ResourceTable.h"

#include <gtest/gtest.h>

namespace {

TEST(SiteConfigLoader, ReadsTheScrambledStrings)
{
    ResourceTable resources;
    resources.setString(ids::str::SiteLinks,
                        *ScrambleText(R"(<l><e k="LOGIN">http://h/</e><e k="CHANGECER">a-ampb</e></l>)"));
    resources.setString(ids::str::Whitelist, *ScrambleText(R"(<w><u>^http://h/</u></w>)"));
    AppData app;
    LoadSiteLinks(app, resources);
    LoadWhitelist(app, resources);
    EXPECT_EQ(app.siteLinks[SiteLinks::LOGIN], QStringLiteral("http://h/"));
    EXPECT_EQ(app.siteLinks[SiteLinks::CHANGECER], QStringLiteral("a&b"));
    EXPECT_EQ(app.whitelistCount, 1);
    EXPECT_EQ(app.whitelist[0], QStringLiteral("^http://h/"));
}

TEST(SiteConfigLoader, MissingOrUnscrambledStringsGiveEmptyTables)
{
    ResourceTable missing;
    ResourceTable plain; // written without scrambling: descrambles to noise
    plain.setString(ids::str::SiteLinks, QStringLiteral(R"(<l><e k="LOGIN">x</e></l>)"));
    plain.setString(ids::str::Whitelist, QStringLiteral("<w><u>^x</u></w>"));
    for (const ResourceTable *resources : {&missing, &plain}) {
        AppData app;
        app.siteLinks[SiteLinks::LOGIN] = QStringLiteral("stale");
        app.whitelistCount = 2;
        LoadSiteLinks(app, *resources);
        LoadWhitelist(app, *resources);
        EXPECT_TRUE(app.siteLinks[SiteLinks::LOGIN].isEmpty());
        EXPECT_EQ(app.whitelistCount, 0);
    }
}

} // namespace
