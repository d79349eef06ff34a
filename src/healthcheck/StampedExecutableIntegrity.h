#pragma once

#include "healthcheck/IntegrityProbe.h"

#include <QString>

// Recomputes the checksum that the build stamped into the executable and
// compares it with the stamp. A changed byte, a missing or zero stamp, or a
// file that cannot be read all count as not intact.
class StampedExecutableIntegrity : public IntegrityProbe {
public:
    // `executable`: the file to check; by default the running program.
    explicit StampedExecutableIntegrity(QString executable = runningExecutable());

    bool isIntact() override;

    static QString runningExecutable();
    static bool isIntact(const QString &executable);

private:
    QString m_executable;
};
