/*
 * Presents one cell or one header section of an item view to assistive technologies. The
 * constructor used decides which: a cell answers from its model index, a header from its
 * orientation and section. Text, state and position are read from the view and model at each
 * question, so nothing here needs refreshing. Actions exist for enabled cells only and go through
 * the view itself.
 */
#include "platform/dialogkit/ItemCellAccessible.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTreeView>

namespace platform {

ItemCellAccessible::ItemCellAccessible(QAbstractItemView *view, const QModelIndex &index)
    : m_view(view)
    , m_index(index)
{
}

ItemCellAccessible::ItemCellAccessible(QAbstractItemView *view, Qt::Orientation orientation, int section)
    : m_view(view)
    , m_orientation(orientation)
    , m_section(section)
{
}

// A header needs only the view; a cell also needs an index that is still valid.
bool ItemCellAccessible::isValid() const
{
    return m_view && (isHeader() || m_index.isValid());
}

QWindow *ItemCellAccessible::window() const
{
    return m_view ? m_view->window()->windowHandle() : nullptr;
}

QAccessibleInterface *ItemCellAccessible::parent() const
{
    return m_view ? QAccessible::queryAccessibleInterface(m_view.data()) : nullptr;
}

QString ItemCellAccessible::text(QAccessible::Text t) const
{
    if (!isValid() || t != QAccessible::Name)
        return {};
    if (isHeader())
        return m_view->model()->headerData(m_section, m_orientation).toString();
    // The model's accessible text comes first, and the displayed text stands in when that is
    // empty.
    const QString name = m_index.data(Qt::AccessibleTextRole).toString();
    return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
}

QRect ItemCellAccessible::rect() const
{
    if (!isValid() || isHeader())
        return {};
    const QRect local = m_view->visualRect(m_index);
    // visualRect is in viewport coordinates, while accessibility wants screen coordinates.
    return QRect(m_view->viewport()->mapToGlobal(local.topLeft()), local.size());
}

QAccessible::Role ItemCellAccessible::role() const
{
    if (isHeader())
        return m_orientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    // The role follows the view's class, so every cell of a QTreeView is a tree item, even in a
    // flat list.
    return qobject_cast<QTreeView *>(m_view.data()) ? QAccessible::TreeItem : QAccessible::Cell;
}

QAccessible::State ItemCellAccessible::state() const
{
    QAccessible::State s;
    if (!isValid()) {
        s.invalid = true;
        return s;
    }
    if (isHeader())
        return s;
    const Qt::ItemFlags flags = m_index.flags();
    s.disabled = !(flags & Qt::ItemIsEnabled) || !m_view->isEnabled();
    s.focusable = !s.disabled;
    s.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
    // An empty rectangle means the view does not show the item at all, such as one under a
    // collapsed parent; an item merely scrolled away is offscreen instead.
    s.invisible = m_view->visualRect(m_index).isEmpty();
    s.offscreen = !m_view->viewport()->rect().intersects(m_view->visualRect(m_index));
    return s;
}

void *ItemCellAccessible::interface_cast(QAccessible::InterfaceType type)
{
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this) : nullptr;
}

QStringList ItemCellAccessible::actionNames() const
{
    if (!isValid() || isHeader() || !(m_index.flags() & Qt::ItemIsEnabled))
        return {};
    return {pressAction(), setFocusAction()};
}

void ItemCellAccessible::doAction(const QString &actionName)
{
    // An empty list covers headers, disabled cells and cells no longer valid, so the code below
    // can use the view and index freely.
    if (actionNames().isEmpty())
        return;
    if (actionName == pressAction()) {
        // Nothing may touch this object after the click, which can destroy it.
        click();
    } else if (actionName == setFocusAction()) {
        m_view->setFocus(Qt::OtherFocusReason);
        // NoUpdate moves the current cell and leaves the selection as it was.
        m_view->selectionModel()->setCurrentIndex(m_index, QItemSelectionModel::NoUpdate);
    }
}

// The view's own mouse handling decides what a click means, as for the mouse.
void ItemCellAccessible::click()
{
    // What the press does may end the view, and this cell with it.
    const QPointer<QAbstractItemView> view = m_view;
    // Scrolling comes before the rectangle is read, because it changes where the cell lies and a
    // click must land inside the viewport.
    view->scrollTo(m_index);
    QPointer<QWidget> viewport = view->viewport();
    const QPointF local = view->visualRect(m_index).center();
    const QPointF global = viewport->mapToGlobal(local);
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    // From here only local variables are used, as the members may be gone.
    if (!view || !viewport)
        return;
    // The held-buttons argument is NoButton because a release reports the state after the button
    // went up.
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
}

} // namespace platform
