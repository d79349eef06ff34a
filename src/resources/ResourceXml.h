#pragma once

#include "resources/AcceleratorTable.h"
#include "resources/ChromiumYear.h"
#include "resources/DialogTemplate.h"
#include "resources/MenuResource.h"
#include "resources/PageResource.h"
#include "resources/ReleaseEngine.h"
#include "resources/ToolbarResource.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

// Parsers for the resource data files. Each takes the raw bytes of one file
// and returns what it could read; a file that is not well-formed XML gives an
// empty result, and entries without a usable id are skipped, so a damaged
// file never takes the rest of the resources down with it.
namespace resourcexml {

// A file reference of icons.xml, bitmaps.xml or html.xml.
struct FileEntry {
    QString file;      // relative to the resource root
    int cellWidth = 0; // image strips only
};

QHash<int, QString> parseStrings(const QByteArray &xml);
std::vector<MenuResource> parseMenus(const QByteArray &xml);
std::vector<ToolbarResource> parseToolbars(const QByteArray &xml);
std::vector<AcceleratorTable> parseAccelerators(const QByteArray &xml);
std::vector<PageResource> parsePages(const QByteArray &xml);
// Rows without a distribution, version, name, engine or Chromium version are
// skipped.
std::vector<ReleaseEngine> parseReleases(const QByteArray &xml);
// The "chromium" rows of the same file; rows without a year, or whose first
// version is missing or after the last, are skipped.
std::vector<ChromiumYear> parseChromiumYears(const QByteArray &xml);
std::optional<DialogTemplate> parseDialog(const QByteArray &xml);
// Children of the root element named `element`, each with "id" and "file".
QHash<int, FileEntry> parseFileMap(const QByteArray &xml, const char *element);

} // namespace resourcexml
