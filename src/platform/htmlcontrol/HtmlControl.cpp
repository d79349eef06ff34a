#include "platform/htmlcontrol/HtmlControl.h"

#include <QApplication>

namespace platform {

HtmlControl::HtmlControl(QWidget *parent)
    : QWidget(parent)
{
}

HtmlControl::~HtmlControl() = default;

void HtmlControl::OpenRequestedWindow(HtmlControl &, const QString &address)
{
    Navigate2(address, navNewWindowsManaged);
}

void HtmlControl::Protect()
{
}

void HtmlControl::StartEngine(const QString &)
{
}

bool HtmlControl::pageHasFocus()
{
    for (const QWidget *widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
        if (qobject_cast<const HtmlControl *>(widget))
            return true;
    }
    return false;
}

} // namespace platform
