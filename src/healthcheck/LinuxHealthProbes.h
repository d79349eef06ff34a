#pragma once

#include "healthcheck/EngineBrowserVersionProbe.h"
#include "healthcheck/HealthProbes.h"
#include "healthcheck/InstalledAntivirusSource.h"
#include "healthcheck/LinuxAddedRoots.h"
#include "healthcheck/LinuxFireWall.h"
#include "healthcheck/LinuxManagedRuntime.h"
#include "healthcheck/LinuxProgramUpdate.h"
#include "healthcheck/PackageAntivirusSource.h"
#include "healthcheck/StampedExecutableIntegrity.h"
#include "platform/ProcessCommandRunner.h"

// The probes of this Linux machine, owned together; make one for the life of
// the program and hand probes() to the health check.
class LinuxHealthProbes {
public:
    // The user's own stores are looked for in the home folder ($HOME).
    explicit LinuxHealthProbes(const QString &root = QStringLiteral("/"));

    HealthProbes probes();

private:
    QString m_root;
    platform::ProcessCommandRunner m_commands;
    EngineBrowserVersionProbe m_browser;
    LinuxFireWall m_firewall;
    LinuxManagedRuntime m_managedRuntime;
    StampedExecutableIntegrity m_integrity;
    PackageAntivirusSource m_packages;
    InstalledAntivirusSource m_installed;
    LinuxAddedRoots m_addedRoots;
    LinuxProgramUpdate m_programUpdate;
};
