#pragma once

#include "platform/webengine/PrintDialog.h"

namespace platform {

// The desktop's print dialog, modal over the page that is to be printed.
class DesktopPrintDialog : public PrintDialog {
public:
    bool ask(QPrinter &printer, QWidget *parent) override;
};

} // namespace platform
