/*
 * Draws list cells in the colour and font that the list gives for their row and column, then lays
 * the focus frame and the grid lines on top. The base class's paint calls initStyleOption on its
 * own copy of the option, so what is set there shapes the cell's text, while the lines drawn
 * afterwards use the option as the view passed it.
 */
#include "healthcheck/dialog/LinkCellDelegate.h"

#include "healthcheck/dialog/CListCtrlLink.h"

#include <QPainter>
#include <QPen>

LinkCellDelegate::LinkCellDelegate(CListCtrlLink &list)
    : QStyledItemDelegate(&list)
    , m_list(list)
{
}

void LinkCellDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Done before the look is fetched, so that cells without a look of their own also lose the
    // style's selection and focus drawing.
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    const auto look = m_list.cellLook(index.row(), index.column());
    if (!look)
        return;
    option->palette.setColor(QPalette::Text, look->colour);
    option->palette.setColor(QPalette::WindowText, look->colour);
    option->font = look->font;
    option->fontMetrics = QFontMetrics(look->font);
}

void LinkCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    // The keyboard's cell: a frame in the focus colour, not a selection.
    if (m_list.hasFocus() && index == m_list.currentIndex()) {
        painter->save();
        QPen pen(m_list.palette().color(QPalette::Active, QPalette::Highlight));
        pen.setWidth(2);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        // The two-pixel pen is centred on the rectangle's edge, so an inset of one pixel keeps the
        // frame inside the cell.
        painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        painter->restore();
    }
    if (!m_list.showsGridLines())
        return;
    painter->save();
    painter->setPen(QColor(220, 220, 220));
    // The bottom and right edges are enough, since the neighbouring cells supply the other two.
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}
