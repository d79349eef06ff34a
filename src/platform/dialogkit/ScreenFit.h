#pragma once

#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// Windows never larger than the screen they open on: a wanted size is cut
// to the screen's available area (without the desktop's panels).
class ScreenFit {
public:
    static QSize fit(const QSize &wanted, const QSize &available);
    // The available area of the screen `widget` is on (or the primary one);
    // empty when there is no screen.
    static QRect availableArea(const QWidget *widget);
};

} // namespace platform
