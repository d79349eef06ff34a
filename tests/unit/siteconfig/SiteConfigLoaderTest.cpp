#include "app/AppData.h"
#include "app/DescrambleText.h"
#include "app/SiteConfigLoader.h"
#include "resources/ResourceTable.h"

#include <gtest/gtest.h>

namespace {

TEST(SiteConfigLoader, ReadsTheScrambledStrings)
{
    ResourceTable resources;
    resources.setString(siteconfig::kSiteLinksStringId,
                        *ScrambleText(R"(<l><e k="LOGIN">http://h/</e><e k="CHANGECER">a-ampb</e></l>)"));
    resources.setString(siteconfig::kWhitelistStringId, *ScrambleText(R"(<w><u>^http://h/</u></w>)"));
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
    plain.setString(siteconfig::kSiteLinksStringId, QStringLiteral(R"(<l><e k="LOGIN">x</e></l>)"));
    plain.setString(siteconfig::kWhitelistStringId, QStringLiteral("<w><u>^x</u></w>"));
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

TEST(SiteConfigLoader, BuiltInConfigurationLoads)
{
    AppData app;
    LoadSiteLinks(app, ResourceTable::builtIn());
    LoadWhitelist(app, ResourceTable::builtIn());
    const QString login = app.siteLinks[SiteLinks::LOGIN];
    if (QStringLiteral(KV_SITE) == QLatin1String("demo"))
        EXPECT_EQ(login, QStringLiteral("http://127.0.0.1:" KV_DEMO_PORT "/login.html"));
    else
        EXPECT_TRUE(login.startsWith(QLatin1String("https://"))) << login.toStdString();
    for (int i = 0; i < SiteLinks::KeyCount; ++i)
        EXPECT_FALSE(app.siteLinks[static_cast<SiteLinks::Key>(i)].isEmpty()) << "key " << i;
    EXPECT_GT(app.whitelistCount, 0);
}

} // namespace
