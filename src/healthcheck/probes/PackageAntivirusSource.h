#pragma once

#include "healthcheck/probes/AntivirusSource.h"

#include <QString>

// Antivirus products installed as Debian packages, from dpkg's status file.
class PackageAntivirusSource : public AntivirusSource {
public:
    explicit PackageAntivirusSource(QString root = QStringLiteral("/"));

    std::optional<std::vector<AntivirusProduct>> query() override;

private:
    QString m_root;
};
