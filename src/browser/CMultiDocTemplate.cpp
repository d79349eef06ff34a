/*
 * Builds one page window from the inside out: the document first, since the view factory needs it,
 * then the child frame around both.
 */
#include "browser/CMultiDocTemplate.h"

#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "frame/CMainFrame.h"

CMultiDocTemplate::CMultiDocTemplate(int resourceId, AppData &app, ViewFactory viewFactory,
                                     QString permanentPage)
    : m_resourceId(resourceId), m_app(app), m_viewFactory(std::move(viewFactory)),
      m_permanentPage(std::move(permanentPage))
{
}

CChildFrame *CMultiDocTemplate::OpenNewDocument(CMainFrame &frame)
{
    auto *document = new CKestrelOnlineBanking3Doc(m_app, m_permanentPage);
    QWidget *view = m_viewFactory(m_app, document);
    auto *child = new CChildFrame(document, view);
    // Added last, so the main frame receives a child whose document and view already exist.
    frame.addChild(child);
    return child;
}
