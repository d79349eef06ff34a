#include "core/PageCatalog.h"
#include "core/SiteLinks.h"
#include "navigation/CLeftBaseTab.h"
#include "navigation/COutlookBar.h"
#include "navigation/OutlookPageStack.h"
#include "notes/NotesStore.h"
#include "notes/SetMessageDialog.h"
#include "resources/ResourceIds.h"
#include "platform/testing/FakeProgramLauncher.h"
#include "platform/testing/MemorySettingsStore.h"
#include "platform/testing/RecordingUserMessages.h"
#include "resources/ResourceTable.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCharFormat>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kDetector = QStringLiteral("/opt/KestrelComponents/Detector/KestrelDetector.exe");
const QString kCertificateTool = QStringLiteral("/opt/KestrelComponents/Detector/KestrelClientChgCert.exe");

class NavigationPaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int key = 0; key < SiteLinks::KeyCount; ++key)
            siteLinks[SiteLinks::Key(key)] = QStringLiteral("https://bank.example/") + QString::number(key);
        openPages.append(QStringLiteral("登录网银"));
    }

    COutlookBar &create()
    {
        bar = new COutlookBar(context, notesContext);
        EXPECT_TRUE(bar->CreateNavigationPane(frame));
        frame.resize(800, 600);
        frame.show();
        return *bar;
    }

    // Chooses page `index` as the user does, with its button.
    void choose(int index) { bar->pageContainer()->pageButton(index)->click(); }

    QTemporaryDir dir;
    QString currentPageName;
    QString currentPageUrl;
    QStringList openPages;
    SiteLinks siteLinks;
    QStringList newDocuments; // the pending page each new-document command saw
    platform::FakeProgramLauncher launcher;
    platform::RecordingUserMessages messages;
    platform::MemorySettingsStore settings;
    PageCatalog catalog{ResourceTable::builtIn()};
    NavigationContext context{currentPageName, currentPageUrl, openPages, siteLinks, catalog,
                              [this] { newDocuments.append(currentPageName + u'|' + currentPageUrl); },
                              ResourceTable::builtIn(), launcher, messages, settings};
    notes::NotesStore store{dir.filePath(QStringLiteral("message.xml"))};
    std::int64_t selectedDate = 0;
    int noteSaveMode = 0;
    notes::NotesContext notesContext{store, ResourceTable::builtIn(), messages, selectedDate, noteSaveMode};
    QMainWindow frame;
    COutlookBar *bar = nullptr;
};

TEST_F(NavigationPaneTest, EightPagesDockedAtTheLeftWithTheirSidePanes)
{
    COutlookBar &pane = create();
    EXPECT_EQ(pane.windowTitle(), QStringLiteral("网络工具箱"));
    EXPECT_EQ(frame.dockWidgetArea(&pane), Qt::LeftDockWidgetArea);
    EXPECT_FALSE(pane.features() & (QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetFloatable));
    EXPECT_EQ(pane.property("windowId").toInt(), 185);
    EXPECT_EQ(pane.GetPaneName(), QStringLiteral("Outlook Bar"));

    struct Expected {
        const char *className;
        int windowId;
        const char *label;
        bool detachable;
    };
    const Expected pages[] = {
        {"LoginKestrel", 9203, "登录网银", true},
        {"CCalendarBar", 9204, "Kestrel网站", true},
        {"KestrelCNBCTab", 9205, "财经新闻", false},
        {"KestrelStockTab", 9206, "股票资讯", false},
        {"KestrelMapTab", 9207, "银行网点", false},
        {"KestrelWeiBoTab", 9202, "Kestrel电子银行@微博", false},
        {"KestrelDetectorTab", 9208, "安全检测工具", false},
        {"KestrelClientChgCertTab", 9209, "Tokava证书更新工具", false},
    };
    OutlookPageStack *container = pane.pageContainer();
    ASSERT_EQ(container->count(), 8);
    for (int i = 0; i < 8; ++i) {
        const Expected &e = pages[i];
        EXPECT_STREQ(container->page(i)->metaObject()->className(), e.className);
        EXPECT_EQ(container->page(i), pane.sidePane(i));
        EXPECT_EQ(container->page(i)->property("windowId").toInt(), e.windowId);
        EXPECT_EQ(container->pageButton(i)->text(), QString::fromUtf8(e.label));
        EXPECT_EQ(container->pageButton(i)->accessibleName(), QString::fromUtf8(e.label));
        EXPECT_TRUE(container->pageButton(i)->font().bold());
        EXPECT_FALSE(container->pageButton(i)->icon().isNull()) << e.label;
        EXPECT_EQ(container->isDetachable(i), e.detachable) << e.label;
    }
    EXPECT_EQ(container->activePage(), 0);
    EXPECT_TRUE(container->page(0)->isVisible());
    EXPECT_TRUE(container->animationEnabled());
}

