/*
 * Turns picture ids into images with enough device pixels for the screen they are drawn on.
 * sharpBitmap() does the scaling for bitmaps, and the pixmap, painting and dialog look-up
 * functions build on it; icons are rendered by QIcon at the size asked for.
 */
#include "platform/dialogkit/ResourceImages.h"

#include "resources/ResourceTable.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QWidget>

#include <cmath>

namespace platform {

namespace {

QPixmap iconImage(const ResourceTable &resources, int id, const QSize &size)
{
    const QIcon icon = resources.icon(id);
    return icon.isNull() ? QPixmap() : icon.pixmap(size);
}

QPixmap bitmapImage(const ResourceTable &resources, int id)
{
    return sharpPixmap(resources, id);
}

} // namespace

qreal pictureRatio()
{
    // Before the application object exists the ratio is 1, and it is never less.
    return std::max<qreal>(qApp ? qApp->devicePixelRatio() : 1.0, 1.0);
}

QImage sharpBitmap(const ResourceTable &resources, int id, qreal ratio, QSize logical)
{
    if (logical.isEmpty())
        logical = resources.bitmap(id).size();
    if (logical.isEmpty())
        return {};
    // Rounded up so that a fraction still gets its pixel: 15 logical pixels at ratio 1.25 make
    // 18.75, so 19 device pixels.
    const QSize device(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)));
    QImage image = resources.bitmap(id, device);
    // Without the ratio Qt would take device pixels for logical ones and draw the picture twice as
    // large at ratio 2.
    image.setDevicePixelRatio(ratio);
    return image;
}

QPixmap sharpPixmap(const ResourceTable &resources, int id, qreal ratio, QSize logical)
{
    return QPixmap::fromImage(sharpBitmap(resources, id, ratio, logical));
}

void paintSharpBitmap(QPainter &painter, const QWidget &widget, const ResourceTable &resources, int id,
                      const QImage &fallback, QImage &cache)
{
    const QRect area = widget.rect();
    const qreal ratio = widget.devicePixelRatioF();
    if (cache.size() != area.size() * ratio || cache.devicePixelRatio() != ratio)
        cache = sharpBitmap(resources, id, ratio, area.size());
    if (cache.isNull())
        painter.drawImage(area, fallback, fallback.rect());
    else
        painter.drawImage(area.topLeft(), cache);
}

DialogBuilder::ImageLookup resourceImages(const ResourceTable &resources)
{
    return [&resources](const QString &reference, const QSize &size) {
        // "icon: 12" gives kind "icon" and id 12. Without a colon the position is -1, so mid(colon
        // + 1) starts at 0 and reads the whole reference as the number.
        const qsizetype colon = reference.indexOf(u':');
        const QString kind = colon < 0 ? QString() : reference.left(colon).trimmed().toLower();
        bool numeric = false;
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
