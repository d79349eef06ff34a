#include "browser/AddressDisplay.h"

#include "browser/RegistrableDomain.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {

const QChar kEllipsis(0x2026);
const QChar kLeftToRightIsolate(0x2066);
const QChar kFirstStrongIsolate(0x2068);
const QChar kPopIsolate(0x2069);

bool hidesOrReorders(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// Characters that show nothing (or reorder what follows) go back to their
// percent-encoded UTF-8.
QString visible(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (char32_t c : text.toUcs4()) {
        if (!hidesOrReorders(c)) {
            out += QString::fromUcs4(&c, 1);
            continue;
        }
        for (const char byte : QString::fromUcs4(&c, 1).toUtf8())
            out += QStringLiteral("%%1").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}

QString pathQueryFragment(const QUrl &url)
{
    return visible(url.path(QUrl::PrettyDecoded))
           + (url.hasQuery() ? QLatin1Char('?') + visible(url.query(QUrl::PrettyDecoded)) : QString())
           + (url.hasFragment() ? QLatin1Char('#') + visible(url.fragment(QUrl::PrettyDecoded)) : QString());
}

// Each label in its own isolate: a right-to-left label shows as it reads,
// but cannot trade places with its neighbours.
QString isolatedLabels(const QString &labels)
{
    QString out;
    const QStringList parts = labels.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += QLatin1Char('.');
        if (!parts.at(i).isEmpty())
            out += kFirstStrongIsolate + parts.at(i) + kPopIsolate;
    }
    return out;
}

// The right end of `text` in at most `length` characters, "…" in front.
QString keepRight(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    qsizetype tail = std::max<qsizetype>(length - 1, 0);
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return kEllipsis + text.right(tail);
}

} // namespace

// The host split at its registrable domain; an address by number counts
// whole, an IPv6 one in its brackets.
void AddressDisplay::setHost(const QString &encodedHost)
{
    QString host = QUrl::fromAce(encodedHost.toLatin1(), QUrl::IgnoreIDNWhitelist);
    if (host.isEmpty())
        host = encodedHost;
    host = visible(host);
    if (host.contains(QLatin1Char(':'))) {
        domain = QLatin1Char('[') + host + QLatin1Char(']');
        return;
    }
    if (host != encodedHost)
        aceHost = encodedHost;
    const QStringList labels = host.split(QLatin1Char('.'));
    const qsizetype registrable = std::min(RegistrableDomain::labelCount(encodedHost), labels.size());
    domain = labels.mid(labels.size() - registrable).join(QLatin1Char('.'));
    subdomain = host.left(host.size() - domain.size());
}

// An address the URL parser refuses (a label longer than the name system
// allows, say) that still has a host where an engine would find one: shown
// with that host split and marked like any other, the rest as it is.
AddressDisplay AddressDisplay::ofUnparsed(const QString &address)
{
    static const QRegularExpression shape(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*:)//([^/?#\\\\]*)(.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    AddressDisplay display;
    const QRegularExpressionMatch match = shape.match(address);
    QString authority = match.hasMatch() ? match.captured(2) : QString();
    if (const qsizetype at = authority.lastIndexOf(QLatin1Char('@')); at >= 0) {
        display.lead = QString(kEllipsis) + QLatin1Char('@');
        authority = authority.mid(at + 1);
    }
    static const QRegularExpression port(QStringLiteral(":(\\d*)$"));
    if (const QRegularExpressionMatch p = port.match(authority); p.hasMatch() && !authority.endsWith(QLatin1Char(']'))) {
        display.port = p.captured(1).isEmpty() ? QString() : p.captured(0);
        authority.chop(p.capturedLength(0));
    }
    if (authority.isEmpty() || authority.startsWith(QLatin1Char('['))) {
        display = {};
        display.lead = visible(address);
        return display;
    }
    display.lead.prepend(match.captured(1).toLower() + QLatin1String("//"));
    const QByteArray ace = QUrl::toAce(authority);
    display.setHost(ace.isEmpty() ? authority.toLower() : QString::fromLatin1(ace));
    display.rest = visible(match.captured(3));
    return display;
}

