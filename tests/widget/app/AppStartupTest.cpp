#include "app/CKestrelOnlineBanking3App.h"
#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "frame/CMainFrame.h"
#include "browser/CKestrelOnlineBanking3View.h"
#include "browser/PageDialogs.h"
#include "platform/htmlcontrol/ResourceAddress.h"
#include "platform/testing/FakeDownload.h"
#include "platform/testing/FakeHtmlControl.h"
#include "browser/DownloadDialog.h"
#include "browser/DownloadTask.h"
#include "support/AppDoubles.h"
#include "support/Isolates.h"
#include "healthcheck/dialog/CSafeToolDlg.h"
#include "navigation/CLeftBaseTab.h"
#include "navigation/COutlookBar.h"
#include "notes/NoteDays.h"
#include "notes/NotesStore.h"
#include "notes/SetMessageDialog.h"
#include "navigation/OutlookPageStack.h"
#include "resources/ResourceIds.h"
#include "platform/testing/FakeInternetSettings.h"
#include "platform/testing/FakeWindowFinder.h"
#include "platform/testing/MemorySettingsStore.h"
#include "resources/ResourceTable.h"
#include "siteconfig/DescrambleText.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QCalendarWidget>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QToolButton>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <QDirIterator>

#include <gtest/gtest.h>

namespace {

// Serves both as the login page's name in openPages and as its document title, so the two are
// compared with one value.
const QString kLogin = QStringLiteral("登录网银");

// Page windows get the HTML control's double; each remembers what its view
// asked it to open.
struct OpenedPage {
    QString url;
    QString name;
};

class AppStartupTest : public ::testing::Test {
protected:
    // The lambda notes each control as it is made, so controls is in order of creation and index 0
    // belongs to the login window. It captures this, so the services must not be used after the
    // fixture is gone. The fixture does not delete the controls.
    AppServices services(const ResourceTable &resources = ResourceTable::builtIn())
    {
        auto makeControl = [this]() -> platform::HtmlControl * {
            controls.append(new platform::FakeHtmlControl);
            return controls.last();
        };
        return doubles.services(resources, makeControl);
    }

    // The address each page window's view opened after the blank page, and
    // the name its document took.
    QList<OpenedPage> opened(const CKestrelOnlineBanking3App &app) const
    {
        QList<OpenedPage> pages;
        // Creation order makes last() the newest window; the order of activation would change with
        // every switch of tab.
        for (QMdiSubWindow *window : app.mainFrame()->mdiArea()->subWindowList(QMdiArea::CreationOrder)) {
            // Each step allows for a null from the one before, so a window of another kind is left
            // out rather than crashing the test.
            auto *child = qobject_cast<CChildFrame *>(window);
            auto *view = child ? qobject_cast<CKestrelOnlineBanking3View *>(child->view()) : nullptr;
            auto *control = view ? qobject_cast<platform::FakeHtmlControl *>(view->control()) : nullptr;
            // Entry 0 is the blank page the engine starts on, so the view's own request is entry
            // 1. A window with fewer than two navigations has not been sent anywhere yet and is
            // not listed.
            if (control && control->navigations.size() >= 2)
                pages.append({control->navigations.at(1), child->document()->title()});
        }
        return pages;
    }

    // The first page window learns that it is in front once the area has
    // settled; a page may offer a download only then.
    bool firstWindowInFront() const
    {
        auto *view = qobject_cast<CKestrelOnlineBanking3View *>(controls.value(0)->parentWidget());
        return QTest::qWaitFor([view] { return view && view->dialogs()->inFront(); });
    }

    // Counts all sub-windows, also those opened() leaves out.
    int pageWindows(const CKestrelOnlineBanking3App &app) const
    {
        return int(app.mainFrame()->mdiArea()->subWindowList().size());
    }

