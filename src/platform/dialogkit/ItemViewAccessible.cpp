/*
 * Maps a flat child position to a place in a grid of headers and cells, and back again. layout()
 * measures that grid anew on each call, child() turns a position into a cell object, and
 * childIndexOf() goes the other way; childAt() and focusChild() find a model index first and chain
 * the two. Cell objects are made when first asked for, registered with QAccessible and remembered
 * by id in m_cells, and they go when this object goes.
 */
#include "platform/dialogkit/ItemViewAccessible.h"

#include "platform/dialogkit/ItemCellAccessible.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QTableView>
#include <QTreeView>

namespace platform {

ItemViewAccessible::ItemViewAccessible(QAbstractItemView *view)
    : QAccessibleWidget(view, qobject_cast<QTreeView *>(view) ? QAccessible::Tree : QAccessible::Table)
{
}

ItemViewAccessible::~ItemViewAccessible()
{
    // The registry holds the interfaces and m_cells only their ids, so they are deleted through
    // QAccessible rather than directly.
    for (const QAccessible::Id id : std::as_const(m_cells))
        QAccessible::deleteAccessibleInterface(id);
}

QAbstractItemView *ItemViewAccessible::view() const
{
    return qobject_cast<QAbstractItemView *>(object());
}

ItemViewAccessible::Layout ItemViewAccessible::layout() const
{
    Layout l;
    QAbstractItemView *v = view();
    if (!v || !v->model())
        return l;
    l.rows = v->model()->rowCount(v->rootIndex());
    l.columns = v->model()->columnCount(v->rootIndex());
    if (auto *table = qobject_cast<QTableView *>(v)) {
        l.headerRows = table->horizontalHeader()->isHidden() ? 0 : 1;
        l.headerColumns = table->verticalHeader()->isHidden() ? 0 : 1;
    } else if (auto *tree = qobject_cast<QTreeView *>(v)) {
        l.headerRows = tree->header()->isHidden() ? 0 : 1;
    }
    return l;
}

int ItemViewAccessible::childCount() const
{
    const Layout l = layout();
    return (l.rows + l.headerRows) * l.width();
}

QAccessibleInterface *ItemViewAccessible::child(int index) const
{
    const Layout l = layout();
    // A width of zero, as when the view or its model is gone, makes the product zero, so the
    // divisions below are not reached.
    if (index < 0 || index >= (l.rows + l.headerRows) * l.width())
        return nullptr;
    // A result of -1 marks a header. With 3 columns and both headers shown the width is 4:
    // position 6 gives row 6 / 4 - 1 = 0 and column 6 % 4 - 1 = 1, while position 2 gives row -1
    // and column 1, a column header.
    const int row = index / l.width() - l.headerRows;
    const int column = index % l.width() - l.headerColumns;
    QAbstractItemView *v = view();
    const QModelIndex modelIndex = row >= 0 && column >= 0 ? v->model()->index(row, column, v->rootIndex())
                                                           : QModelIndex();

    // A cached cell stands for the same place only while it shows the same
    // index (rows come and go when the view is filled again).
    if (const auto it = m_cells.constFind(index); it != m_cells.constEnd()) {
        // A cell's persistent index follows its item when rows are inserted or removed, so a
        // cached cell may by now belong to another position; it is then deleted and a new one
        // made.
        auto *cached = static_cast<ItemCellAccessible *>(QAccessible::accessibleInterface(*it));
        const bool same = cached && cached->isValid()
                          && (cached->isHeader() ? !modelIndex.isValid() : cached->index() == modelIndex);
        if (same)
            return cached;
        QAccessible::deleteAccessibleInterface(*it);
        m_cells.remove(index);
    }
    // The corner where both headers meet has row -1 and column -1; it reaches the last branch and
    // becomes section 0 of the vertical header.
    ItemCellAccessible *cell = nullptr;
    if (modelIndex.isValid())
        cell = new ItemCellAccessible(v, modelIndex);
    else if (row < 0 && column >= 0)
        cell = new ItemCellAccessible(v, Qt::Horizontal, column);
    else
        cell = new ItemCellAccessible(v, Qt::Vertical, std::max(row, 0));
    m_cells.insert(index, QAccessible::registerAccessibleInterface(cell));
    return cell;
}

int ItemViewAccessible::childIndexOf(const QModelIndex &index) const
{
    QAbstractItemView *v = view();
    if (!v || !index.isValid() || index.model() != v->model())
        return -1;
    const Layout l = layout();
    // The inverse of the split in child(): row 0, column 1 in a grid 4 wide with both headers
    // gives (0 + 1) * 4 + 1 + 1 = 6.
    return (index.row() + l.headerRows) * l.width() + index.column() + l.headerColumns;
}

int ItemViewAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    // Only children that child() has already handed out can be found here.
    for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it) {
        if (QAccessible::accessibleInterface(it.value()) == child)
            return it.key();
    }
    return -1;
}

QAccessibleInterface *ItemViewAccessible::childAt(int x, int y) const
{
    QAbstractItemView *v = view();
    if (!v)
        return nullptr;
    const QPoint local = v->viewport()->mapFromGlobal(QPoint(x, y));
    const int position = childIndexOf(v->indexAt(local));
    return position >= 0 ? child(position) : nullptr;
}

QAccessibleInterface *ItemViewAccessible::focusChild() const
{
    QAbstractItemView *v = view();
    if (!v || !v->hasFocus())
        return nullptr;
    const int position = childIndexOf(v->currentIndex());
    return position >= 0 ? child(position) : nullptr;
}

} // namespace platform
