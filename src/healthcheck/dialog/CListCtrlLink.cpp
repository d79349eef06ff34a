/*
 * Shows a table whose cells can be links. Cells are registered by row and column in a map beside
 * the tree's own items, and the delegate asks that map for each cell's look. Mouse presses and row
 * moves by key find the cell from the pointer's position, while Enter and Space use the current
 * cell; both ways end in one activation step that marks the cell visited and then either opens the
 * address or emits a signal. SetupLinks must run before the plain look, the grid lines and the
 * scroll origin take effect.
 */
#include "healthcheck/dialog/CListCtrlLink.h"

#include "healthcheck/dialog/LinkCellDelegate.h"
#include "platform/system/Shell.h"

#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

CListCtrlLink::CListCtrlLink(platform::Shell &shell, QWidget *parent)
    : QTreeWidget(parent)
    , m_shell(shell)
{
    // Plain cells start with the link look; SetupLinks turns them black, without underline and
    // with an arrow cursor.
    m_plainProperties = m_linkProperties;
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // Without tracking, moves arrive only while a button is held, and the pointer shape would not
    // follow the cells.
    viewport()->setMouseTracking(true);
    setItemDelegate(new LinkCellDelegate(*this));
}

CListCtrlLink::~CListCtrlLink() = default;

// Row 2, column 1 gives "2 x 1". The key names a position, not an item, so cells should be
// registered once their rows have their final places.
QString CListCtrlLink::cellKey(int row, int column)
{
    return QStringLiteral("%1 x %2").arg(row).arg(column);
}

// Walks the right edges of the columns until one lies beyond the pointer. With listLeft 100,
// item0X -30, originX 0 and widths 80 and 120, the edges are 150 and 270, so a pointer at 160 is
// in column 1. Past the last width the edge stays put, so a pointer at 300 runs on to kNoColumn.
int CListCtrlLink::columnAt(int pointerX, int listLeft, int item0X, int originX, const QList<int> &widths)
{
    int x = listLeft + item0X - originX;
    int c = 0;
    for (; c < kNoColumn; ++c) {
        x += c < widths.size() ? widths[c] : 0;
        if (pointerX < x)
            break;
    }
    return c;
}

void CListCtrlLink::InsertColumn(int column, const QString &header, int width)
{
    QTreeWidgetItem *head = headerItem();
    const int count = columnCount();
    // A position outside the present columns is clamped, so a too large one appends.
    const int at = qBound(0, column, count);
    setColumnCount(count + 1);
    // Shift the headers right of the new column along.
    for (int c = count; c > at; --c) {
        // Going from right to left copies each heading before it is overwritten: inserting at 1
        // among three columns moves 2 to 3, then 1 to 2. Only headings and widths move, not the
        // texts of rows.
        head->setText(c, head->text(c - 1));
        setColumnWidth(c, columnWidth(c - 1));
    }
    head->setText(at, header);
    head->setTextAlignment(at, Qt::AlignLeft | Qt::AlignVCenter);
    setColumnWidth(at, width);
}

void CListCtrlLink::InsertItem(int row, const QString &text)
{
    auto *item = new QTreeWidgetItem;
    item->setText(0, text);
    insertTopLevelItem(qBound(0, row, topLevelItemCount()), item);
}

bool CListCtrlLink::SetItemText(int row, int column, const QString &text)
{
    QTreeWidgetItem *item = topLevelItem(row);
    // A row outside the list gives no item; the column is checked here because an item would
    // accept texts beyond the list's last column.
    if (!item || column < 0 || column >= columnCount())
        return false;
    item->setText(column, text);
    return true;
}

void CListCtrlLink::DeleteAllItems()
{
    clear();
}

// An empty address makes a plain cell. The cell is registered in either case; the result tells
// only whether the text could be set.
bool CListCtrlLink::SetLinkCell(int row, int column, const QString &text, const QString &address)
{
    auto item = std::make_unique<CLinkItem>();
    const bool set = SetItemText(row, column, text);
    if (!address.isEmpty()) {
        item->address = address;
        // Points at the list's own member, so later changes to that look reach the cells already
        // registered.
        item->properties = &m_linkProperties;
    } else {
        item->properties = &m_plainProperties;
    }
    RegisterCell(row, column, std::move(item));
    return set;
}

