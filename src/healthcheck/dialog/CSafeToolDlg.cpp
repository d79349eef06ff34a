#include "healthcheck/dialog/CSafeToolDlg.h"

#include "healthcheck/dialog/CListCtrlLink.h"
#include "platform/dialogkit/Accessibility.h"
#include "platform/dialogkit/ControlFactory.h"
#include "platform/dialogkit/ResourceImages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "widgets/CButtonST.h"
#include "widgets/StartLoad.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QTreeWidget>

namespace ctl = ids::ctl::health;

namespace {

// The buttons that the look and the link behaviour apply to.
constexpr int kButtonIds[] = {ctl::FirewallRepair, ctl::BrowserRepair, ctl::IntegrityRepair, ctl::AntivirusRepair,
                              ctl::Close, ctl::PatchRepair, ctl::RunAgain, ctl::KeyPinsRepair,
                              ctl::AddedRootsDetails, ctl::ProgramUpdateRepair};

const std::pair<int, const char *> kAccessibleNames[] = {
    {ctl::Progress, "体检进度"},          {ctl::BrowserResult, "浏览器检查结果"},
    {ctl::FirewallResult, "防火墙检查结果"}, {ctl::IntegrityResult, "程序一致性校验结果"},
    {ctl::AntivirusResult, "防病毒软件检查结果"}, {ctl::AntivirusTree, "防病毒软件"},
    {ctl::PatchResult, "补丁检查结果"},   {ctl::BrowserRepair, "更新系统"},
    {ctl::FirewallRepair, "打开防火墙设置"}, {ctl::IntegrityRepair, "重新下载本程序"},
    {ctl::AntivirusRepair, "安装防病毒软件"}, {ctl::PatchRepair, "安装系统补丁"},
    {ctl::KeyPinsResult, "银行网站密钥检查结果"}, {ctl::AddedRootsResult, "本机添加的证书检查结果"},
    {ctl::KeyPinsRepair, "更新本程序"},       {ctl::AddedRootsDetails, "查看本机添加的证书"},
    {ctl::ProgramUpdateResult, "本程序版本检查结果"}, {ctl::ProgramUpdateRepair, "安装本程序的新版本"},
};

} // namespace

CSafeToolDlg::CSafeToolDlg(const ResourceTable &resources, HealthProbes probes, platform::Shell &shell,
                           platform::UserMessages &messages, QStringList &antivirusNames, PauseFunction pauses,
                           QWidget *parent)
    : TemplateDialog(resources.dialog(ids::dlg::HealthCheck), platform::resourceImages(resources), parent)
    , m_resources(resources)
    , m_shell(shell)
    , m_repairs(resources, shell, messages, qEnvironmentVariable("XDG_CURRENT_DESKTOP"))
    , m_sequence(resources, std::move(probes), antivirusNames, std::move(pauses))
    , m_background(resources.bitmap(ids::bitmap::HealthBackground))
    , m_failImage(platform::sharpPixmap(resources, ids::bitmap::Fail))
    , m_warningImage(platform::sharpPixmap(resources, ids::bitmap::Warning))
    , m_passImage(platform::sharpPixmap(resources, ids::bitmap::Pass))
{
    bindControls();
    m_patchList = qobject_cast<CListCtrlLink *>(replaceControl(ctl::PatchList, new CListCtrlLink(shell)));
    if (m_patchList) {
        // "安装" installs through the updater; the list opens no address itself.
        m_patchList->setOpensLinks(false);
        m_patchList->installEventFilter(this);
        m_patchList->viewport()->installEventFilter(this);
        m_patchList->setAccessibleName(QStringLiteral("需要的补丁"));
        platform::Accessibility::exposeCells(m_patchList);
        connect(m_patchList, &CListCtrlLink::linkActivated, this, [this] { repair(&DesktopRepairs::openUpdater); });
    }
    m_layout = std::make_unique<NoAntivirusLayout>([this](int id) { return control(id); });
    connect(&m_sequence, &HealthCheckSequence::progressTextChanged, this, [this](const QString &text) {
        if (m_progress)
            m_progress->showText(text);
    });
    connect(&m_sequence, &HealthCheckSequence::progressChanged, this, [this](int value) {
        if (auto *bar = control<QProgressBar>(ctl::Progress))
            bar->setValue(value);
    });
    connect(&m_sequence, &HealthCheckSequence::rowChanged, this, &CSafeToolDlg::showRow);
    connect(&m_sequence, &HealthCheckSequence::finished, this, &CSafeToolDlg::sequenceFinished);
}

