#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class PageCatalog;
class ResourceTable;
class SiteLinks;
namespace platform {
class ProgramLauncher;
class SettingsStore;
class UserMessages;
}

// What the navigation pane works with: the shared pending-page fields and
// open-page list, the site links, the page table that names the pages, the
// new-document command that opens a page window for the pending page, and
// the platform services it needs.
struct NavigationContext {
    QString &currentPageName;
    QString &currentPageUrl;
    QStringList &openPages;
    const SiteLinks &siteLinks;
    const PageCatalog &pages;
    std::function<void()> newDocument;
    const ResourceTable &resources;
    platform::ProgramLauncher &launcher;
    platform::UserMessages &messages;
    platform::SettingsStore &settings;
};
