#pragma once

#include <QStyledItemDelegate>

class CListCtrlLink;

// Draws the cells of a link list in their registered colour and font, with
// thin grid lines, and never as selected or focused.
class LinkCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit LinkCellDelegate(CListCtrlLink &list);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    CListCtrlLink &m_list;
};
