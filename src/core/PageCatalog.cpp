/*
 * Reads the page resources once into rows and answers lookups from them. The constructor keeps the
 * resource order, and the lookups by command and role scan in it, so the first fitting row wins
 * when two share a value. The application title is read at the same time and starts each title
 * that frameTitle builds.
 */
#include "core/PageCatalog.h"

#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <algorithm>

PageCatalog::PageCatalog(const ResourceTable &resources)
    : m_appTitle(resources.string(ids::str::AppTitle))
{
    for (const PageResource &resource : resources.pages()) {
        Row row;
        row.page.shortName = resource.nameString ? resources.string(resource.nameString) : resource.name;
        // A link that is no known key gives -1 and leaves linkKey empty, which also keeps the page
        // out of fixedPageNames.
        const int key = SiteLinks::indexOf(resource.link);
        if (key >= 0)
            row.page.linkKey = SiteLinks::Key(key);
        row.role = resource.role;
        row.command = resource.command;
        row.route = resource.route;
        row.routeName = resource.routeName;
        m_rows.push_back(std::move(row));
    }
}

std::optional<PageEntry> PageCatalog::forCommand(int commandId) const
{
    for (const Row &row : m_rows) {
        // Command 0 means the row has none; without the test, forCommand(0) would return the first
        // such row.
        if (row.command != 0 && row.command == commandId)
            return row.page;
    }
    return std::nullopt;
}

std::optional<PageEntry> PageCatalog::forRole(const QString &role) const
{
    for (const Row &row : m_rows) {
        if (row.role == role)
            return row.page;
    }
    return std::nullopt;
}

QString PageCatalog::nameOf(const QString &role) const
{
    const auto page = forRole(role);
    return page ? page->shortName : QString();
}

QStringList PageCatalog::fixedPageNames() const
{
    QStringList names;
    for (const Row &row : m_rows) {
        if (row.page.linkKey && row.role != QLatin1String("download"))
            names.append(row.page.shortName);
    }
    return names;
}

// The frame shows its own title, a dash and the active document's title.
QString PageCatalog::frameTitle(const QString &shortName) const
{
    return m_appTitle + QStringLiteral(" - ") + shortName;
}

QStringList PageCatalog::routingTitles() const
{
    std::vector<const Row *> routed;
    for (const Row &row : m_rows) {
        if (row.route > 0)
            routed.push_back(&row);
    }
    // Rows with equal routes stay in resource order; routes 2, 0, 1 give the title for 1, then the
    // one for 2.
    std::stable_sort(routed.begin(), routed.end(),
                     [](const Row *a, const Row *b) { return a->route < b->route; });
    QStringList titles;
    for (const Row *row : routed)
        titles.append(frameTitle(row->routeName.isEmpty() ? row->page.shortName : row->routeName));
    return titles;
}
