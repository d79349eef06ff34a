/*
 * Draws the cells of a link list: the list supplies colour and font per cell, these replace the
 * standard ones in the style option, and grid lines go on top of the finished cell.
 */
#include "healthcheck/LinkCellDelegate.h"

#include "healthcheck/CListCtrlLink.h"

#include <QPainter>

LinkCellDelegate::LinkCellDelegate(CListCtrlLink &list)
    : QStyledItemDelegate(&list)
    , m_list(list)
{
}

void LinkCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Without these states the style paints no highlight or focus frame over the link colours.
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const auto look = m_list.cellLook(index.row(), index.column());
    if (!look)
        return;
    option->palette.setColor(QPalette::Text, look->colour);
    option->palette.setColor(QPalette::WindowText, look->colour);
    option->font = look->font;
    // The metrics were set for the former font and must follow the new one, or text would be
    // measured wrongly.
    option->fontMetrics = QFontMetrics(look->font);
}

void LinkCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    if (!m_list.showsGridLines())
        return;
    painter->save();
    painter->setPen(QColor(220, 220, 220));
    // Only the bottom and right edges are drawn, so neighbouring cells share one line.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}
