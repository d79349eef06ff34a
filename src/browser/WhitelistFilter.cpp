#include "browser/WhitelistFilter.h"

#include "core/AppData.h"

#include <QUrl>

#include <algorithm>

namespace {

bool isWebAddress(const QString &address)
{
    return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
           || address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

WhitelistFilter::WhitelistFilter(const AppData &app, QString blankPage, QString ownPagePrefix)
    : m_app(app), m_blankPage(std::move(blankPage)), m_ownPagePrefix(std::move(ownPagePrefix))
{
    for (int i = 0; i < SiteLinks::KeyCount; ++i) {
        const QString &link = app.siteLinks[SiteLinks::Key(i)];
        if (!isWebAddress(link))
            continue;
        const Site site = siteOf(link);
        if (!site.host.isEmpty() && std::find(m_bankSites.begin(), m_bankSites.end(), site) == m_bankSites.end())
            m_bankSites.push_back(site);
    }
}

// A page cannot switch its own check off: the family is checked whatever is
// in front, which a page can change itself (by opening a window, or by
// waiting for the user to open one), and for as long as it lives, since the
// page that opened a window can steer it at any time (through the handle
// window.open returned, by its name, by a form aimed at it).
bool WhitelistFilter::holdsToWhitelist(const Navigator &navigator, bool loginWindowInFront)
{
    return navigator.isProtected() || loginWindowInFront;
}

WhitelistFilter::Decision WhitelistFilter::check(const Navigator &navigator, bool loginWindowInFront,
                                                 const QString &address, bool followsUserAction) const
{
    if (isExempt(address) || m_app.firstAdmittingPattern(address) >= 0)
        return Decision::Admitted;
    if (holdsToWhitelist(navigator, loginWindowInFront))
        return Decision::Refused;
    if (isBankSite(address))
        return Decision::Admitted;
    if (!followsUserAction)
        return Decision::Refused;
    if (isWebAddress(address))
        return Decision::ToDesktopBrowser;
    if (address.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return Decision::ToMailProgram;
    return Decision::Refused;
}

WhitelistFilter::Decision WhitelistFilter::checkRequest(const QString &address, bool embeddedContent) const
{
    if (isExempt(address) || address.startsWith(QLatin1String("data:"))
        || address.startsWith(QLatin1String("blob:")))
        return Decision::Admitted;
    const QString asked = handshakeAddress(address);
    if (m_app.firstAdmittingPattern(asked) >= 0)
        return Decision::Admitted;
    if (embeddedContent && m_app.firstAdmittingEmbeddedPattern(asked) >= 0)
        return Decision::Admitted;
    return Decision::Refused;
}

WhitelistFilter::Decision WhitelistFilter::checkFreeRequest(const QString &address, bool embeddedContent) const
{
    if (checkRequest(address, embeddedContent) == Decision::Admitted || isBankSite(handshakeAddress(address)))
        return Decision::Admitted;
    return Decision::Refused;
}

// A WebSocket opens with an HTTP request to its host, over TLS for "wss":
// the patterns, written for the addresses windows visit, judge it as that.
QString WhitelistFilter::handshakeAddress(const QString &address)
{
    if (address.startsWith(QLatin1String("ws://")))
        return QStringLiteral("http") + address.mid(2);
    if (address.startsWith(QLatin1String("wss://")))
        return QStringLiteral("https") + address.mid(3);
    return address;
}

// Our own pages are recognised by the whole resource prefix, never by the
// executable's name somewhere in the address, which a foreign address can
// carry as easily.
bool WhitelistFilter::isExempt(const QString &address) const
{
    return (!m_ownPagePrefix.isEmpty() && address.startsWith(m_ownPagePrefix)) || address == m_blankPage;
}

// Only the site (scheme, host and port, the default port for none) counts:
// a user part, a path or a query naming a bank site makes no address one.
bool WhitelistFilter::isBankSite(const QString &address) const
{
    if (!isWebAddress(address))
        return false;
    const Site site = siteOf(address);
    return !site.host.isEmpty() && std::find(m_bankSites.begin(), m_bankSites.end(), site) != m_bankSites.end();
}

WhitelistFilter::Site WhitelistFilter::siteOf(const QString &address)
{
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    return {scheme, url.host(QUrl::FullyEncoded).toLower(), url.port(scheme == QLatin1String("https") ? 443 : 80)};
}