    AppDoubles doubles;
    // These references are short names for parts of doubles, which must stay declared above them
    // to be constructed first.
    platform::MemorySettingsStore &settings = doubles.settings;
    platform::FakeWindowFinder &finder = doubles.finder;
    platform::FakeInternetSettings &internetSettings = doubles.internetSettings;
    QList<platform::FakeHtmlControl *> controls;
};

} // namespace

TEST_F(AppStartupTest, StartsWithTheLoginPageAndDefaultSettings)
{
    settings.seed(QStringLiteral("Workspace"), QStringLiteral("ApplicationLook"), 216);
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("/usr/bin/KestrelOnlineBanking3")}));

    EXPECT_TRUE(settings.deletedBeforeAnyRead()) << settings.calls().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(app.appLook, 210) << "an earlier run's style is forgotten";
    EXPECT_EQ(app.currentPageName, kLogin);
    EXPECT_FALSE(app.currentPageUrl.isEmpty());
    EXPECT_EQ(app.currentPageUrl, app.siteLinks[SiteLinks::LOGIN]);
    EXPECT_EQ(app.openPages, QStringList{kLogin});
    EXPECT_GT(app.whitelistCount, 0);
    EXPECT_EQ(app.zoomPercent, 100);
    EXPECT_TRUE(app.hiColorIcons);

    const auto pages = opened(app);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].url, app.siteLinks[SiteLinks::LOGIN]);
    // The login window's control was made first, in the family's profile,
    // and started the engine on the blank page before its view asked for
    // anything.
    ASSERT_EQ(controls.size(), 1);
    ASSERT_GE(controls[0]->calls.size(), 2);
    EXPECT_EQ(controls[0]->calls.mid(0, 2), (QStringList{QStringLiteral("Protect"), QStringLiteral("StartEngine about:blank")}));
    EXPECT_EQ(controls[0]->navigations.first(), QStringLiteral("about:blank"));
    EXPECT_EQ(pages[0].name, kLogin);
    EXPECT_EQ(app.mainFrame()->windowTitle(), QStringLiteral("Kestrelview - 登录网银"));
}

// The start makes what the first screen shows and nothing else: the side
// panes behind the other page buttons, their calendars, the menus and the
// dialogs are made when first needed, and a pane made later shows the notes
// saved meanwhile.
TEST_F(AppStartupTest, TheFirstScreenMakesOnlyWhatItShows)
{
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    CMainFrame *frame = app.mainFrame();
    OutlookPageStack *pages = frame->navigationPane()->pageContainer();
    ASSERT_EQ(pages->count(), 8);
    EXPECT_TRUE(pages->isPageMade(0));
    for (int i = 1; i < pages->count(); ++i)
        EXPECT_FALSE(pages->isPageMade(i)) << i;
    // The one calendar belongs to the pane of page 0; a second would mean that a hidden pane had
    // been built as well.
    EXPECT_EQ(frame->findChildren<QCalendarWidget *>().size(), 1);
    EXPECT_TRUE(frame->findChildren<QDialog *>().isEmpty());
    EXPECT_TRUE(frame->findChildren<QMenuBar *>().isEmpty());
    const QMenu *zoomMenu = frame->findChild<QMenu *>(QStringLiteral("zoomMenu"));
    ASSERT_NE(zoomMenu, nullptr);
    // The menu object exists from the start, but its entries do not, while the page menu below is
    // not even created.
    EXPECT_TRUE(zoomMenu->actions().isEmpty());
    EXPECT_EQ(frame->findChild<QMenu *>(QStringLiteral("pageMenu")), nullptr);

    const QDate today = QDate::currentDate();
    // A store of the test's own writes the file directly, so the app gets no word of the note.
    // Pane 1 can show it only by reading the file when it is made.
    notes::NotesStore store(doubles.programDir.filePath(QStringLiteral("message.xml")));
    ASSERT_EQ(store.WriteNote(notes::NotesStore::MakeDateKey(today.year(), today.month(), today.day()),
                              QStringLiteral("到期还款")),
              notes::NotesStore::ChangeResult::Done);
    // The click is what makes the pane, so the note has to be written before this line for the
    // test to mean anything.
    pages->pageButton(1)->click();
    ASSERT_TRUE(pages->isPageMade(1));
    CLeftBaseTab *pane = frame->navigationPane()->sidePane(1);
    ASSERT_NE(pane, nullptr);
    EXPECT_STREQ(pane->metaObject()->className(), "CCalendarBar");
    EXPECT_EQ(pane->calendar()->dateTextFormat(today).fontWeight(), QFont::Bold);
    // Making one pane must not bring the others along.
    EXPECT_FALSE(pages->isPageMade(2));
}

