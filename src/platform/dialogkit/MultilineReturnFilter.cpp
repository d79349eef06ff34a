/*
 * Catches presses of Return and Enter before the edit sees them: with Ctrl they insert a line
 * break, otherwise they are passed to the window the edit sits in.
 */
#include "platform/dialogkit/MultilineReturnFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace platform {

void MultilineReturnFilter::install(QPlainTextEdit *edit)
{
    edit->installEventFilter(new MultilineReturnFilter(edit));
}

MultilineReturnFilter::MultilineReturnFilter(QPlainTextEdit *edit)
    : QObject(edit)
{
}

bool MultilineReturnFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;

    auto *edit = static_cast<QPlainTextEdit *>(watched);
    if (key->modifiers().testFlag(Qt::ControlModifier)) {
        // insertPlainText() changes even a read-only edit, so that state is checked here.
        if (!edit->isReadOnly())
            edit->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    // The dialog presses its default button.
    if (QWidget *dialog = edit->window(); dialog != edit)
        QCoreApplication::sendEvent(dialog, event);
    // Consumed, so that the edit adds no line break of its own.
    return true;
}

} // namespace platform