CSafeToolDlg::~CSafeToolDlg() = default;

void CSafeToolDlg::bindControls()
{
    for (const int id : kButtonIds) {
        auto *old = control<QAbstractButton>(id);
        if (!old)
            continue;
        auto *button = new CButtonST(m_shell, old->text());
        button->setAccessibleName(platform::ControlFactory::withoutMnemonics(old->text()).trimmed());
        if (replaceControl(id, button)) {
            button->installEventFilter(this);
            m_buttons.insert(id, button);
        }
    }
    const auto onClick = [this](int id, auto slot) {
        if (auto *button = m_buttons.value(id))
            connect(button, &QPushButton::clicked, this, slot);
    };
    onClick(ctl::RunAgain, [this] { RunChecks(); });
    onClick(ctl::Close, [this] { reject(); });
    onClick(ctl::FirewallRepair, [this] { repair(&DesktopRepairs::openFirewallSettings); });
    onClick(ctl::PatchRepair, [this] { repair(&DesktopRepairs::openUpdater); });
    onClick(ctl::BrowserRepair, [this] { repair(&DesktopRepairs::openUpdater); });
    onClick(ctl::AntivirusRepair, [this] { repair(&DesktopRepairs::installAntivirus); });
    onClick(ctl::AddedRootsDetails, [this] {
        if (!isRunning())
            m_repairs.explain(this, m_sequence.report().addedRoots.advice);
    });
    onClick(ctl::ProgramUpdateRepair, [this] {
        if (!isRunning())
            m_repairs.updateProgram(this, m_sequence.programPackage());
    });

    // Static texts and pictures stand on white over the background picture.
    for (QLabel *label : controlSurface()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::Window, Qt::white);
        label->setPalette(palette);
        label->setAutoFillBackground(true);
    }
    for (const auto &[id, name] : kAccessibleNames) {
        if (QWidget *w = control(id))
            w->setAccessibleName(QString::fromUtf8(name));
    }
    // A rule drawn with hyphens: nothing to read.
    if (QWidget *rule = control(ctl::Separator))
        platform::Accessibility::markDecorative(rule);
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

void CSafeToolDlg::setVisible(bool visible)
{
    if (visible && !isVisible() && !m_showAfterInit) {
        // Every showing runs the checks first; the dialog appears when they
        // are done.
        if (!m_initialising && hasTemplate())
            startInitialisation();
        return;
    }
    if (!visible)
        m_showAfterInit = false;
    TemplateDialog::setVisible(visible);
}

void CSafeToolDlg::reject()
{
    if (isRunning())
        return;
    TemplateDialog::reject();
}

void CSafeToolDlg::closeEvent(QCloseEvent *event)
{
    // During a run the window manager's close does nothing; the program's
    // own close, as when it quits, ends the showing and leaves the checks to
    // finish or be stopped with the program.
    if (!isRunning())
        TemplateDialog::closeEvent(event);
    else if (event->spontaneous())
        event->ignore();
    else
        done(QDialog::Rejected);
}

bool CSafeToolDlg::eventFilter(QObject *watched, QEvent *event)
{
    if (isRunning()) {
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
    if (m_background.isNull()) {
        painter.fillRect(rect(), Qt::white);
        return;
    }
    // Drawn afresh for the window's size in device pixels, so the artwork
    // stays sharp at any scale.
    platform::paintSharpBitmap(painter, *this, m_resources, ids::bitmap::HealthBackground, m_background,
                               m_backgroundShown);
}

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
                setResult(c.id, RowState{});
        }
    }
    m_layout->restore();
    if (auto *bar = control<QProgressBar>(ctl::Progress))
        bar->setValue(0);
    if (auto *tree = control<QTreeWidget>(ctl::AntivirusTree))
        tree->clear();
    if (m_patchList) {
        m_patchList->DeleteAllItems();
        m_patchList->setColumnCount(0);
        m_patchList->setEmptyText({});
    }
}

