#pragma once

#include <QRect>

namespace platform {

// (a * b) / c in 64-bit arithmetic, rounded to the nearest integer with halves
// away from zero. Dialog layouts were designed against this rounding, so a
// plain integer division would shift controls by a pixel here and there.
// Returns -1 when c is 0 or the result does not fit an int.
int mulDiv(int a, int b, int c);

// Converts dialog units to pixels. A horizontal dialog unit is a quarter of
// the dialog font's average character width, a vertical one an eighth of its
// character height, so a template keeps its proportions whatever the font.
class DialogUnits {
public:
    // baseX: average character width in pixels; baseY: character height.
    DialogUnits(int baseX, int baseY);

    // Base units of a font whose 52 Latin letters ("A".."Z", "a".."z") are
    // `alphabetWidth` pixels wide and whose character height is `height`.
    // The average width is rounded to the nearest pixel: (w / 26 + 1) / 2.
    static DialogUnits fromMetrics(int alphabetWidth, int height);

    int baseX() const { return m_baseX; }
    int baseY() const { return m_baseY; }

    int toPixelsX(int x) const;
    int toPixelsY(int y) const;

    // Each of x, y, width and height is converted on its own, the way
    // controls are created from a template; a width therefore never depends
    // on where the control starts.
    QRect toPixels(const QRect &dialogRect) const;
    QSize toPixels(const QSize &dialogSize) const;

    bool operator==(const DialogUnits &) const = default;

private:
    int m_baseX;
    int m_baseY;
};

} // namespace platform