void CListCtrlLink::RegisterCell(int row, int column, std::unique_ptr<CLinkItem> item)
{
    // Replaces and destroys an earlier cell at this position, with its visited mark; pointers from
    // FindCell to it become invalid.
    m_cells[cellKey(row, column)] = std::move(item);
}

void CListCtrlLink::RegisterPlainCell(int row, int column)
{
    auto item = std::make_unique<CLinkItem>();
    item->properties = &m_plainProperties;
    RegisterCell(row, column, std::move(item));
}

CLinkItem *CListCtrlLink::FindCell(int row, int column) const
{
    const auto it = m_cells.find(cellKey(row, column));
    return it == m_cells.end() ? nullptr : it->second.get();
}

QPoint CListCtrlLink::item0Position() const
{
    // The first item's left edge goes negative as the list scrolls right; an empty list takes the
    // same shift from the scroll bar.
    if (topLevelItemCount() > 0)
        return visualItemRect(topLevelItem(0)).topLeft();
    return QPoint(-horizontalScrollBar()->value(), 0);
}

// The row comes from the caller and only the column from the pointer, whose height matters just
// for being inside the viewport.
CLinkItem *CListCtrlLink::cellAt(int row, const QPoint &globalPointer) const
{
    const QRect list(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
    if (!list.contains(globalPointer))
        return nullptr;
    QList<int> widths;
    for (int c = 0; c < columnCount(); ++c)
        widths.append(header()->sectionSize(header()->logicalIndex(c)));
    const int column = columnAt(globalPointer.x(), list.left(), item0Position().x(), m_origin.x(), widths);
    return FindCell(row, column);
}

CLinkItem *CListCtrlLink::CellUnderPointer(int row) const
{
    return cellAt(row, QCursor::pos());
}

void CListCtrlLink::SetupLinks()
{
    // Later positions are measured against this one to find the scroll shift, so call this while
    // the list is scrolled fully left.
    m_origin = item0Position();
    m_gridLines = true;
    m_plainProperties.underline = false;
    m_plainProperties.colour = Qt::black;
    m_plainProperties.visitedColour = Qt::black;
    m_plainProperties.cursor = Qt::ArrowCursor;
    // Made once from the list's font and kept for the life of the list.
    if (!m_linkFont) {
        QFont f = font();
        f.setUnderline(m_linkProperties.underline);
        m_linkFont = f;
    }
    if (!m_plainFont) {
        QFont f = font();
        f.setUnderline(m_plainProperties.underline);
        m_plainFont = f;
    }
    viewport()->update();
}

// Before SetupLinks has made the two kept fonts, an equivalent one is built on each call.
QFont CListCtrlLink::fontFor(bool underline) const
{
    if (underline && m_linkFont)
        return *m_linkFont;
    if (!underline && m_plainFont)
        return *m_plainFont;
    QFont f = font();
    f.setUnderline(underline);
    return f;
}

std::optional<CListCtrlLink::Look> CListCtrlLink::cellLook(int row, int column) const
{
    const CLinkItem *cell = FindCell(row, column);
    if (!cell)
        return std::nullopt;
    const CLinkProperties *p = cell->properties;
    Look look;
    // A cell without properties is black and underlined, visited or not.
    look.colour = !p ? QColor(Qt::black) : cell->visited ? p->visitedColour : p->colour;
    look.font = fontFor(!p || p->underline);
    return look;
}

void CListCtrlLink::rowChanging(int row, const QPoint &globalPointer)
{
    activate(cellAt(row, globalPointer), row);
}

// Opens a cell by position, without the pointer; false means there was no address to open.
bool CListCtrlLink::activateCell(int row, int column)
{
    CLinkItem *cell = FindCell(row, column);
    if (!cell || cell->address.isEmpty())
        return false;
    activate(cell, row);
    return true;
}

// Searches row by row, left to right. A list without links gives its first cell, an empty list an
// invalid index.
QModelIndex CListCtrlLink::firstLinkCell() const
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (const CLinkItem *cell = FindCell(row, column); cell && !cell->address.isEmpty())
                return model()->index(row, column);
        }
    }
    return topLevelItemCount() > 0 ? model()->index(0, 0) : QModelIndex();
}

