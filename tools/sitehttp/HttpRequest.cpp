/*
 * Turns the raw bytes of a request into a path that can be looked up below a folder. The caller
 * buffers input until endOfHead() finds the blank line, passes that head to parseRequestHead(),
 * and hands the decoded path to relativeFilePath() before touching the file system.
 */
#include "sitehttp/HttpRequest.h"

#include <QStringList>

namespace sitehttp {

qsizetype endOfHead(const QByteArray &buffer)
{
    // The 4 skips the separator itself: in "GET / HTTP/1.1\r\n\r\n" it starts at 14, so the head
    // is 18 bytes long.
    const qsizetype blank = buffer.indexOf("\r\n\r\n");
    return blank < 0 ? -1 : blank + 4;
}

std::optional<HttpRequest> parseRequestHead(const QByteArray &head)
{
    const QByteArray line = head.left(head.indexOf("\r\n"));
    const QList<QByteArray> parts = line.split(' ');
    if (parts.size() != 3 || parts[0].isEmpty() || !parts[2].startsWith("HTTP/1."))
        return std::nullopt;
    QByteArray target = parts[1];
    for (const char separator : {'?', '#'}) {
        if (const qsizetype cut = target.indexOf(separator); cut >= 0)
            target.truncate(cut);
    }
    if (!target.startsWith('/'))
        return std::nullopt;
    // Decoded only after the cut, so an escaped "?" stays in the path: "/a%3Fb?x=1" becomes
    // "/a?b".
    const QByteArray decoded = QByteArray::fromPercentEncoding(target);
    return HttpRequest{parts[0], QString::fromUtf8(decoded)};
}

std::optional<QString> relativeFilePath(const QString &path)
{
    if (path.contains(QLatin1Char('\\')) || path.contains(QChar(0)))
        return std::nullopt;
    QStringList kept;
    for (const QString &segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // Refused rather than resolved: no page of ours needs "..", and a
        // request that uses it is probing for files outside the folder.
        if (segment == QLatin1String(".."))
            return std::nullopt;
        if (segment != QLatin1String("."))
            kept.append(segment);
    }
    return kept.join(QLatin1Char('/'));
}

} // namespace sitehttp
