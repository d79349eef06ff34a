#include "browser/PageDialogs.h"

#include "browser/AddressDisplay.h"
#include "browser/ScriptDialogPanel.h"
#include "platform/htmlcontrol/ScriptDialog.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QEventLoop>

using platform::ScriptDialog;

PageDialogs::PageDialogs(const ResourceTable &resources, QWidget *page, std::function<Clock::time_point()> now,
                         QObject *parent)
    : QObject(parent), m_resources(resources), m_page(page), m_now(std::move(now))
{
}

PageDialogs::~PageDialogs() = default;

void PageDialogs::ask(ScriptDialog &dialog)
{
    dialog.accepted = false;
    // One question at a time per window; another frame's question meanwhile
    // is declined rather than stacked.
    if (asking())
        return;
    const QString site = dialog.origin.toString();
    const ScriptDialogFlood::Verdict verdict = m_flood.next(site, m_now());
    if (verdict == ScriptDialogFlood::Verdict::Drop) {
        // A stopped page cannot hold the customer on it either.
        dialog.accepted = dialog.kind == ScriptDialog::Kind::LeavePage;
        return;
    }
    if (!m_inFront) {
        // Leaving is what the customer asked for, from elsewhere.
        dialog.accepted = dialog.kind == ScriptDialog::Kind::LeavePage;
        if (dialog.kind != ScriptDialog::Kind::LeavePage)
            keepForLater(dialog);
        m_flood.closed(site, m_now(), false);
        return;
    }
    dismissMissed();

    ScriptDialogPanel::Texts texts;
    texts.accept = m_resources.string(ids::str::ScriptDialogOk);
    if (dialog.kind != ScriptDialog::Kind::Alert)
        texts.decline = m_resources.string(ids::str::ScriptDialogCancel);
    if (dialog.kind == ScriptDialog::Kind::LeavePage) {
        texts.heading = m_resources.string(ids::str::LeavePageQuestion);
        texts.message = m_resources.string(ids::str::LeavePageDetail);
        texts.accept = m_resources.string(ids::str::LeavePageLeave);
    } else {
        texts.heading = heading(dialog);
        texts.message = dialog.text;
    }
    if (dialog.kind == ScriptDialog::Kind::Prompt) {
        texts.answerName = m_resources.string(ids::str::ScriptDialogAnswer);
        texts.answer = dialog.defaultValue;
    }
    if (verdict == ScriptDialogFlood::Verdict::ShowWithStop)
        texts.stop = m_resources.string(ids::str::ScriptDialogStop);

    auto *panel = new ScriptDialogPanel(texts, m_page);
    m_panel = panel;
    present(panel);
    // The page waits for its answer; the program's other windows and menus
    // are served meanwhile. The loop also ends when the application quits,
    // which leaves the question declined.
    QEventLoop loop;
    connect(panel, &QDialog::finished, &loop, &QEventLoop::quit);
    loop.exec();

    dialog.accepted = panel->result() == QDialog::Accepted;
    if (dialog.accepted && dialog.kind == ScriptDialog::Kind::Prompt)
        dialog.value = panel->answer();
    m_flood.closed(site, m_now(), panel->stopAsked());
    m_panel.clear();
    panel->hide();
    panel->deleteLater();
}

void PageDialogs::setInFront(bool inFront)
{
    m_inFront = inFront;
    if (!inFront)
        decline();
    else if (m_missed && !m_missed->isVisible())
        present(m_missed);
}

// Only the latest words are kept: a page behind that asks again and again
// leaves one box, not a pile.
void PageDialogs::keepForLater(const ScriptDialog &dialog)
{
    dismissMissed();
    ScriptDialogPanel::Texts texts;
    texts.heading = heading(dialog);
    texts.message = dialog.text;
    texts.accept = m_resources.string(ids::str::ScriptDialogOk);
    texts.note = m_resources.string(ids::str::ScriptDialogMissed);
    auto *panel = new ScriptDialogPanel(texts, m_page);
    connect(panel, &QDialog::finished, this, &PageDialogs::dismissMissed);
    m_missed = panel;
}

void PageDialogs::dismissMissed()
{
    if (!m_missed)
        return;
    m_missed->hide();
    m_missed->deleteLater();
    m_missed.clear();
}

void PageDialogs::decline()
{
    if (m_panel)
        m_panel->reject();
}

QString PageDialogs::heading(const ScriptDialog &dialog) const
{
    const AddressDisplay origin = AddressDisplay::of(dialog.origin.toString());
    return origin.hasHost()
        ? m_resources.string(ids::str::ScriptDialogFromSite).arg(origin.site())
        : m_resources.string(ids::str::ScriptDialogFromPage);
}

void PageDialogs::present(ScriptDialogPanel *panel)
{
    panel->present();
    emit presented(panel);
}
