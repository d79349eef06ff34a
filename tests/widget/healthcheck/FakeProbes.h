#pragma once

#include "healthcheck/probes/AddedRootsProbe.h"
#include "healthcheck/probes/AntivirusSource.h"
#include "healthcheck/probes/BrowserVersionProbe.h"
#include "healthcheck/probes/CFireWall.h"
#include "healthcheck/probes/HealthProbes.h"
#include "healthcheck/probes/IntegrityProbe.h"
#include "healthcheck/probes/ManagedRuntimeProbe.h"
#include "healthcheck/probes/ProgramUpdateProbe.h"
#include "platform/testing/FakeSecuritySupport.h"
#include "platform/testing/FakeSystemRelease.h"
#include "platform/testing/ScriptedCommandRunner.h"
#include "unit/healthcheck/HealthFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

// Probe doubles: answers set by the test. The checks call them from a worker
// thread, never while the test changes them (between runs).
struct FakeBrowser : BrowserVersionProbe {
    std::optional<QString> version = QStringLiteral("102.0.5005.177");
    std::optional<Package> package = Package{QStringLiteral("libqt6webenginecore6:amd64"), QStringLiteral("qt6-webengine")};
    std::atomic<int> calls{0};
    std::optional<QString> readVersion() override
    {
        ++calls;
        return version;
    }
    std::optional<Package> enginePackage() override { return package; }
};

struct FakeFireWall : CFireWall {
    State answer = State::On;
    State state() override { return answer; }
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
    Result answer = Result::Intact;
    Result check() override { return answer; }
};

struct FakeAntivirus : AntivirusSource {
    std::optional<std::vector<AntivirusProduct>> products = std::vector<AntivirusProduct>{};
    std::optional<std::vector<AntivirusProduct>> query() override { return products; }
};

struct FakeAddedRoots : AddedRootsProbe {
    Found answer;   // nothing added, no store of the user's
    Found find() override { return answer; }
};

struct FakeProgramUpdate : ProgramUpdateProbe {
    Found answer{State::Current, QStringLiteral("1.4.0-1"), QStringLiteral("1.4.0-1"), -1};
    QString asked;   // the package of the last check
    Found check(const QString &package) override
    {
        asked = package;
        return answer;
    }
};

// A package manager that, while `stuck`, does not answer until it is
// interrupted (or a generous while has passed, so that a fault cannot hang
// the suite); otherwise it answers that nothing is pending.
struct StuckPackageManager : platform::CommandRunner {
    std::mutex mutex;
    std::condition_variable changed;
    bool stuck = true;
    bool running = false;
    bool interrupted = false;

    Result run(const QString &, const QStringList &, int) override
    {
        std::unique_lock lock(mutex);
        if (!stuck)
            return Result{true, true, 0, {}, {}};
        running = true;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(60), [this] { return interrupted; });
        running = false;
        return Result{true, false, -1, {}, {}};
    }
    void interrupt() override
    {
        std::lock_guard lock(mutex);
        if (running)
            interrupted = true;
        changed.notify_all();
    }
    bool isRunning()
    {
        std::lock_guard lock(mutex);
        return running;
    }
    void setStuck(bool value)
    {
        std::lock_guard lock(mutex);
        stuck = value;
    }
};

// The whole set, with the package manager answering from a fixture file.
struct FakeProbes {
    FakeBrowser browser;
    platform::FakeSystemRelease release;   // none read unless the test names one
    platform::FakeSecuritySupport support; // the lists are read and name no package
    FakeFireWall firewall;
    FakeRuntime runtime;
    FakeIntegrity integrity;
    FakeAntivirus first;
    FakeAntivirus second;
    FakeAddedRoots addedRoots;
    FakeProgramUpdate programUpdate;
    platform::ScriptedCommandRunner packageManager;
    std::vector<pinning::PinSet> pins;   // none unless the test sets some
    QDate today{2025, 6, 1};

    FakeProbes()
    {
        support.support.known = true;
        QDir(root.path()).mkpath(QStringLiteral("var/lib/dpkg"));
        QFile::copy(healthFixture("without-clamav/var/lib/dpkg/status"), statusFile());
        setPatches("apt/none.txt");
    }

    // The package manager's next answer. The package database changes with
    // it, as it would on a real system, so the query asks again.
    void setPatches(const char *aptOutput, int exitCode = 0)
    {
        packageManager.answerFromFile(QStringLiteral("apt-get"), exitCode, healthFixture(aptOutput));
        touchStatus();
    }
    // The package manager is not installed.
    void removePackageManager()
    {
        packageManager.forget(QStringLiteral("apt-get"));
        touchStatus();
    }

    QString statusFile() const { return root.filePath(QStringLiteral("var/lib/dpkg/status")); }

    HealthProbes probes() { return probes(packageManager); }
    HealthProbes probes(platform::CommandRunner &apt)
    {
        HealthProbes probes{browser, release, support, firewall, runtime, integrity, first, second, addedRoots,
                            programUpdate, apt, root.path(), &pins, [this] { return today; }};
        probes.programPackage = QStringLiteral("kestrelview");
        return probes;
    }

    QTemporaryDir root;

private:
    void touchStatus()
    {
        QFile status(statusFile());
        if (status.open(QIODevice::Append))
            status.write("\n");
    }
};