AddressDisplay AddressDisplay::of(const QString &address)
{
    AddressDisplay display;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty())
        return ofUnparsed(address);
    // A blob's address carries the origin that made it; that origin is
    // what the customer must see.
    if (url.scheme() == QLatin1String("blob")) {
        AddressDisplay inner = of(url.path(QUrl::FullyEncoded));
        if (inner.hasHost()) {
            inner.lead.prepend(QLatin1String("blob:"));
            return inner;
        }
    }
    const QString scheme = url.scheme() + QLatin1Char(':');
    if (url.authority(QUrl::FullyEncoded).isEmpty() && !address.contains(QLatin1String("://"))) {
        // No authority (mailto:, javascript:, data:): the rest as it is, decoded.
        display.lead = scheme + pathQueryFragment(url);
        return display;
    }
    const QString encodedHost = url.host(QUrl::FullyEncoded);
    if (encodedHost.isEmpty()) {   // file:///...
        display.lead = scheme + QLatin1String("//") + pathQueryFragment(url);
        return display;
    }
    display.lead = scheme + QLatin1String("//");
    if (!url.userInfo(QUrl::FullyEncoded).isEmpty())
        display.lead += QString(kEllipsis) + QLatin1Char('@');
    display.setHost(encodedHost);
    if (url.port() >= 0)
        display.port = QLatin1Char(':') + QString::number(url.port());
    display.rest = pathQueryFragment(url);
    return display;
}

QString AddressDisplay::shortenMiddle(const QString &text, qsizetype maxLength)
{
    if (text.size() <= maxLength)
        return text;
    if (maxLength <= 1)
        return QString(kEllipsis);
    const qsizetype keep = maxLength - 1;
    qsizetype tail = keep / 2;
    qsizetype head = keep - tail;
    if (head > 0 && text.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && text.at(text.size() - tail).isLowSurrogate())
        --tail;
    return text.left(head) + kEllipsis + text.right(tail);
}

AddressDisplay AddressDisplay::shortened(qsizetype maxLength) const
{
    AddressDisplay cut = *this;
    if (!hasHost()) {
        cut.lead = shortenMiddle(lead, maxLength);
        return cut;
    }
    const qsizetype room = maxLength - lead.size() - domain.size() - port.size();
    if (subdomain.size() + rest.size() <= room)
        return cut;
    // The labels left of the domain get half the room, or what the path
    // leaves over; the path gets the rest. Whatever is cut shows "…".
    const qsizetype shareLeft =
        std::min(subdomain.size(), std::max(room - rest.size(), room / 2));
    const qsizetype shareRight = std::max<qsizetype>(room - shareLeft, 0);
    cut.subdomain = keepRight(subdomain, std::max<qsizetype>(shareLeft, 1));
    if (!rest.isEmpty())
        cut.rest = shortenMiddle(rest, std::max<qsizetype>(shareRight, 1));
    return cut;
}

QString AddressDisplay::site(qsizetype maxLength) const
{
    if (!hasHost())
        return {};
    AddressDisplay site = *this;
    site.lead.clear();
    site.rest.clear();
    return site.shortened(maxLength).isolated();
}

AddressDisplay::Pieces AddressDisplay::isolatedPieces() const
{
    if (!hasHost())
        return {kLeftToRightIsolate + lead + kPopIsolate, {}, {}};
    Pieces pieces;
    pieces.before = lead + isolatedLabels(subdomain);
    // An address by number has no labels to keep apart.
    const bool byNumber = subdomain.isEmpty() && !QHostAddress(QString(domain).remove(u'[').remove(u']')).isNull();
    pieces.domain = byNumber ? kFirstStrongIsolate + domain + kPopIsolate : isolatedLabels(domain);
    pieces.after = port + (rest.isEmpty() ? QString() : kLeftToRightIsolate + rest + kPopIsolate);
    return pieces;
}

QString AddressDisplay::isolated() const
{
    const Pieces pieces = isolatedPieces();
    return kLeftToRightIsolate + pieces.before + pieces.domain + pieces.after + kPopIsolate;
}

QString AddressDisplay::html(bool breakAfterDots) const
{
    Pieces pieces = isolatedPieces();
    if (breakAfterDots) {
        const QString breakable = QStringLiteral(".\u200B");
        pieces.before.replace(u'.', breakable);
        pieces.domain.replace(u'.', breakable);
    }
    QString html = kLeftToRightIsolate + pieces.before.toHtmlEscaped();
    if (!pieces.domain.isEmpty())
        html += QLatin1String("<b>") + pieces.domain.toHtmlEscaped() + QLatin1String("</b>");
    return html + pieces.after.toHtmlEscaped() + kPopIsolate;
}
