/*
 * Turns a QMdiArea into a tabbed area and keeps the look of its tab bar in step with the open
 * pages. The constructor sets the tab options and connects tab changes and page activations to
 * refresh(), which matches tabs to windows by index. restyle() gives the bar its own painter, and
 * the bar's context menu is built afresh from the open windows at each request.
 */
#include "frame/TabArea.h"

#include "frame/PageWindow.h"
#include "frame/TabColourStyle.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyleFactory>
#include <QTabBar>

TabArea::TabArea(QMdiArea *area) : QObject(area), m_area(area)
{
    area->setViewMode(QMdiArea::TabbedView);
    area->setTabPosition(QTabWidget::North);
    area->setTabShape(QTabWidget::Rounded);
    area->setTabsMovable(true);
    area->setTabsClosable(true);
    area->setDocumentMode(true);

    // This must follow setViewMode(): QMdiArea has a tab bar only in tabbed view, and the pointer
    // is used unchecked here.
    QTabBar *bar = tabBar();
    bar->setExpanding(false);
    bar->setElideMode(Qt::ElideRight);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QTabBar::currentChanged, this, &TabArea::refresh);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](const QPoint &pos) {
        QMenu *menu = createDocumentMenu(bar);
        // popup() returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(bar->mapToGlobal(pos));
    });
    connect(area, &QMdiArea::subWindowActivated, this, &TabArea::refresh);
    restyle();
}

QTabBar *TabArea::tabBar() const
{
    // QMdiArea offers no accessor for its bar. Searching direct children only keeps out tab bars
    // inside the pages.
    return m_area->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
}

void TabArea::refresh()
{
    QTabBar *bar = tabBar();
    if (!bar)
        return;
    // The page area keeps its windows in the order of their tabs, moves included.
    const QList<QMdiSubWindow *> windows = m_area->subWindowList(QMdiArea::CreationOrder);
    for (int i = 0; i < bar->count(); ++i) {
        // value(i) gives nullptr past the end of the list, so a tab without a window counts as
        // unmarked.
        const auto *child = qobject_cast<PageWindow *>(windows.value(i));
        if (child && child->isMarkedProtected()) {
            bar->setTabIcon(i, child->protectedIcon());
            bar->setTabToolTip(i, child->protectedText());
        } else {
            bar->setTabIcon(i, QIcon());
        }
        if (QWidget *close = bar->tabButton(i, QTabBar::RightSide))
            close->setVisible(i == bar->currentIndex());
    }
}

void TabArea::restyle()
{
    QTabBar *bar = tabBar();
    if (!bar)
        return;
    // QProxyStyle takes ownership of its base, so it gets a fresh instance and not the
    // application's own style.
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    auto *style = new TabColourStyle(base);
    style->setParent(bar);
    QStyle *previous = bar->style();
    bar->setStyle(style);
    // setStyle() takes no ownership. Only a painter from an earlier call has the bar as parent;
    // the application style must not be deleted.
    if (previous && previous->parent() == bar)
        previous->deleteLater();
}

QMenu *TabArea::createDocumentMenu(QWidget *parent) const
{
    auto *menu = new QMenu(parent);
    QMdiSubWindow *active = m_area->currentSubWindow();
    for (QMdiSubWindow *window : m_area->subWindowList(QMdiArea::CreationOrder)) {
        QAction *action = menu->addAction(window->windowTitle());
        action->setCheckable(true);
        action->setChecked(window == active);
        // With the window as context, the connection ends if that page is destroyed while the menu
        // is open.
        connect(action, &QAction::triggered, window, [this, window] { m_area->setActiveSubWindow(window); });
    }
    return menu;
}
