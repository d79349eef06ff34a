#include "platform/webengine/DesktopPrintDialog.h"

#include <QPrintDialog>

namespace platform {

bool DesktopPrintDialog::ask(QPrinter &printer, QWidget *parent)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
