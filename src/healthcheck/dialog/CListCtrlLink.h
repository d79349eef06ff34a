#pragma once

#include "healthcheck/dialog/CLinkItem.h"
#include "healthcheck/dialog/CLinkProperties.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QTreeWidget>

#include <map>
#include <memory>
#include <optional>

namespace platform {
class Shell;
}

// A report list whose registered cells are plain text or links. A click on a
// link cell opens its address through the shell and marks it visited (drawn
// purple from then on). The list never shows a selection: clicks and keys
// never select or move the current row; a key that would move to another row
// opens the link cell under the mouse pointer in that row, if any. An owner
// may take the links over: the list then tells it which link was used
// instead of opening the address. An empty list can show a line of text.
//
// For the keyboard the list has a focused cell, never a selection: it starts
// on the first link cell, Up and Down move it from row to row in its column,
// and Enter or Space open it when it is a link. Screen readers see every cell
// and "press" one as a click.
class CListCtrlLink : public QTreeWidget {
    Q_OBJECT

public:
    static constexpr int kNoColumn = 100;   // past the last column

    // `shell` must outlive the list.
    explicit CListCtrlLink(platform::Shell &shell, QWidget *parent = nullptr);
    ~CListCtrlLink() override;

    // Report-list operations, by row and column.
    void InsertColumn(int column, const QString &header, int width);
    void InsertItem(int row, const QString &text);
    bool SetItemText(int row, int column, const QString &text);
    void DeleteAllItems();     // the registered cells stay until replaced

    // Sets the cell's text and registers it as a link to `address`, or as a
    // plain cell when `address` is empty. False when there is no such row.
    bool SetLinkCell(int row, int column, const QString &text, const QString &address);
    // Makes `item` the cell's record, replacing (and freeing) an earlier one.
    void RegisterCell(int row, int column, std::unique_ptr<CLinkItem> item);
    // Registers a plain cell, the way the owner adds cells without a link.
    void RegisterPlainCell(int row, int column);
    CLinkItem *FindCell(int row, int column) const;
    // The cell of `row` in the column under the mouse pointer.
    CLinkItem *CellUnderPointer(int row) const;
    // Run after filling the rows: fixes colours, fonts, cursors and the
    // scroll origin that the column look-up measures from.
    void SetupLinks();

    // Opens (or hands over) the link of the cell at `row`, `column`; false
    // for a plain or unknown cell.
    bool activateCell(int row, int column);

    // True (the default): a link opens its address through the shell.
    // False: it emits linkActivated instead.
    void setOpensLinks(bool opens) { m_opensLinks = opens; }
    // The cell the keyboard is on; invalid when there is none.
    QModelIndex focusedCell() const { return currentIndex(); }
    // Shown across the list while it has no rows; empty shows nothing.
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }

    const CLinkProperties &linkProperties() const { return m_linkProperties; }
    const CLinkProperties &plainProperties() const { return m_plainProperties; }

    struct Look {
        QColor colour;
        QFont font;
    };
    // How a registered cell is drawn; nothing for cells never registered.
    std::optional<Look> cellLook(int row, int column) const;
    bool showsGridLines() const { return m_gridLines; }

    // "row x column", the key of a cell.
    static QString cellKey(int row, int column);
    // The column under the pointer's x (screen coordinates): column widths are
    // added from the list's left edge, shifted by how far item 0 has moved
    // (horizontal scrolling) since the origin was taken.
    static int columnAt(int pointerX, int listLeft, int item0X, int originX, const QList<int> &widths);

signals:
    void linkActivated(int row, const QString &address);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QPoint item0Position() const;
    CLinkItem *cellAt(int row, const QPoint &globalPointer) const;
    // A change of row was asked for (click or key): open the link cell
    // under the pointer, if any; the change itself never happens.
    void rowChanging(int row, const QPoint &globalPointer);
    void activate(CLinkItem *cell, int row);
    QModelIndex firstLinkCell() const;
    void focusCell(const QModelIndex &index);
    QFont fontFor(bool underline) const;

    platform::Shell &m_shell;
    CLinkProperties m_linkProperties;
    CLinkProperties m_plainProperties;
    std::optional<QFont> m_linkFont;
    std::optional<QFont> m_plainFont;
    QPoint m_origin;
    bool m_gridLines = false;
    bool m_opensLinks = true;
    QString m_emptyText;
    std::map<QString, std::unique_ptr<CLinkItem>> m_cells;
};
