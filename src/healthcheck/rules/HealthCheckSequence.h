#pragma once

#include "healthcheck/probes/CHotfixesInfoWUA.h"
#include "healthcheck/probes/HealthProbes.h"
#include "healthcheck/rules/HealthReport.h"
#include "healthcheck/rules/HealthRules.h"
#include "healthcheck/rules/StepSequence.h"

#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>

class ResourceTable;

// The health check's steps and rules, without any window: the checks of a
// showing (each step named by a progress text) and of "立即体检" (each step
// marked on the progress bar), the row each check leads to, and the summary
// of the last run. Whoever draws the rows follows the signals.
//
// Fixed pauses come from the injected pause function; the probes run on
// worker threads, so the thread that runs the sequence never blocks. The
// patch query starts with each run and goes on beside the pauses; the browser
// and patch rows wait for it.
class HealthCheckSequence : public QObject {
    Q_OBJECT

public:
    // Waits `milliseconds` without blocking, then runs `then` unless
    // `context` is gone by then.
    using PauseFunction = std::function<void(int milliseconds, QObject *context, std::function<void()> then)>;
    static PauseFunction timerPauses();

    static constexpr int kStepPauseMs = 1000;
    static constexpr int kClosingPauseMs = 1000;
    static constexpr int kFinalPauseMs = 2000;

    // Everything is borrowed and must outlive the sequence. `antivirusNames`
    // receives the display names of the antivirus products found.
    HealthCheckSequence(const ResourceTable &resources, HealthProbes probes, QStringList &antivirusNames,
                        PauseFunction pauses = timerPauses(), QObject *parent = nullptr);
    // Stops what still runs: no result reaches anyone any more, the package
    // manager's commands are interrupted and the workers awaited.
    ~HealthCheckSequence() override;

    // The checks of a showing: progress texts, no progress bar, no managed
    // run-time. False (and nothing happens) while a run is in progress.
    bool runOpening();
    // "立即体检". False (and nothing happens) while a run is in progress.
    bool runAgain();

    bool isRunning() const { return m_running; }
    int progress() const { return m_progress; }
    const HealthReport &report() const { return m_report; }
    QString browserVersionText() const { return m_browserVersionText; }
    QString managedRuntimeText() const { return m_managedRuntimeText; }
    // The program's package, as the probes were handed it.
    QString programPackage() const { return m_probes.programPackage; }
    const CHotfixesInfoWUA &patchQuery() const { return m_patches; }
    // Time the probes themselves took in the last run (pauses excluded).
    qint64 lastProbeMilliseconds() const { return m_probeMs; }

signals:
    void progressTextChanged(const QString &text);
    void progressChanged(int value);
    void rowChanged(HealthRow row);
    // A run has finished; for a showing, after its closing pause.
    void finished();

private:
    using Step = StepSequence::Step;
    using Next = StepSequence::Next;

    Step text(int stringId);
    Step progressStep(int value);
    Step pause(int milliseconds);
    Step checkBrowser();
    Step checkFirewall();
    Step checkManagedRuntime();
    Step checkIntegrity();
    Step checkAntivirus();
    Step showPatches();
    Step checkKeyPins();
    Step checkAddedRoots();
    Step checkProgramUpdate();
    void start(std::vector<Step> steps, qint64 pausesMs);
    void startPatchQuery();
    void whenPatchesKnown(std::function<void()> then);
    void setRow(HealthRow row, RowState state);

    // Runs `work` on a worker and `apply` with its result back on this
    // object's thread, then continues with `next`.
    template <class R, class Work, class Apply>
    void probe(Work work, Apply apply, Next next);

    const ResourceTable &m_resources;
    HealthProbes m_probes;
    HealthRules m_rules;
    QStringList &m_antivirusNames;
    PauseFunction m_pauses;

    HealthReport m_report;
    CHotfixesInfoWUA m_patches;
    QString m_browserVersionText;
    QString m_managedRuntimeText;
    bool m_running = false;
    int m_progress = 0;
    qint64 m_probeMs = 0;

    struct PatchRun {
        bool done = false;
        std::function<void()> waiter;
    };
    std::shared_ptr<PatchRun> m_patchRun;

    QThreadPool m_workers;
};
