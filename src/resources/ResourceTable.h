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
#include <QIcon>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <vector>

// The program's resources, addressed by number: strings, menus, toolbars,
// accelerators, dialog templates, HTML pages and images; and the tables of
// pages and of the engines the distributions' releases give. They are data
// files compiled into the program (see src/resources/data); this class parses
// them once and answers look-ups.
class ResourceTable {
public:
    // The resources built into the program. Parsed on first use, never changed.
    static const ResourceTable &builtIn();

    // Resources read from a folder laid out like src/resources/data (tests).
    static std::unique_ptr<ResourceTable> fromDirectory(const QString &root);

    ResourceTable();
    ~ResourceTable();

    bool hasString(int id) const;
    QString string(int id) const;                 // empty when missing
    std::optional<QString> findString(int id) const;

    const MenuResource *menu(int id) const;       // nullptr when missing
    const ToolbarResource *toolbar(int id) const;
    const AcceleratorTable *accelerators(int id) const;
    const DialogTemplate *dialog(int id) const;
    const std::vector<PageResource> &pages() const; // the page table, in file order
    // The engine each release of a distribution gives (releases.xml), in file order.
    const std::vector<ReleaseEngine> &releaseEngines() const;
    // The year the major version `chromium` of Chromium first came out
    // (releases.xml); nothing for a version the table does not hold.
    std::optional<int> chromiumYear(int chromium) const;

    QByteArray html(int id) const;                // empty when missing
    QString htmlPath(int id) const;               // Qt resource path, empty when missing
    QUrl htmlUrl(int id) const;                   // "qrc:" or "file:" URL, empty when missing
    QIcon icon(int id) const;                     // null icon when missing
    QString iconPath(int id) const;

    // Pictures that are not icons. An image strip holds square images side by
    // side; bitmapCellWidth() is their size in pixels (0 for a single picture)
    // and bitmap() draws a strip at that height unless given a size.
    QString bitmapPath(int id) const;             // empty when missing
    int bitmapCellWidth(int id) const;
    QImage bitmap(int id, QSize size = {}) const; // null when missing

    // For tests and tools: add or replace a string.
    void setString(int id, const QString &text);

private:
    struct Data;
    std::unique_ptr<Data> d;
};