TEST_F(NavigationPaneTest, AnimationFollowsTheWorkspaceSetting)
{
    settings.seed(QStringLiteral("Workspace"), QStringLiteral("OutlookAnimation"), 0);
    EXPECT_FALSE(create().pageContainer()->animationEnabled());
}

TEST_F(NavigationPaneTest, ServicePagesOpenOnceAndThePaneReturnsToTheFirstPage)
{
    struct Case {
        int page;
        const char *shortName;
        SiteLinks::Key key;
    };
    const Case cases[] = {
        {1, "Kestrel网站", SiteLinks::ZIRIVAR}, {2, "财经新闻", SiteLinks::Finance},
        {3, "股票资讯", SiteLinks::STOCK},       {4, "银行网点", SiteLinks::BRANCH},
        {5, "Kestrel电子银行@微博", SiteLinks::SINA},
    };
    create();
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.shortName);
        newDocuments.clear();
        choose(c.page);
        EXPECT_EQ(newDocuments, QStringList{name + u'|' + siteLinks[c.key]}) << c.shortName;
        EXPECT_TRUE(openPages.contains(name));
        EXPECT_EQ(bar->pageContainer()->activePage(), 0);
        EXPECT_EQ(bar->windowTitle(), QStringLiteral("网络工具箱"));

        // Already open: no further window, still back on the first page.
        newDocuments.clear();
        choose(c.page);
        EXPECT_TRUE(newDocuments.isEmpty()) << c.shortName;
        EXPECT_EQ(openPages.count(name), 1);
        EXPECT_EQ(bar->pageContainer()->activePage(), 0);
    }
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(NavigationPaneTest, MissingToolIsToldAndEveryTimeOpensADownloadWindow)
{
    struct Case {
        int page;
        const char *message;
    };
    const Case cases[] = {
        {6, "要想正确使用网银安全检测工具需下载安装Sentrava"},
        {7, "要想正确使用Tokava证书更新工具需下载安装Sentrava"},
    };
    create();
    const QStringList openBefore = openPages;
    for (const Case &c : cases) {
        messages.clear();
        newDocuments.clear();
        choose(c.page);
        choose(c.page);
        ASSERT_EQ(messages.messages().size(), 2u) << c.message;
        for (const auto &m : messages.messages()) {
            EXPECT_EQ(m.text, QString::fromUtf8(c.message));
            EXPECT_EQ(m.caption, QStringLiteral("Kestrelview"));
            EXPECT_EQ(m.owner, bar);
        }
        const QString download = QStringLiteral("下载程序|") + siteLinks[SiteLinks::ESOFTWARE];
        EXPECT_EQ(newDocuments, (QStringList{download, download}));
        EXPECT_EQ(openPages, openBefore) << "the download page is never listed as open";
        EXPECT_EQ(bar->pageContainer()->activePage(), 0);
    }
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST_F(NavigationPaneTest, InstalledToolIsStartedFromTheProgramFilesDirectory)
{
    struct Case {
        const char *programFiles; // nullptr: not set
        int page;
        QString expected;
    };
    const Case cases[] = {
        {nullptr, 6, kDetector},
        {nullptr, 7, kCertificateTool},
        {"/srv/programs", 6, QStringLiteral("/srv/programs/KestrelComponents/Detector/KestrelDetector.exe")},
        {"\\srv\\programs\\", 7, QStringLiteral("/srv/programs/KestrelComponents/Detector/KestrelClientChgCert.exe")},
    };
    create();
    for (const Case &c : cases) {
        launcher.environment.clear();
        if (c.programFiles)
            launcher.environment.insert(QStringLiteral("PROGRAMFILES"), QString::fromUtf8(c.programFiles));
        launcher.files = {c.expected};
        launcher.started.clear();
        launcher.startSucceeds = false; // a failed start is not reported
        choose(c.page);
        EXPECT_EQ(launcher.started, QStringList{c.expected});
        EXPECT_TRUE(newDocuments.isEmpty());
        EXPECT_TRUE(messages.messages().empty());
        EXPECT_EQ(bar->pageContainer()->activePage(), 0);
    }
}

TEST_F(NavigationPaneTest, TheLoginPageDoesNothing)
{
    create();
    bar->setWindowTitle(QStringLiteral("登录网银"));
    bar->OnPageActivated(0);
    EXPECT_EQ(bar->windowTitle(), QStringLiteral("网络工具箱"));
    EXPECT_TRUE(newDocuments.isEmpty());
    EXPECT_EQ(openPages, QStringList{QStringLiteral("登录网银")});
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_TRUE(messages.messages().empty());
    choose(0);
    EXPECT_TRUE(newDocuments.isEmpty());
}

TEST_F(NavigationPaneTest, RightClicksOnThePaneDoNothing)
{
    create();
    frame.setContextMenuPolicy(Qt::CustomContextMenu);
    QSignalSpy menus(&frame, &QWidget::customContextMenuRequested);
    QWidget *targets[] = {bar, bar->pageContainer()->pageButton(3), bar->sidePane(0)};
    for (QWidget *target : targets) {
        QSignalSpy clicked(bar->pageContainer()->pageButton(3), &QAbstractButton::clicked);
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseDClick(target, Qt::RightButton, {}, QPoint(5, 5));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &menu);
        EXPECT_EQ(clicked.count(), 0);
    }
    EXPECT_EQ(menus.count(), 0);
    EXPECT_EQ(bar->pageContainer()->activePage(), 0);
    EXPECT_TRUE(newDocuments.isEmpty());

    // The same event outside the pane still reaches the frame.
    QContextMenuEvent outside(QContextMenuEvent::Mouse, QPoint(5, 5), frame.mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(&frame, &outside);
    EXPECT_EQ(menus.count(), 1);
}

TEST_F(NavigationPaneTest, DetachablePagesFloatOutAndDockBack)
{
    create();
    OutlookPageStack *container = bar->pageContainer();
    EXPECT_FALSE(container->detachPage(2, QPoint(900, 100))) << "the news page stays in the pane";

    QWidget *calendarPage = container->page(1);
    ASSERT_TRUE(container->detachPage(1, QPoint(900, 100)));
    EXPECT_TRUE(container->isDetached(1));
    QWidget *window = container->detachedWindow(1);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->isAncestorOf(calendarPage));
    EXPECT_FALSE(container->pageButton(1)->isVisible());

    // Closing the floating window docks the page back instead.
    window->close();
    EXPECT_FALSE(container->isDetached(1));
    EXPECT_EQ(container->page(1), calendarPage);
    EXPECT_TRUE(container->isAncestorOf(calendarPage));
    EXPECT_TRUE(container->pageButton(1)->isVisible());

    // Detaching the active first page leaves its place empty; actions still
    // return there.
    ASSERT_TRUE(container->detachPage(0, QPoint(900, 100)));
    choose(3);
    EXPECT_EQ(container->activePage(), 0);
    EXPECT_TRUE(container->detachedWindow(0)->isVisible());
}

