/*
 * Maps a file name to a MIME type by comparing its lower-cased extension with a fixed table, row
 * by row, and falls back to a binary type when no row matches.
 */
#include "sitehttp/ContentTypes.h"

#include <QFileInfo>

#include <array>
#include <utility>

namespace sitehttp {

QByteArray contentTypeFor(const QString &fileName)
{
    static constexpr std::array<std::pair<const char *, const char *>, 16> kTypes{{
        {"html", "text/html; charset=utf-8"},
        {"htm", "text/html; charset=utf-8"},
        {"css", "text/css; charset=utf-8"},
        {"js", "text/javascript; charset=utf-8"},
        {"json", "application/json"},
        {"txt", "text/plain; charset=utf-8"},
        {"xml", "application/xml"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"gif", "image/gif"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"ico", "image/x-icon"},
        {"webp", "image/webp"},
        {"pdf", "application/pdf"},
        {"zip", "application/zip"},
    }};
    // suffix() takes only what follows the last dot: "LOGO.PNG" gives "png" and finds image/png,
    // while "a.tar.gz" gives "gz" and falls through to the default.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const auto &[extension, type] : kTypes) {
        if (suffix == QLatin1String(extension))
            return type;
    }
    return "application/octet-stream";
}

} // namespace sitehttp
