#pragma once

#include "healthcheck/dialog/DesktopRepairs.h"
#include "healthcheck/rules/HealthCheckSequence.h"
#include "healthcheck/dialog/NoAntivirusLayout.h"
#include "platform/dialogkit/TemplateDialog.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QStringList>

#include <memory>

class CButtonST;
class CListCtrlLink;
class ResourceTable;
class StartLoad;
namespace platform {
class Shell;
class UserMessages;
}

// The health check's window: one row per check (browser, firewall, program
// integrity, the bank's keys, certificates added to this computer, updates of
// the program itself, antivirus, security patches) with a result picture, a
// status and a repair control. Every showing first runs all checks behind a progress
// window and only then appears; "立即体检" runs them again with the progress
// bar. The checks and their rules are HealthCheckSequence's; this window
// draws the rows it reports and starts the repairs.
//
// While checks run, the progress window and this window take no input, and
// the user can close neither; a program that quits closes them.
class CSafeToolDlg : public platform::TemplateDialog {
    Q_OBJECT

public:
    using PauseFunction = HealthCheckSequence::PauseFunction;
    static PauseFunction timerPauses() { return HealthCheckSequence::timerPauses(); }

    // Everything is borrowed and must outlive the dialog. `antivirusNames`
    // receives the display names of the antivirus products found.
    CSafeToolDlg(const ResourceTable &resources, HealthProbes probes, platform::Shell &shell,
                 platform::UserMessages &messages, QStringList &antivirusNames,
                 PauseFunction pauses = timerPauses(), QWidget *parent = nullptr);
    ~CSafeToolDlg() override;

    int exec() override;
    void setVisible(bool visible) override;
    void reject() override;

    // "立即体检": does nothing while a run is in progress.
    void RunChecks();

    // True from the start of the checks of a showing or of "立即体检" until
    // they are done.
    bool isRunning() const { return m_sequence.isRunning(); }
    const HealthCheckSequence &sequence() const { return m_sequence; }
    QString browserVersionText() const { return m_sequence.browserVersionText(); }
    QString managedRuntimeText() const { return m_sequence.managedRuntimeText(); }
    const CHotfixesInfoWUA &patchQuery() const { return m_sequence.patchQuery(); }
    StartLoad *progressWindow() const { return m_progress.get(); }
    qint64 lastProbeMilliseconds() const { return m_sequence.lastProbeMilliseconds(); }

signals:
    // A sequence (a showing's checks or "立即体检") has finished.
    void checksFinished();

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindControls();
    void resetToTemplate();
    void startInitialisation();
    void sequenceFinished();
    void showRow(HealthRow row);
    void showBrowserRow(const RowState &state);
    void showAntivirusRow(const RowState &state);
    void showPatchRow(const RowState &state);
    void SetupPatchColumns();
    void setResult(int pictureId, const RowState &state);
    // The row's advice on its repair control, which opens `linkAddress`
    // (none when empty).
    void showAdvice(int buttonId, const RowState &state, const QString &linkAddress);
    void setShown(int controlId, bool shown);
    void setText(int controlId, const QString &text);
    // Runs a repair unless checks are running.
    void repair(bool (DesktopRepairs::*action)(QWidget *));

    const ResourceTable &m_resources;
    platform::Shell &m_shell;
    DesktopRepairs m_repairs;
    HealthCheckSequence m_sequence;

    QImage m_background;
    QImage m_backgroundShown;   // at the window's size and pixel density
    QPixmap m_failImage;
    QPixmap m_warningImage;
    QPixmap m_passImage;
    CListCtrlLink *m_patchList = nullptr;
    QHash<int, CButtonST *> m_buttons;
    std::unique_ptr<StartLoad> m_progress;
    std::unique_ptr<NoAntivirusLayout> m_layout;   // made once the controls are in place
    bool m_initialising = false;
    bool m_showAfterInit = false;
    bool m_inExec = false;
};
