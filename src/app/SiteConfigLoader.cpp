/*
 * Fills AppData's site links and whitelist from two string resources, each descrambled before it
 * goes to its XML loader.
 */
#include "app/SiteConfigLoader.h"

#include "app/DescrambleText.h"
#include "app/SiteConfigXml.h"
#include "resources/ResourceTable.h"

void LoadSiteLinks(AppData &app, const ResourceTable &resources)
{
    LoadSiteLinksFromXml(app, DescrambleText(resources.string(siteconfig::kSiteLinksStringId)));
}

void LoadWhitelist(AppData &app, const ResourceTable &resources)
{
    LoadWhitelistFromXml(app, DescrambleText(resources.string(siteconfig::kWhitelistStringId)));
}
