/*
 * Drives a main frame, built afresh for each test, with the application state, command spy and
 * settings that the fixture's base supplies. Commands enter through toolbar actions, the zoom
 * button or dispatchCommand. They come out in the spy's received list when the frame passes them
 * on, or as a changed look and a stored setting when it handles them itself. Menus are not popped
 * up: a test emits aboutToShow by hand and then reads the entries and marks.
 */
#include "frame/CMainFrame.h"
#include "frame/MainToolBar.h"
#include "resources/ResourceTable.h"
#include "support/FrameDoubles.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The doubles are a base class, so they are constructed before the frame member and outlive it.
// The frame is built from them and may use them for its whole life.
class MainFrameTest : public ::testing::Test, protected FrameDoubles {
protected:
    void SetUp() override
    {
        frame = std::make_unique<CMainFrame>(app, spy, frameServices());
        // A failure here makes GoogleTest skip the test body, so no test runs on a half-loaded
        // frame; TearDown still runs.
        ASSERT_TRUE(frame->LoadFrame(128));
    }

    // The frame goes before the doubles put the application's look back.
    void TearDown() override { frame.reset(); }

    // Matches the whole text and yields null when nothing fits. Callers dereference the result at
    // once, so they must pass the exact text of an existing entry.
    QAction *zoomEntry(const QString &text) const
    {
        for (QAction *action : frame->zoomMenu()->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // Emitting the signal runs the connected slots without showing a popup, so the marks can be
    // refreshed with no user and no nested event loop.
    void openZoomMenu() const { emit frame->zoomMenu()->aboutToShow(); }

    std::unique_ptr<CMainFrame> frame;
};

struct ButtonCase {
    int index;
    int command;
    const char16_t *text;
    const char16_t *tooltip;
};

// The index counts the separator, so it jumps from 8 to 10: eleven rows for twelve positions. The
// tooltip of the last row ends in a space, which is part of the expected text.
const ButtonCase kButtons[] = {
    {0, 32777, u"开通网银", u"开通网上银行服务"},
    {1, 32778, u"注销网银", u"注销网上银行服务"},
    {2, 32779, u"开通步骤", u"网上银行开通步骤和功能演示"},
    {3, 32780, u"Tokava操作指南", u"Windows 7系统环境下Tokava操作指南"},
    {4, 32781, u"Sentrava", u"Sentrava软件下载"},
    {5, 32782, u"到期换证", u"个人证书到期更换"},
    {6, 32783, u"信用卡", u"信用卡网上开卡"},
    {7, 105, u"健康检查", u"计算机健康安全检查"},
    {8, 32784, u"网络设置", u"网络设置、代理服务配置"},
    {10, 57664, u"关于", u"关于"},
    {11, 57665, u"退出", u"退出当前应用 "},
};

} // namespace

TEST_F(MainFrameTest, ToolbarShowsTheTwelvePositionsWithTextsTooltipsAndCommands)
{
    auto *toolBar = qobject_cast<MainToolBar *>(frame->toolBar());
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->windowTitle(), QStringLiteral("标准"));
    EXPECT_EQ(toolBar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(toolBar->actionAt(9), nullptr) << "position 9 is the separator";
    for (const auto &c : kButtons) {
        SCOPED_TRACE(c.index);
        QAction *action = toolBar->actionAt(c.index);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->text(), QString::fromUtf16(c.text));
        EXPECT_EQ(action->toolTip(), QString::fromUtf16(c.tooltip));
        EXPECT_FALSE(action->icon().isNull());
        action->trigger();
        ASSERT_FALSE(spy.received.isEmpty());
        // The list keeps growing through the loop. As the commands in the table are all different,
        // an action that sent nothing would leave the previous row's command last and fail here.
        EXPECT_EQ(spy.received.last(), c.command);
    }
    ASSERT_NE(toolBar->customizeAction(), nullptr);
}

