/*
 * Chooses a font family that is installed and measures the font for converting a template's dialog
 * units. Layout follows the font, so the units should be measured from the same font the dialog
 * uses.
 */
#include "platform/dialogkit/DialogFont.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

namespace platform {

namespace {

bool isGenericDialogFamily(const QString &family)
{
    return family.compare(QLatin1String("MS Shell Dlg"), Qt::CaseInsensitive) == 0
        || family.compare(QLatin1String("MS Shell Dlg 2"), Qt::CaseInsensitive) == 0;
}

// Tries the wanted family, then the fallback, then the application's. Generic names are turned
// away before the lookup, so an installed font of that name is not used.
QString availableFamily(const QString &wanted)
{
    if (!wanted.isEmpty() && !isGenericDialogFamily(wanted) && QFontDatabase::hasFamily(wanted))
        return wanted;
    const QString fallback = QString::fromLatin1(kDialogFallbackFamily);
    if (QFontDatabase::hasFamily(fallback))
        return fallback;
    return QGuiApplication::font().family();
}

} // namespace

QFont dialogFont(const QString &family, int pointSize)
{
    // Starting from the application font keeps its size when pointSize is 0 or less.
    QFont font = QGuiApplication::font();
    font.setFamilies({availableFamily(family)});
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

DialogUnits measureDialogUnits(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int alphabetWidth = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    return DialogUnits::fromMetrics(alphabetWidth, metrics.height());
}

} // namespace platform
