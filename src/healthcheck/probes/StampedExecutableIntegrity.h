#pragma once

#include "healthcheck/probes/IntegrityProbe.h"

#include <QString>

// Recomputes the checksum that the build stamped into the executable and
// compares it with the stamp. A changed byte or a missing or zero stamp
// count as changed; a file that cannot be read leaves the answer unknown.
class StampedExecutableIntegrity : public IntegrityProbe {
public:
    // `executable`: the file to check; by default the running program.
    explicit StampedExecutableIntegrity(QString executable = runningExecutable());

    Result check() override;

    static QString runningExecutable();
    static Result check(const QString &executable);

private:
    QString m_executable;
};
