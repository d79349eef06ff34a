#pragma once

#include "healthcheck/probes/AntivirusSource.h"

#include <QString>

// Commercial antivirus products found by their installation directories
// (they usually install outside the package manager). The version comes from
// dpkg's status file when the product was installed as a package.
class InstalledAntivirusSource : public AntivirusSource {
public:
    explicit InstalledAntivirusSource(QString root = QStringLiteral("/"));

    std::optional<std::vector<AntivirusProduct>> query() override;

private:
    QString m_root;
};
