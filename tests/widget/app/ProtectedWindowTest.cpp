// The login window is marked as the protected one: a lock and its words on
// its tab, and a status-bar field that follows whichever window is in front.
#include "app/CKestrelOnlineBanking3App.h"
#include "browser/CChildFrame.h"
#include "browser/CKestrelOnlineBanking3Doc.h"
#include "frame/CMainFrame.h"
#include "frame/MainStatusBar.h"
#include "platform/testing/FakeHtmlControl.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"
#include "support/AppDoubles.h"

#include <QAccessible>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QMenu>
#include <QToolButton>

#include <memory>

#include <gtest/gtest.h>

namespace {

const QString kProtected = QStringLiteral("受保护的网银窗口：只能打开本行网址");

TEST(ProtectedWindow, TheLockFieldFollowsTheWindowInFrontAndOnlyTheLoginTabIsMarked)
{
    AppDoubles doubles;
    CKestrelOnlineBanking3App app(doubles.services(ResourceTable::builtIn(), [] {
        return static_cast<platform::HtmlControl *>(new platform::FakeHtmlControl);
    }));
    ASSERT_TRUE(app.InitInstance({QStringLiteral("kv")}));
    CMainFrame *frame = app.mainFrame();
    auto *statusBar = frame->findChild<MainStatusBar *>();
    ASSERT_NE(statusBar, nullptr);
    QWidget *field = statusBar->protectedWindowField();
    QMdiArea *area = frame->mdiArea();
    QTabBar *tabs = area->findChild<QTabBar *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(tabs, nullptr);
    QMdiSubWindow *login = area->subWindowList(QMdiArea::CreationOrder).value(0);
    ASSERT_NE(login, nullptr);

    // Login window in front: the field shows, says the words, also to screen readers.
    EXPECT_FALSE(field->isHidden());
    EXPECT_EQ(field->accessibleName(), kProtected);
    QAccessibleInterface *readable = QAccessible::queryAccessibleInterface(field);
    ASSERT_NE(readable, nullptr);
    EXPECT_EQ(readable->text(QAccessible::Name), kProtected);
    EXPECT_EQ(field->findChild<QLabel *>(QStringLiteral("protectedWindowText"))->text(), kProtected);
    EXPECT_FALSE(tabs->tabIcon(0).isNull());
    EXPECT_EQ(tabs->tabToolTip(0), kProtected);
    QAccessibleInterface *tabList = QAccessible::queryAccessibleInterface(tabs);
    ASSERT_NE(tabList, nullptr);
    ASSERT_GT(tabList->childCount(), 0);
    EXPECT_EQ(tabList->child(0)->text(QAccessible::Description), kProtected) << "read out with the tab";

    // The panes of old stay as they were, and the menu of elements lists them alone.
    EXPECT_EQ(frame->loadStatePane()->objectName(), QStringLiteral("loadStatePane"));
    std::unique_ptr<QMenu> elements(statusBar->createConfigurationMenu(nullptr));
    EXPECT_EQ(elements->actions().size(), 2);

    // Another page window in front: no field; its tab carries no mark.
    frame->dispatchCommand(ids::cmd::RenewCertificate);
    ASSERT_EQ(area->subWindowList().size(), 2);
    EXPECT_TRUE(field->isHidden());
    EXPECT_TRUE(tabs->tabIcon(1).isNull());
    EXPECT_NE(tabs->tabToolTip(1), kProtected);
    EXPECT_EQ(tabs->tabToolTip(0), kProtected) << "the login tab keeps its mark behind";

    // Back to the login window, by its tab as by the window list.
    tabs->setCurrentIndex(0);
    EXPECT_FALSE(field->isHidden());
    area->setActiveSubWindow(area->subWindowList(QMdiArea::CreationOrder).value(1));
    EXPECT_TRUE(field->isHidden());
    area->setActiveSubWindow(login);
    EXPECT_FALSE(field->isHidden());

    // The tabs moved, the mark stays with the login window's tab.
    tabs->moveTab(0, 1);
    area->setActiveSubWindow(area->subWindowList(QMdiArea::CreationOrder).value(0));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("登录网银"));
    EXPECT_EQ(tabs->tabToolTip(1), kProtected);
    EXPECT_TRUE(tabs->tabIcon(0).isNull());
}

} // namespace
