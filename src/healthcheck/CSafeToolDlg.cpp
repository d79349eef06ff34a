/*
 * Checks the browser, firewall, program integrity, antivirus products and missing patches, and
 * shows the results in a dialog built from a template. One sequence runs before each showing,
 * behind a progress window; the other runs from the dialog's own button and also checks the
 * managed runtime. A check waits, does its probe on a worker thread, applies the result on the
 * dialog's thread and only then starts the next step. The patch query starts ahead of the steps,
 * and a later step collects it. While m_running is set, the dialog refuses to close and its
 * buttons ignore input.
 */
#include "healthcheck/CSafeToolDlg.h"

#include "healthcheck/AntivirusSource.h"
#include "healthcheck/BrowserVersionProbe.h"
#include "healthcheck/CFireWall.h"
#include "healthcheck/CListCtrlLink.h"
#include "healthcheck/IntegrityProbe.h"
#include "healthcheck/ManagedRuntimeProbe.h"
#include "platform/ControlFactory.h"
#include "platform/ResourceImages.h"
#include "platform/Shell.h"
#include "platform/UserMessages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "widgets/CButtonST.h"
#include "widgets/StartLoad.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTimer>
#include <QTreeWidget>

namespace ctl = ids::ctl::health;

namespace {

// The buttons that the look and the link behaviour apply to.
constexpr int kButtonIds[] = {ctl::FirewallRepair, ctl::BrowserRepair,   ctl::IntegrityRepair, ctl::AntivirusRepair,
                              ctl::Close,          ctl::PatchRepair,     ctl::RunAgain};

// Controls the no-antivirus layout moves.
constexpr int kMovedIds[] = {ctl::AntivirusTree, ctl::PatchResult, ctl::PatchLabel, ctl::PatchList};

// Programs that change the firewall's settings and that install system
// updates, as the desktops of this system name them; the first that starts
// is used.
struct Tool {
    const char *program;
    QStringList arguments;
};

const Tool kFirewallTools[] = {
    {"firewall-config", {}},
    {"gufw", {}},
    {"systemsettings", {QStringLiteral("kcm_firewall")}},
};

const Tool kUpdateTools[] = {
    {"gnome-software", {QStringLiteral("--mode=updates")}},
    {"plasma-discover", {QStringLiteral("--mode"), QStringLiteral("update")}},
    {"update-manager", {}},
    {"gpk-update-viewer", {}},
};

struct Named {
    int id;
    const char *name;
};

const Named kAccessibleNames[] = {
    {ctl::Progress, "体检进度"},          {ctl::BrowserResult, "浏览器检查结果"},
    {ctl::FirewallResult, "防火墙检查结果"}, {ctl::IntegrityResult, "程序一致性校验结果"},
    {ctl::AntivirusResult, "防病毒软件检查结果"}, {ctl::AntivirusTree, "防病毒软件"},
    {ctl::PatchResult, "补丁检查结果"},   {ctl::PatchList, "需要的补丁"},
    {ctl::BrowserRepair, "下载最新浏览器"}, {ctl::FirewallRepair, "打开防火墙设置"},
    {ctl::IntegrityRepair, "重新下载本程序"}, {ctl::AntivirusRepair, "下载防病毒软件"},
    {ctl::PatchRepair, "安装系统补丁"},
};

} // namespace

CSafeToolDlg::PauseFunction CSafeToolDlg::timerPauses()
{
    // The timer is tied to the context object, so a step still waiting is dropped if the dialog is
    // destroyed first.
    return [](int milliseconds, QObject *context, std::function<void()> then) {
        // Precise: a coarse timer could cut the long pause short by 5 %.
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(then));
    };
}

