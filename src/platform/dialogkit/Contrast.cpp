/*
 * Measures contrast from gamma-decoded colour channels and, where it falls short, blends a colour
 * toward black or white in steps of 5 % until it suffices.
 */
#include "platform/dialogkit/Contrast.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

double channel(double c)
{
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

QColor mix(const QColor &from, const QColor &to, double t)
{
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t));
}

} // namespace

double Contrast::luminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast::ratio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A blended result is opaque, since mix drops alpha. The ratio may first fall as the blend passes
// the background's own luminance, so each step is measured afresh.
QColor Contrast::atLeast(const QColor &colour, const QColor &background, double minimum)
{
    if (ratio(colour, background) >= minimum)
        return colour;
    // Away from the background: darker on a light one, lighter on a dark one.
    const QColor target = luminance(background) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    for (int step = 1; step <= 20; ++step) {
        const QColor candidate = mix(colour, target, step / 20.0);
        if (ratio(candidate, background) >= minimum)
            return candidate.toRgb();
    }
    // Reached only when even the extreme falls short: near luminance 0.18 both black and white
    // give about 4.6, so larger minimums can fail.
    return target;
}

} // namespace platform
