#pragma once

#include "platform/system/SystemRelease.h"

#include <QByteArray>
#include <QHash>

namespace platform {

// The release from the os-release file under the system root:
// etc/os-release, or usr/lib/os-release where that one cannot be read (the
// first is usually a link to the second, and a link that leads outside the
// root does not resolve inside it).
class OsReleaseFile : public SystemRelease {
public:
    explicit OsReleaseFile(QString root = QStringLiteral("/"));

    std::optional<Release> read() override;

    // The assignments of an os-release file. Values may be quoted as in the
    // shell (single quotes literally, double quotes with backslash escapes);
    // comments, blank lines and lines that are no assignment are skipped, and
    // a later assignment replaces an earlier one.
    static QHash<QString, QString> parse(const QByteArray &content);
    static Release releaseOf(const QHash<QString, QString> &fields);

private:
    QString m_root;
};

} // namespace platform
