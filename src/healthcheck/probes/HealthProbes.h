#pragma once

#include "pinning/PinSet.h"

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class AddedRootsProbe;
class AntivirusSource;
class BrowserVersionProbe;
class CFireWall;
class IntegrityProbe;
class ManagedRuntimeProbe;
class ProgramUpdateProbe;
namespace platform {
class CommandRunner;
class SecuritySupport;
class SystemRelease;
}

// What the health check asks the system. Every probe is called from a worker
// thread, one at a time (the patch query runs beside them), and must outlive
// the dialog that uses it. `packageManager` runs the probes' commands; when
// the program quits during a check, it is interrupted.
struct HealthProbes {
    BrowserVersionProbe &browser;
    // Which release of the distribution runs here: the browser row names the
    // engine it gives, and a later release's newer one.
    platform::SystemRelease &systemRelease;
    // What the distribution says of the security support of the engine's
    // package: the browser row warns when it is limited, ended or unknown.
    platform::SecuritySupport &securitySupport;
    CFireWall &firewall;
    ManagedRuntimeProbe &managedRuntime;
    IntegrityProbe &integrity;
    AntivirusSource &antivirusFirst;    // asked first; its products lead the tree
    AntivirusSource &antivirusSecond;
    AddedRootsProbe &addedRoots;
    ProgramUpdateProbe &programUpdate;
    platform::CommandRunner &packageManager;
    QString systemRoot = QStringLiteral("/");
    // The bank's key pins the program holds (AppData::pins), read on the
    // thread that runs the checks; null when it holds none. The program
    // hands them over when it makes the dialog, after they were loaded.
    const std::vector<pinning::PinSet> *keyPins = nullptr;
    // Today, by which the pins' last days are counted: the local date, as
    // the pinned hosts' check counts it.
    std::function<QDate()> today = [] { return QDate::currentDate(); };
    // Whether the engine's pages run in its sandbox (not when run as root).
    bool pagesRunInSandbox = true;
    // The program's own package, as the package manager names it, whose
    // pending update the program's row looks for. The desktop platform
    // names it; without a name the program counts as not installed from a
    // package.
    QString programPackage = {};
};
