/*
 * Turns Internet settings into a proxy in two steps: proxyTextFrom picks the text out of the
 * settings, and proxyFromText parses it. Host and port are checked strictly before a QNetworkProxy
 * is built. Failure at either step gives an empty result, which sessionProxyFrom turns into a
 * direct connection.
 */
#include "network/ProxyRule.h"

#include <QHostAddress>
#include <QRegularExpression>

namespace network {

namespace {

using Type = platform::InternetSettingValue::Type;

// 1024 bytes of UTF-16: 511 characters and the terminating zero.
constexpr qsizetype kMaxStoredLength = 512;

bool isDnsName(const QString &host)
{
    // A label has 1 to 63 characters: one, up to 61 in the middle, and one more. Hyphens may not
    // come first or last, and an empty label, as after a trailing dot, fails.
    static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9_]([A-Za-z0-9_-]{0,61}[A-Za-z0-9_])?$"));
    if (host.isEmpty() || host.size() > 253)
        return false;
    const QStringList labels = host.split(u'.');
    for (const QString &l : labels) {
        if (!label.match(l).hasMatch())
            return false;
    }
    // A name made of digits and dots only is an IPv4 address or nothing.
    static const QRegularExpression numeric(QStringLiteral("^[0-9.]+$"));
    if (numeric.match(host).hasMatch())
        return labels.size() == 4 && QHostAddress(host).protocol() == QAbstractSocket::IPv4Protocol;
    return true;
}

std::optional<QNetworkProxy> hostPortProxy(QString text)
{
    if (text.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        text = text.mid(7);
    if (text.endsWith(u'/'))
        text.chop(1);
    QString host;
    QString port;
    // The brackets separate the address's own colons from the port's: "[::1]:3128" gives "::1" and
    // 3128.
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        if (close < 0)
            return std::nullopt;
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(u':'))
                return std::nullopt;
            port = rest.mid(1);
        }
        if (QHostAddress(host).protocol() != QAbstractSocket::IPv6Protocol)
            return std::nullopt;
    } else {
        const qsizetype colon = text.indexOf(u':');
        host = colon < 0 ? text : text.left(colon);
        if (colon >= 0)
            port = text.mid(colon + 1);
        if (!isDnsName(host))
            return std::nullopt;
    }
    int portNumber = 80;
    // A missing port is null and keeps 80. "proxy:" has an empty port that is not null, so it
    // fails the digits test.
    if (!port.isNull()) {
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
        if (!digits.match(port).hasMatch())
            return std::nullopt;
        portNumber = port.toInt();
        if (portNumber < 1 || portNumber > 65535)
            return std::nullopt;
    }
    return QNetworkProxy(QNetworkProxy::HttpProxy, host, static_cast<quint16>(portNumber));
}

} // namespace

QString proxyTextFrom(const std::optional<platform::InternetSettingValues> &settings)
{
    if (!settings)
        return {};
    const auto enable = settings->constFind(QStringLiteral("ProxyEnable"));
    if (enable == settings->constEnd() || enable->type != Type::Number32 || enable->number != 1)
        return {};
    const auto server = settings->constFind(QStringLiteral("ProxyServer"));
    if (server == settings->constEnd())
        return {};
    if (server->type != Type::String && server->type != Type::ExpandableString
        && server->type != Type::MultiString)
        return {};
    if (!server->terminated || server->storedLength() > kMaxStoredLength)
        return {};
    // An empty list of strings gives an empty text here, hence a direct connection.
    return server->strings.value(0);
}

std::optional<QNetworkProxy> proxyFromText(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (!trimmed.contains(u'='))
        return hostPortProxy(trimmed);
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    QString http;
    QString https;
    QString any;
    for (const QString &entry : trimmed.split(separators, Qt::SkipEmptyParts)) {
        const qsizetype equals = entry.indexOf(u'=');
        if (equals < 0) {
            if (any.isEmpty())
                any = entry;
            continue;
        }
        const QString protocol = entry.left(equals).trimmed().toLower();
        // The first non-empty entry for a protocol wins; entries for protocols other than these
        // two are dropped.
        if (protocol == QLatin1String("https") && https.isEmpty())
            https = entry.mid(equals + 1);
        else if (protocol == QLatin1String("http") && http.isEmpty())
            http = entry.mid(equals + 1);
    }
    // An entry that names no usable proxy is passed over for the next one.
    for (const QString &chosen : {https, http, any}) {
        // With "http=a:80;https=b:99999" the HTTPS entry is tried first, fails the port range, and
        // a:80 is used.
        if (chosen.isEmpty())
            continue;
        if (const auto proxy = hostPortProxy(chosen))
            return proxy;
    }
    return std::nullopt;
}

QNetworkProxy sessionProxyFrom(const std::optional<platform::InternetSettingValues> &settings)
{
    // NoProxy is named because a default-constructed QNetworkProxy means "use the default proxy",
    // not a direct connection.
    return proxyFromText(proxyTextFrom(settings)).value_or(QNetworkProxy(QNetworkProxy::NoProxy));
}

} // namespace network
