#pragma once

#include <QColor>

namespace platform {

// Contrast between two colours as the accessibility guidelines measure it:
// (L1 + 0.05) / (L2 + 0.05) of their relative luminances, lighter first;
// 1 for equal colours, 21 for black on white. States that must be seen
// (focus, disabled) need at least 3 against their background.
class Contrast {
public:
    static constexpr double kStateMinimum = 3.0;

    static double luminance(const QColor &colour);
    static double ratio(const QColor &a, const QColor &b);
    // `colour` moved toward black or white, whichever reaches `minimum`
    // against `background` first, by as little as that needs.
    static QColor atLeast(const QColor &colour, const QColor &background, double minimum = kStateMinimum);
};

} // namespace platform
