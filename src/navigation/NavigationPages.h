#pragma once

#include <QString>

#include <array>

// The eight pages of the navigation pane and what each does when chosen.
// Labels are string-table entries; a service page is named by its role in
// the page table, which gives its short name (the same text as its label)
// and its site link.
class NavigationPages {
public:
    enum class Kind { Nothing, ServicePage, Tool };

    struct Page {
        const char *className;  // the side pane class on this page
        int windowId;
        int labelId;            // string table
        int imageIndex;         // in the page image strip
        bool detachable;
        Kind kind;
        const char *pageRole;   // ServicePage: role in the page table
        const char16_t *toolPath;  // Tool: below the program-files directory, '\' separated
        int missingToolTextId;  // Tool: told when the tool is not installed
    };

    static constexpr int kCount = 8;
    static const std::array<Page, kCount> &pages();

    // The page whose label is `label`, among those that act; none for others.
    static const Page *actionFor(const QString &label, const class ResourceTable &resources);

    // The page-table role of the page a missing tool sends the user to.
    static constexpr const char *kDownloadRole = "download";
};
