#pragma once

#include "healthcheck/AntivirusTree.h"
#include "healthcheck/CHotfixesInfoWUA.h"
#include "healthcheck/HealthProbes.h"
#include "healthcheck/StepSequence.h"
#include "platform/TemplateDialog.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <memory>

class CButtonST;
class CListCtrlLink;
class ResourceTable;
class StartLoad;
namespace platform {
class Shell;
class UserMessages;
}

// The health check: one row per check (browser, firewall, program integrity,
// antivirus, security patches) with a result picture, a status and a repair
// control. Every showing first runs all checks behind a progress window and
// only then appears; "立即体检" runs them again with the progress bar.
//
// The checks keep their fixed pauses but never block the user-interface
// thread: pauses are timers and the probes run on a worker thread, so every
// window keeps painting and the program keeps answering while a run is in
// progress. During a run the dialog's buttons do nothing.
//
// One object serves every showing; it keeps the last version texts and patch
// records between them and rebuilds its lists each time.
class CSafeToolDlg : public platform::TemplateDialog {
    Q_OBJECT

public:
    // Waits `milliseconds` without blocking, then runs `then` unless
    // `context` is gone by then.
    using PauseFunction = std::function<void(int milliseconds, QObject *context, std::function<void()> then)>;
    static PauseFunction timerPauses();

    static constexpr int kStepPauseMs = 1000;
    static constexpr int kClosingPauseMs = 1000;
    static constexpr int kFinalPauseMs = 2000;

    // Everything is borrowed and must outlive the dialog. `antivirusNames`
    // receives the display names of the antivirus products found.
    CSafeToolDlg(const ResourceTable &resources, HealthProbes probes, platform::Shell &shell,
                 platform::UserMessages &messages, QStringList &antivirusNames,
                 PauseFunction pauses = timerPauses(), QWidget *parent = nullptr);
    ~CSafeToolDlg() override;

    int exec() override;
    void setVisible(bool visible) override;
    void reject() override;

    // Row operations; each continues with `next` once its row is shown.
    void CheckBrowserVersion(StepSequence::Next next);
    void CheckFirewall(StepSequence::Next next);
    void CheckManagedRuntime(StepSequence::Next next);
    void CheckProgramIntegrity(StepSequence::Next next);
    void CheckAntivirus(StepSequence::Next next);
    void SetupPatchColumns();
    void FillPatchList(StepSequence::Next next);
    // "立即体检": does nothing while a run is in progress.
    void RunChecks();

    // True from the start of the checks of a showing or of "立即体检" until
    // they are done.
    bool isRunning() const { return m_running; }
    QString browserVersionText() const { return m_browserVersionText; }
    QString managedRuntimeText() const { return m_managedRuntimeText; }
    const CHotfixesInfoWUA &patchQuery() const { return m_patches; }
    StartLoad *progressWindow() const { return m_progress.get(); }
    // Time the probes themselves took in the last sequence (pauses excluded).
    qint64 lastProbeMilliseconds() const { return m_probeMs; }

signals:
    // A sequence (a showing's checks or "立即体检") has finished.
    void checksFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Result { Pass, Warning, Fail };

    void bindControls();
    void resetToTemplate();
    void startInitialisation();
    void finishInitialisation();
    void showProgressText(int stringId);
    StepSequence::Step pause(int milliseconds);
    StepSequence::Step rowStep(void (CSafeToolDlg::*check)(StepSequence::Next));
    void setProgress(int value);
    void setResult(int pictureId, Result result);
    void setShown(int controlId, bool shown);
    void setText(int controlId, const QString &text);
    void fillAntivirusTree(const AntivirusTree &tree);
    void applyNoAntivirusLayout();
    void restoreAntivirusLayout();
    void startPatchQuery();
    void showPatches(int count);
    void repairFirewall();
    void repairPatches();

    // Runs `work` on the worker thread and `apply` with its result back on
    // this thread, then continues with `next`.
    template <class R, class Work, class Apply>
    void probe(Work work, Apply apply, StepSequence::Next next);

    const ResourceTable &m_resources;
    HealthProbes m_probes;
    platform::Shell &m_shell;
    platform::UserMessages &m_messages;
    QStringList &m_antivirusNames;
    PauseFunction m_pauses;

    QImage m_background;
    QPixmap m_failImage;
    QPixmap m_warningImage;
    QPixmap m_passImage;
    CHotfixesInfoWUA m_patches;
    QString m_browserVersionText;
    QString m_managedRuntimeText;
    CListCtrlLink *m_patchList = nullptr;
    QHash<int, CButtonST *> m_buttons;
    std::unique_ptr<StartLoad> m_progress;
    QHash<int, QRect> m_templateGeometry;
    bool m_noAntivirusLayout = false;

    bool m_running = false;
    bool m_initialising = false;
    bool m_showAfterInit = false;
    bool m_inExec = false;
    qint64 m_probeMs = 0;

    // The patch query starts with the sequence and runs beside the pauses;
    // the patch row waits for it.
    struct PatchRun {
        bool done = false;
        int count = 0;
        std::function<void()> waiter;
    };
    std::shared_ptr<PatchRun> m_patchRun;

    QThreadPool m_workers;
};
