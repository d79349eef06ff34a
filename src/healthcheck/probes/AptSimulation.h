#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The upgrades in the output of the package manager's simulated upgrade
// ("apt-get -s dist-upgrade"): lines such as
//   Inst libssl3 [3.0.11-1~deb12u1] (3.0.11-1~deb12u2 Debian-Security:12/stable-security [amd64])
class AptSimulation {
public:
    struct Upgrade {
        QString package;            // may carry ":arch"
        QString installedVersion;   // empty for a package that is not installed yet
        QString newVersion;
        QStringList origins;        // "Label:release/suite" each
    };

    struct Result {
        std::vector<Upgrade> upgrades;   // in the order of the output
        int malformedLine = 0;           // 1-based number of the first "Inst" line not understood, 0 if none
    };

    static Result parse(const QByteArray &output);

    // The first origin whose suite ends in "-security", or an empty text.
    static QString securityOrigin(const Upgrade &upgrade);
};
