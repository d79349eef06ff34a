/*
 * Shows a message through a modal QMessageBox, whose exec() holds the caller in a nested event
 * loop until dismissal.
 */
#include "platform/UserMessages.h"

#include <QMessageBox>

namespace platform {

UserMessages::~UserMessages() = default;

void DesktopUserMessages::inform(QWidget *owner, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

} // namespace platform
