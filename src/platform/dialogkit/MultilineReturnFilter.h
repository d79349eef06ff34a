#pragma once

#include <QObject>

class QPlainTextEdit;

namespace platform {

// Makes a multi-line edit in a dialog leave Enter to the dialog, so that it
// presses the default button, and take Ctrl+Enter as a new line. Edits whose
// template asks for "wantreturn" keep Enter for themselves and get no filter.
class MultilineReturnFilter : public QObject {
public:
    // Installs a filter owned by `edit`.
    static void install(QPlainTextEdit *edit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit MultilineReturnFilter(QPlainTextEdit *edit);
};

} // namespace platform
