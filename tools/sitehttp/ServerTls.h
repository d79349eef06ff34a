#pragma once

#include <QSslConfiguration>
#include <QString>

#include <optional>

namespace sitehttp {

// The TLS settings of a server, read from two PEM files: `chainFile` holds the
// server's certificate followed by the certificates up to its CA (the chain
// it presents), `keyFile` the private key of the first certificate (EC or
// RSA, unencrypted). Nothing, with the reason in `error`, when a file cannot
// be read or does not hold that, or when this Qt has no TLS backend.
std::optional<QSslConfiguration> loadServerTls(const QString &chainFile, const QString &keyFile,
                                               QString *error);

} // namespace sitehttp
