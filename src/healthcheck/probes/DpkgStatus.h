#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The installed packages of a Debian system, from dpkg's status file
// (var/lib/dpkg/status under the system root).
class DpkgStatus {
public:
    struct Package {
        QString name;
        QString version;
        QString source;            // source package; the name when the file gives none
        QString shortDescription;  // first line of the description
    };

    static DpkgStatus parse(const QByteArray &statusFile);
    // Nothing when the file cannot be read.
    static std::optional<DpkgStatus> read(const QString &root);

    // An installed package by name; "name:arch" is accepted as well.
    const Package *installed(const QString &name) const;
    qsizetype size() const { return m_packages.size(); }

private:
    QHash<QString, Package> m_packages;
};