TEST_F(MainFrameTest, CustomizeButtonOffersOnlyTheQuickShowHideList)
{
    auto *toolBar = qobject_cast<MainToolBar *>(frame->toolBar());
    auto *button = qobject_cast<QToolButton *>(toolBar->widgetForAction(toolBar->customizeAction()));
    ASSERT_NE(button, nullptr);
    QMenu *menu = button->menu();
    ASSERT_NE(menu, nullptr);
    emit menu->aboutToShow();   // its entries are made as it first opens
    ASSERT_EQ(menu->actions().size(), 1) << "no customize command, only the list";
    // The list lies two levels down: the button menu's single entry opens a submenu, whose first
    // entry opens the list.
    QMenu *list = menu->actions().front()->menu()->actions().front()->menu();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), QStringLiteral("标准"));

    // Opening the list again and again leaves nothing behind.
    const auto objectsBelow = [&] { return menu->findChildren<QObject *>().size(); };
    emit list->aboutToShow();
    // Counted after one opening, because entries made on first use would otherwise look like
    // leftovers. The five further openings must not add to this number.
    const auto afterFirstOpening = objectsBelow();
    for (int i = 0; i < 5; ++i)
        emit list->aboutToShow();
    EXPECT_EQ(objectsBelow(), afterFirstOpening);
    // Eleven entries for twelve toolbar positions, as the separator gets none. Entry 5 still
    // matches toolbar position 5, because the separator comes later, at 9.
    ASSERT_EQ(list->actions().size(), 11);
    QAction *renewal = list->actions().at(5);
    EXPECT_EQ(renewal->text(), QStringLiteral("到期换证"));
    renewal->toggle();
    EXPECT_FALSE(toolBar->actionAt(5)->isVisible());
}

TEST_F(MainFrameTest, MenuBarExistsButIsHiddenAndThereIsNoWindowMenu)
{
    ASSERT_NE(frame->hiddenMenuBar(), nullptr);
    EXPECT_FALSE(frame->hiddenMenuBar()->isNativeMenuBar()) << "a global menu would show it";
    // A child widget reports itself invisible until its window is shown, so without this call the
    // next check would pass whatever the menu bar's state.
    frame->show();
    EXPECT_FALSE(frame->hiddenMenuBar()->isVisible());
    // The mnemonic mark is stripped first, so that a title such as "&Window" is caught too.
    for (QAction *action : frame->hiddenMenuBar()->actions())
        EXPECT_NE(action->text().remove(QLatin1Char('&')), QStringLiteral("Window"));
}

TEST_F(MainFrameTest, StatusBarHasTheLoadStatePaneAndTheZoomButton)
{
    ASSERT_NE(frame->loadStatePane(), nullptr);
    EXPECT_TRUE(frame->loadStatePane()->text().isEmpty());
    // A property that was never set reads as an empty string, so a missing label fails the
    // comparison.
    EXPECT_EQ(frame->loadStatePane()->property("elementLabel").toString(), QStringLiteral("加载状态"));
    QToolButton *zoom = frame->zoomButton();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->text(), QStringLiteral("100%"));
    EXPECT_EQ(zoom->property("elementLabel").toString(), QStringLiteral("缩放"));
    EXPECT_EQ(zoom->menu(), frame->zoomMenu());

    zoom->click();
    ASSERT_FALSE(spy.received.isEmpty());
    EXPECT_EQ(spy.received.last(), 32828) << "the button's face issues its own command";
}

