#pragma once

#include "core/SiteLinks.h"

#include <QString>

#include <optional>

// The service pages that toolbar commands open: short name and link key.
struct PageEntry {
    QString shortName;
    SiteLinks::Key linkKey;
};

class PageTable {
public:
    // The page a page-opening command (32776 to 32783) opens.
    static std::optional<PageEntry> forCommand(int commandId);
};
