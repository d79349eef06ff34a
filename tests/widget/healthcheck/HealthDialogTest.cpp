#include "FakeProbes.h"

#include "healthcheck/dialog/CListCtrlLink.h"
#include "healthcheck/dialog/CSafeToolDlg.h"
#include "platform/testing/RecordingShell.h"
#include "platform/testing/RecordingUserMessages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "widgets/CButtonST.h"
#include "widgets/StartLoad.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace ctl = ids::ctl::health;
using Package = BrowserVersionProbe::Package;

namespace {

// Stands in for the fixed pauses: notes each one with what the windows show
// at that moment and goes on at once, or holds the sequence when asked to.
struct PauseLog {
    struct Entry {
        int ms;
        QString progressText;   // the progress window's line, empty when it is hidden
        int progressBar;
    };
    std::vector<Entry> entries;
    bool hold = false;
    std::function<void()> held;
    CSafeToolDlg *dialog = nullptr;

    CSafeToolDlg::PauseFunction function()
    {
        return [this](int ms, QObject *context, std::function<void()> then) {
            Entry e{ms, {}, -1};
            if (dialog && dialog->progressWindow() && dialog->progressWindow()->isVisible())
                e.progressText = dialog->progressWindow()->text();
            if (auto *bar = dialog ? dialog->control<QProgressBar>(ctl::Progress) : nullptr)
                e.progressBar = bar->value();
            entries.push_back(e);
            if (hold) {
                held = std::move(then);
                return;
            }
            QTimer::singleShot(0, context, std::move(then));
        };
    }

    void release()
    {
        hold = false;
        if (auto then = std::exchange(held, nullptr))
            then();
    }
};

AntivirusProduct clamav()
{
    return {QStringLiteral("ClamAV"), QStringLiteral("1.0.7"), QStringLiteral("Cisco Talos"),
            QStringLiteral("/usr/bin/freshclam")};
}

} // namespace

class HealthDialogTest : public testing::Test {
protected:
    void SetUp() override { fake.first.products = std::vector<AntivirusProduct>{clamav()}; }

    CSafeToolDlg &dialog()
    {
        if (!m_dialog) {
            m_dialog = std::make_unique<CSafeToolDlg>(ResourceTable::builtIn(), fake.probes(), shell, messages,
                                                      antivirusNames, pauses.function());
            pauses.dialog = m_dialog.get();
        }
        return *m_dialog;
    }

    // Presses the left button over the "安装" cell of `row`.
    void pressInstall(int row)
    {
        QTreeWidgetItem *item = patchList()->topLevelItem(row);
        ASSERT_NE(item, nullptr);
        const QRect cell = patchList()->visualItemRect(item);
        const QPoint at(patchList()->columnViewportPosition(4) + 5, cell.center().y());
        QCursor::setPos(patchList()->viewport()->mapToGlobal(at));
        QTest::mousePress(patchList()->viewport(), Qt::LeftButton, {}, at);
    }

    // Opens the dialog as command 105 would (without the modal loop) and
    // waits for the checks to finish.
    void open()
    {
        QSignalSpy done(&dialog(), &CSafeToolDlg::checksFinished);
        dialog().show();
        ASSERT_TRUE(done.count() > 0 || done.wait(10000));
        ASSERT_TRUE(dialog().isVisible());
    }

    // Lets a sequence held at its pauses run to the end, one pause at a time.
    void releasePausesUntilFinished()
    {
        QSignalSpy done(&dialog(), &CSafeToolDlg::checksFinished);
        while (done.isEmpty()) {
            pauses.hold = true;
            if (pauses.held)
                pauses.release();
            QTRY_VERIFY(pauses.held != nullptr || !done.isEmpty());
        }
    }

    void runAgain()
    {
        QSignalSpy done(&dialog(), &CSafeToolDlg::checksFinished);
        QTest::mouseClick(button(ctl::RunAgain), Qt::LeftButton);
        ASSERT_TRUE(done.wait(10000));
    }

    CButtonST *button(int id) { return dialog().control<CButtonST>(id); }
    QLabel *label(int id) { return dialog().control<QLabel>(id); }
    QWidget *widget(int id) { return dialog().control(id); }
    QString result(int pictureId) { return label(pictureId)->accessibleDescription(); }
    bool shown(int id) { return !widget(id)->isHidden(); }
    CListCtrlLink *patchList() { return dialog().control<CListCtrlLink>(ctl::PatchList); }
    QTreeWidget *tree() { return dialog().control<QTreeWidget>(ctl::AntivirusTree); }

