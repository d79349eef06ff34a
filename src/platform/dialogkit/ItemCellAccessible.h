#pragma once

#include <QAccessibleInterface>
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;

namespace platform {

// One cell of an ItemViewAccessible, or one of its headers. A cell's press
// action clicks the middle of the cell with the left button.
class ItemCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // A cell.
    ItemCellAccessible(QAbstractItemView *view, const QModelIndex &index);
    // A header: `orientation` Horizontal for a column header.
    ItemCellAccessible(QAbstractItemView *view, Qt::Orientation orientation, int section);

    bool isValid() const override;
    QObject *object() const override { return nullptr; }
    QWindow *window() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

    QModelIndex index() const { return m_index; }
    bool isHeader() const { return m_section >= 0; }

private:
    void click();

    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
    Qt::Orientation m_orientation = Qt::Horizontal;
    int m_section = -1;
};

} // namespace platform
