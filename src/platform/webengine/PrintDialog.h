#pragma once

class QPrinter;
class QWidget;

namespace platform {

// Asks the user how to print a page: which printer, which pages, how many
// copies. The program gives its controls the desktop's dialog
// (DesktopPrintDialog); tests give one that shows nothing.
class PrintDialog {
public:
    virtual ~PrintDialog() = default;

    // Sets `printer` up as the user chose, over `parent`, and returns once
    // answered: false when the user declined.
    virtual bool ask(QPrinter &printer, QWidget *parent) = 0;
};

} // namespace platform
