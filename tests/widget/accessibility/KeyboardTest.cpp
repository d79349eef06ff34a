/*
 * Checks that the main window can be worked from the keyboard. Plain tests first cover the rules
 * that need no window: the order of regions, what counts as a tap of Alt, and fitting a size to
 * the screen. The KeyboardTest cases then send keys to whatever widget has the focus and look at
 * where the focus went or which commands the spy received. A last test covers the link button on
 * its own.
 */
#include "FrameFixture.h"

#include "frame/AltTap.h"
#include "frame/KeyboardAccess.h"
#include "frame/MainToolBar.h"
#include "frame/PaneCycle.h"
#include "navigation/COutlookBar.h"
#include "resources/ResourceIds.h"
#include "platform/dialogkit/ScreenFit.h"
#include "platform/testing/RecordingShell.h"
#include "widgets/CButtonST.h"

#include <QAction>
#include <QMenu>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

TEST(PaneCycleRule, GoesRoundTheAvailableRegionsBothWays)
{
    // The flags follow the cycling order, so the false in second place takes out the toolbar.
    const PaneCycle::Available all{true, true, true, true};
    const PaneCycle::Available noToolBar{true, false, true, true};
    const PaneCycle::Available none{};
    const struct {
        int from;
        bool forward;
        const PaneCycle::Available &available;
        int to;
    } cases[] = {
        {PaneCycle::Navigation, true, all, PaneCycle::ToolBar},
        {PaneCycle::ToolBar, true, all, PaneCycle::Page},
        {PaneCycle::Page, true, all, PaneCycle::StatusBar},
        {PaneCycle::StatusBar, true, all, PaneCycle::Navigation},
        {PaneCycle::Navigation, false, all, PaneCycle::StatusBar},
        {PaneCycle::Page, false, all, PaneCycle::ToolBar},
        {-1, true, all, PaneCycle::Navigation},
        {-1, false, all, PaneCycle::StatusBar},
        {PaneCycle::Navigation, true, noToolBar, PaneCycle::Page},
        {PaneCycle::Page, false, noToolBar, PaneCycle::Navigation},
        {PaneCycle::Page, true, none, -1},
    };
    // A start of -1 means no current region: forward then begins at Navigation and backward at
    // StatusBar. A missing region is stepped over, so Navigation goes forward to Page in
    // noToolBar, and with no region at all the answer is -1.
    for (const auto &c : cases)
        EXPECT_EQ(PaneCycle::next(c.from, c.forward, c.available), c.to) << c.from << " " << c.forward;
}

TEST(AltTapRule, OnlyAltAloneIsATap)
{
    // One object serves all the cases in turn, so each case also shows that the one before left
    // nothing behind. A tap is reported by the release, and only if nothing but Alt came since the
    // press.
    AltTap tap;
    tap.keyPress(Qt::Key_Alt);
    EXPECT_TRUE(tap.keyRelease(Qt::Key_Alt));

    tap.keyPress(Qt::Key_Alt);
    tap.keyPress(Qt::Key_Alt);   // held: auto-repeat
    EXPECT_TRUE(tap.keyRelease(Qt::Key_Alt));

    tap.keyPress(Qt::Key_Alt);
    tap.keyPress(Qt::Key_Left);  // Alt+Left is "back", not a tap
    tap.keyRelease(Qt::Key_Left);
    EXPECT_FALSE(tap.keyRelease(Qt::Key_Alt));

    tap.keyPress(Qt::Key_Alt);
    tap.interrupt();             // a click with Alt held
    EXPECT_FALSE(tap.keyRelease(Qt::Key_Alt));

    EXPECT_FALSE(tap.keyRelease(Qt::Key_Alt)) << "a release without its press";
}

TEST(ScreenFitRule, NoWindowLargerThanTheScreen)
{
    // Each side is cut on its own: the width stays min(1200, 1366) = 1200 and the height becomes
    // min(800, 728) = 728. The proportions are not kept.
    EXPECT_EQ(platform::ScreenFit::fit({1200, 800}, {1366, 728}), QSize(1200, 728));
    EXPECT_EQ(platform::ScreenFit::fit({1200, 800}, {1920, 1040}), QSize(1200, 800));
    EXPECT_EQ(platform::ScreenFit::fit({1200, 800}, {960, 510}), QSize(960, 510));
    EXPECT_EQ(platform::ScreenFit::fit({1200, 800}, {}), QSize(1200, 800)) << "no screen: as made";
}