    FakeProbes fake;
    platform::RecordingShell shell;
    platform::RecordingUserMessages messages;
    QStringList antivirusNames;
    PauseLog pauses;
    std::unique_ptr<CSafeToolDlg> m_dialog;
};

TEST_F(HealthDialogTest, OpeningRunsTheChecksBehindTheProgressWindowInOrder)
{
    open();
    const std::vector<std::pair<int, QString>> expected = {
        {1000, QStringLiteral("检测IE......")},      {1000, QStringLiteral("检测防火墙状态......")},
        {1000, QStringLiteral("程序一致性校验......")}, {1000, QStringLiteral("检测防病毒软件......")},
        {1000, QStringLiteral("启动程序......")},
    };
    ASSERT_EQ(pauses.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pauses.entries[i].ms, expected[i].first) << i;
        EXPECT_EQ(pauses.entries[i].progressText, expected[i].second) << i;
        EXPECT_EQ(pauses.entries[i].progressBar, 0) << "the bar stays still while opening";
    }
    EXPECT_FALSE(dialog().progressWindow()->isVisible());
    EXPECT_EQ(fake.runtime.calls, 0) << "the managed run-time is checked by 立即体检 only";
    EXPECT_EQ(label(ctl::FirewallText)->text(), QStringLiteral("系统防火墙打开"));
    EXPECT_EQ(antivirusNames, QStringList{QStringLiteral("ClamAV")});
}

TEST_F(HealthDialogTest, DialogStaysHiddenAndInertUntilTheChecksAreDone)
{
    pauses.hold = true;
    dialog().show();
    QTRY_VERIFY(pauses.held != nullptr);
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_TRUE(dialog().isRunning());
    EXPECT_TRUE(dialog().progressWindow()->isVisible());
    EXPECT_EQ(dialog().progressWindow()->windowModality(), Qt::ApplicationModal);
    releasePausesUntilFinished();
    EXPECT_TRUE(dialog().isVisible());
}

