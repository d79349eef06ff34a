/*
 * Walks the main window and several dialogs through their accessible interfaces and requires that
 * controls have names and that buttons click when their default action is run. The audit helpers
 * collect problems as text, which the tests print on failure. cellOf() and press() do the same for
 * single table cells, whose effects are then checked through signals or an opened dialog. The
 * audit needs widgets that are already shown, because it passes over invisible ones.
 */
#include "AccessibleAudit.h"
#include "FrameFixture.h"

#include "app/CAboutDlg.h"
#include "browser/CustomZoomDialog.h"
#include "frame/WindowManagerDialog.h"
#include "healthcheck/dialog/CListCtrlLink.h"
#include "healthcheck/dialog/CSafeToolDlg.h"
#include "navigation/CLeftBaseTab.h"
#include "navigation/COutlookBar.h"
#include "navigation/OutlookPageStack.h"
#include "notes/SetMessageDialog.h"
#include "platform/dialogkit/ScreenFit.h"
#include "platform/testing/RecordingShell.h"
#include "resources/ResourceIds.h"
#include "widget/healthcheck/FakeProbes.h"
#include "widgets/StartLoad.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLabel>
#include <QMdiArea>
#include <QTimer>
#include <QToolButton>

namespace {

std::string joined(const QStringList &problems)
{
    return problems.join(QLatin1Char('\n')).toStdString();
}

// The accessible cell of `view` that shows `index`.
QAccessibleInterface *cellOf(QAbstractItemView *view, const QModelIndex &index)
{
    // Finds the cell by its place on the screen, so header cells among the table's children need
    // no index arithmetic. An accessible rectangle is in global coordinates and visualRect() is
    // relative to the viewport, hence the mapping. The view must be shown and the index in sight;
    // without a match the result is null.
    QAccessibleInterface *table = QAccessible::queryAccessibleInterface(view);
    if (!table)
        return nullptr;
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface *cell = table->child(i);
        if (cell && cell->rect() == QRect(view->viewport()->mapToGlobal(view->visualRect(index).topLeft()),
                                          view->visualRect(index).size()))
            return cell;
    }
    return nullptr;
}

// Runs the first action, which counts as the default one, after checking that it is the press
// action. The ASSERTs leave only this helper, so callers check the cell themselves before they use
// it further.
void press(QAccessibleInterface *iface)
{
    ASSERT_NE(iface, nullptr);
    ASSERT_NE(iface->actionInterface(), nullptr);
    const QStringList names = iface->actionInterface()->actionNames();
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), QAccessibleActionInterface::pressAction());
    iface->actionInterface()->doAction(names.first());
}

using MainWindowAccessibility = FrameFixture;

TEST_F(MainWindowAccessibility, EveryControlIsNamedAndEveryButtonActsOnItsAction)
{
    // The walk finishes before any button is pressed, since a press may change the tree. The
    // buttons are held in QPointers, so one that is deleted by an earlier press is skipped.
    audit::Walk walk = audit::walkWidget(frame.get());
    // Guards against a walk that ends early: with hardly any objects visited, the list of problems
    // would be empty for the wrong reason.
    EXPECT_GT(walk.objects, 50);
    EXPECT_TRUE(walk.problems.isEmpty()) << joined(walk.problems);

    const QStringList dead = audit::pressEveryButton(walk.buttons);
    EXPECT_TRUE(dead.isEmpty()) << joined(dead);
    // The navigation pages are pushed, not ticked: their action chose them,
    // and each sent the pane back to its first page.
    EXPECT_EQ(frame->navigationPane()->pageContainer()->activePage(), 0);
    EXPECT_FALSE(spy.received.isEmpty()) << "the toolbar's buttons sent their commands";
}

