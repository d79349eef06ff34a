#include "platform/HtmlControl.h"

namespace platform {

HtmlControl::HtmlControl(QWidget *parent)
    : QWidget(parent)
{
}

HtmlControl::~HtmlControl() = default;

} // namespace platform
