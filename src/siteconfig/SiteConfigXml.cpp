#include "siteconfig/SiteConfigXml.h"

#include "core/AppData.h"
#include "siteconfig/EntryText.h"
#include "siteconfig/PinSetXml.h"

#include <pugixml.hpp>

#include <cstring>
#include <utility>

namespace {

constexpr char kEmbeddedEntry[] = "embedded";

// The root element of a well-formed document, or an empty node. A partly
// parsed document is not used: a truncated table is worse than an empty one.
pugi::xml_node rootOf(pugi::xml_document &doc, const QString &xml)
{
    const QByteArray utf8 = xml.toUtf8();
    const auto result = doc.load_buffer(utf8.constData(), static_cast<size_t>(utf8.size()),
                                        pugi::parse_default, pugi::encoding_utf8);
    return result ? doc.document_element() : pugi::xml_node();
}

QString textOf(const pugi::xml_node &node)
{
    return QString::fromStdString(siteconfig::entryText(node));
}

} // namespace

void LoadSiteLinksFromXml(AppData &app, const QString &xml)
{
    app.siteLinks = SiteLinks();
    pugi::xml_document doc;
    const auto root = rootOf(doc, xml);
    if (!root)
        return;
    for (const pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element)
            continue;
        const pugi::xml_attribute keyAttribute = entry.first_attribute();
        if (!keyAttribute)
            continue;
        const int slot = SiteLinks::indexOf(QString::fromUtf8(keyAttribute.value()));
        if (slot < 0)
            continue;
        const auto key = static_cast<SiteLinks::Key>(slot);
        QString value = textOf(entry);
        if (SiteLinks::replacesAmp(key))
            value.replace(QLatin1String("-amp"), QLatin1String("&"));
        app.siteLinks[key] = value; // a later duplicate overwrites
    }
}

void LoadWhitelistFromXml(AppData &app, const QString &xml)
{
    app.whitelist.fill(QString());
    app.whitelistCount = 0;
    app.embedded.fill(QString());
    app.embeddedCount = 0;
    app.pins.clear();
    pugi::xml_document doc;
    const auto root = rootOf(doc, xml);
    if (!root)
        return;
    for (const pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element || entry.name() == siteconfig::kPinsEntry)
            continue;
        // The exact name only, as XML compares names: every entry that is
        // neither "embedded" nor "pins" is a whitelist pattern, so files
        // written before those entries read as they always did.
        const bool isEmbedded = std::strcmp(entry.name(), kEmbeddedEntry) == 0;
        auto &list = isEmbedded ? app.embedded : app.whitelist;
        int &count = isEmbedded ? app.embeddedCount : app.whitelistCount;
        // A full list skips its own entries only: the other list may still
        // have entries further down.
        if (count == AppData::kWhitelistSlots)
            continue;
        QString pattern = textOf(entry);
        // The empty pattern matches every address: an empty entry would open
        // the login window (or, in the embedded list, its pages' sub-resources)
        // to any site, so it is not taken as a pattern.
        if (pattern.isEmpty())
            continue;
        list[static_cast<size_t>(count++)] = pattern;
    }
    for (siteconfig::PinSetEntry &entry : siteconfig::readPinSets(root)) {
        if (entry.problems.empty())
            app.pins.push_back(std::move(entry.set));
    }
}
