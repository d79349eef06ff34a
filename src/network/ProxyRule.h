#pragma once

#include "platform/system/InternetSettings.h"

#include <QNetworkProxy>
#include <QString>

#include <optional>

namespace network {

// The proxy text the Internet settings ask for, or an empty text for a direct
// connection. Only a 32-bit "ProxyEnable" equal to 1 turns the proxy on; the
// text is "ProxyServer" when it is a string, an expandable string (taken as
// it is) or a multi-string (its first text), holds at most 511 characters
// with its terminating zero and ends with that zero. Anything else, and
// settings that cannot be read, mean a direct connection. A bypass list is
// never taken.
QString proxyTextFrom(const std::optional<platform::InternetSettingValues> &settings);

// The proxy a proxy text names: "host:port" (an "http://" in front is
// allowed, the port defaults to 80) for every protocol, or per protocol,
// "http=host:port;https=host:port" (entries separated by ";" or spaces),
// where the HTTPS entry is used, else the HTTP entry, else an entry without a
// protocol; an entry that is not usable is passed over for the next. The engine takes one proxy for all protocols. Hosts are DNS
// names, IPv4 addresses or bracketed IPv6 addresses; ports 1 to 65535.
// Nothing for a text that names no usable proxy: handed to the engine, such a
// text could bring it down.
std::optional<QNetworkProxy> proxyFromText(const QString &text);

// What the session uses: the settings' proxy, or no proxy (a direct
// connection) when they ask for none or their text is unusable.
QNetworkProxy sessionProxyFrom(const std::optional<platform::InternetSettingValues> &settings);

} // namespace network
