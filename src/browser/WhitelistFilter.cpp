#include "browser/WhitelistFilter.h"

#include "core/AppData.h"

WhitelistFilter::WhitelistFilter(const AppData &app, QString blankPage, QString ownPagePrefix)
    : m_app(app), m_blankPage(std::move(blankPage)), m_ownPagePrefix(std::move(ownPagePrefix))
{
}

// A page cannot switch its own check off: the login window and what it opens
// are checked whatever is in front, which a page can change itself (by
// opening a window, or by waiting for the user to open one).
bool WhitelistFilter::applies(const Navigator &navigator, bool loginWindowInFront)
{
    return navigator.isLoginWindow || navigator.inOpeningLoadForLogin || loginWindowInFront;
}

WhitelistFilter::Decision WhitelistFilter::check(const Navigator &navigator, bool loginWindowInFront,
                                                 const QString &address) const
{
    if (!applies(navigator, loginWindowInFront))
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
