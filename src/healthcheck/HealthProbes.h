#pragma once

#include <QString>

class AntivirusSource;
class BrowserVersionProbe;
class CFireWall;
class IntegrityProbe;
class ManagedRuntimeProbe;
namespace platform {
class CommandRunner;
}

// What the health check asks the system. Every probe is called from a worker
// thread, one at a time (the patch query runs beside them), and must outlive
// the dialog that uses it. `packageManager` runs the probes' commands; when
// the program quits during a check, it is interrupted.
struct HealthProbes {
    BrowserVersionProbe &browser;
    CFireWall &firewall;
    ManagedRuntimeProbe &managedRuntime;
    IntegrityProbe &integrity;
    AntivirusSource &antivirusFirst;    // asked first; its products lead the tree
    AntivirusSource &antivirusSecond;
    platform::CommandRunner &packageManager;
    QString systemRoot = QStringLiteral("/");
};
