#pragma once

#include <QObject>

class QMdiArea;
class QMenu;
class QTabBar;

// Dresses the page area as tabs: tabs at the top that can be dragged, a close
// button on the active tab only, no document icons (the protected window's
// tab shows its mark instead: the lock and its tooltip), a colour per tab,
// and a menu of the open pages on the tab area.
class TabArea : public QObject {
    Q_OBJECT
public:
    explicit TabArea(QMdiArea *area);

    QTabBar *tabBar() const;

    // Re-applies the tab dressing; the area rebuilds tab buttons and icons
    // whenever pages come, go or change title.
    void refresh();

    // Re-creates the tab painter on top of the current application style.
    void restyle();

    // The menu of open pages; choosing an entry activates that page.
    QMenu *createDocumentMenu(QWidget *parent) const;

private:
    QMdiArea *m_area;
};
