#pragma once

#include <QWebEngineView>

struct AppData;
class CKestrelOnlineBanking3Doc;
class ResourceTable;

// The browser view of one page window. When first shown it opens the page the
// application has pending (currentPageUrl) and gives its document the pending
// short name (currentPageName).
class CKestrelOnlineBanking3View : public QWebEngineView {
    Q_OBJECT
public:
    CKestrelOnlineBanking3View(AppData &app, const ResourceTable &resources,
                               CKestrelOnlineBanking3Doc *document, QWidget *parent = nullptr);

    CKestrelOnlineBanking3Doc *document() const { return m_document; }

    // Opens the pending page: a blank page first, then the requested address,
    // then the title. Called once, by the document template.
    void OnInitialUpdate();

private:
    AppData &m_app;
    const ResourceTable &m_resources;
    CKestrelOnlineBanking3Doc *m_document;
};
