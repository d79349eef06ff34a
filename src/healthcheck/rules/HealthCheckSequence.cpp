#include "healthcheck/rules/HealthCheckSequence.h"

#include "healthcheck/probes/AddedRootsProbe.h"
#include "healthcheck/probes/AntivirusSource.h"
#include "healthcheck/probes/BrowserVersionProbe.h"
#include "healthcheck/probes/CFireWall.h"
#include "healthcheck/probes/IntegrityProbe.h"
#include "healthcheck/probes/ManagedRuntimeProbe.h"
#include "healthcheck/probes/ProgramUpdateProbe.h"
#include "platform/system/CommandRunner.h"
#include "platform/system/SecuritySupport.h"
#include "platform/system/SystemRelease.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QElapsedTimer>
#include <QTimer>

HealthCheckSequence::PauseFunction HealthCheckSequence::timerPauses()
{
    return [](int milliseconds, QObject *context, std::function<void()> then) {
        // Precise: a coarse timer could cut the long pause short by 5 %.
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(then));
    };
}

HealthCheckSequence::HealthCheckSequence(const ResourceTable &resources, HealthProbes probes,
                                         QStringList &antivirusNames, PauseFunction pauses, QObject *parent)
    : QObject(parent)
    , m_resources(resources)
    , m_probes(std::move(probes))
    , m_rules(resources)
    , m_antivirusNames(antivirusNames)
    , m_pauses(std::move(pauses))
    , m_patches(m_probes.packageManager, m_probes.systemRoot)
{
    // Two workers: the patch query runs beside the other probes.
    m_workers.setMaxThreadCount(2);
}

HealthCheckSequence::~HealthCheckSequence()
{
    // Probes not yet started never start; the package manager is told to
    // stop again until the workers are done, in case a command started just
    // after the last interrupt. Results the workers posted to this object
    // are dropped with it.
    m_workers.clear();
    do
        m_probes.packageManager.interrupt();
    while (!m_workers.waitForDone(50));
}

template <class R, class Work, class Apply>
void HealthCheckSequence::probe(Work work, Apply apply, Next next)
{
    m_workers.start([this, work, apply, next] {
        R result = work();
        QMetaObject::invokeMethod(
            this,
            [apply, next, result] {
                apply(result);
                next();
            },
            Qt::QueuedConnection);
    });
}

HealthCheckSequence::Step HealthCheckSequence::text(int stringId)
{
    return [this, stringId](Next next) {
        emit progressTextChanged(m_resources.string(stringId));
        next();
    };
}

HealthCheckSequence::Step HealthCheckSequence::progressStep(int value)
{
    return [this, value](Next next) {
        m_progress = value;
        emit progressChanged(value);
        next();
    };
}

HealthCheckSequence::Step HealthCheckSequence::pause(int milliseconds)
{
    return [this, milliseconds](Next next) { m_pauses(milliseconds, this, std::move(next)); };
}

bool HealthCheckSequence::runOpening()
{
    if (m_running)
        return false;
    start(
        {
            text(ids::str::ProgressBrowser),
            checkBrowser(),
            text(ids::str::ProgressFirewall),
            checkFirewall(),
            text(ids::str::ProgressIntegrity),
            checkIntegrity(),
            text(ids::str::ProgressPatches),
            showPatches(),
            text(ids::str::ProgressAntivirus),
            checkAntivirus(),
            // No fixed pause of their own: the opening takes no longer for them.
            text(ids::str::ProgressKeysAndRoots),
            checkKeyPins(),
            checkAddedRoots(),
            text(ids::str::ProgressProgramUpdate),
            checkProgramUpdate(),
            text(ids::str::ProgressStarting),
            pause(kClosingPauseMs),
        },
        4 * kStepPauseMs + kClosingPauseMs);
    return true;
}

bool HealthCheckSequence::runAgain()
{
    if (m_running || m_progress != 0)
        return false;
    start(
        {
            progressStep(10),
            checkBrowser(),
            progressStep(20),
            checkFirewall(),
            progressStep(60),
            checkManagedRuntime(),
            progressStep(70),
            checkIntegrity(),
            progressStep(80),
            checkAntivirus(),
            showPatches(),
            progressStep(90),
            checkKeyPins(),
            checkAddedRoots(),
            checkProgramUpdate(),
            progressStep(99),
            pause(kFinalPauseMs),
            progressStep(0),
        },
        5 * kStepPauseMs + kFinalPauseMs);
    return true;
}

void HealthCheckSequence::start(std::vector<Step> steps, qint64 pausesMs)
{
    m_running = true;
    QElapsedTimer clock;
    clock.start();
    startPatchQuery();
    StepSequence::run(std::move(steps), [this, clock, pausesMs] {
        m_probeMs = clock.elapsed() - pausesMs;
        m_running = false;
        emit finished();
    });
}

void HealthCheckSequence::setRow(HealthRow row, RowState state)
{
    m_report.row(row) = std::move(state);
    emit rowChanged(row);
}

