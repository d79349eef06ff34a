/*
 * Checks the integer arithmetic that scales dialog units to pixels, from the rounding
 * multiply-and-divide up to whole rectangles. The first two tests pin down rounding and failure;
 * the rest build a DialogUnits, from font metrics or from two base units, and compare its results
 * with values worked out by hand.
 */
#include "platform/dialogkit/DialogUnits.h"

#include <gtest/gtest.h>

#include <climits>

using platform::DialogUnits;
using platform::mulDiv;

namespace {

struct MulDivCase {
    int a, b, c, expected;
};

TEST(MulDiv, RoundsHalvesAwayFromZero)
{
    const MulDivCase cases[] = {
        {5, 3, 2, 8},       // 7.5
        {-5, 3, 2, -8},     // -7.5
        {5, -3, 2, -8},
        {5, 3, -2, -8},
        {-5, -3, -2, -8},
        {-5, -3, 2, 8},
        {5, 1, 4, 1},       // 1.25
        {6, 1, 4, 2},       // 1.5
        {7, 1, 4, 2},       // 1.75
        {-6, 1, 4, -2},
        {-5, 1, 4, -1},
        {0, 13, 8, 0},
        {12, 6, 4, 18},     // exact
    };
    for (const auto &t : cases)
        EXPECT_EQ(mulDiv(t.a, t.b, t.c), t.expected) << t.a << "*" << t.b << "/" << t.c;
}

TEST(MulDiv, UsesWideIntermediateAndReportsFailureAsMinusOne)
{
    // The product exceeds int although the quotient fits, so it has to be held in a wider type
    // until the division is done.
    EXPECT_EQ(mulDiv(INT_MAX, 2, 2), INT_MAX);
    EXPECT_EQ(mulDiv(INT_MIN, 3, 3), INT_MIN);
    // Here the quotient itself does not fit. The -1 is also an ordinary result, as for -5 * 1 / 4
    // above, so it does not prove failure by itself.
    EXPECT_EQ(mulDiv(INT_MAX, 2, 1), -1);
    EXPECT_EQ(mulDiv(7, 3, 0), -1);
}

TEST(DialogUnits, AverageWidthOfTheAlphabetRoundsToNearestPixel)
{
    struct Case {
        int alphabetWidth, height, baseX;
    };
    // The width covers 52 letters, so baseX is width / 52 rounded: 338 / 52 = 6.5 gives 7, and 25
    // / 52 = 0.48 gives 0.
    const Case cases[] = {
        {312, 13, 6},   // exactly 6.0
        {311, 13, 6},   // 5.98
        {337, 13, 6},   // 6.48
        {338, 13, 7},   // 6.5 rounds up
        {363, 16, 7},   // 6.98
        {25, 4, 0},     // under half a pixel
        {0, 0, 0},
    };
    for (const auto &t : cases) {
        const DialogUnits units = DialogUnits::fromMetrics(t.alphabetWidth, t.height);
        EXPECT_EQ(units.baseX(), t.baseX) << t.alphabetWidth;
        EXPECT_EQ(units.baseY(), t.height);
    }
}

TEST(DialogUnits, ConvertsCoordinatesWithTheirOwnBaseUnit)
{
    struct Case {
        int baseX, baseY, x, y, px, py;
    };
    // Horizontal units are quarters of baseX and vertical ones eighths of baseY: 157 * 6 / 4 =
    // 235.5 gives 236, 68 * 13 / 8 = 110.5 gives 111. Negative halves round away from zero too.
    const Case cases[] = {
        {6, 13, 157, 68, 236, 111},   // 235.5 and 110.5 round up
        {6, 13, 14, 14, 21, 23},      // 22.75
        {6, 13, 1, 1, 2, 2},          // 1.5 and 1.625
        {7, 15, 157, 68, 275, 128},   // 274.75 and 127.5
        {8, 16, 50, 14, 100, 28},     // exact
        {6, 13, -1, -3, -2, -5},      // -1.5 and -4.875
        {6, 13, 0, 0, 0, 0},
    };
    for (const auto &t : cases) {
        const DialogUnits units(t.baseX, t.baseY);
        EXPECT_EQ(units.toPixelsX(t.x), t.px) << t.baseX << " " << t.x;
        EXPECT_EQ(units.toPixelsY(t.y), t.py) << t.baseY << " " << t.y;
    }
}

TEST(DialogUnits, ConvertsEachPartOfARectangleOnItsOwn)
{
    const DialogUnits units(6, 13);
    // Converting the corners instead would give a width of 127 here (65 to
    // 192), so a control's width would depend on where it starts.
    EXPECT_EQ(units.toPixels(QRect(43, 14, 85, 16)), QRect(65, 23, 128, 26));
    EXPECT_EQ(units.toPixels(QSize(157, 68)), QSize(236, 111));
}

} // namespace
