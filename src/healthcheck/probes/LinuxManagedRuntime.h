#pragma once

#include "healthcheck/probes/ManagedRuntimeProbe.h"

#include <QStringList>

#include <vector>

// On Linux the managed run-times are Mono, whose profiles install one
// directory per framework version, and .NET, whose run-time succeeds the 4.x
// line. Only the presence of a directory counts.
class LinuxManagedRuntime : public ManagedRuntimeProbe {
public:
    struct Version {
        QString text;
        QStringList directories;   // relative to the system root
    };

    explicit LinuxManagedRuntime(QString root = QStringLiteral("/"));

    QString findVersion() override;

    // Newest first; the first version with a directory decides.
    static const std::vector<Version> &versions();

private:
    QString m_root;
};