TEST_F(MainWindowAccessibility, ToolbarPagesAndCalendarPartsHaveChineseNames)
{
    QStringList names;
    for (QToolButton *button : frame->findChildren<QToolButton *>()) {
        if (button->isVisible())
            names << QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name);
    }
    for (const QString &name : names) {
        // Words from English default names; finding one means that a button's name was left
        // untranslated.
        for (const char *english : {"Scroll", "Standard", "Customize", "Close", "Float"})
            EXPECT_FALSE(name.contains(QLatin1String(english))) << name.toStdString();
    }
    QCalendarWidget *calendar = frame->navigationPane()->sidePane(0)->calendar();
    // These are the object names QCalendarWidget gives its inner parts. Should one change, the
    // ASSERT below names the part that was not found.
    for (const char *part : {"qt_calendar_prevmonth", "qt_calendar_nextmonth", "qt_calendar_calendarview"}) {
        QWidget *widget = calendar->findChild<QWidget *>(QLatin1String(part));
        ASSERT_NE(widget, nullptr) << part;
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).isEmpty()) << part;
    }
    // Chinese month names on any desktop.
    auto *month = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(month, nullptr);
    EXPECT_TRUE(month->text().contains(QStringLiteral("月"))) << month->text().toStdString();
}

TEST_F(MainWindowAccessibility, CalendarDayActionOpensTheNotesDialogForThatDay)
{
    CLeftBaseTab *pane = frame->navigationPane()->sidePane(0);
    QCalendarWidget *calendar = pane->calendar();
    auto *days = calendar->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_NE(days, nullptr);
    // Row 3 of the table is a whole week of the shown month.
    const QModelIndex index = days->model()->index(3, 3);
    QAccessibleInterface *cell = cellOf(days, index);
    ASSERT_NE(cell, nullptr);
    // Read before the press and compared afterwards: a cell named "17" must open the dialog on day
    // 17.
    const QString day = cell->text(QAccessible::Name);
    EXPECT_FALSE(day.isEmpty());
    press(cell);
    // The dialog is open although press() has returned, so it does not block in a loop of its own
    // and can be examined here.
    ASSERT_TRUE(pane->notesDialog()->isVisible());
    EXPECT_EQ(QString::number(pane->notesDialog()->selectedDay().day()), day);
    pane->notesDialog()->reject();
}

// Dialogs are shown without their modal loop and walked.
class DialogAccessibility : public ::testing::Test {
protected:
    void SetUp() override { platform::UiLanguage::install(*qApp); }

    // Audits a dialog that is already shown, then presses its buttons except those mayPress turns
    // down. Best called last: once a press hides the dialog, its remaining buttons are no longer
    // visible and are passed over without a problem.
    void expectSound(QWidget *dialog, const std::function<bool(QAbstractButton *)> &mayPress = {})
    {
        audit::Walk walk = audit::walkWidget(dialog);
        EXPECT_GT(walk.objects, 2);
        EXPECT_TRUE(walk.problems.isEmpty()) << joined(walk.problems);
        const QStringList dead = audit::pressEveryButton(walk.buttons, mayPress);
        EXPECT_TRUE(dead.isEmpty()) << joined(dead);
    }

    // Members of the fixture, so they outlive the dialogs, which are local to the test bodies.
    platform::RecordingShell shell;
    platform::RecordingUserMessages messages;
};

TEST_F(DialogAccessibility, AboutBoxNamesItsPicture)
{
    CAboutDlg dialog(ResourceTable::builtIn());
    dialog.show();
    // Starts as false, so a box without any picture fails as well.
    bool named = false;
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (!label->pixmap().isNull())
            named = !QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name).isEmpty();
    }
    EXPECT_TRUE(named);
    expectSound(&dialog);
}

TEST_F(DialogAccessibility, NotesDialogReadsTheChosenDate)
{
    QTemporaryDir dir;
    notes::NotesStore store(dir.filePath(QStringLiteral("message.xml")));
    // Midnight local time on 5 November 2010, in seconds. The label must show the day with two
    // digits, as 05.
    std::int64_t selectedDate = QDateTime(QDate(2010, 11, 5), QTime(0, 0)).toSecsSinceEpoch();
    int saveMode = 0;
    notes::SetMessageDialog dialog(
        notes::NotesContext{store, ResourceTable::builtIn(), messages, selectedDate, saveMode});
    dialog.show();
    auto *date = dialog.control<QLabel>(ids::ctl::notes::DateLabel);
    ASSERT_NE(date, nullptr);
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(date)->text(QAccessible::Name).contains(
        QStringLiteral("2010年11月05日")));
    expectSound(&dialog);
}

