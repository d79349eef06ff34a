#include "browser/WhitelistFilter.h"

#include "core/AppData.h"

WhitelistFilter::WhitelistFilter(const AppData &app, QString blankPage, QString ownPagePrefix)
    : m_app(app), m_blankPage(std::move(blankPage)), m_ownPagePrefix(std::move(ownPagePrefix))
{
}

// A page cannot switch its own check off: the family is checked whatever is
// in front, which a page can change itself (by opening a window, or by
// waiting for the user to open one), and for as long as it lives, since the
// page that opened a window can steer it at any time (through the handle
// window.open returned, by its name, by a form aimed at it).
bool WhitelistFilter::applies(const Navigator &navigator, bool loginWindowInFront)
{
    return navigator.isProtected() || loginWindowInFront;
}

WhitelistFilter::Decision WhitelistFilter::check(const Navigator &navigator, bool loginWindowInFront,
                                                 const QString &address) const
{
    if (!applies(navigator, loginWindowInFront))
        return Decision::Unchecked;
    if (isExempt(address))
        return Decision::Admitted;
    return m_app.firstAdmittingPattern(address) >= 0 ? Decision::Admitted : Decision::Refused;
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