TEST_F(AppStartupTest, HandsOverToARunningInstanceWithoutShowingAnything)
{
    // The running window shows another page than the login page, so the match cannot depend on the
    // page named in the title.
    finder.addWindow(QStringLiteral("Kestrelview - 信用卡"));
    CKestrelOnlineBanking3App app(services());
    EXPECT_FALSE(app.InitInstance({QStringLiteral("/opt/kv/KestrelOnlineBanking3")}));
    EXPECT_TRUE(app.handedOver());
    EXPECT_EQ(finder.switchedTo().size(), 1);
    EXPECT_EQ(app.mainFrame(), nullptr);
    // The start deletes stored settings, so doing that before the hand-over would take them from
    // the instance already running.
    EXPECT_TRUE(settings.calls().isEmpty()) << "nothing is touched before the hand-over";
}

TEST_F(AppStartupTest, SwitchSlashAStartsASecondInstance)
{
    // A running instance is there to be found, so only the switch can explain that no hand-over
    // takes place.
    finder.addWindow(QStringLiteral("Kestrelview - 登录网银"));
    CKestrelOnlineBanking3App app(services());
    EXPECT_TRUE(app.InitInstance({QStringLiteral("/opt/kv/KestrelOnlineBanking3"), QStringLiteral("/a")}));
    EXPECT_FALSE(app.handedOver());
    EXPECT_TRUE(finder.switchedTo().isEmpty());
}

TEST_F(AppStartupTest, APageOpensOnceAndAgainAfterItsWindowClosed)
{
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    const QString renewal = QStringLiteral("到期换证");

    QMdiArea *tabs = app.mainFrame()->mdiArea();
    // Opens the renewal page, as the title below confirms; the same number is sent twice more to
    // test repeated presses.
    app.mainFrame()->dispatchCommand(32782);
    QMdiSubWindow *renewalWindow = tabs->currentSubWindow();
    ASSERT_NE(renewalWindow, nullptr);
    EXPECT_EQ(app.mainFrame()->windowTitle(), QStringLiteral("Kestrelview - 到期换证"));

    // The second press, with another tab in front, changes neither the
    // windows nor the active tab.
    QMdiSubWindow *loginWindow = tabs->subWindowList().front();
    // Puts the login tab in front, since with the renewal tab still active a wrong switch to it
    // could not be seen.
    tabs->setActiveSubWindow(loginWindow);
    app.mainFrame()->dispatchCommand(32782);
    EXPECT_EQ(pageWindows(app), 2);
    EXPECT_EQ(tabs->currentSubWindow(), loginWindow);
    EXPECT_EQ(app.mainFrame()->windowTitle(), QStringLiteral("Kestrelview - 登录网银"));
    EXPECT_EQ(app.openPages, (QStringList{kLogin, renewal}));
    // The pending address follows the last command even though no window was opened and the login
    // tab is in front.
    EXPECT_EQ(app.currentPageUrl, app.siteLinks[SiteLinks::CHANGECER]);

    EXPECT_TRUE(renewalWindow->close());
    // Closing the window takes its name off openPages, which is what lets the next command open
    // the page again.
    EXPECT_EQ(app.openPages, QStringList{kLogin});

    app.mainFrame()->dispatchCommand(32782);
    EXPECT_EQ(app.openPages, (QStringList{kLogin, renewal}));
    // Closed windows are not removed from the list: login, the first renewal and the second make
    // 3.
    EXPECT_EQ(controls.size(), 3);
    EXPECT_EQ(opened(app).last().url, app.siteLinks[SiteLinks::CHANGECER]);
}

