#pragma once

#include "core/SiteLinks.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class ResourceTable;

// A page window that the program opens by name: its short name (document
// title and key in the open-page list) and the site link that gives its
// address.
struct PageEntry {
    QString shortName;
    std::optional<SiteLinks::Key> linkKey; // none for a page a page asked for
};

// The page table of the resources, with the short names resolved. The one
// place that knows page names, the commands that open pages and the titles by
// which a second start recognises a running instance.
class PageCatalog {
public:
    explicit PageCatalog(const ResourceTable &resources);

    // The page a page-opening toolbar command opens.
    std::optional<PageEntry> forCommand(int commandId) const;
    // A page the program names itself: "login", "download", "requested",
    // "website", "finance", "stock", "branch", "weibo".
    std::optional<PageEntry> forRole(const QString &role) const;
    QString nameOf(const QString &role) const; // empty when there is no such page
    // The pages that keep their short name as title whatever they show: those
    // a command or the navigation pane opens by name (all with an address),
    // except the download page, which is opened afresh each time.
    QStringList fixedPageNames() const;

    // The main window's title while the page `shortName` is active.
    QString frameTitle(const QString &shortName) const;
    // The main-window titles a second start looks for, in the order searched.
    QStringList routingTitles() const;

private:
    struct Row {
        PageEntry page;
        QString role;
        int command = 0;
        int route = 0;
        QString routeName;
    };
    QString m_appTitle;
    std::vector<Row> m_rows;
};