// m_patches is built from the members of m_probes, since the probes parameter has been moved from
// by then. Members are initialised in the order of their declaration, so m_probes has to be
// declared before m_patches.
CSafeToolDlg::CSafeToolDlg(const ResourceTable &resources, HealthProbes probes, platform::Shell &shell,
                           platform::UserMessages &messages, QStringList &antivirusNames, PauseFunction pauses,
                           QWidget *parent)
    : TemplateDialog(resources.dialog(ids::dlg::HealthCheck), platform::resourceImages(resources), parent)
    , m_resources(resources)
    , m_probes(std::move(probes))
    , m_shell(shell)
    , m_messages(messages)
    , m_antivirusNames(antivirusNames)
    , m_pauses(std::move(pauses))
    , m_background(resources.bitmap(ids::bitmap::HealthBackground))
    , m_failImage(QPixmap::fromImage(resources.bitmap(ids::bitmap::Fail)))
    , m_warningImage(QPixmap::fromImage(resources.bitmap(ids::bitmap::Warning)))
    , m_passImage(QPixmap::fromImage(resources.bitmap(ids::bitmap::Pass)))
    , m_patches(m_probes.packageManager, m_probes.systemRoot)
{
    // Two workers: the patch query runs beside the other probes.
    m_workers.setMaxThreadCount(2);
    bindControls();
}

CSafeToolDlg::~CSafeToolDlg()
{
    // Workers post their results to this object; none may still be running
    // when it goes.
    m_workers.waitForDone();
}

// Called once, from the constructor. Exchanges the template's plain buttons and patch list for the
// program's own widgets, connects them and records the geometry that later layout changes go back
// to. A button the template lacks gets no entry in m_buttons, which is why the lookups there are
// tested for nullptr.
void CSafeToolDlg::bindControls()
{
    for (const int id : kButtonIds) {
        auto *old = control<QAbstractButton>(id);
        if (!old)
            continue;
        auto *button = new CButtonST(m_shell, old->text());
        button->setAccessibleName(old->text().trimmed());
        if (replaceControl(id, button)) {
            // Needed for eventFilter() to hold back clicks and keys on this button while checks
            // run.
            button->installEventFilter(this);
            m_buttons.insert(id, button);
        }
    }
    if (auto *run = m_buttons.value(ctl::RunAgain))
        connect(run, &QPushButton::clicked, this, &CSafeToolDlg::RunChecks);
    if (auto *firewall = m_buttons.value(ctl::FirewallRepair))
        connect(firewall, &QPushButton::clicked, this, &CSafeToolDlg::repairFirewall);
    if (auto *patches = m_buttons.value(ctl::PatchRepair))
        connect(patches, &QPushButton::clicked, this, &CSafeToolDlg::repairPatches);
    if (auto *close = m_buttons.value(ctl::Close))
        connect(close, &QPushButton::clicked, this, &CSafeToolDlg::reject);

    m_patchList = qobject_cast<CListCtrlLink *>(replaceControl(ctl::PatchList, new CListCtrlLink(m_shell)));

    // Static texts and pictures stand on white over the background picture.
    for (QLabel *label : findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Qt::white);
        label->setPalette(palette);
        label->setAutoFillBackground(true);
    }
    // Runs after the buttons are replaced, so for the repair buttons these names take the place of
    // the captions set as names above. Close and RunAgain have no entry and keep their captions.
    for (const Named &n : kAccessibleNames) {
        if (QWidget *w = control(n.id))
            w->setAccessibleName(QString::fromUtf8(n.name));
    }
    // Has to be read before any check runs, because applyNoAntivirusLayout() moves these controls.
    for (const int id : kMovedIds) {
        if (QWidget *w = control(id))
            m_templateGeometry.insert(id, w->geometry());
    }
    // Qt no longer clears the background, so paintEvent() must cover the whole rectangle; both of
    // its branches do.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int CSafeToolDlg::exec()
{
    // The same object cannot run inside itself (a second health-check
    // command while the checks of this showing still run).
    if (m_inExec)
        return -1;
    m_inExec = true;
    const int result = TemplateDialog::exec();
    m_inExec = false;
    return result;
}

// Holds back a request to show the dialog until the checks have run. The first call starts them
// and returns with the dialog still hidden; finishInitialisation() then sets m_showAfterInit and
// calls again, and that call passes through. Further requests while the checks run start nothing
// new.
void CSafeToolDlg::setVisible(bool visible)
{
    if (visible && !isVisible() && !m_showAfterInit) {
        // Every showing runs the checks first; the dialog appears when they
        // are done.
        if (!m_initialising && hasTemplate())
            startInitialisation();
        return;
    }
    // Hiding clears the pass, so the next showing runs the checks again.
    if (!visible)
        m_showAfterInit = false;
    TemplateDialog::setVisible(visible);
}

