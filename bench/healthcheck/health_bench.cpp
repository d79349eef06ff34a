// The health check on this machine: each real probe on its own, then one
// opening and one "立即体检" with the real pauses, reporting how much the
// probes add to the fixed pauses (counter probes_added_ms).
//
// Run by hand: bench/healthcheck/health_bench (about half a minute).
#include "healthcheck/probes/CHotfixesInfoWUA.h"
#include "healthcheck/dialog/CSafeToolDlg.h"
#include "healthcheck/probes/EngineBrowserVersionProbe.h"
#include "healthcheck/probes/InstalledAntivirusSource.h"
#include "healthcheck/probes/LinuxFireWall.h"
#include "healthcheck/probes/LinuxHealthProbes.h"
#include "healthcheck/probes/LinuxManagedRuntime.h"
#include "healthcheck/probes/PackageAntivirusSource.h"
#include "healthcheck/probes/StampedExecutableIntegrity.h"
#include "platform/system/ProcessCommandRunner.h"
#include "platform/system/Shell.h"
#include "platform/dialogkit/UserMessages.h"
#include "resources/ResourceTable.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

struct NoShell : platform::Shell {
    bool openAddress(const QString &) override { return false; }
    bool startProgram(const QString &, const QStringList &) override { return false; }
};

struct NoMessages : platform::UserMessages {
    void inform(QWidget *, const QString &, const QString &) override {}
    std::optional<QString> askSavePath(QWidget *, const QString &, const QString &) override { return {}; }
    bool confirm(QWidget *, const QString &, const QString &) override { return false; }
};

void BM_BrowserVersion(benchmark::State &state)
{
    EngineBrowserVersionProbe probe;
    for (auto _ : state)
        benchmark::DoNotOptimize(probe.readVersion());
}
BENCHMARK(BM_BrowserVersion);

// A fresh probe searches every installed package's file list for the engine.
void BM_EnginePackage(benchmark::State &state)
{
    bool found = false;
    for (auto _ : state) {
        EngineBrowserVersionProbe probe;
        benchmark::DoNotOptimize(found = probe.enginePackage().has_value());
    }
    state.counters["found"] = found;
}
BENCHMARK(BM_EnginePackage)->Unit(benchmark::kMillisecond);

void BM_Firewall(benchmark::State &state)
{
    platform::ProcessCommandRunner commands;
    LinuxFireWall probe(commands);
    for (auto _ : state)
        benchmark::DoNotOptimize(probe.state());
}
BENCHMARK(BM_Firewall)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_ManagedRuntime(benchmark::State &state)
{
    LinuxManagedRuntime probe;
    for (auto _ : state)
        benchmark::DoNotOptimize(probe.findVersion());
}
BENCHMARK(BM_ManagedRuntime)->Unit(benchmark::kMicrosecond);

// This program is stamped after linking, like the real executable.
void BM_Integrity(benchmark::State &state)
{
    StampedExecutableIntegrity probe;
    bool intact = false;
    for (auto _ : state)
        benchmark::DoNotOptimize(intact = probe.check() == IntegrityProbe::Result::Intact);
    state.counters["intact"] = intact;
    state.counters["MB"] = double(QFileInfo(StampedExecutableIntegrity::runningExecutable()).size()) / 1e6;
}
BENCHMARK(BM_Integrity)->Unit(benchmark::kMillisecond);

void BM_AntivirusSources(benchmark::State &state)
{
    PackageAntivirusSource packages;
    InstalledAntivirusSource installed;
    for (auto _ : state) {
        benchmark::DoNotOptimize(packages.query());
        benchmark::DoNotOptimize(installed.query());
    }
}
BENCHMARK(BM_AntivirusSources)->Unit(benchmark::kMillisecond);

// A fresh query object asks the package manager.
void BM_PatchQueryFirst(benchmark::State &state)
{
    platform::ProcessCommandRunner commands;
    int count = 0;
    for (auto _ : state) {
        CHotfixesInfoWUA query(commands);
        count = query.QueryMissingSecurityUpdates();
    }
    state.counters["patches"] = count;
}
BENCHMARK(BM_PatchQueryFirst)->Iterations(2)->Unit(benchmark::kMillisecond);

// The same object again, with the package state unchanged.
void BM_PatchQueryRepeat(benchmark::State &state)
{
    platform::ProcessCommandRunner commands;
    CHotfixesInfoWUA query(commands);
    query.QueryMissingSecurityUpdates();
    for (auto _ : state)
        benchmark::DoNotOptimize(query.QueryMissingSecurityUpdates());
}
BENCHMARK(BM_PatchQueryRepeat)->Unit(benchmark::kMillisecond);

void waitForChecks(CSafeToolDlg &dialog)
{
    QEventLoop loop;
    QObject::connect(&dialog, &CSafeToolDlg::checksFinished, &loop, &QEventLoop::quit);
    loop.exec();
}

// Opening (fixed pauses 5 s) then "立即体检" (fixed pauses 7 s), each twice on
// the same dialog object: the first opening pays for the package manager.
void BM_OpeningAndRun(benchmark::State &state)
{
    LinuxHealthProbes machine;
    NoShell shell;
    NoMessages messages;
    QStringList names;
    CSafeToolDlg dialog(ResourceTable::builtIn(), machine.probes(), shell, messages, names);
    int round = 0;
    for (auto _ : state) {
        ++round;
        dialog.show();
        waitForChecks(dialog);
        state.counters["opening" + std::to_string(round) + "_probes_added_ms"] = double(dialog.lastProbeMilliseconds());
        dialog.RunChecks();
        waitForChecks(dialog);
        state.counters["run" + std::to_string(round) + "_probes_added_ms"] = double(dialog.lastProbeMilliseconds());
        dialog.hide();
    }
}
BENCHMARK(BM_OpeningAndRun)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
