/*
 * Cuts a wanted size to a screen's available area, width and height each on its own, and finds
 * that area for a widget.
 */
#include "platform/dialogkit/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

QSize ScreenFit::fit(const QSize &wanted, const QSize &available)
{
    // With no known area the size stays as wanted instead of shrinking to nothing.
    if (available.isEmpty())
        return wanted;
    return wanted.boundedTo(available);
}

QRect ScreenFit::availableArea(const QWidget *widget)
{
    const QScreen *screen = widget && widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace platform
