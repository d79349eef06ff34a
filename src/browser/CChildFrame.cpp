#include "browser/CChildFrame.h"

#include "browser/CKestrelOnlineBanking3Doc.h"

#include <QCloseEvent>

CChildFrame::CChildFrame(CKestrelOnlineBanking3Doc *document, QWidget *view, QWidget *parent)
    : QMdiSubWindow(parent), m_document(document)
{
    setAttribute(Qt::WA_DeleteOnClose);
    document->setParent(this);
    setWidget(view);
    setWindowTitle(document->title());
    connect(document, &CKestrelOnlineBanking3Doc::titleChanged, this, &QWidget::setWindowTitle);
}

void CChildFrame::closeEvent(QCloseEvent *event)
{
    if (!m_document->OnCloseDocument()) {
        event->ignore();
        return;
    }
    QMdiSubWindow::closeEvent(event);
}
