#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The maintainers' view of the filter: one line per refused navigation or
// request, so a
// pattern missing from a whitelist shows up while someone uses the bank's
// pages. Off unless asked for; the program logs nothing of a user's
// browsing by default.
namespace refusallog {

// Whether the value of the switch variable asks for the log: set and
// neither empty nor "0".
bool requested(const QByteArray &switchValue);

// "<local time with offset> refused "<window title>" <address>", kept on one
// line whatever the title or address hold; in both, a backslash is written as
// two and a quote as a backslash and the quote.
QString line(const QDateTime &when, const QString &windowTitle, const QString &address);

// A refused request of a protected window's page: as line(), with the
// request's kind ("image", "fetch", "websocket", ...) before the address:
// "<time> refused "<window title>" <kind> <address>".
QString requestLine(const QDateTime &when, const QString &windowTitle, const QString &kind,
                    const QString &address);

// A pinned host the program could not confirm as the bank's: as
// requestLine() with the kind "identity", followed by the pins of the
// certificates the host served, leaf first:
// "<time> refused "<window title>" identity <address> served <pin> <pin> ...".
QString identityLine(const QDateTime &when, const QString &windowTitle, const QString &address,
                     const QStringList &servedPins);

} // namespace refusallog
