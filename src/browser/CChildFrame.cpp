#include "browser/CChildFrame.h"

#include "browser/CKestrelOnlineBanking3Doc.h"
#include "browser/CKestrelOnlineBanking3View.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>

CChildFrame::CChildFrame(CKestrelOnlineBanking3Doc *document, QWidget *view, QWidget *parent)
    : PageWindow(parent), m_document(document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    document->setParent(this);
    setWidget(view);
    setWindowTitle(document->title());
    connect(document, &CKestrelOnlineBanking3Doc::titleChanged, this, &QWidget::setWindowTitle);
    auto *page = pageView();
    if (!page)
        return;
    // A page view shows its zoom on the frame's status bar and passes on the
    // page menu's commands that are not its own.
    connect(page, &CKestrelOnlineBanking3View::zoomShown, this, &PageWindow::zoomShown);
    connect(page, &CKestrelOnlineBanking3View::commandRequested, this, &PageWindow::commandRequested);
    // A page's dialogs are asked while its window is the one in front of
    // the others. That is the area's current window, which stays current
    // while the customer is in another program for a moment; the area has
    // settled which one it is once the state changes are delivered.
    page->setInFront(false);
    connect(this, &QMdiSubWindow::windowStateChanged, page, [this, page] {
        QTimer::singleShot(0, page, [this, page] {
            const QMdiArea *area = mdiArea();
            page->setInFront(area ? area->currentSubWindow() == this : isActiveWindow());
        });
    });
}

CKestrelOnlineBanking3View *CChildFrame::pageView() const
{
    return qobject_cast<CKestrelOnlineBanking3View *>(view());
}

bool CChildFrame::isProtected() const
{
    const CKestrelOnlineBanking3View *page = pageView();
    return page && page->isProtected();
}

void CChildFrame::closeEvent(QCloseEvent *event)
{
    CKestrelOnlineBanking3View *page = pageView();
    if (page && page->holdCloseForDialog()) {
        event->ignore();
        return;
    }
    if (!m_document->OnCloseDocument()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
