/*
 * Computes the flat button's hover colour and its frame and caption rectangles from plain values,
 * without touching a widget.
 */
#include "widgets/ButtonLook.h"

#include <algorithm>

namespace ButtonLook {

QColor shifted(QColor colour, int shift)
{
    int step = shift;
    // Colour 200, 240, 100 with shift 30 gets step 15 and becomes 215, 255, 115.
    for (const int channel : {colour.red(), colour.green(), colour.blue()}) {
        if (channel + shift > 255)
            step = std::min(step, 255 - channel);
    }
    return QColor(colour.red() + step, colour.green() + step, colour.blue() + step, colour.alpha());
}

QRect innerRect(const QRect &button)
{
    return button.adjusted(kInnerMargin, kInnerMargin, -kInnerMargin, -kInnerMargin);
}

QRect textRect(const QRect &button)
{
    return innerRect(button).translated(0, button.height() / 2 - 10);
}

} // namespace ButtonLook
