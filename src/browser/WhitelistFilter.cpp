#include "browser/WhitelistFilter.h"

#include "core/AppData.h"

WhitelistFilter::WhitelistFilter(const AppData &app, QString loginTitle, QString blankPage,
                                 QString ownPagePrefix)
    : m_app(app), m_loginTitle(std::move(loginTitle)), m_blankPage(std::move(blankPage)),
      m_ownPagePrefix(std::move(ownPagePrefix))
{
}

// The check follows the window in front, not the window that navigates: while
// the login window is in front, every view's navigations are checked, and
// while it is not, not even its own are.
WhitelistFilter::Decision WhitelistFilter::check(const std::optional<QString> &activeChildTitle,
                                                 const QString &address) const
{
    if (!activeChildTitle || *activeChildTitle != m_loginTitle)
        return Decision::Unchecked;
    // Our own pages are recognised by the whole resource prefix, never by the
    // executable's name somewhere in the address, which a foreign address can
    // carry as easily.
    if (!m_ownPagePrefix.isEmpty() && address.startsWith(m_ownPagePrefix))
        return Decision::Admitted;
    if (address == m_blankPage)
        return Decision::Admitted;
    return m_app.firstAdmittingPattern(address) >= 0 ? Decision::Admitted : Decision::Refused;
}
