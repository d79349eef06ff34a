#include "browser/AddressDisplay.h"

#include <QUrl>

namespace {

const QChar kEllipsis(0x2026);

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

} // namespace

AddressDisplay AddressDisplay::of(const QString &address)
{
    AddressDisplay display;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        display.text = visible(address);
        return display;
    }
    QString text = url.scheme() + QLatin1Char(':');
    if (url.authority(QUrl::FullyEncoded).isEmpty() && !address.contains(QLatin1String("://"))) {
        // No authority (mailto:, javascript:, data:): the rest as it is, decoded.
        display.text = text + visible(url.path(QUrl::PrettyDecoded))
                       + (url.hasQuery() ? QLatin1Char('?') + visible(url.query(QUrl::PrettyDecoded)) : QString())
                       + (url.hasFragment() ? QLatin1Char('#') + visible(url.fragment(QUrl::PrettyDecoded))
                                            : QString());
        return display;
    }
    text += QLatin1String("//");
    const QString userInfo = url.userInfo(QUrl::PrettyDecoded);
    if (!userInfo.isEmpty())
        text += visible(userInfo) + QLatin1Char('@');
    const QString encodedHost = url.host(QUrl::FullyEncoded);
    if (encodedHost.isEmpty()) {   // file:///...
        display.text = text + visible(url.path(QUrl::PrettyDecoded));
        return display;
    }
    QString host = QUrl::fromAce(encodedHost.toLatin1(), QUrl::IgnoreIDNWhitelist);
    if (host.isEmpty())
        host = encodedHost;
    host = visible(host);
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    else if (host != encodedHost)
        display.aceHost = encodedHost;
    display.hostStart = text.size();
    display.hostLength = host.size();
    text += host;
    if (url.port() >= 0)
        text += QLatin1Char(':') + QString::number(url.port());
    text += visible(url.path(QUrl::PrettyDecoded));
    if (url.hasQuery())
        text += QLatin1Char('?') + visible(url.query(QUrl::PrettyDecoded));
    if (url.hasFragment())
        text += QLatin1Char('#') + visible(url.fragment(QUrl::PrettyDecoded));
    display.text = text;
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
    if (text.size() <= maxLength)
        return *this;
    AddressDisplay cut = *this;
    const qsizetype hostEnd = hostStart + hostLength;
    // Room for the host, an ellipsis and a little of what follows.
    constexpr qsizetype kMinimumRest = 8;
    if (hostStart >= 0 && hostEnd + kMinimumRest <= maxLength) {
        cut.text = text.left(hostEnd) + shortenMiddle(text.mid(hostEnd), maxLength - hostEnd);
        return cut;
    }
    cut.text = shortenMiddle(text, maxLength);
    cut.hostStart = -1;
    cut.hostLength = 0;
    return cut;
}

QString AddressDisplay::html() const
{
    if (hostStart < 0)
        return text.toHtmlEscaped();
    return text.left(hostStart).toHtmlEscaped() + QLatin1String("<b>")
           + text.mid(hostStart, hostLength).toHtmlEscaped() + QLatin1String("</b>")
           + text.mid(hostStart + hostLength).toHtmlEscaped();
}