TEST_F(AppStartupTest, TheLoginWindowCannotBeClosed)
{
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    QMdiSubWindow *login = app.mainFrame()->mdiArea()->subWindowList().front();
    // QWidget::close() returns false when the widget refuses the close event, so this tells a
    // refusal from a window that was merely hidden.
    EXPECT_FALSE(login->close());
    EXPECT_EQ(pageWindows(app), 1);
    EXPECT_EQ(app.openPages, QStringList{kLogin});

    app.mainFrame()->dispatchCommand(32776); // already open: only the pending page changes
    EXPECT_EQ(pageWindows(app), 1);
    EXPECT_EQ(app.currentPageName, kLogin);
}

TEST_F(AppStartupTest, TheLoginWindowIsGuardedAlwaysAndEveryViewStaysOnTheBanksSites)
{
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    const QString foreign = QStringLiteral("http://foreign.invalid/");
    const QString refusal = platform::resourceAddress(335);
    platform::FakeHtmlControl *login = controls.at(0);
    EXPECT_TRUE(login->navigateByPage(foreign));
    EXPECT_EQ(login->location, refusal);

    app.mainFrame()->dispatchCommand(32782);
    ASSERT_EQ(controls.size(), 2);
    platform::FakeHtmlControl *renewal = controls.at(1);
    EXPECT_EQ(renewal->location, app.siteLinks[SiteLinks::CHANGECER]) << "admitted while opened from the login window";

    // With the renewal window in front its pages stay on the bank's sites
    // by its own rule; the login window's are checked all the same.
    EXPECT_FALSE(renewal->navigateByPage(app.siteLinks[SiteLinks::CHANGECER]));
    EXPECT_TRUE(renewal->navigateByPage(foreign));
    EXPECT_EQ(renewal->location, refusal);
    EXPECT_TRUE(login->navigateByPage(foreign));
    EXPECT_EQ(login->location, refusal);

    app.mainFrame()->mdiArea()->setActiveSubWindow(app.mainFrame()->mdiArea()->subWindowList().front());
    EXPECT_TRUE(renewal->navigateByPage(foreign));
    EXPECT_EQ(renewal->location, refusal);
    EXPECT_GE(internetSettings.reads, 6) << "the proxy is read before every navigation";
}

TEST_F(AppStartupTest, APagesNewWindowOpensAsAPageWindowThatTakesItsHtmlTitleButNeverTheLoginName)
{
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    // The login address with a query added: it differs from the link in siteLinks, so the
    // assertions below can tell the popup from the login page.
    const QString popup = app.siteLinks[SiteLinks::LOGIN] + QStringLiteral("?popup");
    // Both events are raised for one request, and together they must give one new window, not two.
    EXPECT_TRUE(controls.at(0)->raiseNewWindow2());
    controls.at(0)->raiseNewWindow3(popup);

    ASSERT_EQ(pageWindows(app), 2);
    // A popup is not one of the pages opened by name, so it does not enter openPages, and the list
    // is the same after it closes.
    EXPECT_EQ(app.openPages, QStringList{kLogin});
    EXPECT_EQ(opened(app).last().url, popup);
    // The general title holds until the document is complete and brings its own.
    EXPECT_EQ(app.mainFrame()->windowTitle(), QStringLiteral("Kestrelview - Kestrel网银客户端"));
    EXPECT_TRUE(controls.at(1)->calls.contains(QStringLiteral("OpenRequestedWindow ") + popup))
        << "the new window takes over the page's request";
    controls.at(1)->completeDocument(QStringLiteral("Statement"));
    EXPECT_EQ(app.mainFrame()->windowTitle(), QStringLiteral("Kestrelview - Statement"));

    // The login window's name is reserved: a page calling itself so keeps
    // the name it had. Opened by the login page, the window is held to the
    // whitelist as the login window is, but it is not the login window: it
    // closes.
    controls.at(1)->completeDocument(QStringLiteral("登录网银"));
    EXPECT_EQ(app.mainFrame()->windowTitle(), QStringLiteral("Kestrelview - Statement"));
    EXPECT_TRUE(controls.at(1)->navigateByPage(QStringLiteral("http://foreign.invalid/")));
    EXPECT_TRUE(controls.at(1)->calls.contains(QStringLiteral("Protect")));

    // The counterpart to the refusal of the real login window: bearing the login page's address
    // does not make a window impossible to close.
    EXPECT_TRUE(app.mainFrame()->mdiArea()->currentSubWindow()->close());
    EXPECT_EQ(pageWindows(app), 1);
    EXPECT_EQ(app.openPages, QStringList{kLogin});
}