// Adds helpers that go through the current focus widget, so a key lands where the keyboard would
// send it after the previous step.
class KeyboardTest : public FrameFixture {
protected:
    // The cast is unchecked and relies on the frame's toolbar being a MainToolBar.
    MainToolBar *toolBar() const { return static_cast<MainToolBar *>(frame->toolBar()); }

    // A failed assertion in here leaves only this helper, not the calling test, which goes on with
    // its next line.
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, Qt::Key(k), modifiers);
    }

    QWidget *focus() const { return QApplication::focusWidget(); }
};

// From the page, F10 and the arrows alone reach every command of the
// toolbar, and Enter sends it.
TEST_F(KeyboardTest, F10AndArrowsReachEveryToolbarCommand)
{
    ASSERT_NE(page, nullptr);
    QList<int> commands;
    // Some positions may hold no action. Below 12 such gaps are passed over; from 12 on, the first
    // gap ends the scan.
    for (int i = 0; toolBar()->actionAt(i) || i < 12; ++i) {
        if (QAction *action = toolBar()->actionAt(i))
            commands << action->property("commandId").toInt();
    }
    ASSERT_EQ(commands.size(), 11);
    for (int i = 0; i < commands.size(); ++i) {
        // Each round starts again from the page, so the count of Right presses alone picks the
        // button: for i = 3, F10 lands on the first button, three Rights follow and Return must
        // send commands[3].
        page->setFocus();
        ASSERT_TRUE(page->hasFocus());
        key(Qt::Key_F10);
        ASSERT_TRUE(toolBar()->containsFocus()) << "F10 moves to the toolbar";
        for (int step = 0; step < i; ++step)
            key(Qt::Key_Right);
        spy.received.clear();
        key(Qt::Key_Return);
        EXPECT_EQ(spy.received, QList<int>{commands[i]}) << i;
    }
    // Left from the first wraps to the last (the customize button), Escape
    // goes back to the page.
    page->setFocus();
    key(Qt::Key_F10);
    key(Qt::Key_Left);
    EXPECT_EQ(focus(), toolBar()->keyboardButtons().last());
    key(Qt::Key_Escape);
    EXPECT_TRUE(page->hasFocus());
}

// The button the keyboard is on is drawn with a focus frame.
TEST_F(KeyboardTest, ToolbarFocusIsDrawn)
{
    page->setFocus();
    QWidget *first = toolBar()->keyboardButtons().first();
    // Grabbed while the page has the focus, to compare with the same button once F10 has moved the
    // focus there.
    const QImage plain = first->grab().toImage();
    key(Qt::Key_F10);
    ASSERT_TRUE(first->hasFocus());
    EXPECT_NE(first->grab().toImage(), plain);
}

TEST_F(KeyboardTest, AltAloneMovesToTheToolbarAndBack)
{
    page->setFocus();
    QTest::keyPress(page, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(page, Qt::Key_Alt);
    EXPECT_TRUE(toolBar()->containsFocus());
    // The second tap goes to the button that now has the focus, and must bring the focus back to
    // the page.
    QWidget *first = focus();
    QTest::keyPress(first, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(first, Qt::Key_Alt);
    EXPECT_TRUE(page->hasFocus());
}

TEST_F(KeyboardTest, F6CyclesNavigationToolbarPageAndStatusBar)
{
    page->setFocus();
    // Names the region holding the focus by ancestry, so any widget inside a pane counts for that
    // pane.
    const auto region = [&] {
        if (frame->navigationPane()->isAncestorOf(focus()))
            return QStringLiteral("navigation");
        if (toolBar()->isAncestorOf(focus()))
            return QStringLiteral("toolbar");
        if (frame->statusBar()->isAncestorOf(focus()))
            return QStringLiteral("status");
        return page->hasFocus() ? QStringLiteral("page") : QStringLiteral("elsewhere");
    };
    // Starting from the page, the first F6 reaches the status bar; the fourth closes the circle at
    // the page, which is where the Shift+F6 round needs to begin.
    QStringList forward;
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_F6);
        forward << region();
    }
    EXPECT_EQ(forward, (QStringList{QStringLiteral("status"), QStringLiteral("navigation"),
                                    QStringLiteral("toolbar"), QStringLiteral("page")}));
    QStringList backward;
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_F6, Qt::ShiftModifier);
        backward << region();
    }
    EXPECT_EQ(backward, (QStringList{QStringLiteral("toolbar"), QStringLiteral("navigation"),
                                     QStringLiteral("status"), QStringLiteral("page")}));
}