// The Close button and Escape both end here, so neither closes the dialog while checks run.
void CSafeToolDlg::reject()
{
    if (m_running)
        return;
    TemplateDialog::reject();
}

void CSafeToolDlg::closeEvent(QCloseEvent *event)
{
    if (m_running) {
        event->ignore();
        return;
    }
    TemplateDialog::closeEvent(event);
}

bool CSafeToolDlg::eventFilter(QObject *watched, QEvent *event)
{
    // Swallows mouse and key input during a run. Other events, such as painting, still go through,
    // so the buttons keep drawing themselves without being greyed out.
    if (m_running) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
            return true;
        default:
            break;
        }
    }
    return TemplateDialog::eventFilter(watched, event);
}

void CSafeToolDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_background.isNull())
        painter.fillRect(rect(), Qt::white);
    else
        painter.drawImage(rect(), m_background, m_background.rect());
}

// Undoes what an earlier showing left behind: visibility, enabled state, texts, pictures, moved
// controls, progress, tree and list. Pictures go back to the pass image until their check sets the
// real result.
void CSafeToolDlg::resetToTemplate()
{
    // The window of every showing starts as its template describes it.
    if (const DialogTemplate *t = m_resources.dialog(ids::dlg::HealthCheck)) {
        for (const DialogControl &c : t->controls) {
            QWidget *w = control(c.id);
            if (!w)
                continue;
            w->setVisible(!c.styles.contains(QLatin1String("hidden"), Qt::CaseInsensitive));
            w->setEnabled(!c.styles.contains(QLatin1String("disabled"), Qt::CaseInsensitive));
            if (c.kind == QLatin1String("static"))
                setText(c.id, platform::ControlFactory::withoutMnemonics(c.text));
            else if (c.kind == QLatin1String("picture"))
                setResult(c.id, Result::Pass);
        }
    }
    for (auto it = m_templateGeometry.cbegin(); it != m_templateGeometry.cend(); ++it) {
        if (QWidget *w = control(it.key()))
            w->setGeometry(it.value());
    }
    // The geometry was just put back, so the flag has to say so too; otherwise a later
    // restoreAntivirusLayout() would do its work for nothing.
    m_noAntivirusLayout = false;
    setProgress(0);
    if (auto *tree = control<QTreeWidget>(ctl::AntivirusTree))
        tree->clear();
    if (m_patchList) {
        m_patchList->DeleteAllItems();
        // Each initialisation inserts the five columns again, so without this a second showing
        // would have ten.
        m_patchList->setColumnCount(0);
    }
}

StepSequence::Step CSafeToolDlg::pause(int milliseconds)
{
    // The step ends by calling next from the pause function, so the sequence waits without
    // blocking the event loop.
    return [this, milliseconds](StepSequence::Next next) { m_pauses(milliseconds, this, std::move(next)); };
}

StepSequence::Step CSafeToolDlg::rowStep(void (CSafeToolDlg::*check)(StepSequence::Next))
{
    return [this, check](StepSequence::Next next) { (this->*check)(std::move(next)); };
}

// Runs work on a pool thread and hands its result to apply on the dialog's thread, then goes on
// with next. work must not touch widgets; apply may. The result is copied into the queued call, so
// R has to be copyable. The sequence moves on only after apply has returned, so each check sees
// the controls as the one before left them.
template <class R, class Work, class Apply>
void CSafeToolDlg::probe(Work work, Apply apply, StepSequence::Next next)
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

