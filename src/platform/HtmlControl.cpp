/*
 * Supplies the control's default behaviour: a requested window's address goes to Navigate2 with
 * navNewWindowsManaged, and StartEngine does nothing.
 */
#include "platform/HtmlControl.h"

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

void HtmlControl::StartEngine(const QString &)
{
}

} // namespace platform