// A page's download is saved where the user says, after the question about
// an existing file; cancelled questions save nothing.
TEST_F(AppStartupTest, ADownloadIsSavedWhereTheUserSaysAndNeverOverAFileWithoutAsking)
{
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    ASSERT_TRUE(firstWindowInFront());
    QList<DownloadDialog *> windows;
    QObject::connect(&app, &CKestrelOnlineBanking3App::downloadStarted, &app,
                     [&](DownloadDialog *dialog) { windows.append(dialog); });
    QTemporaryDir folder;
    const QString chosen = folder.filePath(QStringLiteral("setup.exe"));
    QString suggested;
    doubles.messages.savePathAnswer = [&](const QString &path) -> std::optional<QString> {
        suggested = path;
        return chosen;
    };

    platform::FakeDownload offered(QStringLiteral("setup.exe"));
    controls.at(0)->raiseDownload(offered);
    EXPECT_EQ(QFileInfo(suggested).fileName(), QStringLiteral("setup.exe")) << "the server's name is offered";
    ASSERT_EQ(windows.size(), 1);
    EXPECT_TRUE(windows.first()->isVisible());
    EXPECT_EQ(offered.acceptedPath, DownloadTask::partialPathFor(chosen));

    // An existing file: declined, nothing is accepted and the file stays.
    QFile existing(chosen);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("mine");
    existing.close();
    doubles.messages.confirmAnswer = false;
    platform::FakeDownload again(QStringLiteral("setup.exe"));
    controls.at(0)->raiseDownload(again);
    EXPECT_TRUE(again.acceptedPath.isEmpty());
    EXPECT_EQ(windows.size(), 1);
    EXPECT_TRUE(doubles.messages.texts().last().contains(QStringLiteral("要替换它吗")));

    // The save dialog cancelled: nothing.
    doubles.messages.savePathAnswer = {};
    platform::FakeDownload dropped(QStringLiteral("other.exe"));
    controls.at(0)->raiseDownload(dropped);
    EXPECT_TRUE(dropped.acceptedPath.isEmpty());
    EXPECT_EQ(windows.size(), 1);
}

// The save dialog names the host the file comes from, and while it is open a
// page cannot pile another one behind it.
TEST_F(AppStartupTest, TheSaveDialogNamesTheHostAndIsNeverStacked)
{
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    ASSERT_TRUE(firstWindowInFront());
    QTemporaryDir folder;
    platform::FakeDownload second(QStringLiteral("second.exe"));
    int asked = 0;
    doubles.messages.savePathAnswer = [&](const QString &) -> std::optional<QString> {
        ++asked;
        controls.at(0)->raiseDownload(second);   // the page offers again meanwhile
        return folder.filePath(QStringLiteral("first.exe"));
    };
    platform::FakeDownload first(QStringLiteral("first.exe"));
    controls.at(0)->raiseDownload(first);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(first.acceptedPath.isEmpty());
    EXPECT_TRUE(second.acceptedPath.isEmpty()) << "dropped, never asked about";
    ASSERT_FALSE(doubles.messages.messages().empty());
    EXPECT_EQ(withoutIsolates(doubles.messages.messages().front().caption), QStringLiteral("保存来自 bank.test 的文件"));

    // Once the dialog is closed, the next offer is asked about again.
    platform::FakeDownload third(QStringLiteral("third.exe"));
    controls.at(0)->raiseDownload(third);
    EXPECT_EQ(asked, 2);
}

