#pragma once

#include "platform/dialogkit/DialogUnits.h"

#include <QFont>
#include <QString>

namespace platform {

// The family that stands in for template fonts this system does not have. It
// must show Chinese, since every dialog text is Chinese.
inline constexpr const char *kDialogFallbackFamily = "WenQuanYi Micro Hei";

// The font a dialog template asks for, as this system can show it. The
// generic "MS Shell Dlg" names and any family that is not installed map to
// the fallback family (or, when that is missing too, to the application
// font's family). A point size of 0 or less takes the application font's.
QFont dialogFont(const QString &family, int pointSize);

// Dialog base units of a font: the average width of the 52 Latin letters and
// the character height, as measured on the screen the font is used on.
DialogUnits measureDialogUnits(const QFont &font);

} // namespace platform