// The row keeps its texts; it shows the engine's version and, whatever its
// result, the engines of this system's release and of a later one and what
// the distribution says of the engine's support, whole and clear of the next
// row; its repair starts the desktop's updater.
TEST_F(HealthDialogTest, BrowserRowShowsTheEngineVersionAndItsRepairStartsTheUpdater)
{
    const struct {
        const char *patches;
        bool packaged;
        const char *result;
    } cases[] = {
        {"apt/security.txt", true, "通过"},
        {"apt/engine-security.txt", true, "未通过"},
        {"apt/none.txt", false, "警告"},
    };
    fake.release.release = platform::SystemRelease::Release{QStringLiteral("debian"), QStringLiteral("12"),
                                                            QStringLiteral("bookworm")};
    open();
    EXPECT_EQ(label(ctl::BrowserLabel)->text(), QStringLiteral("检测IE版本"));
    for (const auto &c : cases) {
        fake.setPatches(c.patches);
        if (!c.packaged)
            fake.browser.package.reset();
        runAgain();
        const bool pass = QString::fromUtf8(c.result) == QStringLiteral("通过");
        EXPECT_EQ(result(ctl::BrowserResult), QString::fromUtf8(c.result)) << c.patches;
        EXPECT_TRUE(shown(ctl::BrowserVersion));
        EXPECT_EQ(label(ctl::BrowserVersion)->text(), QStringLiteral("Chromium 102.0.5005.177（2022 年）"));
        EXPECT_EQ(shown(ctl::BrowserUpToDate), pass) << c.patches;
        EXPECT_EQ(shown(ctl::BrowserRepair), !pass) << c.patches;
        EXPECT_EQ(label(ctl::BrowserUpToDate)->text(), QStringLiteral("已安装最新版本"));
        EXPECT_EQ(label(ctl::BrowserResult)->toolTip().isEmpty(), pass) << "advice when it does not pass";
        QLabel *note = label(ctl::BrowserRelease);
        ASSERT_TRUE(note->isVisible()) << c.patches;
        EXPECT_TRUE(note->text().startsWith(QStringLiteral("您的系统 Debian 12 提供的浏览器组件是 Qt WebEngine 6.4")))
            << note->text().toStdString();
        EXPECT_TRUE(note->text().contains(QStringLiteral("Debian 13 提供更新的 Qt WebEngine 6.8（Chromium 122），升级系统即可获得")))
            << note->text().toStdString();
    }
    EXPECT_EQ(widget(ctl::BrowserVersion)->geometry(), dialog().units().toPixels(QRect(128, 110, 160, 8)));
    QLabel *version = label(ctl::BrowserVersion);
    EXPECT_LE(version->sizeHint().width(), version->width()) << "the version and its year are not cut";

    // Whatever the distribution says, the note fits its place: its lines are
    // not cut, it leaves the row's own texts and the next row alone and
    // stays inside the dialog. Limited support is never "up to date".
    fake.browser.package = Package{QStringLiteral("libqt6webenginecore6:amd64"), QStringLiteral("qt6-webengine")};
    fake.setPatches("apt/none.txt");
    const platform::SecuritySupport::End ended{QStringLiteral("6.4.2-final+dfsg-1"), QDate(2025, 5, 1),
                                               QStringLiteral("https://bugs.debian.org/1138294")};
    const struct {
        const char *name;
        bool known;
        std::optional<QString> limited;
        std::optional<platform::SecuritySupport::End> end;
        bool packaged;
        const char *result;
        const char *says;
    } supports[] = {
        {"limited", true, QStringLiteral("No security support upstream and backports not feasible, only for use on trusted content"),
         {}, true, "警告", "只提供有限的安全支持"},
        {"ended", true, {}, ended, true, "警告", "已于 2025年5月1日 停止"},
        {"ending", true, {}, platform::SecuritySupport::End{{}, QDate(2025, 12, 31), {}}, true, "通过", "直到 2025年12月31日"},
        {"regular", true, {}, {}, true, "通过", "Debian 为浏览器组件提供安全更新。"},
        {"no data", false, {}, {}, true, "警告", "没有安装 debian-security-support"},
        {"not packaged", true, {}, {}, false, "警告", "不是由系统的软件包安装的"},
    };
    QLabel *note = label(ctl::BrowserRelease);
    for (const auto &s : supports) {
        fake.support.support = {s.known, s.limited, s.end};
        fake.browser.package = s.packaged ? std::optional(Package{QStringLiteral("libqt6webenginecore6:amd64"),
                                                                  QStringLiteral("qt6-webengine")})
                                          : std::nullopt;
        runAgain();
        EXPECT_EQ(result(ctl::BrowserResult), QString::fromUtf8(s.result)) << s.name;
        EXPECT_EQ(shown(ctl::BrowserUpToDate), QString::fromUtf8(s.result) == QStringLiteral("通过")) << s.name;
        ASSERT_TRUE(note->isVisible()) << s.name;
        EXPECT_TRUE(note->text().contains(QString::fromUtf8(s.says))) << s.name << ": " << note->text().toStdString();
        EXPECT_TRUE(note->text().contains(QStringLiteral("本程序只显示银行网站的内容"))) << s.name;
        EXPECT_LE(note->heightForWidth(note->width()), note->height()) << note->text().toStdString();
    }
    for (const int other : {ctl::BrowserResult, ctl::BrowserLabel, ctl::BrowserVersion, ctl::BrowserRepair,
                            ctl::BrowserUpToDate, ctl::FirewallResult, ctl::FirewallText, ctl::FirewallRepair})
        EXPECT_FALSE(note->geometry().intersects(widget(other)->geometry())) << other;
    EXPECT_TRUE(note->parentWidget()->rect().contains(note->geometry()));

    // A release the table does not know is not named; the support still is.
    fake.support.support = {true, {}, {}};
    fake.browser.package = Package{QStringLiteral("libqt6webenginecore6:amd64"), QStringLiteral("qt6-webengine")};
    fake.release.release->versionId = QStringLiteral("11");
    runAgain();
    EXPECT_TRUE(shown(ctl::BrowserRelease));
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Debian 为浏览器组件提供安全更新。"))) << note->text().toStdString();
    fake.release.release.reset();
    runAgain();
    EXPECT_TRUE(note->text().startsWith(QStringLiteral("Debian 为浏览器组件提供安全更新。"))) << note->text().toStdString();

    // Limited support offers the system's updates, as an update would.
    fake.support.support.limited = QString();
    runAgain();
    ASSERT_TRUE(shown(ctl::BrowserRepair));
    shell.installedPrograms = {QStringLiteral("gnome-software")};
    QTest::mouseClick(button(ctl::BrowserRepair), Qt::LeftButton);
    ASSERT_EQ(shell.startedPrograms.size(), 1u);
    EXPECT_EQ(shell.startedPrograms[0].program, QStringLiteral("gnome-software"));
    EXPECT_TRUE(shell.openedAddresses.isEmpty()) << "no download page for an engine built into the program";
}

