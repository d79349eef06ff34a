#pragma once

#include "platform/system/SecuritySupport.h"

#include <QByteArray>

#include <optional>

namespace platform {

// Debian's own lists of the packages whose security support is limited or
// ends early, as the package debian-security-support installs them under
// usr/share/debian-security-support of the system root, for the release that
// etc/debian_version names. A package is named by its source package's name,
// which the lists match as whole-name patterns (Perl's syntax: "golang.*"),
// the first matching line deciding, as Debian's own check-support-status
// does. Two layouts exist:
//  - one list per release, security-support.deb<N> (Debian 13's package):
//    "name  limited  words…", "name  non-supported  last-version  day  words…"
//    and "name  supported  words…", which exempts a name another line's
//    pattern would catch;
//  - security-support-limited ("name  words…") and
//    security-support-ended.deb<N> ("name  last-version  day  words…"), of
//    Debian 12's package.
// The release's own list is read when there is one, else the older pair.
class DebianSecuritySupport : public SecuritySupport {
public:
    explicit DebianSecuritySupport(QString root = QStringLiteral("/"));

    Support read(const QString &sourcePackage) override;

    // The release's number from etc/debian_version ("12.12" gives 12); 0 for
    // a testing release ("trixie/sid") or anything else.
    static int releaseOf(const QByteArray &debianVersion);
    // A list of one release's, the newer layout.
    static Support fromReleaseList(const QByteArray &list, const QString &sourcePackage);
    // The older pair; no ended list when the release is not known or has none.
    static Support fromLimitedAndEnded(const QByteArray &limited, const std::optional<QByteArray> &ended,
                                       const QString &sourcePackage);

private:
    QString m_root;
};

} // namespace platform
