#pragma once

#include <QWidget>

// A page of the navigation pane dragged out of it: a small floating window
// that holds the page. It cannot be closed away: closing it, or moving it
// back over the pane, docks the page back.
class DetachedPageWindow : public QWidget {
    Q_OBJECT
public:
    DetachedPageWindow(QWidget *page, const QString &title, QWidget *pane);

    // Gives the page back to the caller; the window is then empty.
    QWidget *takePage();

signals:
    void dockRequested();

protected:
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QWidget *m_page;
    QWidget *m_pane;
};
