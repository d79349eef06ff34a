/*
 * Chains the same steps for both tables: fetch the scrambled string by its id, descramble it, and
 * hand the XML to the parser that fills `app`.
 */
#include "siteconfig/SiteConfigLoader.h"

#include "siteconfig/DescrambleText.h"
#include "siteconfig/SiteConfigXml.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

void LoadSiteLinks(AppData &app, const ResourceTable &resources)
{
    LoadSiteLinksFromXml(app, DescrambleText(resources.string(ids::str::SiteLinks)));
}

void LoadWhitelist(AppData &app, const ResourceTable &resources)
{
    LoadWhitelistFromXml(app, DescrambleText(resources.string(ids::str::Whitelist)));
}
