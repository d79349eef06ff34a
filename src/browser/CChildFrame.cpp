#include "browser/CChildFrame.h"

#include "browser/CKestrelOnlineBanking3Doc.h"
#include "browser/CKestrelOnlineBanking3View.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>

CChildFrame::CChildFrame(CKestrelOnlineBanking3Doc *document, QWidget *view, QWidget *parent)
    : QMdiSubWindow(parent), m_document(document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    document->setParent(this);
    setWidget(view);
    setWindowTitle(document->title());
    connect(document, &CKestrelOnlineBanking3Doc::titleChanged, this, &QWidget::setWindowTitle);
    // A page's dialogs are asked while its window is the one in front of
    // the others. That is the area's current window, which stays current
    // while the customer is in another program for a moment; the area has
    // settled which one it is once the state changes are delivered.
    if (auto *pageView = qobject_cast<CKestrelOnlineBanking3View *>(view)) {
        pageView->setInFront(false);
        connect(this, &QMdiSubWindow::windowStateChanged, pageView, [this, pageView] {
            QTimer::singleShot(0, pageView, [this, pageView] {
                const QMdiArea *area = mdiArea();
                pageView->setInFront(area ? area->currentSubWindow() == this : isActiveWindow());
            });
        });
    }
}

void CChildFrame::setProtectedMark(const QIcon &icon, const QString &text)
{
    m_protectedIcon = icon;
    m_protectedText = text;
}

// The main window's focus chain from the focused widget on: the next widget
// that takes Tab, wherever it is in the window.
bool CChildFrame::focusNextPrevChild(bool next)
{
    QWidget *top = window();
    QWidget *from = QApplication::focusWidget();
    if (!from || from->window() != top)
        return QMdiSubWindow::focusNextPrevChild(next);
    const auto resolved = [](QWidget *w) {
        while (w->focusProxy())
            w = w->focusProxy();
        return w;
    };
    for (QWidget *w = next ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (w == this || w->window() != top || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible()
            || !w->isEnabled() || resolved(w) == from)
            continue;
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    return QMdiSubWindow::focusNextPrevChild(next);
}

void CChildFrame::closeEvent(QCloseEvent *event)
{
    auto *view = qobject_cast<CKestrelOnlineBanking3View *>(widget());
    if (view && view->holdCloseForDialog()) {
        event->ignore();
        return;
    }
    if (!m_document->OnCloseDocument()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
