#include "browser/WhitelistFilter.h"

#include "browser/pattern/WhitelistPatterns.h"
#include "core/AppData.h"

#include <algorithm>
#include <vector>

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
    return admittedByPatterns(address) ? Decision::Admitted : Decision::Refused;
}

bool WhitelistFilter::admittedByPatterns(const QString &address) const
{
    const int count = std::min(m_app.whitelistCount, AppData::kWhitelistSlots);
    if (count < 1)
        return false;
    std::vector<const char16_t *> patterns;
    patterns.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        patterns.push_back(reinterpret_cast<const char16_t *>(m_app.whitelist[size_t(i)].utf16()));
    return whitelist::firstAdmittingPattern(patterns, reinterpret_cast<const char16_t *>(address.utf16())) >= 0;
}