// Tab does not go round inside the page window: it goes on to the main
// window's other controls, both ways.
TEST_F(KeyboardTest, TabLeavesThePageAtItsEnds)
{
    // The page sits some levels below its window, so the parents are climbed until the
    // QMdiSubWindow is found.
    QWidget *pageWindow = page->parentWidget();
    while (pageWindow && !pageWindow->inherits("QMdiSubWindow"))
        pageWindow = pageWindow->parentWidget();
    ASSERT_NE(pageWindow, nullptr);
    for (const bool forward : {true, false}) {
        page->setFocus();
        key(forward ? Qt::Key_Tab : Qt::Key_Backtab);
        ASSERT_NE(focus(), nullptr);
        // The sub-window itself is tested too, since isAncestorOf is false for the widget it is
        // called on.
        EXPECT_FALSE(pageWindow->isAncestorOf(focus()) || focus() == pageWindow)
            << forward << " " << focus()->metaObject()->className();
        EXPECT_EQ(focus()->window(), frame.get());
    }
}

TEST_F(KeyboardTest, BrowserKeysSendThePageCommands)
{
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int command;
    } cases[] = {
        {Qt::Key_F5, Qt::NoModifier, ids::cmd::Refresh},
        {Qt::Key_R, Qt::ControlModifier, ids::cmd::Refresh},
        {Qt::Key_Left, Qt::AltModifier, ids::cmd::Back},
        {Qt::Key_Right, Qt::AltModifier, ids::cmd::Forward},
        {Qt::Key_P, Qt::ControlModifier, ids::cmd::Print},
        {Qt::Key_Equal, Qt::ControlModifier, ids::cmd::ZoomIn},
        {Qt::Key_Minus, Qt::ControlModifier, ids::cmd::ZoomOut},
        {Qt::Key_0, Qt::ControlModifier, ids::cmd::Zoom100},
    };
    for (const auto &c : cases) {
        page->setFocus();
        spy.received.clear();
        // The keys go to a text field, which has its own use for some of them, so this also shows
        // that the command wins over the field.
        key(c.key, c.modifiers);
        EXPECT_EQ(spy.received, QList<int>{c.command}) << c.key;
    }
}

TEST_F(KeyboardTest, ShiftF10OpensTheContextMenuOfATextField)
{
    page->setFocus();
    key(Qt::Key_F10, Qt::ShiftModifier);
    // The menu may open only after further events, so this keeps the event loop running until a
    // popup is there.
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // Qt's own entries, in Chinese.
    QStringList texts;
    for (QAction *action : menu->actions())
        texts << action->text();
    EXPECT_FALSE(texts.join(QString()).contains(QLatin1String("Copy"))) << texts.join(u',').toStdString();
    // An open popup would take the keys of whatever runs next.
    menu->close();
}

TEST(LinkButtonKeys, SpaceOpensTheLinkLikeAPress)
{
    platform::RecordingShell shell;
    CButtonST link(shell, QStringLiteral("立即修复"));
    link.setLinkAddress(QStringLiteral("https://example.org/get"));
    link.show();
    link.setFocus();
    QTest::keyClick(&link, Qt::Key_Space);
    EXPECT_EQ(shell.openedAddresses, QStringList{QStringLiteral("https://example.org/get")});
    // A mouse press opens at once; the click that follows opens nothing more.
    QTest::mouseClick(&link, Qt::LeftButton);
    // One address from Space and one from the mouse press make 2; a release that opened the link
    // again would make 3.
    EXPECT_EQ(shell.openedAddresses.size(), 2);
}

} // namespace
