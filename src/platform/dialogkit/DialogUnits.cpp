/*
 * Scales dialog units by a font's base sizes, with every conversion going through mulDiv so that
 * all share one rounding.
 */
#include "platform/dialogkit/DialogUnits.h"

#include <cstdint>
#include <limits>

namespace platform {

// Rounds on magnitudes and restores the sign last: 7 * 2 / 4 gives (14 + 2) / 4 = 4, and -7 gives
// -4. A -1 can also be a genuine result, so it does not prove failure.
int mulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t(a) * b;
    std::int64_t magnitude = product < 0 ? -product : product;
    const std::int64_t divisor = c < 0 ? -std::int64_t(c) : std::int64_t(c);
    magnitude = (magnitude + divisor / 2) / divisor;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return int(result);
}

DialogUnits::DialogUnits(int baseX, int baseY)
    : m_baseX(baseX)
    , m_baseY(baseY)
{
}

// A width of 338 gives 338 / 26 = 13, then (13 + 1) / 2 = 7, which is 6.5 rounded up.
DialogUnits DialogUnits::fromMetrics(int alphabetWidth, int height)
{
    return DialogUnits((alphabetWidth / 26 + 1) / 2, height);
}

int DialogUnits::toPixelsX(int x) const
{
    return mulDiv(x, m_baseX, 4);
}

int DialogUnits::toPixelsY(int y) const
{
    return mulDiv(y, m_baseY, 8);
}

QRect DialogUnits::toPixels(const QRect &dialogRect) const
{
    return QRect(toPixelsX(dialogRect.x()), toPixelsY(dialogRect.y()),
                 toPixelsX(dialogRect.width()), toPixelsY(dialogRect.height()));
}

QSize DialogUnits::toPixels(const QSize &dialogSize) const
{
    return QSize(toPixelsX(dialogSize.width()), toPixelsY(dialogSize.height()));
}

} // namespace platform
