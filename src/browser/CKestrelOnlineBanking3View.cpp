#include "browser/CKestrelOnlineBanking3View.h"

#include "core/AppData.h"
#include "browser/CKestrelOnlineBanking3Doc.h"

#include <QUrl>

CKestrelOnlineBanking3View::CKestrelOnlineBanking3View(AppData &app,
                                                       CKestrelOnlineBanking3Doc *document,
                                                       QWidget *parent)
    : QWebEngineView(parent), m_app(app), m_document(document)
{
}

void CKestrelOnlineBanking3View::OnInitialUpdate()
{
    load(QUrl(QStringLiteral("about:blank")));
    load(QUrl(m_app.currentPageUrl));
    m_document->SetTitle(m_app.currentPageName);
}