void CSafeToolDlg::startInitialisation()
{
    m_initialising = true;
    // Set before the first step, so the dialog cannot be rejected or closed until
    // finishInitialisation() clears it.
    m_running = true;
    QElapsedTimer clock;
    clock.start();
    resetToTemplate();

    if (!m_progress)
        m_progress = std::make_unique<StartLoad>(m_resources, this);
    // While the checks run, the progress window stands for the dialog: the
    // rest of the program paints and answers but takes no input.
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->create();
    // Started before the first step so that the query uses the time of the other checks. It takes
    // one of the two workers and leaves the other for the probes.
    startPatchQuery();

    const auto text = [this](int id) { return [this, id](StepSequence::Next next) { showProgressText(id); next(); }; };
    StepSequence::run(
        {
            text(ids::str::ProgressBrowser),
            rowStep(&CSafeToolDlg::CheckBrowserVersion),
            text(ids::str::ProgressFirewall),
            rowStep(&CSafeToolDlg::CheckFirewall),
            text(ids::str::ProgressIntegrity),
            rowStep(&CSafeToolDlg::CheckProgramIntegrity),
            text(ids::str::ProgressPatches),
            [this](StepSequence::Next next) {
                // The columns must exist before rows are filled in; resetToTemplate() has removed
                // those of the last showing.
                SetupPatchColumns();
                FillPatchList(std::move(next));
            },
            [this](StepSequence::Next next) {
                QFont treeFont(QStringLiteral("微软雅黑"));
                treeFont.setPointSize(10);
                if (auto *tree = control<QTreeWidget>(ctl::AntivirusTree))
                    tree->setFont(treeFont);
                next();
            },
            text(ids::str::ProgressAntivirus),
            rowStep(&CSafeToolDlg::CheckAntivirus),
            text(ids::str::ProgressStarting),
            pause(kClosingPauseMs),
        },
        [this, clock] {
            // Takes the deliberate waits out of the measured time. Four checks in this sequence
            // pause, those of browser, firewall, integrity and antivirus, and the closing pause
            // comes once. A check added to or taken from the sequence changes the factor.
            m_probeMs = clock.elapsed() - (4 * kStepPauseMs + kClosingPauseMs);
            finishInitialisation();
        });
}

void CSafeToolDlg::finishInitialisation()
{
    if (m_progress) {
        m_progress->destroy();
        m_progress->setWindowModality(Qt::NonModal);
    }
    m_initialising = false;
    m_running = false;
    // Must be set before setVisible(), which would otherwise take the call for a new showing and
    // start the checks over.
    m_showAfterInit = true;
    setVisible(true);
    emit checksFinished();
}

// Repeats the checks in the open dialog, with the progress bar in place of the progress window. It
// starts only when no run is active and the bar stands at 0; the sequence sets the bar back to 0
// as its last step, which makes the next run possible.
void CSafeToolDlg::RunChecks()
{
    auto *bar = control<QProgressBar>(ctl::Progress);
    if (m_running || (bar && bar->value() != 0))
        return;
    m_running = true;
    if (auto *run = m_buttons.value(ctl::RunAgain))
        run->setEnabled(false);
    QElapsedTimer clock;
    clock.start();
    startPatchQuery();

    const auto progress = [this](int value) { return [this, value](StepSequence::Next next) { setProgress(value); next(); }; };
    StepSequence::run(
        {
            progress(10),
            rowStep(&CSafeToolDlg::CheckBrowserVersion),
            progress(20),
            rowStep(&CSafeToolDlg::CheckFirewall),
            progress(60),
            rowStep(&CSafeToolDlg::CheckManagedRuntime),
            progress(70),
            rowStep(&CSafeToolDlg::CheckProgramIntegrity),
            progress(80),
            rowStep(&CSafeToolDlg::CheckAntivirus),
            [this](StepSequence::Next next) {
                // Only the rows go; the columns from the initialisation stay, so
                // SetupPatchColumns() is not called here.
                if (m_patchList)
                    m_patchList->DeleteAllItems();
                FillPatchList(std::move(next));
            },
            progress(99),
            pause(kFinalPauseMs),
            progress(0),
        },
        [this, clock] {
            // Five checks pause here, one more than before a showing, because the managed runtime
            // is checked too. The patch step has no pause of its own.
            m_probeMs = clock.elapsed() - (5 * kStepPauseMs + kFinalPauseMs);
            if (auto *run = m_buttons.value(ctl::RunAgain))
                run->setEnabled(true);
            m_running = false;
            emit checksFinished();
        });
}

