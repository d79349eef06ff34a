/*
 * Connects a control's three script signals to modal boxes over its window. Answers travel back
 * through the signals' reference arguments, so the handlers must run within the emit and block
 * until the box is closed; a queued connection would not do. The control is also the connections'
 * context, so they end with it.
 */
#include "platform/ScriptDialogs.h"

#include "platform/HtmlControl.h"

#include <QInputDialog>
#include <QMessageBox>

namespace platform {

void showScriptDialogs(HtmlControl &control, const QString &caption)
{
    HtmlControl *owner = &control;
    QObject::connect(owner, &HtmlControl::ScriptAlert, owner, [owner, caption](const QString &text) {
        QMessageBox::warning(owner->window(), caption, text);
    });
    QObject::connect(owner, &HtmlControl::ScriptConfirm, owner,
                     [owner, caption](const QString &text, bool &accepted) {
                         // Closing the box with Escape counts as Cancel and leaves accepted false.
                         accepted = QMessageBox::question(owner->window(), caption, text,
                                                          QMessageBox::Ok | QMessageBox::Cancel,
                                                          QMessageBox::Ok)
                                    == QMessageBox::Ok;
                     });
    QObject::connect(owner, &HtmlControl::ScriptPrompt, owner,
                     [owner, caption](const QString &text, const QString &defaultValue,
                                      QString &value, bool &accepted) {
                         bool ok = false;
                         const QString answer = QInputDialog::getText(
                             owner->window(), caption, text, QLineEdit::Normal, defaultValue, &ok);
                         accepted = ok;
                         // On cancel value keeps what the emitter put there; accepted tells a
                         // cancelled prompt from an empty answer.
                         if (ok)
                             value = answer;
                     });
}

} // namespace platform
