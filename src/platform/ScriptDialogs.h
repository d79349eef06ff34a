#pragma once

#include <QString>

namespace platform {

class HtmlControl;

// Shows a page script's alert, confirm and prompt from `control` as the
// application's own message boxes, titled `caption` (the application's name),
// over the control's window. They are the bank's words to its customer, so
// they appear as the program's boxes, not the engine's.
void showScriptDialogs(HtmlControl &control, const QString &caption);

} // namespace platform
