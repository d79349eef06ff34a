#pragma once
// Reading the plain site configuration XML into the shared application data.
// Failures are absorbed: whatever cannot be read leaves the table empty (and
// an empty whitelist makes the filter refuse every address).
//
// Accepted shape: one root element whose element children are the entries;
// the names of the root and of the entries are not examined, and text,
// comments or processing instructions between entries are not entries.
//   links:     <links><link key="LOGIN">http://...</link>...</links>
//              key: the entry's first attribute, whatever its name, compared
//              case-sensitively; unknown keys are skipped, a later duplicate
//              wins. Value: all text inside the entry, CDATA included.
//   whitelist: <whitelist><url>^http://...</url>...</whitelist>
//              one pattern per entry, in order; at most 20 are kept.

#include <QString>

struct AppData;

// Resets app.siteLinks, then fills it from `xml`.
void LoadSiteLinksFromXml(AppData &app, const QString &xml);

// Resets app.whitelist and app.whitelistCount, then fills them from `xml`.
// An entry without text is skipped: the empty pattern would admit every address.
void LoadWhitelistFromXml(AppData &app, const QString &xml);
