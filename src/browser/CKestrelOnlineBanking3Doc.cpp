#include "browser/CKestrelOnlineBanking3Doc.h"

#include "core/AppData.h"

CKestrelOnlineBanking3Doc::CKestrelOnlineBanking3Doc(AppData &app, QString permanentPage, QObject *parent)
    : QObject(parent), m_app(app), m_permanentPage(std::move(permanentPage))
{
}

void CKestrelOnlineBanking3Doc::SetTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(title);
}

bool CKestrelOnlineBanking3Doc::OnCloseDocument()
{
    const qsizetype index = m_app.openPages.indexOf(m_title);
    if (index >= 0) {
        if (m_title == m_permanentPage)
            return false;
        m_app.openPages.removeAt(index);
    }
    return true;
}