// Reads the version on a worker, then updates the whole browser row. If no version has ever been
// read, the kept text is empty, and that counts as a failure.
void CSafeToolDlg::CheckBrowserVersion(StepSequence::Next next)
{
    m_pauses(kStepPauseMs, this, [this, next] {
        probe<std::optional<QString>>(
            [this] { return m_probes.browser.readVersion(); },
            [this](const std::optional<QString> &version) {
                // Nothing to ask keeps the last text read.
                if (version)
                    m_browserVersionText = version->left(1023);
                setText(ctl::BrowserVersion, m_browserVersionText);
                // The first character decides: "9.0" passes and hides the download button, while
                // "7.0" gives a warning and shows it, as a failure does.
                const auto cls = BrowserVersionProbe::classify(m_browserVersionText);
                const Result result = cls == BrowserVersionProbe::Class::Pass      ? Result::Pass
                                    : cls == BrowserVersionProbe::Class::Warning ? Result::Warning
                                                                                 : Result::Fail;
                setResult(ctl::BrowserResult, result);
                setShown(ctl::BrowserUpToDate, result == Result::Pass);
                setShown(ctl::BrowserRepair, result != Result::Pass);
                // The label receives the version text but stays hidden.
                setShown(ctl::BrowserVersion, false);
                // Hides the button an earlier run may have shown; CheckFirewall() comes next and
                // decides on it anew.
                setShown(ctl::FirewallRepair, false);
                if (auto *link = m_buttons.value(ctl::BrowserRepair))
                    link->setLinkAddress(m_resources.string(ids::str::BrowserDownloadUrl));
            },
            next);
    });
}

// The probe also answers false when the state cannot be found out, so that case shows the same
// picture, text and repair button as a firewall that is off.
void CSafeToolDlg::CheckFirewall(StepSequence::Next next)
{
    m_pauses(kStepPauseMs, this, [this, next] {
        probe<bool>(
            [this] { return m_probes.firewall.isEnabled(); },
            [this](bool enabled) {
                setResult(ctl::FirewallResult, enabled ? Result::Pass : Result::Fail);
                setText(ctl::FirewallText, m_resources.string(enabled ? ids::str::FirewallOn : ids::str::FirewallOff));
                setShown(ctl::FirewallRepair, !enabled);
            },
            next);
    });
}

void CSafeToolDlg::CheckManagedRuntime(StepSequence::Next next)
{
    m_pauses(kStepPauseMs, this, [this, next] {
        // The version is only kept, cut to 127 characters; no control of the dialog changes.
        probe<QString>([this] { return m_probes.managedRuntime.findVersion(); },
                       [this](const QString &version) { m_managedRuntimeText = version.left(127); }, next);
    });
}

void CSafeToolDlg::CheckProgramIntegrity(StepSequence::Next next)
{
    m_pauses(kStepPauseMs, this, [this, next] {
        probe<bool>(
            [this] { return m_probes.integrity.isIntact(); },
            [this](bool intact) {
                setResult(ctl::IntegrityResult, intact ? Result::Pass : Result::Fail);
                // The link covers the status text's place; the text still
                // tells screen readers the result.
                setText(ctl::IntegrityText, m_resources.string(intact ? ids::str::IntegrityOk : ids::str::IntegrityBroken));
                setShown(ctl::IntegrityRepair, !intact);
                if (!intact) {
                    if (auto *link = m_buttons.value(ctl::IntegrityRepair))
                        link->setLinkAddress(m_resources.string(ids::str::ProgramDownloadUrl));
                }
            },
            next);
    });
}

// Asks both sources one after the other in a single worker task, so the tree is built once from
// both answers. Building it, with the dialog's list of product names, happens back on the dialog's
// thread. The count of the tree, not the number of answers, decides between pass and fail.
void CSafeToolDlg::CheckAntivirus(StepSequence::Next next)
{
    m_pauses(kStepPauseMs, this, [this, next] {
        using Results = std::vector<AntivirusTree::QueryResult>;
        probe<Results>(
            [this] {
                Results results;
                results.push_back({AntivirusTree::kRootLabel, m_probes.antivirusFirst.query()});
                results.push_back({AntivirusTree::kRootLabel, m_probes.antivirusSecond.query()});
                return results;
            },
            [this](const Results &results) {
                const AntivirusTree tree = AntivirusTree::build(results, m_antivirusNames);
                fillAntivirusTree(tree);
                if (tree.count > 0) {
                    setResult(ctl::AntivirusResult, Result::Pass);
                    setText(ctl::AntivirusLabel, m_resources.string(ids::str::AntivirusFound));
                    restoreAntivirusLayout();
                } else {
                    applyNoAntivirusLayout();
                }
            },
            next);
    });
}

