#include "browser/CKestrelOnlineBanking3Doc.h"

#include "core/AppData.h"

CKestrelOnlineBanking3Doc::CKestrelOnlineBanking3Doc(AppData &app, QString permanentPage, QObject *parent)
    : QObject(parent), m_app(app), m_permanentPage(std::move(permanentPage))
{
}

void CKestrelOnlineBanking3Doc::SetTitle(const QString &title)
{
    if (m_shortName.isEmpty())
        m_shortName = title;
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(title);
}

// Keyed on the name the page was opened with, not on its title: a page opened
// on a page's request may come to bear the title of a fixed page ("登录网银"
// on the bank's own login page), and must neither become uncloseable nor take
// that page's entry out of the open-page list.
bool CKestrelOnlineBanking3Doc::OnCloseDocument()
{
    const qsizetype index = m_app.openPages.indexOf(m_shortName);
    if (index >= 0) {
        if (m_shortName == m_permanentPage)
            return false;
        m_app.openPages.removeAt(index);
    }
    return true;
}
