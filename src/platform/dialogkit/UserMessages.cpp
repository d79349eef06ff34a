/*
 * Puts messages and questions to the user in modal Qt dialogs. Each is made on the stack for one
 * call, run with exec() and asked for its result before it is destroyed.
 */
#include "platform/dialogkit/UserMessages.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace platform {

UserMessages::~UserMessages() = default;

void DesktopUserMessages::inform(QWidget *owner, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    box.exec();
}

std::optional<QString> DesktopUserMessages::askSavePath(QWidget *owner, const QString &caption,
                                                        const QString &suggestedPath)
{
    QFileDialog dialog(owner, caption, suggestedPath);
    // The labels below are set on Qt's own dialog, not the desktop's. It does not ask about
    // overwriting, so the path of an existing file is returned like any other.
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The field is filled with the name alone: a suggestion of "docs/a.txt" shows "a.txt".
    dialog.selectFile(QFileInfo(suggestedPath).fileName());
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("保存在："));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("文件名："));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("文件类型："));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("保存(&S)"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("取消"));
    dialog.setNameFilter(QStringLiteral("所有文件 (*)"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

bool DesktopUserMessages::confirm(QWidget *owner, const QString &caption, const QString &text)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, owner);
    QPushButton *yes = box.addButton(QStringLiteral("是(&Y)"), QMessageBox::YesRole);
    // No is the default, so pressing Enter straight away does not confirm.
    box.setDefaultButton(box.addButton(QStringLiteral("否(&N)"), QMessageBox::NoRole));
    box.exec();
    // Whatever ends the box other than the yes button, such as closing it, counts as no.
    return box.clickedButton() == yes;
}

} // namespace platform