void CSafeToolDlg::fillAntivirusTree(const AntivirusTree &tree)
{
    auto *view = control<QTreeWidget>(ctl::AntivirusTree);
    if (!view)
        return;
    view->clear();
    // Without a root the view stays empty, which also removes the products of an earlier run.
    if (!tree.hasRoot)
        return;
    auto *root = new QTreeWidgetItem(view, QStringList{tree.rootLabel});
    for (const QString &line : tree.lines)
        new QTreeWidgetItem(root, QStringList{line});
    root->setExpanded(tree.expanded);
}

// Collapses the antivirus tree and moves the patch controls up into its place. With the label at y
// 200 and 20 high and a tree 80 high, the patch picture and label go to y 220, and the list goes
// to y 245 and grows by 80. The positions come from the antivirus label, which is not moved
// itself.
void CSafeToolDlg::applyNoAntivirusLayout()
{
    setResult(ctl::AntivirusResult, Result::Fail);
    QWidget *tree = control(ctl::AntivirusTree);
    QWidget *label = control(ctl::AntivirusLabel);
    // Read before the tree is collapsed, since the patch list gains this height. On a repeated run
    // without a product the tree is already 0 high, so the list does not grow again.
    const QRect treeRect = tree ? tree->geometry() : QRect();
    if (tree)
        tree->setGeometry(0, 0, 0, 0);
    setText(ctl::AntivirusLabel, m_resources.string(ids::str::NoAntivirus));
    const QRect l = label ? label->geometry().translated(0, 20) : QRect();
    setShown(ctl::AntivirusRepair, true);
    if (auto *link = m_buttons.value(ctl::AntivirusRepair))
        link->setLinkAddress(m_resources.string(ids::str::AntivirusDownloadUrl));
    if (label) {
        if (QWidget *picture = control(ctl::PatchResult))
            picture->move(picture->x(), l.top());
        if (QWidget *patchLabel = control(ctl::PatchLabel))
            patchLabel->setGeometry(l);
        if (QWidget *list = control(ctl::PatchList))
            list->setGeometry(list->x(), l.top() + l.height() + 5, list->width(), list->height() + treeRect.height());
    }
    m_noAntivirusLayout = true;
}

// Puts the moved controls back to their recorded places and hides the download button. The caller
// sets the picture and the label text.
void CSafeToolDlg::restoreAntivirusLayout()
{
    // A product found after a run without any brings the tree back.
    if (!m_noAntivirusLayout)
        return;
    for (const int id : kMovedIds) {
        if (QWidget *w = control(id))
            w->setGeometry(m_templateGeometry.value(id));
    }
    setShown(ctl::AntivirusRepair, false);
    m_noAntivirusLayout = false;
}

void CSafeToolDlg::SetupPatchColumns()
{
    if (!m_patchList)
        return;
    // The order fixes the column numbers 0 to 4, which showPatches() uses when it fills the cells.
    const std::pair<int, int> columns[] = {
        {ids::str::PatchColumnNumber, 60},      {ids::str::PatchColumnTitle, 120}, {ids::str::PatchColumnDescription, 160},
        {ids::str::PatchColumnSize, 120},       {ids::str::PatchColumnInstall, 40},
    };
    int c = 0;
    for (const auto &[stringId, width] : columns)
        m_patchList->InsertColumn(c++, m_resources.string(stringId), width);
}

// Starts the query and returns at once. The worker hands its count over in a queued call, so done,
// count and waiter are used on the dialog's thread only and need no lock. The shared pointer keeps
// the run alive for that call even when m_patchRun has moved on.
void CSafeToolDlg::startPatchQuery()
{
    auto run = std::make_shared<PatchRun>();
    m_patchRun = run;
    m_workers.start([this, run] {
        const int count = m_patches.QueryMissingSecurityUpdates();
        QMetaObject::invokeMethod(
            this,
            [run, count] {
                run->done = true;
                run->count = count;
                // The waiter is taken out before it is called. It holds a pointer to the run that
                // stores it, so leaving it there would keep both alive for good.
                if (auto waiter = std::exchange(run->waiter, nullptr))
                    waiter();
            },
            Qt::QueuedConnection);
    });
}

