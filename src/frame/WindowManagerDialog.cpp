/*
 * Shows the area's sub-windows in a list and acts on the selected one. fill() stores each window's
 * pointer in its list item, and the two actions read it back from there. Activating a page also
 * closes the dialog, while closing a page keeps it open with a fresh list.
 */
#include "frame/WindowManagerDialog.h"

#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

WindowManagerDialog::WindowManagerDialog(QMdiArea *area, const ResourceTable &resources, QWidget *parent)
    : QDialog(parent), m_area(area), m_list(new QListWidget(this))
{
    setWindowTitle(resources.string(ids::str::WindowListCaption));
    // Reads the title back, so the window title has to be set first.
    m_list->setAccessibleName(windowTitle());
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // ActionRole buttons neither accept nor reject the dialog; their slots decide what happens to
    // it.
    QPushButton *activate =
        buttons->addButton(resources.string(ids::str::WindowListActivate), QDialogButtonBox::ActionRole);
    QPushButton *close =
        buttons->addButton(resources.string(ids::str::WindowListClose), QDialogButtonBox::ActionRole);
    connect(activate, &QPushButton::clicked, this, &WindowManagerDialog::activateSelected);
    connect(close, &QPushButton::clicked, this, &WindowManagerDialog::closeSelected);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &WindowManagerDialog::activateSelected);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    fill();
}

void WindowManagerDialog::fill()
{
    m_list->clear();
    for (QMdiSubWindow *window : m_area->subWindowList(QMdiArea::CreationOrder)) {
        auto *item = new QListWidgetItem(window->windowTitle(), m_list);
        // Stored as QObject *, which QVariant can hold, and cast back with qobject_cast when used.
        item->setData(Qt::UserRole, QVariant::fromValue<QObject *>(window));
        // After a page is closed, the selection thus goes to the area's current page, not to the
        // neighbour in the list.
        if (window == m_area->currentSubWindow())
            m_list->setCurrentItem(item);
    }
}

void WindowManagerDialog::activateSelected()
{
    // Without a selected item nothing happens and the dialog stays open.
    if (QListWidgetItem *item = m_list->currentItem()) {
        m_area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(item->data(Qt::UserRole).value<QObject *>()));
        accept();
    }
}

// A page may refuse to close (the login page does), so the list is read again
// afterwards rather than edited.
void WindowManagerDialog::closeSelected()
{
    if (QListWidgetItem *item = m_list->currentItem()) {
        if (auto *window = qobject_cast<QMdiSubWindow *>(item->data(Qt::UserRole).value<QObject *>()))
            window->close();
        fill();
    }
}