TEST_F(DialogAccessibility, ZoomAndWindowDialogs)
{
    int zoom = 100;
    CustomZoomDialog zoomDialog(ResourceTable::builtIn(), zoom);
    zoomDialog.show();
    expectSound(&zoomDialog);

    // Declared before the dialog that receives its address, so it is destroyed after it.
    QMdiArea area;
    WindowManagerDialog windows(&area, ResourceTable::builtIn());
    windows.show();
    expectSound(&windows);
}

TEST_F(DialogAccessibility, SplashReadsTheStepItShows)
{
    StartLoad splash(ResourceTable::builtIn());
    splash.create();
    splash.showText(QStringLiteral("检测防火墙状态......"));
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(&splash);
    EXPECT_FALSE(window->text(QAccessible::Name).isEmpty());
    bool readsStep = false;
    // Any child may carry the step, but its name must equal the text exactly.
    for (int i = 0; i < window->childCount(); ++i)
        readsStep |= window->child(i)->text(QAccessible::Name) == QStringLiteral("检测防火墙状态......");
    EXPECT_TRUE(readsStep);
    splash.destroy();
}

TEST_F(DialogAccessibility, HealthCheckLinksAndInstallCellsAct)
{
    FakeProbes fake;
    fake.setPatches("apt/security.txt");
    QStringList antivirusNames;
    // The last argument decides how the dialog delays its work. This one ignores the requested
    // time and queues the step with a zero timer, so the checks still run from the event loop, one
    // after the other, but without waiting. The context object drops a queued step if it is
    // destroyed first.
    CSafeToolDlg dialog(ResourceTable::builtIn(), fake.probes(), shell, messages, antivirusNames,
                        [](int, QObject *context, std::function<void()> then) {
                            QTimer::singleShot(0, context, std::move(then));
                        });
    // Connected before the dialog is shown, so a run that starts with the showing cannot finish
    // unnoticed.
    QSignalSpy done(&dialog, &CSafeToolDlg::checksFinished);
    dialog.show();
    ASSERT_TRUE(done.wait(10000));
    // Never larger than the screen (the test screen is smaller than the
    // dialog's template): it is cut and its controls scroll.
    const QSize screen = platform::ScreenFit::availableArea(&dialog).size();
    EXPECT_LE(dialog.width(), screen.width());
    EXPECT_LE(dialog.height(), screen.height());

    // The rule of hyphens is not read.
    QWidget *rule = dialog.control(ids::ctl::health::Separator);
    ASSERT_NE(rule, nullptr);
    // The audit returns at once from an invisible object, so the rule needs no name.
    EXPECT_TRUE(QAccessible::queryAccessibleInterface(rule)->state().invisible);

    // An "安装" cell acts on its accessible action as on a click.
    auto *list = dialog.control<CListCtrlLink>(ids::ctl::health::PatchList);
    ASSERT_NE(list, nullptr);
    // Without a patch in the list there would be no row 0 to take the cell from.
    ASSERT_GT(list->topLevelItemCount(), 0);
    QSignalSpy installed(list, &CListCtrlLink::linkActivated);
    // Row 0, fifth column: the cell that offers the installation of the first patch.
    const QModelIndex install = list->model()->index(0, 4);
    QAccessibleInterface *cell = cellOf(list, install);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->text(QAccessible::Name), QStringLiteral("安装"));
    EXPECT_TRUE(cell->state().focusable);
    press(cell);
    // Exactly one signal: the action must neither be lost nor activate the link twice.
    EXPECT_EQ(installed.count(), 1);

    // Every button, the link-style repairs included, clicks on its action;
    // "立即体检" and "退出" are left for the end of the showing.
    expectSound(&dialog, [&](QAbstractButton *button) {
        return button != dialog.control(ids::ctl::health::RunAgain) && button != dialog.control(ids::ctl::health::Close);
    });
}

} // namespace
