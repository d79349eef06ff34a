#pragma once
// Loads the site link table (string 107) and the navigation whitelist (string
// 117) from the scrambled XML built into the resources. See SiteConfigXml.h
// for the shape and for how failures are absorbed: a missing or unreadable
// resource leaves the table empty.

#include "siteconfig/SiteConfigXml.h"

class ResourceTable;

void LoadSiteLinks(AppData &app, const ResourceTable &resources);
void LoadWhitelist(AppData &app, const ResourceTable &resources);
