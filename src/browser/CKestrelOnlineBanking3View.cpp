#include "browser/CKestrelOnlineBanking3View.h"

#include "core/AppData.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QUrl>

CKestrelOnlineBanking3View::CKestrelOnlineBanking3View(AppData &app, const ResourceTable &resources,
                                                       CKestrelOnlineBanking3Doc *document,
                                                       QWidget *parent)
    : QWebEngineView(parent), m_app(app), m_resources(resources), m_document(document)
{
}

void CKestrelOnlineBanking3View::OnInitialUpdate()
{
    load(QUrl(m_resources.string(ids::str::BlankPage)));
    load(QUrl(m_app.currentPageUrl));
    m_document->SetTitle(m_app.currentPageName);
}
