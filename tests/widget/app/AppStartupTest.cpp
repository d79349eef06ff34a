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
        auto plainView = [this](AppData &data, CKestrelOnlineBanking3Doc *doc) -> QWidget * {
            opened.append({data.currentPageUrl, data.currentPageName});
            doc->SetTitle(data.currentPageName);
            return new QWidget;
        };
        return AppServices(settings, finder, ResourceTable::builtIn(), plainView, /*announceInstance=*/nullptr);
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

TEST_F(AppStartupTest, APageOpensOnceAndAgainAfterItsWindowClosed)
{
    CKestrelOnlineBanking3App app(services());
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    const QString renewal = QStringLiteral("到期换证");

    QMdiArea *tabs = app.mainFrame()->mdiArea();
    app.mainFrame()->dispatchCommand(32782);
    QMdiSubWindow *renewalWindow = tabs->currentSubWindow();
    ASSERT_NE(renewalWindow, nullptr);
    EXPECT_EQ(app.mainFrame()->windowTitle(), QStringLiteral("Kestrelview - 到期换证"));

    // The second press, with another tab in front, changes neither the
    // windows nor the active tab.
    QMdiSubWindow *loginWindow = tabs->subWindowList().front();
    tabs->setActiveSubWindow(loginWindow);
    app.mainFrame()->dispatchCommand(32782);
    EXPECT_EQ(pageWindows(app), 2);
    EXPECT_EQ(tabs->currentSubWindow(), loginWindow);
    EXPECT_EQ(app.mainFrame()->windowTitle(), QStringLiteral("Kestrelview - 登录网银"));
    EXPECT_EQ(app.openPages, (QStringList{kLogin, renewal}));
    EXPECT_EQ(app.currentPageUrl, app.siteLinks[SiteLinks::CHANGECER]);

    EXPECT_TRUE(renewalWindow->close());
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