void CListCtrlLink::focusCell(const QModelIndex &index)
{
    if (!index.isValid())
        return;
    // Current without being selected: the list shows no selection.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
    viewport()->update();
}

void CListCtrlLink::activate(CLinkItem *cell, int row)
{
    if (!cell || cell->address.isEmpty())
        return;
    // Marked visited even when no handler took the address: the user asked
    // for it, and the colour says so.
    cell->visited = true;
    viewport()->update();
    // The address goes either to the shell or to the signal's listeners, not to both.
    if (m_opensLinks) {
        m_shell.openAddress(cell->address);
        return;
    }
    emit linkActivated(row, cell->address);
}

void CListCtrlLink::setEmptyText(const QString &text)
{
    m_emptyText = text;
    viewport()->update();
}

void CListCtrlLink::paintEvent(QPaintEvent *event)
{
    QTreeWidget::paintEvent(event);
    // The message is painted over the finished, empty viewport and disappears as soon as there is
    // a row.
    if (m_emptyText.isEmpty() || topLevelItemCount() > 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(viewport()->rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
}

// The base class is not called, so a press neither selects nor moves the current cell. The
// position comes from the event, not from the live cursor, which may have moved on since.
void CListCtrlLink::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton)
        rowChanging(index.row(), viewport()->mapToGlobal(event->position().toPoint()));
    event->accept();
}

void CListCtrlLink::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}

void CListCtrlLink::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The first press of the double click has opened the link already.
    event->accept();
}

void CListCtrlLink::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    const CLinkItem *cell = index.isValid() ? cellAt(index.row(), viewport()->mapToGlobal(at)) : nullptr;
    if (cell && cell->properties)
        viewport()->setCursor(cell->properties->cursor);
    else
        viewport()->unsetCursor();
    event->accept();
}

void CListCtrlLink::keyPressEvent(QKeyEvent *event)
{
    CursorAction action;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The current cell itself is used here, wherever the pointer is.
        if (const QModelIndex cell = currentIndex(); cell.isValid())
            activateCell(cell.row(), cell.column());
        event->accept();
        return;
    case Qt::Key_Up: action = MoveUp; break;
    case Qt::Key_Down: action = MoveDown; break;
    case Qt::Key_PageUp: action = MovePageUp; break;
    case Qt::Key_PageDown: action = MovePageDown; break;
    case Qt::Key_Home: action = MoveHome; break;
    case Qt::Key_End: action = MoveEnd; break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(event->key() == Qt::Key_Left ? QAbstractSlider::SliderSingleStepSub
                                                                          : QAbstractSlider::SliderSingleStepAdd);
        event->accept();
        return;
    default:
        QTreeWidget::keyPressEvent(event);
        return;
    }
    // Only computes the target; focusCell below makes it current without selecting it.
    const QModelIndex target = moveCursor(action, event->modifiers());
    if (target.isValid()) {
        // The focused cell keeps its column.
        const int column = currentIndex().isValid() ? currentIndex().column() : firstLinkCell().column();
        focusCell(model()->index(target.row(), std::max(column, 0)));
        // A row move also activates by pointer: if the pointer rests over a link column, the link
        // in the new row opens, whichever column has the focus.
        rowChanging(target.row(), QCursor::pos());
    }
    event->accept();
}

void CListCtrlLink::focusInEvent(QFocusEvent *event)
{
    // The item view would make the first row current on focus and select it;
    // this list starts the keyboard on its first link and selects nothing.
    QAbstractScrollArea::focusInEvent(event);
    // A current cell from an earlier focus is kept, so returning to the list does not lose the
    // place.
    if (!currentIndex().isValid())
        focusCell(firstLinkCell());
    viewport()->update();
}