void CSafeToolDlg::startInitialisation()
{
    m_initialising = true;
    resetToTemplate();
    SetupPatchColumns();
    QFont treeFont(QStringLiteral("微软雅黑"));
    treeFont.setPointSize(10);
    if (auto *tree = control<QTreeWidget>(ctl::AntivirusTree))
        tree->setFont(treeFont);

    if (!m_progress)
        m_progress = std::make_unique<StartLoad>(m_resources, this);
    // While the checks run, the progress window stands for the dialog: the
    // rest of the program paints and answers but takes no input.
    m_progress->setWindowModality(Qt::ApplicationModal);
    m_progress->create();
    m_sequence.runOpening();
}

void CSafeToolDlg::sequenceFinished()
{
    if (m_initialising) {
        if (m_progress) {
            m_progress->destroy();
            m_progress->setWindowModality(Qt::NonModal);
        }
        m_initialising = false;
        m_showAfterInit = true;
        setVisible(true);
    } else if (auto *run = m_buttons.value(ctl::RunAgain)) {
        run->setEnabled(true);
    }
    emit checksFinished();
}

void CSafeToolDlg::RunChecks()
{
    if (!m_sequence.runAgain())
        return;
    if (auto *run = m_buttons.value(ctl::RunAgain))
        run->setEnabled(false);
}

void CSafeToolDlg::showRow(HealthRow row)
{
    const RowState &state = m_sequence.report().row(row);
    switch (row) {
    case HealthRow::Browser:
        showBrowserRow(state);
        break;
    case HealthRow::Firewall:
        setResult(ctl::FirewallResult, state);
        setText(ctl::FirewallText, state.status);
        setShown(ctl::FirewallRepair, state.repairOffered);
        break;
    case HealthRow::Integrity:
        setResult(ctl::IntegrityResult, state);
        // The link covers the status text's place; the text still tells
        // screen readers the result.
        setText(ctl::IntegrityText, state.status);
        setShown(ctl::IntegrityRepair, state.repairOffered);
        if (auto *link = m_buttons.value(ctl::IntegrityRepair))
            link->setLinkAddress(state.repairOffered ? m_resources.string(ids::str::ProgramDownloadUrl) : QString());
        break;
    case HealthRow::Antivirus:
        showAntivirusRow(state);
        break;
    case HealthRow::Patches:
        showPatchRow(state);
        break;
    case HealthRow::KeyPins:
        setResult(ctl::KeyPinsResult, state);
        setText(ctl::KeyPinsText, state.status);
        setShown(ctl::KeyPinsRepair, state.repairOffered);
        // Updating is downloading the program again from the bank's site.
        showAdvice(ctl::KeyPinsRepair, state,
                   state.repairOffered ? m_resources.string(ids::str::ProgramDownloadUrl) : QString());
        break;
    case HealthRow::AddedRoots:
        setResult(ctl::AddedRootsResult, state);
        setText(ctl::AddedRootsText, state.status);
        setShown(ctl::AddedRootsDetails, state.repairOffered);
        showAdvice(ctl::AddedRootsDetails, state, {});
        break;
    case HealthRow::ProgramUpdate:
        setResult(ctl::ProgramUpdateResult, state);
        setText(ctl::ProgramUpdateText, state.status);
        setShown(ctl::ProgramUpdateRepair, state.repairOffered);
        showAdvice(ctl::ProgramUpdateRepair, state, {});
        break;
    }
}

void CSafeToolDlg::showBrowserRow(const RowState &state)
{
    setResult(ctl::BrowserResult, state);
    setText(ctl::BrowserVersion, state.status);
    setShown(ctl::BrowserVersion, !state.status.isEmpty());
    setShown(ctl::BrowserUpToDate, state.result == RowResult::Pass);
    setShown(ctl::BrowserRepair, state.result != RowResult::Pass);
    // The engines of the releases and the distribution's word on the
    // engine's support are news also when the row passes, so they stand in
    // the row itself rather than only in its advice.
    setText(ctl::BrowserRelease, state.note);
    setShown(ctl::BrowserRelease, !state.note.isEmpty());
    if (auto *link = m_buttons.value(ctl::BrowserRepair)) {
        link->setToolTip(state.advice);
        link->setAccessibleDescription(state.advice);
    }
}

