#include "browser/CKestrelOnlineBanking3Doc.h"

#include "core/AppData.h"
#include "browser/PageNames.h"

CKestrelOnlineBanking3Doc::CKestrelOnlineBanking3Doc(AppData &app, QObject *parent)
    : QObject(parent), m_app(app)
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
        if (m_title == PageNames::login())
            return false;
        m_app.openPages.removeAt(index);
    }
    return true;
}
