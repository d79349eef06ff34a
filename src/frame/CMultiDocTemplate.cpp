/*
 * Opens a document in a fixed order: the document comes first because the factory's view needs it,
 * then a child frame wraps both, and the main frame receives that child.
 */
#include "frame/CMultiDocTemplate.h"

#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "browser/CKestrelOnlineBanking3View.h"
#include "frame/CMainFrame.h"

CMultiDocTemplate::CMultiDocTemplate(int resourceId, AppData &app, ViewFactory viewFactory)
    : m_resourceId(resourceId), m_app(app), m_viewFactory(std::move(viewFactory))
{
}

CChildFrame *CMultiDocTemplate::OpenNewDocument(CMainFrame &frame)
{
    auto *document = new CKestrelOnlineBanking3Doc(m_app);
    QWidget *view = m_viewFactory(m_app, document);
    auto *child = new CChildFrame(document, view);
    frame.addChild(child);
    return child;
}

CMultiDocTemplate::ViewFactory CMultiDocTemplate::browserView()
{
    return [](AppData &app, CKestrelOnlineBanking3Doc *document) -> QWidget * {
        auto *view = new CKestrelOnlineBanking3View(app, document);
        // Runs before the child frame exists, so the initial update has no frame to work with.
        view->OnInitialUpdate();
        return view;
    };
}
