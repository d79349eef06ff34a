/*
 * Marks the active page's button as pressed in the style option alone, leaving the button's real
 * down and checked states untouched.
 */
#include "navigation/PageButton.h"

#include <QStyleOptionToolButton>

PageButton::PageButton(QWidget *parent)
    : QToolButton(parent)
{
}

void PageButton::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    update();
}

void PageButton::initStyleOption(QStyleOptionToolButton *option) const
{
    QToolButton::initStyleOption(option);
    if (m_active)
        option->state |= QStyle::State_On | QStyle::State_Sunken;
}
