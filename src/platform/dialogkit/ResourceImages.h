#pragma once

#include "platform/dialogkit/DialogBuilder.h"

#include <QImage>
#include <QPixmap>
#include <QSize>

class QPainter;
class QWidget;

class ResourceTable;

namespace platform {

// Image look-up for dialog picture controls backed by the program's
// resources. A reference is "icon:<id>" for an icon, drawn at the size
// asked for, or "bitmap:<id>" for a picture, drawn at its own size; a bare
// number is tried as an icon first. The table must outlive every dialog that
// uses the look-up.
DialogBuilder::ImageLookup resourceImages(const ResourceTable &resources);

// The device pixel ratio pictures are drawn for: the highest of the screens.
qreal pictureRatio();

// Picture `id` drawn for `ratio` device pixels per pixel: `logical` pixels
// large (its own size when empty), with that many more device pixels, so that
// it stays sharp on a high-density screen. Null when missing.
QImage sharpBitmap(const ResourceTable &resources, int id, qreal ratio, QSize logical = {});
QPixmap sharpPixmap(const ResourceTable &resources, int id, qreal ratio = pictureRatio(), QSize logical = {});

// Paints picture `id` over the whole of `widget`, drawn for the widget's
// device pixel ratio and kept in `cache` until its size or ratio changes;
// `fallback` is stretched over it when the picture cannot be drawn.
void paintSharpBitmap(QPainter &painter, const QWidget &widget, const ResourceTable &resources, int id,
                      const QImage &fallback, QImage &cache);

} // namespace platform
