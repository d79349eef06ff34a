#pragma once

#include "core/SiteLinks.h"
#include "pattern/WhitelistPatterns.h"
#include "pinning/PinSet.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <span>
#include <cstdint>
#include <vector>

// The data every window of a run shares. The application object derives from
// this; windows are handed a reference to it, so they need neither the
// application class nor a global to reach it, and tests can make their own.
struct AppData {
    static constexpr int kWhitelistSlots = whitelist::kPatternSlots;

    QStringList openPages;      // short names of page windows open or being opened
    QStringList antivirusNames; // filled by the health check
    QString currentPageUrl;     // address the next page window opens
    QString currentPageName;    // short name the next page window takes as title
    SiteLinks siteLinks;
    int noteSaveMode = 0;
    std::int64_t selectedDate = 0; // seconds since 1970-01-01 UTC of the picked day's local midnight
    int zoomPercent = 100;
    std::array<QString, kWhitelistSlots> whitelist;
    int whitelistCount = 0;
    int encodingChoice = 0;     // 0 automatic, 1 UTF-8, 2 GB2312
    int appLook = 0;            // command id 205..219 of the active visual style
    bool hiColorIcons = true;

    // Hosts the bank's pages load sub-resources from (scripts, styles, fonts,
    // images) but which no window may navigate to. A list of their own, so
    // that a CDN can serve the bank's pages without becoming a place the
    // login window can be led to.
    std::array<QString, kWhitelistSlots> embedded;
    int embeddedCount = 0;

    // The keys the bank's hosts must present, one set per host and port, in
    // the order of the site configuration. A host without a set is not pinned.
    std::vector<pinning::PinSet> pins;

    // The first whitelist pattern that admits `address`, or -1: the slots in
    // order, never more than there are (the count is of every pattern found).
    int firstAdmittingPattern(const QString &address) const
    {
        return firstAdmittingIn(whitelist, whitelistCount, address);
    }

    // The same for the embedded list. Its answer is for sub-resources only,
    // never for a navigation.
    int firstAdmittingEmbeddedPattern(const QString &address) const
    {
        return firstAdmittingIn(embedded, embeddedCount, address);
    }

private:
    static int firstAdmittingIn(const std::array<QString, kWhitelistSlots> &list, int listCount,
                                const QString &address)
    {
        std::array<const char16_t *, kWhitelistSlots> patterns{};
        const int count = std::clamp(listCount, 0, kWhitelistSlots);
        for (int i = 0; i < count; ++i)
            patterns[size_t(i)] = reinterpret_cast<const char16_t *>(list[size_t(i)].utf16());
        return whitelist::firstAdmittingPattern(std::span(patterns.data(), size_t(count)),
                                                reinterpret_cast<const char16_t *>(address.utf16()));
    }
};