TEST_F(AppStartupTest, TheNavigationPaneOpensItsPagesAsPageWindowsOfTheFrame)
{
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    COutlookBar *pane = app.mainFrame()->navigationPane();
    ASSERT_NE(pane, nullptr);
    // The pane has to be docked in the frame, not merely exist.
    EXPECT_EQ(app.mainFrame()->dockWidgetArea(pane), Qt::LeftDockWidgetArea);

    pane->pageContainer()->pageButton(1)->click(); // Kestrel网站
    EXPECT_EQ(pageWindows(app), 2);
    EXPECT_EQ(app.mainFrame()->windowTitle(), QStringLiteral("Kestrelview - Kestrel网站"));
    EXPECT_EQ(opened(app).last().url, app.siteLinks[SiteLinks::ZIRIVAR]);
    // Neither click may add a window, since both pages are open by now: the count stays at the
    // login window and the one just opened.
    pane->pageContainer()->pageButton(1)->click();
    pane->pageContainer()->pageButton(0)->click(); // the login page: nothing
    EXPECT_EQ(pageWindows(app), 2);
    EXPECT_EQ(app.openPages, (QStringList{kLogin, QStringLiteral("Kestrel网站")}));
}

// Two presses of the health-check button, each after the dialog was closed,
// show the same dialog again.
TEST_F(AppStartupTest, HealthCheckCommandShowsTheOneDialogEachTime)
{
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    QList<CSafeToolDlg *> shown;
    for (int press = 0; press < 2; ++press) {
        // Closes the dialog once its opening checks are done (Close does
        // nothing while they run); bounded, so a miss cannot hang the suite.
        QTimer closer;
        int attempts = 0;
        // Runs on every tick and looks the dialog up afresh, because on the first press it may not
        // exist yet when the timer starts.
        QObject::connect(&closer, &QTimer::timeout, &closer, [&] {
            auto *dialog = app.mainFrame()->findChild<CSafeToolDlg *>();
            if (dialog && dialog->isVisible()) {
                // Pointers are kept once each, so a second dialog object would raise the size to
                // 2.
                if (!shown.contains(dialog))
                    shown.append(dialog);
                dialog->reject();
            }
            // With a tick every 50 ms, 1200 ticks are about 60 seconds; after that done() ends the
            // dialog directly instead of asking through reject().
            if (++attempts > 1200 && dialog)
                dialog->done(QDialog::Rejected);
        });
        // Must start before the command is sent, because the ticks that close the dialog come from
        // the event loop running while it is open.
        closer.start(50);
        app.mainFrame()->dispatchCommand(ids::cmd::HealthCheck);
    }
    EXPECT_EQ(shown.size(), 1) << "one dialog object for every opening";
    EXPECT_EQ(app.mainFrame()->findChildren<CSafeToolDlg *>().size(), 1);
}

