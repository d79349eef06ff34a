/*
 * Holds one page in a floating tool window. Closing the window and dropping it over the pane both
 * end in dockRequested; the receiver is expected to call takePage and dispose of the window
 * itself.
 */
#include "navigation/DetachedPageWindow.h"

#include <QCloseEvent>
#include <QVBoxLayout>

DetachedPageWindow::DetachedPageWindow(QWidget *page, const QString &title, QWidget *pane)
    : QWidget(pane->window(), Qt::Tool), m_page(page), m_pane(pane)
{
    setWindowTitle(title);
    setAccessibleName(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);
    page->show();
    resize(pane->width(), std::max(pane->height() / 2, 200));
}

QWidget *DetachedPageWindow::takePage()
{
    QWidget *page = m_page;
    if (page) {
        // The page leaves layout and parent, so deleting this window later does not delete it; a
        // second call returns null.
        layout()->removeWidget(page);
        page->setParent(nullptr);
    }
    m_page = nullptr;
    return page;
}

void DetachedPageWindow::closeEvent(QCloseEvent *event)
{
    event->ignore();
    emit dockRequested();
}

void DetachedPageWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Dropped back onto the pane: the user wants it docked again.
    if (!isVisible() || !m_pane->isVisible())
        return;
    const QRect paneRect(m_pane->mapToGlobal(QPoint(0, 0)), m_pane->size());
    if (paneRect.contains(frameGeometry().center()))
        emit dockRequested();
}