TEST_F(MainFrameTest, ZoomMenuListsItsEntriesInOrderAndMarksTheCurrentZoom)
{
    // Separators are written as "-", so that one comparison covers texts, order and grouping.
    QStringList texts;
    for (QAction *action : frame->zoomMenu()->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, (QStringList{QStringLiteral("放大"), QStringLiteral("缩小"), QStringLiteral("-"),
                                  QStringLiteral("150%"), QStringLiteral("125%"), QStringLiteral("100%"),
                                  QStringLiteral("75%"), QStringLiteral("50%"), QStringLiteral("-"),
                                  QStringLiteral("自定义")}));

    openZoomMenu();
    EXPECT_TRUE(zoomEntry(QStringLiteral("100%"))->isChecked());
    EXPECT_FALSE(zoomEntry(QStringLiteral("125%"))->isChecked());

    // Only the application's value changes here; the frame is not told. The marks have to follow
    // it at the next opening.
    app.zoomPercent = 125;
    openZoomMenu();
    EXPECT_TRUE(zoomEntry(QStringLiteral("125%"))->isChecked());
    EXPECT_FALSE(zoomEntry(QStringLiteral("100%"))->isChecked());

    app.zoomPercent = 110; // a custom zoom marks nothing
    openZoomMenu();
    for (const char *text : {"150%", "125%", "100%", "75%", "50%"})
        EXPECT_FALSE(zoomEntry(QString::fromLatin1(text))->isChecked()) << text;
}

TEST_F(MainFrameTest, StyleCommandsAreHandledByTheFrameAndRemembered)
{
    EXPECT_EQ(app.appLook, 210);
    const QColor before = QApplication::palette().color(QPalette::Window);
    frame->dispatchCommand(216);
    EXPECT_EQ(app.appLook, 216);
    EXPECT_NE(QApplication::palette().color(QPalette::Window), before);
    // The fallback of 0 differs from the expected id, so a missing entry cannot pass for a stored
    // one.
    EXPECT_EQ(settings.readInt(QStringLiteral("Workspace"), QStringLiteral("ApplicationLook"), 0), 216);
    EXPECT_TRUE(spy.received.isEmpty()) << "style commands never reach the application";

    CommandState state{216};
    frame->updateCommand(state);
    EXPECT_TRUE(state.checked);
    // 210 was the look at the start, so this shows that the old mark goes when the look changes.
    CommandState other{210};
    frame->updateCommand(other);
    EXPECT_FALSE(other.checked);
}

TEST_F(MainFrameTest, AnUnknownLookIsNeitherKeptNorStored)
{
    // 204 and 220 lie just outside the range of looks, 205 to 219, and 0 is far from it.
    for (int id : {204, 220, 0}) {
        SCOPED_TRACE(id);
        frame->applyLook(id);
        EXPECT_EQ(app.appLook, 210);
        EXPECT_EQ(settings.readInt(QStringLiteral("Workspace"), QStringLiteral("ApplicationLook"), 0), 210);
    }
}

TEST_F(MainFrameTest, LookMenuShowsARadioMarkOnTheActiveStyle)
{
    QMenu *looks = nullptr;
    for (QMenu *menu : frame->hiddenMenuBar()->findChildren<QMenu *>())
        if (menu->title() == QStringLiteral("&Application Look"))
            looks = menu;
    ASSERT_NE(looks, nullptr);
    frame->dispatchCommand(219);
    emit looks->aboutToShow();
    // Counted because the check inside the loop passes trivially when no entry is marked at all.
    int checked = 0;
    for (QAction *action : looks->actions()) {
        EXPECT_NE(action->actionGroup(), nullptr) << action->text().toStdString();
        if (action->isChecked()) {
            ++checked;
            EXPECT_EQ(action->property("commandId").toInt(), 219);
        }
    }
    EXPECT_EQ(checked, 1);
}

TEST_F(MainFrameTest, TitleIsTheProgramNameWithoutAPage)
{
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Kestrelview"));
}

TEST_F(MainFrameTest, CustomizeCommandIsSwallowedAndUnknownCommandsGoToTheApplication)
{
    frame->dispatchCommand(126);
    EXPECT_TRUE(spy.received.isEmpty());
    frame->dispatchCommand(57634);
    // Compares the whole list rather than its last element, so a 126 that arrived late would show
    // up as well.
    EXPECT_EQ(spy.received, QList<int>{57634});
}
