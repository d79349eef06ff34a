#pragma once
// Reading the plain site configuration XML into the shared application data.
// Failures are absorbed: whatever cannot be read leaves the table empty (and
// an empty whitelist makes the filter refuse every address).
//
// Accepted shape: one root element whose element children are the entries;
// the name of the root is not examined, nor are the names of the entries
// except as said below, and text, comments or processing instructions between
// entries are not entries.
//   links:     <links><link key="LOGIN">http://...</link>...</links>
//              key: the entry's first attribute, whatever its name, compared
//              case-sensitively; unknown keys are skipped, a later duplicate
//              wins. Value: all text inside the entry, CDATA included.
//   whitelist: <whitelist><url>^http://...</url>...
//                         <embedded>^https://cdn\.example/</embedded>...</whitelist>
//              one pattern per entry, in order. Entries named exactly
//              "embedded" form the embedded list (hosts the pages may load
//              sub-resources from, never navigated to); every other entry,
//              whatever its name, is a whitelist pattern. Each list keeps at
//              most 20, counted on its own.
//              <pins host="ebank.example" port="443" expires="2027-12-31">
//                <pin>BASE64</pin><pin backup="true">BASE64</pin></pins>
//              entries named exactly "pins" are the keys of one host and
//              port each, never a pattern; see siteconfig/PinSetXml.h. A
//              set is taken whole or not at all.

#include <QString>

struct AppData;

// Resets app.siteLinks, then fills it from `xml`.
void LoadSiteLinksFromXml(AppData &app, const QString &xml);

// Resets app.whitelist, app.embedded, their counts and app.pins, then fills
// them from `xml`. An entry without text is skipped: the empty pattern would
// admit every address.
void LoadWhitelistFromXml(AppData &app, const QString &xml);