HealthCheckSequence::Step HealthCheckSequence::checkBrowser()
{
    return [this](Next next) {
        m_pauses(kStepPauseMs, this, [this, next] {
            // The engine is judged by the patch query's answer.
            whenPatchesKnown([this, next] {
                struct Answer {
                    std::optional<QString> version;
                    std::optional<BrowserVersionProbe::Package> package;
                    std::optional<platform::SystemRelease::Release> release;
                    platform::SecuritySupport::Support support;
                };
                probe<Answer>(
                    [this] {
                        Answer answer{m_probes.browser.readVersion(), m_probes.browser.enginePackage(),
                                      m_probes.systemRelease.read(), {}};
                        // The distribution's lists name source packages.
                        if (answer.package)
                            answer.support = m_probes.securitySupport.read(answer.package->source);
                        return answer;
                    },
                    [this](const Answer &answer) {
                        // Nothing to ask keeps the last text read.
                        if (answer.version)
                            m_browserVersionText = answer.version->left(1023);
                        setRow(HealthRow::Browser,
                               m_rules.browser(m_browserVersionText, answer.package, m_rules.patchOutcome(m_patches),
                                               answer.release, answer.support, m_probes.today(),
                                               m_probes.pagesRunInSandbox));
                    },
                    next);
            });
        });
    };
}

HealthCheckSequence::Step HealthCheckSequence::checkFirewall()
{
    return [this](Next next) {
        m_pauses(kStepPauseMs, this, [this, next] {
            probe<CFireWall::State>(
                [this] { return m_probes.firewall.state(); },
                [this](CFireWall::State state) { setRow(HealthRow::Firewall, m_rules.firewall(state)); }, next);
        });
    };
}

HealthCheckSequence::Step HealthCheckSequence::checkManagedRuntime()
{
    return [this](Next next) {
        m_pauses(kStepPauseMs, this, [this, next] {
            probe<QString>([this] { return m_probes.managedRuntime.findVersion(); },
                           [this](const QString &version) { m_managedRuntimeText = version.left(127); }, next);
        });
    };
}

HealthCheckSequence::Step HealthCheckSequence::checkIntegrity()
{
    return [this](Next next) {
        m_pauses(kStepPauseMs, this, [this, next] {
            probe<IntegrityProbe::Result>(
                [this] { return m_probes.integrity.check(); },
                [this](IntegrityProbe::Result result) { setRow(HealthRow::Integrity, m_rules.integrity(result)); },
                next);
        });
    };
}

HealthCheckSequence::Step HealthCheckSequence::checkAntivirus()
{
    return [this](Next next) {
        m_pauses(kStepPauseMs, this, [this, next] {
            using Products = std::vector<AntivirusProduct>;
            using Answers = std::vector<std::optional<Products>>;
            probe<Answers>(
                [this] { return Answers{m_probes.antivirusFirst.query(), m_probes.antivirusSecond.query()}; },
                [this](const Answers &answers) {
                    std::vector<AntivirusTree::QueryResult> results;
                    bool unreadable = false;
                    for (const auto &answer : answers) {
                        unreadable = unreadable || !answer;
                        results.push_back({AntivirusTree::kRootLabel, answer ? *answer : Products()});
                    }
                    m_report.antivirusTree = AntivirusTree::build(results, m_antivirusNames);
                    setRow(HealthRow::Antivirus, m_rules.antivirus(m_report.antivirusTree, unreadable));
                },
                next);
        });
    };
}

HealthCheckSequence::Step HealthCheckSequence::showPatches()
{
    return [this](Next next) {
        whenPatchesKnown([this, next] {
            const HealthRules::Patches outcome = m_rules.patchOutcome(m_patches);
            m_report.patchList = outcome.pending;
            setRow(HealthRow::Patches, m_rules.patches(outcome));
            next();
        });
    };
}

HealthCheckSequence::Step HealthCheckSequence::checkKeyPins()
{
    return [this](Next next) {
        static const std::vector<pinning::PinSet> none;
        setRow(HealthRow::KeyPins, m_rules.keyPins(m_probes.keyPins ? *m_probes.keyPins : none, m_probes.today()));
        next();
    };
}

HealthCheckSequence::Step HealthCheckSequence::checkAddedRoots()
{
    return [this](Next next) {
        probe<AddedRootsProbe::Found>(
            [this] { return m_probes.addedRoots.find(); },
            [this](const AddedRootsProbe::Found &found) { setRow(HealthRow::AddedRoots, m_rules.addedRoots(found)); },
            next);
    };
}

HealthCheckSequence::Step HealthCheckSequence::checkProgramUpdate()
{
    return [this](Next next) {
        probe<ProgramUpdateProbe::Found>(
            [this] { return m_probes.programUpdate.check(m_probes.programPackage); },
            [this](const ProgramUpdateProbe::Found &found) {
                setRow(HealthRow::ProgramUpdate, m_rules.programUpdate(found));
            },
            next);
    };
}

void HealthCheckSequence::startPatchQuery()
{
    auto run = std::make_shared<PatchRun>();
    m_patchRun = run;
    m_workers.start([this, run] {
        m_patches.QueryMissingSecurityUpdates();
        QMetaObject::invokeMethod(
            this,
            [run] {
                run->done = true;
                if (auto waiter = std::exchange(run->waiter, nullptr))
                    waiter();
            },
            Qt::QueuedConnection);
    });
}

void HealthCheckSequence::whenPatchesKnown(std::function<void()> then)
{
    if (!m_patchRun)
        startPatchQuery();
    if (m_patchRun->done)
        then();
    else
        m_patchRun->waiter = std::move(then);
}