TEST_F(HealthDialogTest, FirewallRepairButtonOnlyWhenOff)
{
    for (const bool on : {true, false}) {
        fake.firewall.answer = on ? CFireWall::State::On : CFireWall::State::Off;
        open();
        EXPECT_EQ(shown(ctl::FirewallRepair), !on) << "after opening";
        EXPECT_EQ(result(ctl::FirewallResult), on ? QStringLiteral("通过") : QStringLiteral("未通过"));
        EXPECT_EQ(label(ctl::FirewallText)->text(), on ? QStringLiteral("系统防火墙打开") : QStringLiteral("系统防火墙关闭"));
        runAgain();
        EXPECT_EQ(shown(ctl::FirewallRepair), !on) << "after 立即体检";
        dialog().reject();
    }
}

TEST_F(HealthDialogTest, IntegrityFailureShowsTheDownloadLink)
{
    fake.integrity.answer = IntegrityProbe::Result::Changed;
    open();
    EXPECT_EQ(result(ctl::IntegrityResult), QStringLiteral("未通过"));
    EXPECT_TRUE(shown(ctl::IntegrityRepair));
    EXPECT_EQ(button(ctl::IntegrityRepair)->linkAddress(), ResourceTable::builtIn().string(ids::str::ProgramDownloadUrl));
    QTest::mousePress(button(ctl::IntegrityRepair), Qt::LeftButton);
    EXPECT_EQ(shell.openedAddresses, QStringList{ResourceTable::builtIn().string(ids::str::ProgramDownloadUrl)});

    fake.integrity.answer = IntegrityProbe::Result::Intact;
    runAgain();
    EXPECT_EQ(result(ctl::IntegrityResult), QStringLiteral("通过"));
    EXPECT_FALSE(shown(ctl::IntegrityRepair));
    EXPECT_EQ(label(ctl::IntegrityText)->text(), QStringLiteral("正常"));
}

TEST_F(HealthDialogTest, NoAntivirusLayoutStaysOnRepeatAndGoesWhenAProductAppears)
{
    fake.first.products->clear();
    const QRect treeT = widget(ctl::AntivirusTree)->geometry();
    const QRect labelT = widget(ctl::AntivirusLabel)->geometry();
    const QRect listT = widget(ctl::PatchList)->geometry();
    const QRect pictureT = widget(ctl::PatchResult)->geometry();
    const QRect patchLabelT = widget(ctl::PatchLabel)->geometry();
    open();

    const QRect l = labelT.translated(0, 20);
    const auto checkNoAntivirusLayout = [&](const char *when) {
        EXPECT_EQ(result(ctl::AntivirusResult), QStringLiteral("未通过")) << when;
        EXPECT_EQ(widget(ctl::AntivirusTree)->geometry().size(), QSize(0, 0)) << when;
        EXPECT_EQ(label(ctl::AntivirusLabel)->text(), QStringLiteral("您没有安装防病毒软件")) << when;
        EXPECT_EQ(widget(ctl::AntivirusLabel)->geometry(), labelT) << "the label itself stays";
        EXPECT_EQ(widget(ctl::PatchLabel)->geometry(), l) << when;
        EXPECT_EQ(widget(ctl::PatchResult)->geometry(), QRect(pictureT.x(), l.top(), pictureT.width(), pictureT.height()));
        EXPECT_EQ(widget(ctl::PatchList)->geometry(),
                  QRect(listT.x(), l.top() + l.height() + 5, listT.width(), listT.height() + treeT.height()))
            << when;
        EXPECT_TRUE(shown(ctl::AntivirusRepair)) << when;
    };
    checkNoAntivirusLayout("after opening");
    shell.installedPrograms = {QStringLiteral("gnome-software")};
    QTest::mouseClick(button(ctl::AntivirusRepair), Qt::LeftButton);
    ASSERT_EQ(shell.startedPrograms.size(), 1u);
    EXPECT_EQ(shell.startedPrograms[0].arguments, QStringList{QStringLiteral("--search=clamtk")});
    EXPECT_TRUE(button(ctl::AntivirusRepair)->toolTip().contains(QStringLiteral("ClamAV")));

    // Nothing could be read: the same layout, with a warning.
    fake.first.products.reset();
    runAgain();
    EXPECT_EQ(result(ctl::AntivirusResult), QStringLiteral("警告"));
    EXPECT_EQ(label(ctl::AntivirusLabel)->text(), QStringLiteral("无法检查防病毒软件"));
    fake.first.products = std::vector<AntivirusProduct>{};
    runAgain();
    checkNoAntivirusLayout("after a second run without products");

    // Our choice: a product found later brings the template's layout back.
    fake.second.products = std::vector<AntivirusProduct>{clamav()};
    runAgain();
    EXPECT_EQ(result(ctl::AntivirusResult), QStringLiteral("通过"));
    EXPECT_EQ(label(ctl::AntivirusLabel)->text(), QStringLiteral("您安装了如下防病毒软件"));
    EXPECT_EQ(widget(ctl::AntivirusTree)->geometry(), treeT);
    EXPECT_EQ(widget(ctl::PatchList)->geometry(), listT);
    EXPECT_EQ(widget(ctl::PatchLabel)->geometry(), patchLabelT);
    EXPECT_FALSE(shown(ctl::AntivirusRepair));

    // The next opening starts from the template again.
    fake.second.products->clear();
    runAgain();
    dialog().reject();
    fake.first.products = std::vector<AntivirusProduct>{clamav()};
    open();
    EXPECT_EQ(widget(ctl::AntivirusTree)->geometry(), treeT);
    EXPECT_EQ(label(ctl::AntivirusLabel)->text(), QStringLiteral("您安装了如下防病毒软件"));
}

