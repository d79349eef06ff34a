#pragma once

#include <QString>

#include <functional>

struct AppData;
class CMainFrame;
class CChildFrame;
class CKestrelOnlineBanking3Doc;
class QWidget;

// Makes page windows: a document, a view and the child frame holding them,
// placed as a new tab of the main frame. The view is made by a factory, which
// also opens the pending page in it: the view's opening navigations run
// before its window becomes the active one.
class CMultiDocTemplate {
public:
    // Makes the view for a new document and opens the pending page in it.
    using ViewFactory = std::function<QWidget *(AppData &, CKestrelOnlineBanking3Doc *)>;

    // `permanentPage` is the short name of the page whose window never closes.
    CMultiDocTemplate(int resourceId, AppData &app, ViewFactory viewFactory, QString permanentPage);

    int resourceId() const { return m_resourceId; }

    // The new-document command: a new page window for the pending page.
    CChildFrame *OpenNewDocument(CMainFrame &frame);

private:
    int m_resourceId;
    AppData &m_app;
    ViewFactory m_viewFactory;
    QString m_permanentPage;
};
