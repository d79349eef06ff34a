#pragma once

#include <QColor>
#include <QRect>

// The drawing rules of the flat button, apart from the widget so that they can
// be checked without painting.
namespace ButtonLook {

inline constexpr QColor kFaceColour{214, 249, 255};
inline constexpr QColor kFrameColour{128, 128, 128};
inline constexpr int kHoverShift = 30;
// Focus and disabled states must show against the face: both colours keep a
// contrast of more than 3:1 with it (and with the hovering face).
inline constexpr QColor kFocusColour{26, 79, 139};
inline constexpr QColor kDisabledTextColour{107, 107, 107};
inline constexpr int kFocusWidth = 2;
inline constexpr int kInnerMargin = 2;
inline constexpr int kFontPointSize = 9;
inline constexpr const char *kFontFamily = "微软雅黑";

// Brightens `colour` by the same step on all three channels; the step is
// `shift`, reduced so that no channel passes 255. The alpha is kept.
QColor shifted(QColor colour, int shift);

// The frame drawn inside the button's rectangle on every paint.
QRect innerRect(const QRect &button);

// Where the caption is laid out: the inner rectangle moved down so that the
// text sits lower on tall buttons ((height / 2) - 10 pixels, negative on
// buttons lower than 20 pixels).
QRect textRect(const QRect &button);

} // namespace ButtonLook