TEST_F(HealthDialogTest, AntivirusTreeIsRebuiltNotAppended)
{
    fake.second.products = std::vector<AntivirusProduct>{clamav()};
    open();
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree()->topLevelItem(0)->text(0), QStringLiteral("防病毒软件信息"));
    EXPECT_EQ(tree()->topLevelItem(0)->childCount(), 4) << "the product listed by both sources shows once";
    EXPECT_TRUE(tree()->topLevelItem(0)->isExpanded());
    runAgain();
    dialog().reject();
    open();
    ASSERT_EQ(tree()->topLevelItemCount(), 1);
    EXPECT_EQ(tree()->topLevelItem(0)->childCount(), 4);
    EXPECT_EQ(antivirusNames, QStringList{QStringLiteral("ClamAV")});
}

TEST_F(HealthDialogTest, PatchRowsReplacedOnEveryRunWithInstallLinksThatStartTheUpdater)
{
    fake.setPatches("apt/security.txt");
    open();
    ASSERT_EQ(patchList()->columnCount(), 5);
    EXPECT_EQ(patchList()->headerItem()->text(0), QStringLiteral("编号"));
    EXPECT_EQ(patchList()->headerItem()->text(3), QStringLiteral("大小"));
    EXPECT_EQ(patchList()->columnWidth(2), 160);
    ASSERT_EQ(patchList()->topLevelItemCount(), 3);
    EXPECT_EQ(patchList()->topLevelItem(1)->text(1), QStringLiteral("libssl3 3.0.17-1~deb12u3"));
    EXPECT_EQ(patchList()->topLevelItem(1)->text(4), QStringLiteral("安装"));
    EXPECT_EQ(patchList()->topLevelItem(1)->toolTip(4),
              QStringLiteral("https://security-tracker.debian.org/tracker/source-package/openssl"));
    EXPECT_EQ(result(ctl::PatchResult), QStringLiteral("未通过"));
    EXPECT_TRUE(button(ctl::PatchRepair)->isEnabled());

    // "安装" installs: the updater starts, no page opens.
    shell.installedPrograms = {QStringLiteral("update-manager")};
    pressInstall(1);
    ASSERT_EQ(shell.startedPrograms.size(), 1u);
    EXPECT_EQ(shell.startedPrograms[0].program, QStringLiteral("update-manager"));
    EXPECT_TRUE(shell.openedAddresses.isEmpty());
    shell.installedPrograms.clear();
    QTest::mouseClick(button(ctl::PatchRepair), Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("Kestrelview"));
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("sudo apt update")));

    runAgain();
    EXPECT_EQ(patchList()->topLevelItemCount(), 3) << "replaced, not appended";
    dialog().reject();
    open();
    EXPECT_EQ(patchList()->topLevelItemCount(), 3);
    EXPECT_EQ(patchList()->columnCount(), 5);

    // A query that failed is not "nothing missing".
    fake.setPatches("apt/failure.txt", 100);
    runAgain();
    EXPECT_EQ(patchList()->topLevelItemCount(), 0);
    EXPECT_EQ(result(ctl::PatchResult), QStringLiteral("警告"));
    EXPECT_EQ(patchList()->emptyText(), QStringLiteral("无法检查系统补丁：apt-get 查询更新失败（退出码 100）"));
    EXPECT_TRUE(button(ctl::PatchRepair)->isEnabled());

    fake.setPatches("apt/none.txt");
    runAgain();
    EXPECT_EQ(result(ctl::PatchResult), QStringLiteral("通过"));
    EXPECT_TRUE(patchList()->emptyText().isEmpty());
    EXPECT_FALSE(button(ctl::PatchRepair)->isEnabled());
}

