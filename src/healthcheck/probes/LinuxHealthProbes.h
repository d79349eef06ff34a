#pragma once

#include "healthcheck/probes/EngineBrowserVersionProbe.h"
#include "healthcheck/probes/HealthProbes.h"
#include "healthcheck/probes/InstalledAntivirusSource.h"
#include "healthcheck/probes/LinuxAddedRoots.h"
#include "healthcheck/probes/LinuxFireWall.h"
#include "healthcheck/probes/LinuxManagedRuntime.h"
#include "healthcheck/probes/LinuxProgramUpdate.h"
#include "healthcheck/probes/PackageAntivirusSource.h"
#include "healthcheck/probes/StampedExecutableIntegrity.h"
#include "platform/system/DebianSecuritySupport.h"
#include "platform/system/OsReleaseFile.h"
#include "platform/system/ProcessCommandRunner.h"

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
    platform::OsReleaseFile m_release;
    platform::DebianSecuritySupport m_securitySupport;
    LinuxFireWall m_firewall;
    LinuxManagedRuntime m_managedRuntime;
    StampedExecutableIntegrity m_integrity;
    PackageAntivirusSource m_packages;
    InstalledAntivirusSource m_installed;
    LinuxAddedRoots m_addedRoots;
    LinuxProgramUpdate m_programUpdate;
};
