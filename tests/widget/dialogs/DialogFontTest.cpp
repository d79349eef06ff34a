/*
 * Checks which font a template's family name and point size lead to, and how the dialog units
 * measured from that font behave. The family tests depend on installed fonts and skip themselves
 * where the one they need is absent.
 */
#include "platform/dialogkit/DialogFont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(DialogFont, GenericAndMissingFamiliesShowChineseFallback)
{
    const QString fallback = QString::fromLatin1(kDialogFallbackFamily);
    if (!QFontDatabase::hasFamily(fallback))
        GTEST_SKIP() << "fallback font not installed";

    // Covers differing letter case, an unknown name and an empty one.
    for (const char *family : {"MS Shell Dlg", "ms shell dlg 2", "No Such Family 42", ""}) {
        const QFont font = dialogFont(QString::fromLatin1(family), 8);
        EXPECT_EQ(QFontInfo(font).family(), fallback) << family;
        EXPECT_EQ(font.pointSize(), 8) << family;
    }
    EXPECT_TRUE(QFontMetrics(dialogFont(QStringLiteral("MS Shell Dlg"), 8)).inFont(QChar(0x5173))); // 关
}

TEST(DialogFont, InstalledFamilyIsKept)
{
    const QString mono = QStringLiteral("WenQuanYi Micro Hei Mono");
    if (!QFontDatabase::hasFamily(mono))
        GTEST_SKIP() << "no second family to compare with";
    EXPECT_EQ(QFontInfo(dialogFont(mono, 9)).family(), mono);
}

TEST(DialogFont, NonPositiveSizeTakesTheApplicationFontSize)
{
    EXPECT_EQ(dialogFont(QStringLiteral("MS Shell Dlg"), 0).pointSizeF(), QApplication::font().pointSizeF());
}

TEST(DialogFont, MeasuredBaseUnitsArePositiveStableAndGrowWithTheFont)
{
    const QFont small = dialogFont(QStringLiteral("MS Shell Dlg"), 8);
    const DialogUnits units = measureDialogUnits(small);
    EXPECT_GT(units.baseX(), 0);
    EXPECT_GT(units.baseY(), 0);
    // Measuring again, also from a copy of the font, has to give equal units.
    EXPECT_EQ(measureDialogUnits(small), units);
    EXPECT_EQ(measureDialogUnits(QFont(small)), units);

    // Twice the point size must enlarge both base units; the exact ratio is left open, since it
    // depends on the font.
    const DialogUnits large = measureDialogUnits(dialogFont(QStringLiteral("MS Shell Dlg"), 16));
    EXPECT_GT(large.baseX(), units.baseX());
    EXPECT_GT(large.baseY(), units.baseY());
}

} // namespace