// The key row offers the program's download page; the certificate row says
// in a box of the program's which roots were added and what to do.
TEST_F(HealthDialogTest, KeyAndCertificateRowsShowTheirStateAndTheirRepairs)
{
    using namespace std::chrono;
    open();
    EXPECT_EQ(label(ctl::KeyPinsLabel)->text(), QStringLiteral("银行网站密钥："));
    EXPECT_EQ(label(ctl::AddedRootsLabel)->text(), QStringLiteral("本机添加的证书："));
    EXPECT_EQ(result(ctl::KeyPinsResult), QStringLiteral("通过"));
    EXPECT_EQ(label(ctl::KeyPinsText)->text(), QStringLiteral("本程序没有固定银行网站的密钥"));
    EXPECT_EQ(result(ctl::AddedRootsResult), QStringLiteral("通过"));
    EXPECT_EQ(label(ctl::AddedRootsText)->text(), QStringLiteral("没有发现"));
    EXPECT_FALSE(shown(ctl::KeyPinsRepair));
    EXPECT_FALSE(shown(ctl::AddedRootsDetails));

    pinning::PinSet set;
    set.host = "ebank.example";
    set.expires = sys_days{2025y / May / 1};
    fake.pins = {set};
    fake.addedRoots.answer.userStore = AddedRootsProbe::UserStore::Read;
    fake.addedRoots.answer.userStorePath = QStringLiteral("/home/kim/.pki/nssdb");
    fake.addedRoots.answer.userRoots = {QStringLiteral("Acme Inspection CA")};
    runAgain();
    EXPECT_EQ(result(ctl::KeyPinsResult), QStringLiteral("警告"));
    EXPECT_EQ(label(ctl::KeyPinsText)->text(), QStringLiteral("已于 2025年5月1日 过期"));
    ASSERT_TRUE(shown(ctl::KeyPinsRepair));
    EXPECT_TRUE(button(ctl::KeyPinsRepair)->toolTip().contains(QStringLiteral("新版本")));
    QTest::mousePress(button(ctl::KeyPinsRepair), Qt::LeftButton);
    EXPECT_EQ(shell.openedAddresses, QStringList{ResourceTable::builtIn().string(ids::str::ProgramDownloadUrl)});

    EXPECT_EQ(result(ctl::AddedRootsResult), QStringLiteral("警告"));
    EXPECT_EQ(label(ctl::AddedRootsText)->text(), QStringLiteral("1 个（用户证书库）"));
    ASSERT_TRUE(shown(ctl::AddedRootsDetails));
    QTest::mouseClick(button(ctl::AddedRootsDetails), Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("Kestrelview"));
    EXPECT_EQ(messages.messages()[0].owner, &dialog());
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("Acme Inspection CA")));
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("换一台计算机")));
    EXPECT_EQ(shell.openedAddresses.size(), 1) << "the details open no page";

    fake.pins.clear();
    fake.addedRoots.answer = {};
    runAgain();
    EXPECT_FALSE(shown(ctl::KeyPinsRepair));
    EXPECT_FALSE(shown(ctl::AddedRootsDetails));
    EXPECT_TRUE(button(ctl::KeyPinsRepair)->linkAddress().isEmpty());
}

