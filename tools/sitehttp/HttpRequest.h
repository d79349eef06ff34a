#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace sitehttp {

// The request line of an HTTP request; headers are read past, not kept.
struct HttpRequest {
    QByteArray method;
    QString path; // percent-decoded, without query or fragment; starts with "/"
};

// Where the head of a request ends in `buffer` (just past the blank line), or
// -1 while it is incomplete.
qsizetype endOfHead(const QByteArray &buffer);

// The request line of a complete head; nothing when it is malformed.
std::optional<HttpRequest> parseRequestHead(const QByteArray &head);

// The path relative to the served folder ("" for the folder itself); nothing
// when the path tries to leave the folder (a ".." segment, a backslash or a
// NUL character).
std::optional<QString> relativeFilePath(const QString &path);

} // namespace sitehttp