// A note made in the main window's side pane lands in the program's notes
// file, and its day shows bold.
TEST_F(AppStartupTest, ANoteMadeInTheMainWindowMarksItsDay)
{
    namespace ctl = ids::ctl::notes;
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    CLeftBaseTab *pane = app.mainFrame()->navigationPane()->sidePane(0);
    ASSERT_NE(pane, nullptr);
    // A fixed day long past, so the bold mark cannot come from the calendar's treatment of today.
    const QDate day(2010, 11, 5);
    pane->calendar()->setCurrentPage(2010, 11);
    const auto isBold = [&] { return pane->calendar()->dateTextFormat(day).fontWeight() == QFont::Bold; };
    // Rules out a day that was bold beforehand, which would make the check at the end worthless.
    ASSERT_FALSE(isBold());

    // Stands for a mouse click on the day, without having to find its cell in the calendar.
    emit pane->calendar()->clicked(day);
    notes::SetMessageDialog *dialog = pane->notesDialog();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(app.selectedDate, notes::NoteDays::localMidnight(day));
    // Pressed before typing to put the dialog into editing; the steps then follow the user's order
    // of typing, saving and closing.
    dialog->control<QPushButton>(ctl::AddModify)->click();
    // Chinese text reaches an editor as a commit from an input method. Sent as an event, it goes
    // the way real typing does, and an editor that is still read-only would not take it.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("开会"));
    QApplication::sendEvent(dialog->control<QPlainTextEdit>(ctl::Content), &typed);
    dialog->control<QPushButton>(ctl::Save)->click();
    dialog->control<QPushButton>(ctl::Close)->click();
    EXPECT_TRUE(isBold());
    EXPECT_TRUE(QFile::exists(doubles.programDir.filePath(QStringLiteral("message.xml"))));
    // A box here would mean that saving had run into trouble or asked something.
    EXPECT_TRUE(doubles.messages.messages().empty());
}

// "网络设置" always answers: the desktop's settings open, or a box says where
// the proxy comes from.
TEST_F(AppStartupTest, NetworkSettingsOpenTheDesktopsSettingsOrSayWhereTheProxyComesFrom)
{
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));

    app.mainFrame()->dispatchCommand(ids::cmd::NetworkSettings);
    // No program is installed in the shell double yet, so nothing can be started and the message
    // box is the only answer left.
    EXPECT_TRUE(doubles.shell.startedPrograms.empty());
    ASSERT_EQ(doubles.messages.messages().size(), 1u);
    const auto &message = doubles.messages.messages().front();
    // The box must belong to the main window, so that it stays in front of it.
    EXPECT_EQ(message.owner.data(), app.mainFrame());
    EXPECT_EQ(message.caption, QStringLiteral("Kestrelview"));
    for (const char *source : {"桌面的网络代理设置", "http_proxy", "https_proxy"})
        EXPECT_TRUE(message.text.contains(QString::fromUtf8(source))) << source;

    // Drops the first box, so the empty list at the end speaks for the second command alone.
    doubles.messages.clear();
    doubles.shell.installedPrograms.insert(QStringLiteral("gnome-control-center"));
    app.mainFrame()->dispatchCommand(ids::cmd::NetworkSettings);
    ASSERT_EQ(doubles.shell.startedPrograms.size(), 1u);
    EXPECT_EQ(doubles.shell.startedPrograms[0].program, QStringLiteral("gnome-control-center"));
    EXPECT_TRUE(doubles.messages.messages().empty());
}

// Run as root, the pages run without the engine's sandbox: the status bar
// says so for the whole run, and says nothing otherwise.
TEST_F(AppStartupTest, PagesOutsideTheSandboxAreAWarningThatStays)
{
    for (const bool sandboxed : {true, false}) {
        SCOPED_TRACE(sandboxed ? "sandboxed" : "as root");
        // The app of the previous round is gone, and its controls must not be mistaken for those
        // of this one.
        controls.clear();
        AppServices made = services();
        // Set on the services before they are moved into the app, which is the only way the start
        // learns of it here.
        made.pagesRunInSandbox = sandboxed;
        CKestrelOnlineBanking3App app(std::move(made));
        ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
        auto *warning = app.mainFrame()->findChild<QLabel *>(QStringLiteral("sandboxWarningField"));
        ASSERT_NE(warning, nullptr);
        // isVisibleTo asks whether the label would show together with the frame, so the answer
        // does not depend on the frame being on screen.
        EXPECT_EQ(warning->isVisibleTo(app.mainFrame()), !sandboxed);
        if (!sandboxed) {
            EXPECT_EQ(warning->text(), QStringLiteral("网页在沙箱之外运行（本程序以 root 身份运行）"));
            // A screen reader must read out the same words that are shown.
            EXPECT_EQ(warning->accessibleName(), warning->text());
        }
    }
}