void CSafeToolDlg::showAntivirusRow(const RowState &state)
{
    const AntivirusTree &tree = m_sequence.report().antivirusTree;
    if (auto *view = control<QTreeWidget>(ctl::AntivirusTree)) {
        view->clear();
        if (tree.hasRoot) {
            auto *root = new QTreeWidgetItem(view, QStringList{tree.rootLabel});
            for (const QString &line : tree.lines)
                new QTreeWidgetItem(root, QStringList{line});
            root->setExpanded(tree.expanded);
        }
    }
    setResult(ctl::AntivirusResult, state);
    // A product found after a run without any brings the tree back.
    if (state.result == RowResult::Pass)
        m_layout->restore();
    else
        m_layout->apply();
    setShown(ctl::AntivirusRepair, state.repairOffered);
    setText(ctl::AntivirusLabel, state.status);
    if (auto *link = m_buttons.value(ctl::AntivirusRepair)) {
        link->setToolTip(state.advice);
        link->setAccessibleDescription(state.advice);
    }
}

void CSafeToolDlg::SetupPatchColumns()
{
    if (!m_patchList)
        return;
    const std::pair<int, int> columns[] = {{ids::str::PatchColumnNumber, 60}, {ids::str::PatchColumnTitle, 120},
                                           {ids::str::PatchColumnDescription, 160}, {ids::str::PatchColumnSize, 120},
                                           {ids::str::PatchColumnInstall, 40}};
    int c = 0;
    for (const auto &[stringId, width] : columns)
        m_patchList->InsertColumn(c++, m_resources.string(stringId), width);
}

void CSafeToolDlg::showPatchRow(const RowState &state)
{
    if (m_patchList) {
        m_patchList->DeleteAllItems();
        const QString install = m_resources.string(ids::str::PatchInstallLink);
        int row = 0;
        for (const CHotfixesInfo &info : m_sequence.report().patchList) {
            m_patchList->InsertItem(row, info.bulletinNumber);
            const QString texts[] = {info.bulletinNumber, info.title, info.description, info.kbNumber};
            for (int column = 0; column < 4; ++column) {
                m_patchList->SetItemText(row, column, texts[column]);
                m_patchList->RegisterPlainCell(row, column);
            }
            // Every row installs through the updater; the information page
            // stays at hand as the cell's tip.
            m_patchList->SetLinkCell(row, 4, install, info.package);
            if (QTreeWidgetItem *item = m_patchList->topLevelItem(row))
                item->setToolTip(4, info.infoAddress);
            ++row;
        }
        m_patchList->SetupLinks();
        m_patchList->setEmptyText(state.result == RowResult::Warning ? state.status : QString());
        m_patchList->setAccessibleDescription(state.status);
    }
    setResult(ctl::PatchResult, state);
    if (auto *repair = m_buttons.value(ctl::PatchRepair))
        repair->setEnabled(state.repairOffered);
}

void CSafeToolDlg::repair(bool (DesktopRepairs::*action)(QWidget *))
{
    if (isRunning())
        return;
    (m_repairs.*action)(this);
}

void CSafeToolDlg::setResult(int pictureId, const RowState &state)
{
    auto *picture = control<QLabel>(pictureId);
    if (!picture)
        return;
    const QPixmap &image = state.result == RowResult::Pass      ? m_passImage
                         : state.result == RowResult::Warning ? m_warningImage
                                                              : m_failImage;
    if (!image.isNull())
        picture->setPixmap(image);
    picture->setAccessibleDescription(state.result == RowResult::Pass      ? QStringLiteral("通过")
                                      : state.result == RowResult::Warning ? QStringLiteral("警告")
                                                                           : QStringLiteral("未通过"));
    picture->setToolTip(state.advice);
}

void CSafeToolDlg::showAdvice(int buttonId, const RowState &state, const QString &linkAddress)
{
    if (auto *button = m_buttons.value(buttonId)) {
        button->setLinkAddress(linkAddress);
        button->setToolTip(state.advice);
        button->setAccessibleDescription(state.advice);
    }
}

void CSafeToolDlg::setShown(int controlId, bool shown)
{
    if (QWidget *w = control(controlId))
        w->setVisible(shown);
}

void CSafeToolDlg::setText(int controlId, const QString &text)
{
    if (auto *label = control<QLabel>(controlId))
        label->setText(text);
}
