#include "resources/ResourceTable.h"

#include "resources/ResourceXml.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <map>

using resourcexml::FileEntry;

struct ResourceTable::Data {
    QString root; // ends with "/"; ":/kestrel/" for the built-in resources
    QHash<int, QString> strings;
    std::map<int, MenuResource> menus;
    std::map<int, ToolbarResource> toolbars;
    std::map<int, AcceleratorTable> accelerators;
    std::map<int, DialogTemplate> dialogs;
    std::vector<PageResource> pages;
    std::vector<ReleaseEngine> releaseEngines;
    std::vector<ChromiumYear> chromiumYears;
    QHash<int, FileEntry> icons;
    QHash<int, FileEntry> bitmaps;
    QHash<int, FileEntry> html;

    QString path(const QString &relative) const { return root + relative; }

    // Path of the file an id maps to; empty when the id is not mapped.
    QString pathOf(const QHash<int, FileEntry> &files, int id) const
    {
        const auto it = files.constFind(id);
        return it == files.constEnd() ? QString() : path(it->file);
    }

    // A missing file reads as empty, which every parser turns into "nothing".
    QByteArray read(const QString &relative) const
    {
        QFile file(path(relative));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }

    void load();
    void loadDialogs();
};

namespace {

// Later definitions of an id replace earlier ones, as the generated string file
// is read after the hand-written one.
template <typename T>
void insertAll(std::map<int, T> &into, std::vector<T> items)
{
    for (auto &item : items)
        into.insert_or_assign(item.id, std::move(item));
}

template <typename T>
const T *find(const std::map<int, T> &in, int id)
{
    const auto it = in.find(id);
    return it == in.end() ? nullptr : &it->second;
}

QString normalisedRoot(const QString &root)
{
    return root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
}

} // namespace

void ResourceTable::Data::load()
{
    strings = resourcexml::parseStrings(read(QStringLiteral("strings.xml")));
    strings.insert(resourcexml::parseStrings(read(QStringLiteral("generated/config-strings.xml"))));
    insertAll(menus, resourcexml::parseMenus(read(QStringLiteral("menus.xml"))));
    insertAll(toolbars, resourcexml::parseToolbars(read(QStringLiteral("toolbars.xml"))));
    insertAll(accelerators, resourcexml::parseAccelerators(read(QStringLiteral("accelerators.xml"))));
    pages = resourcexml::parsePages(read(QStringLiteral("pages.xml")));
    const QByteArray releases = read(QStringLiteral("releases.xml"));
    releaseEngines = resourcexml::parseReleases(releases);
    chromiumYears = resourcexml::parseChromiumYears(releases);
    icons = resourcexml::parseFileMap(read(QStringLiteral("icons.xml")), "icon");
    bitmaps = resourcexml::parseFileMap(read(QStringLiteral("bitmaps.xml")), "bitmap");
    html = resourcexml::parseFileMap(read(QStringLiteral("html.xml")), "html");
    loadDialogs();

    // Consumers get button images as paths they can open directly.
    for (auto &[id, toolbar] : toolbars)
        for (auto &button : toolbar.buttons)
            if (!button.image.isEmpty())
                button.image = path(button.image);
}

void ResourceTable::Data::loadDialogs()
{
    const QDir dir(path(QStringLiteral("dialogs")));
    const QStringList files = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        if (auto dialog = resourcexml::parseDialog(read(QStringLiteral("dialogs/") + name)))
            dialogs.insert_or_assign(dialog->id, std::move(*dialog));
    }
}

const ResourceTable &ResourceTable::builtIn()
{
    static const std::unique_ptr<ResourceTable> table = fromDirectory(QStringLiteral(":/kestrel/"));
    return *table;
}

std::unique_ptr<ResourceTable> ResourceTable::fromDirectory(const QString &root)
{
    auto table = std::make_unique<ResourceTable>();
    table->d->root = normalisedRoot(root);
    table->d->load();
    return table;
}

ResourceTable::ResourceTable()
    : d(std::make_unique<Data>())
{
}

ResourceTable::~ResourceTable() = default;

bool ResourceTable::hasString(int id) const
{
    return d->strings.contains(id);
}

QString ResourceTable::string(int id) const
{
    return d->strings.value(id);
}

std::optional<QString> ResourceTable::findString(int id) const
{
    const auto it = d->strings.constFind(id);
    if (it == d->strings.constEnd())
        return std::nullopt;
    return *it;
}

const MenuResource *ResourceTable::menu(int id) const
{
    return find(d->menus, id);
}

const ToolbarResource *ResourceTable::toolbar(int id) const
{
    return find(d->toolbars, id);
}

const AcceleratorTable *ResourceTable::accelerators(int id) const
{
    return find(d->accelerators, id);
}

const DialogTemplate *ResourceTable::dialog(int id) const
{
    return find(d->dialogs, id);
}

const std::vector<PageResource> &ResourceTable::pages() const
{
    return d->pages;
}

const std::vector<ReleaseEngine> &ResourceTable::releaseEngines() const
{
    return d->releaseEngines;
}

std::optional<int> ResourceTable::chromiumYear(int chromium) const
{
    for (const ChromiumYear &row : d->chromiumYears) {
        if (chromium >= row.first && chromium <= row.last)
            return row.year;
    }
    return std::nullopt;
}

QByteArray ResourceTable::html(int id) const
{
    const auto it = d->html.constFind(id);
    return it == d->html.constEnd() ? QByteArray() : d->read(it->file);
}

QString ResourceTable::htmlPath(int id) const
{
    return d->pathOf(d->html, id);
}

QUrl ResourceTable::htmlUrl(int id) const
{
    const QString path = htmlPath(id);
    if (path.isEmpty())
        return {};
    // ":/x" is how QFile names a compiled-in file; a browser needs "qrc:/x".
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QStringLiteral("qrc") + path);
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

QIcon ResourceTable::icon(int id) const
{
    const QString path = iconPath(id);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QString ResourceTable::iconPath(int id) const
{
    return d->pathOf(d->icons, id);
}

QString ResourceTable::bitmapPath(int id) const
{
    return d->pathOf(d->bitmaps, id);
}

int ResourceTable::bitmapCellWidth(int id) const
{
    return d->bitmaps.value(id).cellWidth;
}

QImage ResourceTable::bitmap(int id, QSize size) const
{
    const QString path = bitmapPath(id);
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    const int cell = bitmapCellWidth(id);
    if (size.isEmpty() && cell > 0) {
        const QSize natural = reader.size();
        if (natural.height() > 0)
            size = QSize(natural.width() * cell / natural.height(), cell);
    }
    if (!size.isEmpty())
        reader.setScaledSize(size);
    return reader.read();
}

void ResourceTable::setString(int id, const QString &text)
{
    d->strings.insert(id, text);
}
