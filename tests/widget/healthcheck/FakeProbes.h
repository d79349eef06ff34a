#pragma once

#include "healthcheck/AntivirusSource.h"
#include "healthcheck/BrowserVersionProbe.h"
#include "healthcheck/CFireWall.h"
#include "healthcheck/HealthProbes.h"
#include "healthcheck/IntegrityProbe.h"
#include "healthcheck/ManagedRuntimeProbe.h"
#include "platform/testing/ScriptedCommandRunner.h"
#include "unit/healthcheck/HealthFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QString>

#include <atomic>
#include <optional>
#include <vector>

// Probe doubles: answers set by the test. The dialog calls them from a worker
// thread, never while the test changes them (between runs).
struct FakeBrowser : BrowserVersionProbe {
    std::optional<QString> version = QStringLiteral("9.11.9600.18125");
    std::atomic<int> calls{0};
    std::optional<QString> readVersion() override
    {
        ++calls;
        return version;
    }
};

struct FakeFireWall : CFireWall {
    bool enabled = true;
    bool isEnabled() override { return enabled; }
};

struct FakeRuntime : ManagedRuntimeProbe {
    QString version = QStringLiteral("2.0.50727");
    std::atomic<int> calls{0};
    QString findVersion() override
    {
        ++calls;
        return version;
    }
};

struct FakeIntegrity : IntegrityProbe {
    bool intact = true;
    bool isIntact() override { return intact; }
};

struct FakeAntivirus : AntivirusSource {
    std::vector<AntivirusProduct> products;
    std::vector<AntivirusProduct> query() override { return products; }
};

// The whole set, with the package manager answering from a fixture file.
struct FakeProbes {
    FakeBrowser browser;
    FakeFireWall firewall;
    FakeRuntime runtime;
    FakeIntegrity integrity;
    FakeAntivirus first;
    FakeAntivirus second;
    platform::ScriptedCommandRunner packageManager;

    FakeProbes()
    {
        QDir(root.path()).mkpath(QStringLiteral("var/lib/dpkg"));
        QFile::copy(healthFixture("without-clamav/var/lib/dpkg/status"), statusFile());
        setPatches("apt/none.txt");
    }

    // The package manager's next answer. The package database changes with
    // it, as it would on a real system, so the query asks again.
    void setPatches(const char *aptOutput, int exitCode = 0)
    {
        packageManager.answerFromFile(QStringLiteral("apt-get"), exitCode, healthFixture(aptOutput));
        QFile status(statusFile());
        if (status.open(QIODevice::Append))
            status.write("\n");
    }

    QString statusFile() const { return root.filePath(QStringLiteral("var/lib/dpkg/status")); }

    HealthProbes probes()
    {
        return HealthProbes{browser, firewall, runtime, integrity, first, second, packageManager, root.path()};
    }

    QTemporaryDir root;
};