// Past their date the bank's keys only warn: the status bar says, until the
// program ends, that it must be updated; with keys in date it says nothing.
TEST_F(AppStartupTest, KeysPastTheirDateAskTheCustomerToUpdate)
{
    for (const bool expired : {false, true}) {
        SCOPED_TRACE(expired ? "expired" : "in date");
        // A table of the test's own, so that changing the whitelist leaves the shared built-in one
        // as it is for other tests. It is declared before the app and so outlives it.
        auto resources = ResourceTable::fromDirectory(QStringLiteral(":/kestrel/"));
        // The app expects this string scrambled, so the plain XML goes through ScrambleText first.
        // Between the two rounds only the expiry date differs, one well past and one far ahead, so
        // the warning can come from nothing else.
        resources->setString(
            ids::str::Whitelist,
            *ScrambleText(QStringLiteral("<whitelist><url>^http://127\\.0\\.0\\.1:</url>"
                                         "<pins host=\"127.0.0.1\" port=\"8733\" expires=\"%1\">"
                                         "<pin>AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=</pin>"
                                         "<pin backup=\"true\">BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA=</pin>"
                                         "</pins></whitelist>")
                              .arg(expired ? QStringLiteral("2020-01-31") : QStringLiteral("2099-12-31"))));
        controls.clear();
        CKestrelOnlineBanking3App app(services(*resources));
        // The start must succeed in both rounds: expired keys lead to a warning, not to a refusal
        // to run.
        ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
        auto *warning = app.mainFrame()->findChild<QLabel *>(QStringLiteral("updateWarningField"));
        ASSERT_NE(warning, nullptr);
        EXPECT_EQ(warning->isVisibleTo(app.mainFrame()), expired);
        if (expired) {
            // The expected text may come from the built-in table because only the whitelist was
            // replaced in the other.
            EXPECT_EQ(warning->text(), ResourceTable::builtIn().string(ids::str::PinsExpired));
            EXPECT_EQ(warning->accessibleName(), warning->text());
        }
    }
}

// A part of the window that cannot be made ends the start: no window stays.
TEST_F(AppStartupTest, APartOfTheWindowThatCannotBeMadeEndsTheStart)
{
    QTemporaryDir copy;
    // Copies the built-in resources to a real directory, since files inside the program cannot be
    // changed.
    for (QDirIterator it(QStringLiteral(":/kestrel"), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString source = it.next();
        // Cuts off the leading part to keep the layout: ":/kestrel/a/b.xml" becomes "a/b.xml"
        // below the copy.
        const QString target = copy.filePath(source.mid(QStringLiteral(":/kestrel/").size()));
        // QFile::copy does not create directories, so the target's folder has to exist first.
        QDir().mkpath(QFileInfo(target).path());
        ASSERT_TRUE(QFile::copy(source, target)) << source.toStdString();
    }
    QFile toolbars(copy.filePath(QStringLiteral("toolbars.xml")));
    // Leaves a well-formed file with no toolbar in it. The table as a whole still loads, as
    // checked below, and the failure comes only when the window asks for its toolbar.
    ASSERT_TRUE(toolbars.open(QIODevice::WriteOnly | QIODevice::Truncate));
    toolbars.write("<toolbars/>");
    toolbars.close();
    // The slash is added because path() returns the folder without one, while the built-in prefix
    // above is given with it.
    const auto resources = ResourceTable::fromDirectory(copy.path() + QLatin1Char('/'));
    ASSERT_NE(resources, nullptr);

    CKestrelOnlineBanking3App app(services(*resources));
    EXPECT_FALSE(app.InitInstance({QStringLiteral("kv")}));
    // InitInstance also returns false after a hand-over; this tells the failed start from that
    // case.
    EXPECT_FALSE(app.handedOver());
    // A half-built frame must not be left behind for a caller to show or use.
    EXPECT_EQ(app.mainFrame(), nullptr);
}
