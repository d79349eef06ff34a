/*
 * Shows one download and lets the user stop it. The dialog keeps no download state of its own:
 * each change signal from the task makes it read the outcome, byte counts and path again and
 * redraw its controls from them. Cancelling goes to the task, and the result comes back through
 * the same signal.
 */
#include "browser/DownloadDialog.h"

#include "browser/DownloadTask.h"
#include "platform/dialogkit/ResourceImages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

DownloadDialog::DownloadDialog(const ResourceTable &resources, DownloadTask *task, ShowFolder showFolder,
                               QWidget *parent)
    : TemplateDialog(resources.dialog(ids::dlg::Download), platform::resourceImages(resources), parent),
      m_resources(resources), m_task(task), m_showFolder(std::move(showFolder))
{
    m_task->setParent(this);
    setWindowTitle(resources.string(ids::str::DownloadCaption));
    setWindowIcon(resources.icon(ids::icon::App));
    if (auto *label = control<QLabel>(ids::ctl::download::State))
        label->setWordWrap(true);
    if (auto *bar = control<QProgressBar>(ids::ctl::download::Progress))
        bar->setAccessibleName(resources.string(ids::str::DownloadCaption));
    if (auto *cancel = control<QPushButton>(ids::ctl::Cancel)) {
        // Drops the button's existing connections to this dialog, so that a click only cancels the
        // task and the window stays open to show how it ended.
        disconnect(cancel, nullptr, this, nullptr);
        connect(cancel, &QPushButton::clicked, m_task, &DownloadTask::cancel);
    }
    if (auto *folder = control<QPushButton>(ids::ctl::download::ShowFolder)) {
        connect(folder, &QPushButton::clicked, this, [this] {
            // The path is read at the click, since the task may settle on another free name when
            // it finishes.
            if (m_showFolder)
                m_showFolder(QFileInfo(m_task->finalPath()).absolutePath());
        });
    }
    connect(m_task, &DownloadTask::changed, this, &DownloadDialog::update);
    // Fills the controls once by hand, as no change may have been signalled since the connection
    // was made.
    update();
}

// Closing the window also ends a running download; for one that has already ended, the task
// ignores the cancel.
void DownloadDialog::reject()
{
    m_task->cancel();
    TemplateDialog::reject();
}

void DownloadDialog::update()
{
    const QString file = QDir::toNativeSeparators(m_task->finalPath());
    QString text;
    switch (m_task->outcome()) {
    case DownloadTask::Outcome::Running:
        text = m_resources.string(ids::str::DownloadRunning).arg(file);
        break;
    case DownloadTask::Outcome::Done:
        text = m_resources.string(ids::str::DownloadDone).arg(file);
        break;
    case DownloadTask::Outcome::Failed:
        text = m_resources.string(ids::str::DownloadFailed).arg(m_task->failure());
        break;
    case DownloadTask::Outcome::Cancelled:
        text = m_resources.string(ids::str::DownloadCancelled);
        break;
    }
    const bool running = m_task->outcome() == DownloadTask::Outcome::Running;
    if (auto *label = control<QLabel>(ids::ctl::download::State)) {
        label->setText(text);
        label->setAccessibleName(text);
    }
    if (auto *bar = control<QProgressBar>(ids::ctl::download::Progress)) {
        const qint64 total = m_task->totalBytes();
        // This test also guards the division below: a running download reaches it only with a
        // total above zero.
        if (running && total <= 0) {
            bar->setRange(0, 0);   // size unknown: busy
        } else {
            bar->setRange(0, 1000);
            // Progress is in thousandths, which keeps large byte counts within the bar's int
            // range: 3,000,000 of 12,000,000 bytes gives 250. A finished download shows a full bar
            // even if its size was never known, and a failed or cancelled one goes back to 0.
            bar->setValue(running ? int(m_task->receivedBytes() * 1000 / total)
                                  : m_task->outcome() == DownloadTask::Outcome::Done ? 1000 : 0);
        }
    }
    if (auto *cancel = control<QPushButton>(ids::ctl::Cancel))
        cancel->setEnabled(running);
    // Enabled only after success, because in the other outcomes there is no finished file to show.
    if (auto *folder = control<QPushButton>(ids::ctl::download::ShowFolder))
        folder->setEnabled(m_task->outcome() == DownloadTask::Outcome::Done);
}
