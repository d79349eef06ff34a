#include "resources/ResourceXml.h"

#include <pugixml.hpp>

namespace resourcexml {
namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Ids are written in decimal; a missing or garbled id must not turn into 0,
// which would silently alias the entry onto some other resource.
std::optional<int> number(const pugi::xml_attribute &attribute)
{
    if (!attribute)
        return std::nullopt;
    bool ok = false;
    const int value = text(attribute.value()).trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

int numberOr(const pugi::xml_attribute &attribute, int fallback)
{
    return number(attribute).value_or(fallback);
}

bool load(pugi::xml_document &doc, const QByteArray &xml)
{
    if (xml.isEmpty())
        return false;
    return doc.load_buffer(xml.constData(), static_cast<size_t>(xml.size()),
                           pugi::parse_default, pugi::encoding_utf8);
}

QStringList words(const pugi::xml_attribute &attribute)
{
    return text(attribute.value()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

std::vector<MenuItem> menuItems(const pugi::xml_node &parent)
{
    std::vector<MenuItem> items;
    for (const pugi::xml_node &node : parent.children()) {
        MenuItem item;
        const std::string_view name = node.name();
        if (name == "item") {
            const auto id = number(node.attribute("id"));
            if (!id)
                continue;
            item.kind = MenuItem::Kind::Command;
            item.id = *id;
            item.text = text(node.attribute("text").value());
        } else if (name == "separator") {
            item.kind = MenuItem::Kind::Separator;
        } else if (name == "popup") {
            item.kind = MenuItem::Kind::Popup;
            item.text = text(node.attribute("text").value());
            item.children = menuItems(node);
        } else {
            continue;
        }
        items.push_back(std::move(item));
    }
    return items;
}

QRect rect(const pugi::xml_node &node)
{
    return QRect(node.attribute("x").as_int(), node.attribute("y").as_int(),
                 node.attribute("width").as_int(), node.attribute("height").as_int());
}

} // namespace

QHash<int, QString> parseStrings(const QByteArray &xml)
{
    QHash<int, QString> strings;
    pugi::xml_document doc;
    if (!load(doc, xml))
        return strings;
    for (const pugi::xml_node &node : doc.document_element().children("string")) {
        if (const auto id = number(node.attribute("id")))
            strings.insert(*id, text(node.child_value()));
    }
    return strings;
}

std::vector<MenuResource> parseMenus(const QByteArray &xml)
{
    std::vector<MenuResource> menus;
    pugi::xml_document doc;
    if (!load(doc, xml))
        return menus;
    for (const pugi::xml_node &node : doc.document_element().children("menu")) {
        if (const auto id = number(node.attribute("id")))
            menus.push_back(MenuResource{*id, menuItems(node)});
    }
    return menus;
}

std::vector<ToolbarResource> parseToolbars(const QByteArray &xml)
{
    std::vector<ToolbarResource> toolbars;
    pugi::xml_document doc;
    if (!load(doc, xml))
        return toolbars;
    for (const pugi::xml_node &node : doc.document_element().children("toolbar")) {
        const auto id = number(node.attribute("id"));
        if (!id)
            continue;
        ToolbarResource toolbar;
        toolbar.id = *id;
        toolbar.buttonSize = QSize(numberOr(node.attribute("width"), 16),
                                   numberOr(node.attribute("height"), 15));
        for (const pugi::xml_node &child : node.children()) {
            const std::string_view name = child.name();
            if (name == "separator") {
                toolbar.buttons.push_back(ToolbarButton{});
            } else if (name == "button") {
                const auto command = number(child.attribute("command"));
                if (!command || *command == 0)
                    continue;
                toolbar.buttons.push_back(ToolbarButton{*command,
                                                        text(child.attribute("image").value()),
                                                        text(child.attribute("text").value())});
            }
        }
        toolbars.push_back(std::move(toolbar));
    }
    return toolbars;
}

std::vector<PageResource> parsePages(const QByteArray &xml)
{
    std::vector<PageResource> pages;
    pugi::xml_document doc;
    if (!load(doc, xml))
        return pages;
    for (const pugi::xml_node &node : doc.document_element().children("page")) {
        PageResource page;
        page.name = text(node.attribute("name").value());
        page.nameString = numberOr(node.attribute("name-string"), 0);
        page.role = text(node.attribute("role").value());
        page.link = text(node.attribute("link").value());
        page.command = numberOr(node.attribute("command"), 0);
        page.route = numberOr(node.attribute("route"), 0);
        page.routeName = text(node.attribute("route-name").value());
        if (page.name.isEmpty() && page.nameString == 0)
            continue;
        pages.push_back(std::move(page));
    }
    return pages;
}

std::vector<ReleaseEngine> parseReleases(const QByteArray &xml)
{
    std::vector<ReleaseEngine> releases;
    pugi::xml_document doc;
    if (!load(doc, xml))
        return releases;
    for (const pugi::xml_node &node : doc.document_element().children("release")) {
        ReleaseEngine release;
        release.distribution = text(node.attribute("distribution").value());
        release.version = text(node.attribute("version").value());
        release.codename = text(node.attribute("codename").value());
        release.name = text(node.attribute("name").value());
        release.engine = text(node.attribute("engine").value());
        release.chromium = numberOr(node.attribute("chromium"), 0);
        if (release.distribution.isEmpty() || release.version.isEmpty() || release.name.isEmpty()
            || release.engine.isEmpty() || release.chromium <= 0)
            continue;
        releases.push_back(std::move(release));
    }
    return releases;
}

std::vector<ChromiumYear> parseChromiumYears(const QByteArray &xml)
{
    std::vector<ChromiumYear> years;
    pugi::xml_document doc;
    if (!load(doc, xml))
        return years;
    for (const pugi::xml_node &node : doc.document_element().children("chromium")) {
        const ChromiumYear year{numberOr(node.attribute("year"), 0), numberOr(node.attribute("first"), 0),
                                numberOr(node.attribute("last"), 0)};
        if (year.year <= 0 || year.first <= 0 || year.last < year.first)
            continue;
        years.push_back(year);
    }
    return years;
}

std::vector<AcceleratorTable> parseAccelerators(const QByteArray &xml)
{
    std::vector<AcceleratorTable> tables;
    pugi::xml_document doc;
    if (!load(doc, xml))
        return tables;
    for (const pugi::xml_node &node : doc.document_element().children("accelerators")) {
        const auto id = number(node.attribute("id"));
        if (!id)
            continue;
        AcceleratorTable table;
        table.id = *id;
        for (const pugi::xml_node &accel : node.children("accel")) {
            const auto command = number(accel.attribute("command"));
            const QKeySequence keys = QKeySequence::fromString(
                text(accel.attribute("keys").value()), QKeySequence::PortableText);
            if (command && !keys.isEmpty())
                table.entries.push_back(Accelerator{keys, *command});
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

std::optional<DialogTemplate> parseDialog(const QByteArray &xml)
{
    pugi::xml_document doc;
    if (!load(doc, xml))
        return std::nullopt;
    const pugi::xml_node root = doc.document_element();
    const auto id = number(root.attribute("id"));
    if (std::string_view(root.name()) != "dialog" || !id)
        return std::nullopt;

    DialogTemplate dialog;
    dialog.id = *id;
    dialog.caption = text(root.attribute("caption").value());
    dialog.rect = rect(root);
    dialog.fontFamily = text(root.attribute("font").value());
    dialog.pointSize = numberOr(root.attribute("size"), 8);
    dialog.styles = words(root.attribute("styles"));
    for (const pugi::xml_node &node : root.children("control")) {
        DialogControl control;
        control.kind = text(node.attribute("kind").value());
        control.id = numberOr(node.attribute("id"), -1);
        control.text = text(node.attribute("text").value());
        control.rect = rect(node);
        control.styles = words(node.attribute("styles"));
        control.className = text(node.attribute("class").value());
        dialog.controls.push_back(std::move(control));
    }
    return dialog;
}

QHash<int, FileEntry> parseFileMap(const QByteArray &xml, const char *element)
{
    QHash<int, FileEntry> entries;
    pugi::xml_document doc;
    if (!load(doc, xml))
        return entries;
    for (const pugi::xml_node &node : doc.document_element().children(element)) {
        const auto id = number(node.attribute("id"));
        const QString file = text(node.attribute("file").value());
        if (id && !file.isEmpty())
            entries.insert(*id, FileEntry{file, numberOr(node.attribute("cell"), 0)});
    }
    return entries;
}

} // namespace resourcexml