// Collects the query started at the beginning of the sequence. If its result is already in, the
// list is filled at once; if not, the work is left as the run's waiter and the sequence stands
// still until the result arrives.
void CSafeToolDlg::FillPatchList(StepSequence::Next next)
{
    if (!m_patchRun)
        startPatchQuery();
    const std::shared_ptr<PatchRun> run = m_patchRun;
    auto show = [this, run, next] {
        // Forgets the used run, so a later call without a started query begins a new one.
        if (m_patchRun == run)
            m_patchRun.reset();
        showPatches(run->count);
        next();
    };
    if (run->done)
        show();
    else
        run->waiter = show;
}

// Called once the query's result has reached the dialog's thread, when its worker has finished
// with the records. The rows come from the records, while the picture and the repair button depend
// on count alone.
void CSafeToolDlg::showPatches(int count)
{
    if (m_patchList) {
        const QString install = m_resources.string(ids::str::PatchInstallLink);
        int row = 0;
        for (const CHotfixesInfo &info : m_patches.records()) {
            m_patchList->InsertItem(row, info.bulletinNumber);
            m_patchList->RegisterPlainCell(row, 0);
            m_patchList->SetItemText(row, 1, info.title);
            m_patchList->RegisterPlainCell(row, 1);
            m_patchList->SetItemText(row, 2, info.description);
            m_patchList->RegisterPlainCell(row, 2);
            m_patchList->SetItemText(row, 3, info.kbNumber);
            m_patchList->RegisterPlainCell(row, 3);
            m_patchList->SetLinkCell(row, 4, install, info.infoAddress);
            ++row;
        }
        m_patchList->SetupLinks();
    }
    // Any count other than 0 fails, a negative one included, and leaves the repair button enabled.
    setResult(ctl::PatchResult, count == 0 ? Result::Pass : Result::Fail);
    if (auto *repair = m_buttons.value(ctl::PatchRepair))
        repair->setEnabled(count != 0);
}

void CSafeToolDlg::repairFirewall()
{
    // Tries the programs in the order of the table and stops at the first that starts. The message
    // appears only when none did.
    for (const Tool &tool : kFirewallTools) {
        if (m_shell.startProgram(QString::fromLatin1(tool.program), tool.arguments))
            return;
    }
    m_messages.inform(this, m_resources.string(ids::str::AppName), m_resources.string(ids::str::FirewallToolMissing));
}

void CSafeToolDlg::repairPatches()
{
    // Works as repairFirewall() does, with the table of update programs.
    for (const Tool &tool : kUpdateTools) {
        if (m_shell.startProgram(QString::fromLatin1(tool.program), tool.arguments))
            return;
    }
    m_messages.inform(this, m_resources.string(ids::str::AppName), m_resources.string(ids::str::UpdateToolMissing));
}

void CSafeToolDlg::showProgressText(int stringId)
{
    if (m_progress)
        m_progress->showText(m_resources.string(stringId));
}

void CSafeToolDlg::setProgress(int value)
{
    if (auto *bar = control<QProgressBar>(ctl::Progress))
        bar->setValue(value);
}

void CSafeToolDlg::setResult(int pictureId, Result result)
{
    auto *picture = control<QLabel>(pictureId);
    if (!picture)
        return;
    const QPixmap &image = result == Result::Pass ? m_passImage : result == Result::Warning ? m_warningImage : m_failImage;
    // A missing image leaves the old picture in place, but the description for screen readers is
    // still updated.
    if (!image.isNull())
        picture->setPixmap(image);
    picture->setAccessibleDescription(result == Result::Pass      ? QStringLiteral("通过")
                                      : result == Result::Warning ? QStringLiteral("警告")
                                                                  : QStringLiteral("未通过"));
}

void CSafeToolDlg::setShown(int controlId, bool shown)
{
    if (QWidget *w = control(controlId))
        w->setVisible(shown);
}

void CSafeToolDlg::setText(int controlId, const QString &text)
{
    // An id that is missing or is not a label is passed over without effect.
    if (auto *label = control<QLabel>(controlId))
        label->setText(text);
}