// The program's row names its version; a waiting update is installed by the
// desktop's updater, or the box names the command for the program's package.
TEST_F(HealthDialogTest, ProgramRowNamesItsVersionAndItsUpdateGoesThroughTheUpdater)
{
    using State = ProgramUpdateProbe::State;
    open();
    EXPECT_EQ(label(ctl::ProgramUpdateLabel)->text(), QStringLiteral("本程序版本："));
    EXPECT_EQ(result(ctl::ProgramUpdateResult), QStringLiteral("通过"));
    EXPECT_EQ(label(ctl::ProgramUpdateText)->text(), QStringLiteral("1.4.0-1，已是最新版本"));
    EXPECT_FALSE(shown(ctl::ProgramUpdateRepair));

    fake.programUpdate.answer = {State::UpdateWaiting, QStringLiteral("1.4.0-1"), QStringLiteral("1.5.0-1"), -1};
    runAgain();
    EXPECT_EQ(result(ctl::ProgramUpdateResult), QStringLiteral("警告"));
    EXPECT_EQ(label(ctl::ProgramUpdateText)->text(), QStringLiteral("1.4.0-1，有新版本 1.5.0-1"));
    ASSERT_TRUE(shown(ctl::ProgramUpdateRepair));
    EXPECT_TRUE(button(ctl::ProgramUpdateRepair)->toolTip().contains(QStringLiteral("1.5.0-1")));
    QTest::mouseClick(button(ctl::ProgramUpdateRepair), Qt::LeftButton);
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].owner, &dialog());
    EXPECT_TRUE(messages.messages()[0].text.contains(QStringLiteral("--only-upgrade kestrelview")));
    shell.installedPrograms = {QStringLiteral("gnome-software")};
    QTest::mouseClick(button(ctl::ProgramUpdateRepair), Qt::LeftButton);
    ASSERT_EQ(shell.startedPrograms.size(), 1u);
    EXPECT_EQ(shell.startedPrograms[0].arguments, QStringList{QStringLiteral("--mode=updates")});
    EXPECT_TRUE(shell.openedAddresses.isEmpty()) << "the update opens no page";

    // A build of its own is told so, with nothing to repair.
    fake.programUpdate.answer = {State::NotPackaged, {}, {}, -1};
    runAgain();
    EXPECT_EQ(result(ctl::ProgramUpdateResult), QStringLiteral("警告"));
    EXPECT_EQ(label(ctl::ProgramUpdateText)->text(), QStringLiteral("不是从软件包安装的"));
    EXPECT_FALSE(shown(ctl::ProgramUpdateRepair));
    EXPECT_TRUE(label(ctl::ProgramUpdateResult)->toolTip().contains(QStringLiteral("自行编译")));
}

TEST_F(HealthDialogTest, RunChecksOrderProgressAndPauses)
{
    open();
    pauses.entries.clear();
    QProgressBar *bar = dialog().control<QProgressBar>(ctl::Progress);
    runAgain();
    const std::vector<std::pair<int, int>> expected = {{1000, 10}, {1000, 20}, {1000, 60},
                                                       {1000, 70}, {1000, 80}, {2000, 99}};
    ASSERT_EQ(pauses.entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(pauses.entries[i].ms, expected[i].first) << i;
        EXPECT_EQ(pauses.entries[i].progressBar, expected[i].second) << i;
    }
    EXPECT_EQ(bar->value(), 0);
    EXPECT_TRUE(button(ctl::RunAgain)->isEnabled());
    EXPECT_EQ(fake.runtime.calls, 1);
    EXPECT_EQ(dialog().managedRuntimeText(), QStringLiteral("2.0.50727"));
}