TEST_F(NavigationPaneTest, DraggingADetachableButtonOutOfThePaneDetachesIt)
{
    create();
    OutlookPageStack *container = bar->pageContainer();
    QToolButton *button = container->pageButton(1);
    const QPoint start = button->rect().center();
    QMouseEvent press(QEvent::MouseButtonPress, start, button->mapToGlobal(start), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(button, &press);
    const QPoint outside = button->mapFromGlobal(container->mapToGlobal(QPoint(container->width() + 200, 10)));
    QMouseEvent move(QEvent::MouseMove, outside, button->mapToGlobal(outside), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(button, &move);
    EXPECT_TRUE(container->isDetached(1));
    EXPECT_TRUE(newDocuments.isEmpty()) << "dragging a page out does not choose it";
}

} // namespace

namespace {

// The notes calendar of a page of the pane, as the user meets it in the main window.
TEST_F(NavigationPaneTest, APagesCalendarMarksTheDayOfANewNote)
{
    create();
    CLeftBaseTab *pane = bar->sidePane(0);
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->calendar()->isVisible());
    pane->calendar()->setCurrentPage(2010, 11);
    const QDate day(2010, 11, 5);
    emit pane->calendar()->clicked(day);
    notes::SetMessageDialog *dialog = pane->notesDialog();
    ASSERT_TRUE(dialog->isVisible());
    dialog->control<QPushButton>(ids::ctl::notes::AddModify)->click();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("还款"));
    QApplication::sendEvent(dialog->control<QPlainTextEdit>(ids::ctl::notes::Content), &typed);
    dialog->control<QPushButton>(ids::ctl::notes::Save)->click();
    dialog->control<QPushButton>(ids::ctl::notes::Close)->click();
    EXPECT_EQ(pane->calendar()->dateTextFormat(day).fontWeight(), QFont::Bold);
    EXPECT_EQ(store.ReadNote(u"20101105"_s).text, QStringLiteral("还款"));
    EXPECT_TRUE(newDocuments.isEmpty()) << "picking a day is not choosing a page";
}

} // namespace
