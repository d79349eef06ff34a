#pragma once

#include <QAccessibleWidget>
#include <QHash>

class QAbstractItemView;
class QModelIndex;

namespace platform {

// An item view as a table of cell objects whose action is a click on the
// cell, so that a screen reader's "activate" does what the mouse does (Qt's
// own cells only select, which views that act on clicks ignore).
//
// The children are laid out as Qt lays out a table's or a tree's: a row of
// column headers first when the header shows, and for tables a column of row
// headers when that shows; Qt's focus events name cells by that position.
class ItemViewAccessible : public QAccessibleWidget {
public:
    explicit ItemViewAccessible(QAbstractItemView *view);
    ~ItemViewAccessible() override;

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;

    QAbstractItemView *view() const;
    // The child position of a cell, -1 for an index of another model.
    int childIndexOf(const QModelIndex &index) const;

private:
    struct Layout {
        int rows = 0;
        int columns = 0;
        int headerRows = 0;
        int headerColumns = 0;
        int width() const { return columns + headerColumns; }
    };
    Layout layout() const;

    mutable QHash<int, QAccessible::Id> m_cells;
};

} // namespace platform