TEST_F(HealthDialogTest, ButtonsDoNothingWhileARunIsInProgress)
{
    fake.firewall.answer = CFireWall::State::Off;
    fake.integrity.answer = IntegrityProbe::Result::Changed;
    fake.first.products->clear();
    fake.setPatches("apt/security.txt");
    fake.pins = {pinning::PinSet{}};
    fake.addedRoots.answer.machineRoots = {QStringLiteral("/usr/local/share/ca-certificates/proxy.crt")};
    fake.programUpdate.answer = {ProgramUpdateProbe::State::UpdateWaiting, QStringLiteral("1.4.0-1"),
                                 QStringLiteral("1.5.0-1"), -1};
    shell.installedPrograms = {QStringLiteral("firewall-config"), QStringLiteral("gnome-software")};
    open();
    pauses.hold = true;
    QTest::mouseClick(button(ctl::RunAgain), Qt::LeftButton);
    QTRY_VERIFY(pauses.held != nullptr);
    const int browserCalls = fake.browser.calls;
    EXPECT_FALSE(button(ctl::RunAgain)->isEnabled());

    dialog().RunChecks();   // the progress bar is not at 0: nothing happens
    QTest::mouseClick(button(ctl::RunAgain), Qt::LeftButton);
    QTest::mouseClick(button(ctl::FirewallRepair), Qt::LeftButton);
    QTest::mouseClick(button(ctl::PatchRepair), Qt::LeftButton);
    QTest::mousePress(button(ctl::IntegrityRepair), Qt::LeftButton);
    QTest::mouseClick(button(ctl::BrowserRepair), Qt::LeftButton);
    QTest::mouseClick(button(ctl::AntivirusRepair), Qt::LeftButton);
    QTest::mousePress(button(ctl::KeyPinsRepair), Qt::LeftButton);
    QTest::mouseClick(button(ctl::AddedRootsDetails), Qt::LeftButton);
    QTest::mouseClick(button(ctl::ProgramUpdateRepair), Qt::LeftButton);
    pressInstall(0);
    QTest::keyClick(patchList(), Qt::Key_Down);
    QTest::mouseClick(button(ctl::Close), Qt::LeftButton);
    dialog().reject();
    QCloseEvent close;   // the window manager's close
    QApplication::sendEvent(dialog().windowHandle(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_TRUE(shell.triedPrograms.isEmpty());
    EXPECT_TRUE(shell.openedAddresses.isEmpty());
    EXPECT_TRUE(messages.messages().empty());

    QSignalSpy done(&dialog(), &CSafeToolDlg::checksFinished);
    pauses.release();
    ASSERT_TRUE(done.wait(10000));
    EXPECT_EQ(fake.browser.calls, browserCalls + 1) << "one run only";
    EXPECT_EQ(pauses.entries.size(), 5u + 6u);
}

TEST_F(HealthDialogTest, RepairButtonsStartTheDesktopToolsOrSaySoInABoxOfTheProgram)
{
    fake.firewall.answer = CFireWall::State::Off;
    fake.setPatches("apt/security.txt");
    open();
    QTest::mouseClick(button(ctl::FirewallRepair), Qt::LeftButton);
    QTest::mouseClick(button(ctl::PatchRepair), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), (QStringList{ResourceTable::builtIn().string(ids::str::FirewallToolMissing),
                                             ResourceTable::builtIn().string(ids::str::UpdateToolMissing)}));
    for (const auto &message : messages.messages()) {
        EXPECT_EQ(message.caption, QStringLiteral("Kestrelview")) << "captioned like every other box";
        EXPECT_EQ(message.owner, &dialog());
    }

    shell.installedPrograms = {QStringLiteral("gufw"), QStringLiteral("gnome-software")};
    QTest::mouseClick(button(ctl::FirewallRepair), Qt::LeftButton);
    QTest::mouseClick(button(ctl::PatchRepair), Qt::LeftButton);
    ASSERT_EQ(shell.startedPrograms.size(), 2u);
    EXPECT_EQ(shell.startedPrograms[0].program, QStringLiteral("gufw"));
    EXPECT_EQ(shell.startedPrograms[1].program, QStringLiteral("gnome-software"));
    EXPECT_EQ(shell.startedPrograms[1].arguments, QStringList{QStringLiteral("--mode=updates")});
    EXPECT_EQ(messages.texts().size(), 2);
}

// While the opening's checks run, the progress window stands for the
// dialog: Escape and the window manager's close do not dismiss it.
TEST_F(HealthDialogTest, ProgressWindowTakesNoInputWhileTheChecksRun)
{
    pauses.hold = true;
    dialog().show();
    QTRY_VERIFY(pauses.held != nullptr);
    StartLoad *progress = dialog().progressWindow();
    ASSERT_TRUE(progress->isVisible());
    QTest::keyClick(progress, Qt::Key_Escape);
    // The window manager's close reaches the window's native window first,
    // which asks the widget as a spontaneous close.
    QCloseEvent close;
    QApplication::sendEvent(progress->windowHandle(), &close);
    EXPECT_FALSE(close.isAccepted());
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog().isRunning());

    releasePausesUntilFinished();
    EXPECT_FALSE(progress->isVisible());
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(HealthDialogTest, ModalShowingReturnsWhenClosed)
{
    int result = 0;
    for (int opening = 0; opening < 2; ++opening) {
        QTimer::singleShot(0, &dialog(), [this] {
            QTRY_VERIFY_WITH_TIMEOUT(dialog().isVisible(), 10000);
            EXPECT_TRUE(dialog().isModal());
            QTest::mouseClick(button(ctl::Close), Qt::LeftButton);
        });
        result = dialog().exec();
        EXPECT_FALSE(dialog().isVisible());
    }
    EXPECT_EQ(result, QDialog::Rejected);
}

TEST_F(HealthDialogTest, EveryReachableControlHasAnAccessibleName)
{
    open();
    for (const int id : {ctl::RunAgain, ctl::BrowserRepair, ctl::FirewallRepair, ctl::IntegrityRepair,
                         ctl::AntivirusRepair, ctl::PatchRepair, ctl::Close, ctl::AntivirusTree, ctl::PatchList,
                         ctl::Progress, ctl::KeyPinsRepair, ctl::AddedRootsDetails, ctl::ProgramUpdateRepair})
        EXPECT_FALSE(widget(id)->accessibleName().trimmed().isEmpty()) << id;
}
