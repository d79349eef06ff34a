#pragma once

#include <QByteArray>
#include <QString>

namespace sitehttp {

// The Content-Type header value for a file name, by its extension; unknown
// types are sent as opaque bytes so that the browser never guesses them.
QByteArray contentTypeFor(const QString &fileName);

} // namespace sitehttp
