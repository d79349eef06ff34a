#include "app/CKestrelOnlineBanking3App.h"
#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "frame/CMainFrame.h"
#include "platform/testing/FakeWindowFinder.h"
#include "platform/testing/MemorySettingsStore.h"
#include "resources/ResourceTable.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

namespace {

const QString kLogin = QStringLiteral("登录网银");

// Page windows get a plain widget instead of a browser; it remembers what
// the application had pending when the window was made.
struct OpenedPage {
    QString url;
    QString name;
};

class AppStartupTest : public ::testing::Test {
protected:
    AppServices services()
    {
        AppServices s{settings, finder, ResourceTable::builtIn()};
        s.viewFactory = [this](AppData &data, CKestrelOnlineBanking3Doc *doc) -> QWidget * {
            opened.append({data.currentPageUrl, data.currentPageName});
            doc->SetTitle(data.currentPageName);
            return new QWidget;
        };
        s.announceInstance = nullptr;
        return s;
    }

    int pageWindows(const CKestrelOnlineBanking3App &app) const
    {
        return int(app.mainFrame()->mdiArea()->subWindowList().size());
    }

    platform::MemorySettingsStore settings;
    platform::FakeWindowFinder finder;
    QList<OpenedPage> opened;
};

} // namespace

TEST_F(AppStartupTest, StartsWithTheLoginPageAndDefaultSettings)
{
    settings.seed(QStringLiteral("Workspace"), QStringLiteral("ApplicationLook"), 216);
    CKestrelOnlineBanking3App app(services());
    ASSERT_EQ(CKestrelOnlineBanking3App::current(), &app);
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

    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].url, app.siteLinks[SiteLinks::LOGIN]);
    EXPECT_EQ(opened[0].name, kLogin);
    EXPECT_EQ(app.mainFrame()->windowTitle(), QStringLiteral("Kestrelview - 登录网银"));
}

TEST_F(AppStartupTest, HandsOverToARunningInstanceWithoutShowingAnything)
{
    finder.addWindow(QStringLiteral("Kestrelview - 信用卡"));
    CKestrelOnlineBanking3App app(services());
    EXPECT_FALSE(app.InitInstance({QStringLiteral("/opt/kv/KestrelOnlineBanking3")}));
    EXPECT_TRUE(app.handedOver());
    EXPECT_EQ(finder.switchedTo().size(), 1);
    EXPECT_EQ(app.mainFrame(), nullptr);
    EXPECT_TRUE(settings.calls().isEmpty()) << "nothing is touched before the hand-over";
}

TEST_F(AppStartupTest, SwitchSlashAStartsASecondInstance)
{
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

    app.mainFrame()->dispatchCommand(32782);
    app.mainFrame()->dispatchCommand(32782);
    EXPECT_EQ(pageWindows(app), 2);
    EXPECT_EQ(app.openPages, (QStringList{kLogin, renewal}));
    EXPECT_EQ(app.currentPageUrl, app.siteLinks[SiteLinks::CHANGECER]);
    EXPECT_EQ(app.mainFrame()->windowTitle(), QStringLiteral("Kestrelview - 到期换证"));

    QMdiSubWindow *active = app.mainFrame()->mdiArea()->currentSubWindow();
    ASSERT_NE(active, nullptr);
    EXPECT_TRUE(active->close());
    EXPECT_EQ(app.openPages, QStringList{kLogin});

    app.mainFrame()->dispatchCommand(32782);
    EXPECT_EQ(app.openPages, (QStringList{kLogin, renewal}));
    EXPECT_EQ(opened.size(), 3);
}

TEST_F(AppStartupTest, TheLoginWindowCannotBeClosed)
{
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    QMdiSubWindow *login = app.mainFrame()->mdiArea()->subWindowList().front();
    EXPECT_FALSE(login->close());
    EXPECT_EQ(pageWindows(app), 1);
    EXPECT_EQ(app.openPages, QStringList{kLogin});

    app.mainFrame()->dispatchCommand(32776); // already open: only the pending page changes
    EXPECT_EQ(pageWindows(app), 1);
    EXPECT_EQ(app.currentPageName, kLogin);
}
