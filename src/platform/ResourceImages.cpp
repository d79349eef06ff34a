/*
 * Builds a function that turns a dialog's picture reference into a pixmap from the resource table.
 * The text is split at its first colon into a kind, compared without regard to case, and a decimal
 * number. An unknown kind or a bad number gives a null pixmap.
 */
#include "platform/ResourceImages.h"

#include "resources/ResourceTable.h"

#include <QIcon>

namespace platform {

namespace {

QPixmap iconImage(const ResourceTable &resources, int id, const QSize &size)
{
    const QIcon icon = resources.icon(id);
    return icon.isNull() ? QPixmap() : icon.pixmap(size);
}

QPixmap bitmapImage(const ResourceTable &resources, int id)
{
    return QPixmap::fromImage(resources.bitmap(id));
}

} // namespace

DialogBuilder::ImageLookup resourceImages(const ResourceTable &resources)
{
    return [&resources](const QString &reference, const QSize &size) {
        const qsizetype colon = reference.indexOf(u':');
        const QString kind = colon < 0 ? QString() : reference.left(colon).trimmed().toLower();
        bool numeric = false;
        // Without a colon, colon is -1 and mid(0) takes the whole text, so "128" yields 128 just
        // as "icon:128" does.
        const int id = reference.mid(colon + 1).trimmed().toInt(&numeric);
        if (!numeric)
            return QPixmap();
        if (kind == QLatin1String("icon"))
            return iconImage(resources, id, size);
        if (kind.isEmpty()) {
            const QPixmap icon = iconImage(resources, id, size);
            return icon.isNull() ? bitmapImage(resources, id) : icon;
        }
        if (kind == QLatin1String("bitmap"))
            return bitmapImage(resources, id);
        return QPixmap();
    };
}

} // namespace platform
