/*
 * Drives a real notes dialog over a store in a temporary folder and checks which controls are
 * enabled, what the store holds and which messages were recorded. The fixture keeps one dialog for
 * a whole test: open() writes the day into the shared selectedDate and shows the dialog, which
 * then takes up the day and its note anew. A test that changes the store or the day from outside
 * therefore hides the dialog first and opens it again. The failure tests leave a cause in place
 * for one Save, then remove it and press Save a second time.
 */
#include "notes/NoteDays.h"
#include "notes/NotesFileLock.h"
#include "notes/NotesStore.h"
#include "notes/SetMessageDialog.h"
#include "platform/testing/RecordingUserMessages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QInputMethodEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

namespace ctl = ids::ctl::notes;
using notes::NoteDays;
using notes::NotesStore;
using notes::SetMessageDialog;

// The enabled state of the controls that change with the dialog's state.
struct Controls {
    bool content, addModify, del, save, discard;
    // Comparing the whole set at once also catches a control that was left enabled by mistake, not
    // just the one a test has in mind.
    bool operator==(const Controls &) const = default;
};
// Lets a failed EXPECT_EQ print the five flags by name instead of the raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const Controls &c)
{
    return os << "content " << c.content << " add " << c.addModify << " delete " << c.del << " save " << c.save
              << " discard " << c.discard;
}

// The values follow the member order: content, add/modify, delete, save, discard. A started edit
// and a started delete differ only in the first, since the text may not be changed while a delete
// waits for Save.
constexpr Controls kViewingNoNote{false, true, false, false, false};
constexpr Controls kViewingNote{false, true, true, false, false};
constexpr Controls kEditing{true, false, false, true, true};
constexpr Controls kDeleting{false, false, false, true, true};

class NotesDialogTest : public ::testing::Test {
protected:
    // A fatal failure here, also one inside open(), makes GoogleTest skip the test body, so the
    // tests may take a visible dialog for granted.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        open(QDate(2010, 11, 5));
    }

    void open(const QDate &day)
    {
        // Set before show(), because the dialog picks the day up from this variable when it is
        // shown. Calling show() on a visible dialog does nothing, hence the hide() before each
        // later open().
        selectedDate = NoteDays::localMidnight(day);
        if (!dialog)
            dialog = std::make_unique<SetMessageDialog>(context);
        dialog->show();
        ASSERT_TRUE(dialog->isVisible());
    }

    template <class T>
    T *control(int id) const
    {
        T *widget = dialog->control<T>(id);
        // Not an ASSERT, which cannot be used in a function that returns a value. The id in the
        // output tells which control was missing.
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    // click() does nothing on a disabled button, so a press counts only in a state that offers the
    // button.
    void press(int id) { control<QPushButton>(id)->click(); }
    QString shownText() { return control<QPlainTextEdit>(ctl::Content)->toPlainText(); }
    QString label() { return control<QLabel>(ctl::DateLabel)->text(); }
    void type(const QString &text)
    {
        auto *edit = control<QPlainTextEdit>(ctl::Content);
        // With everything selected, the committed text replaces the old text instead of being
        // added to it. To append, the tests call commit() directly.
        edit->selectAll();
        commit(edit, text);
    }
    // Chinese text arrives from the input method, not as key presses.
    static void commit(QWidget *edit, const QString &text)
    {
        QInputMethodEvent event;
        event.setCommitString(text);
        // sendEvent() delivers the event before it returns, so the text can be checked on the next
        // line.
        QApplication::sendEvent(edit, &event);
    }
    Controls controls()
    {
        return {control<QPlainTextEdit>(ctl::Content)->isEnabled(), control<QPushButton>(ctl::AddModify)->isEnabled(),
                control<QPushButton>(ctl::Delete)->isEnabled(), control<QPushButton>(ctl::Save)->isEnabled(),
                control<QPushButton>(ctl::Discard)->isEnabled()};
    }

    // Declared first because the members are built in this order: the store needs the folder's
    // path and the context needs the store, the messages and both variables. Destruction runs
    // backwards, so the dialog goes before all that it uses and the folder goes last.
    QTemporaryDir dir;
    NotesStore store{dir.filePath(QStringLiteral("message.xml"))};
    platform::RecordingUserMessages messages;
    std::int64_t selectedDate = 0;
    // Starts at a value that no test expects. The tests look for 1 after Add/Modify and 0 after
    // Delete, so either one proves that the dialog wrote it through the context.
    int noteSaveMode = -1;
    notes::NotesContext context{store, ResourceTable::builtIn(), messages, selectedDate, noteSaveMode};
    std::unique_ptr<SetMessageDialog> dialog;
};

TEST_F(NotesDialogTest, StartsOnThePickedDayWithTheTemplate)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("编辑选择日期信息"));
    // The expected size goes through the dialog's own unit conversion, so the test does not depend
    // on how many pixels a unit has here.
    EXPECT_EQ(dialog->size(), dialog->units().toPixels(QSize(414, 258)));
    EXPECT_EQ(dialog->selectedDay(), QDate(2010, 11, 5));
    EXPECT_EQ(label(), QStringLiteral("2010年11月05日"));
    EXPECT_EQ(controls(), kViewingNoNote);
    EXPECT_TRUE(shownText().isEmpty());
    EXPECT_FALSE(dialog->windowIcon().isNull());
}

TEST_F(NotesDialogTest, AddSaveThenViewReadOnlyThenModify)
{
    press(ctl::AddModify);
    EXPECT_EQ(controls(), kEditing);
    EXPECT_EQ(noteSaveMode, 1);
    // A widget has focus only in the active window, and a test run may never get its window
    // activated; focus is then not demanded.
    EXPECT_TRUE(control<QPlainTextEdit>(ctl::Content)->hasFocus() || !dialog->isActiveWindow());
    type(QStringLiteral("第一行"));
    // Ctrl+Return has to break the line within the text. The break is stored as "\r\n" but shown
    // as "\n", which the checks after Save tell apart.
    QTest::keyClick(control<QPlainTextEdit>(ctl::Content), Qt::Key_Return, Qt::ControlModifier);
    commit(control<QPlainTextEdit>(ctl::Content), QStringLiteral("第二行"));
    press(ctl::Save);
    EXPECT_EQ(store.ReadNote(u"20101105"_s).text, QStringLiteral("第一行\r\n第二行"));
    EXPECT_EQ(controls(), kViewingNote);
    EXPECT_EQ(shownText(), QStringLiteral("第一行\n第二行"));

    // Reopened on that day: shown read-only, Delete offered.
    dialog->hide();
    open(QDate(2010, 11, 5));
    EXPECT_EQ(controls(), kViewingNote);
    EXPECT_EQ(shownText(), QStringLiteral("第一行\n第二行"));

    // Modify keeps the text for changing; Save replaces it in place.
    press(ctl::AddModify);
    EXPECT_EQ(shownText(), QStringLiteral("第一行\n第二行"));
    type(QStringLiteral("改过"));
    press(ctl::Save);
    EXPECT_EQ(store.ReadNote(u"20101105"_s).text, QStringLiteral("改过"));
    // A single date shows that the second Save replaced the note and did not add another entry for
    // the day.
    EXPECT_EQ(store.ReadNoteDates(), QStringList{u"20101105"_s});
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(NotesDialogTest, DeleteThenSaveRemovesTheNote)
{
    // Written behind the back of the open dialog, which still shows the day as empty with Delete
    // disabled. Only the hide and open that follow make Delete available.
    ASSERT_EQ(store.WriteNote(u"20101105"_s, u"x"_s), NotesStore::ChangeResult::Done);
    dialog->hide();
    open(QDate(2010, 11, 5));
    press(ctl::Delete);
    EXPECT_EQ(controls(), kDeleting);
    EXPECT_EQ(noteSaveMode, 0);
    // Delete by itself changes nothing in the store. The text stays in view until Save carries the
    // delete out.
    EXPECT_EQ(shownText(), u"x"_s);
    press(ctl::Save);
    EXPECT_FALSE(store.ReadNote(u"20101105"_s).found);
    EXPECT_EQ(controls(), kViewingNoNote);
    EXPECT_TRUE(shownText().isEmpty());
}

TEST_F(NotesDialogTest, DiscardAndChangingTheDayDropTheStartedChange)
{
    press(ctl::AddModify);
    type(u"typed"_s);
    press(ctl::Discard);
    EXPECT_EQ(controls(), kViewingNoNote);
    EXPECT_FALSE(store.ReadNoteDates().size());

    press(ctl::AddModify);
    type(u"typed"_s);
    // Picking a day drops the typed text without asking and without saving it.
    control<QCalendarWidget>(ctl::Calendar)->setSelectedDate(QDate(2010, 11, 9));
    EXPECT_EQ(controls(), kViewingNoNote);
    EXPECT_TRUE(shownText().isEmpty());
    EXPECT_EQ(label(), QStringLiteral("2010年11月09日"));
    // Neither the dropped changes nor the reads before them may create the file.
    EXPECT_FALSE(QFile::exists(store.filePath()));
}

TEST_F(NotesDialogTest, EmptyContentIsRefusedAndTheStateKept)
{
    press(ctl::AddModify);
    press(ctl::Save);
    // Fatal, since the next lines index the first message.
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text, QStringLiteral("请填写内容"));
    EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("Kestrelview"));
    EXPECT_EQ(controls(), kEditing);
    EXPECT_FALSE(QFile::exists(store.filePath()));

    // Spaces are content.
    type(u"  "_s);
    press(ctl::Save);
    EXPECT_EQ(store.ReadNote(u"20101105"_s).text, u"  "_s);
}

TEST_F(NotesDialogTest, AnEmptyStoredNoteCannotBeDeleted)
{
    // A note with empty text still counts as found, so the view offers Delete. Save then refuses
    // with the message for empty content, because that check covers a started delete as well as an
    // edit.
    ASSERT_EQ(store.WriteNote(u"20101105"_s, QString()), NotesStore::ChangeResult::Done);
    dialog->hide();
    open(QDate(2010, 11, 5));
    EXPECT_EQ(controls(), kViewingNote);
    press(ctl::Delete);
    press(ctl::Save);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("请填写内容")});
    EXPECT_TRUE(store.ReadNote(u"20101105"_s).found);
}

TEST_F(NotesDialogTest, DayButtonsMoveOneDayAcrossTheYearAndStopAtTheRange)
{
    struct Case {
        QDate start;
        int button;
        QDate expected;
        const char *label;
    };
    // Covers both directions across a year's end, the leap day of 2012 and the two ends of the
    // range, where the day must stay as it is.
    const Case cases[] = {
        {QDate(2010, 12, 31), ctl::NextDay, QDate(2011, 1, 1), "2011年01月01日"},
        {QDate(2011, 1, 1), ctl::PreviousDay, QDate(2010, 12, 31), "2010年12月31日"},
        {QDate(2012, 2, 28), ctl::NextDay, QDate(2012, 2, 29), "2012年02月29日"},
        {QDate(1970, 1, 1), ctl::PreviousDay, QDate(1970, 1, 1), "1970年01月01日"},
        {QDate(3000, 12, 31), ctl::NextDay, QDate(3000, 12, 31), "3000年12月31日"},
    };
    for (const Case &c : cases) {
        dialog->hide();
        open(c.start);
        // Starts an edit so that the day button has something to drop. This holds at the ends of
        // the range too: Previous on 1 January 1970 keeps the day, yet the dialog must be back to
        // viewing.
        press(ctl::AddModify);
        press(c.button);
        EXPECT_EQ(dialog->selectedDay(), c.expected) << c.label;
        EXPECT_EQ(label(), QString::fromUtf8(c.label));
        EXPECT_EQ(controls(), kViewingNoNote) << c.label;
    }
}

// Local time follows Berlin's rules for the life of this object (written out,
// so that the test needs no time zone database): 26 March 2023 had 23
// hours, 29 October 2023 had 25.
class BerlinTime {
public:
    // qgetenv() gives an empty array both for an unset TZ and for an empty one, and the two mean
    // different zones. The flag keeps them apart, so that the destructor can restore the exact
    // state.
    BerlinTime() : m_saved(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ"))
    {
        // In the POSIX notation the -1 means one hour east of UTC. Summer time begins on the last
        // Sunday of March at 02:00, the default hour, and ends on the last Sunday of October at
        // 03:00. The C library takes up a new TZ for certain only after tzset().
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        ::tzset();
    }
    ~BerlinTime()
    {
        if (m_wasSet)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        ::tzset();
    }

private:
    QByteArray m_saved;
    bool m_wasSet;
};

TEST_F(NotesDialogTest, DayButtonsMoveByCalendarDayWhereClocksChange)
{
    // SetUp() opened the dialog under the former zone. Each case therefore works out its midnight
    // anew under this one and reopens the dialog.
    const BerlinTime berlin;
    // The zone is in effect: 24 hours after the start of 29 October is still that day.
    ASSERT_EQ(NoteDays::localDay(NoteDays::localMidnight(QDate(2023, 10, 29)) + 86400), QDate(2023, 10, 29));
    struct Case {
        QDate start;
        int button;
        QDate expected;
    };
    // Two cases would go wrong if a step were a plain 86400 seconds. Back from 27 March 00:00 that
    // gives 25 March 23:00, a day too far; on from 29 October 00:00 it gives 29 October 23:00, the
    // same day.
    const Case cases[] = {
        {QDate(2023, 3, 25), ctl::NextDay, QDate(2023, 3, 26)},
        {QDate(2023, 3, 26), ctl::NextDay, QDate(2023, 3, 27)},
        {QDate(2023, 3, 27), ctl::PreviousDay, QDate(2023, 3, 26)},
        {QDate(2023, 3, 26), ctl::PreviousDay, QDate(2023, 3, 25)},
        {QDate(2023, 10, 28), ctl::NextDay, QDate(2023, 10, 29)},
        {QDate(2023, 10, 29), ctl::NextDay, QDate(2023, 10, 30)},
        {QDate(2023, 10, 30), ctl::PreviousDay, QDate(2023, 10, 29)},
        {QDate(2023, 10, 29), ctl::PreviousDay, QDate(2023, 10, 28)},
    };
    for (const Case &c : cases) {
        dialog->hide();
        open(c.start);
        ASSERT_EQ(dialog->selectedDay(), c.start);
        press(c.button);
        EXPECT_EQ(dialog->selectedDay(), c.expected) << c.start.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(label(), NoteDays::label(c.expected));
    }
}

TEST_F(NotesDialogTest, DaysOutsideTheSupportedRangeCannotBePicked)
{
    auto *calendar = control<QCalendarWidget>(ctl::Calendar);
    EXPECT_EQ(calendar->minimumDate(), QDate(1970, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(3000, 12, 31));
    // One day before the minimum, while the dialog is on a day in 2010: the selection must land on
    // the nearest allowed day rather than stay or leave the range.
    calendar->setSelectedDate(QDate(1969, 12, 31));
    EXPECT_EQ(dialog->selectedDay(), QDate(1970, 1, 1));
}

// After the message the typed text is still there, ready to be saved again
// once the cause is gone, or to be copied.
TEST_F(NotesDialogTest, FailedChangesAreToldWithTheFileAndKeepTheText)
{
    // Declared before the cases, whose lambdas capture it by reference. It holds the file's lock
    // from prepare until repair resets it.
    std::optional<notes::NotesFileLock> otherRun;
    struct Case {
        const char *name;
        std::function<void(const QString &path)> prepare;
        int textId;
        std::function<void(const QString &path)> repair;
    };
    const Case cases[] = {
        {"unwritable", [](const QString &path) { QFile f(QFileInfo(path).path()); (void)f; }, ids::str::NotesWriteFailed,
         [](const QString &path) { QFile::remove(QFileInfo(path).path()); }},
        {"malformed", [](const QString &path) { QFile f(path); f.open(QIODevice::WriteOnly); f.write("<Messages>"); },
         ids::str::NotesMalformed, [](const QString &path) { QFile::remove(path); }},
        {"unreadable", [](const QString &path) { QDir().mkpath(path); }, ids::str::NotesUnreadable,
         [](const QString &path) { QDir().rmdir(path); }},
        // Another run of the program in the middle of a save.
        {"busy", [&](const QString &path) { otherRun.emplace(path); }, ids::str::NotesBusy,
         [&](const QString &) { otherRun.reset(); }},
    };
    for (const Case &c : cases) {
        QTemporaryDir caseDir;
        // The unwritable case puts the file inside a plain file.
        QString path = caseDir.filePath(u"message.xml"_s);
        // Nothing can be created below a plain file, so the save must fail. The repair removes
        // that file, and the second Save then passes only if the missing folder gets made.
        if (QByteArray(c.name) == "unwritable") {
            QFile blocker(caseDir.filePath(u"blocker"_s));
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
            path = caseDir.filePath(u"blocker/message.xml"_s);
        }
        c.prepare(path);
        NotesStore caseStore(path);
        // The busy case holds the lock in this same thread and lets go only after the click has
        // returned, so a longer wait could not succeed and would just slow the test.
        caseStore.setLockWait({std::chrono::milliseconds(0), std::chrono::milliseconds(50), {}});
        notes::NotesContext caseContext{caseStore, ResourceTable::builtIn(), messages, selectedDate, noteSaveMode};
        SetMessageDialog caseDialog(caseContext);
        caseDialog.show();
        // Drops whatever was reported while the dialog was being shown, so that the count below is
        // about the change alone.
        messages.clear();
        caseDialog.control<QPushButton>(ctl::AddModify)->click();
        QTest::keyClicks(caseDialog.control<QPlainTextEdit>(ctl::Content), u"x"_s);
        caseDialog.control<QPushButton>(ctl::Save)->click();
        ASSERT_EQ(messages.messages().size(), 1u) << c.name;
        EXPECT_EQ(messages.messages()[0].caption, QStringLiteral("Kestrelview"));
        EXPECT_EQ(messages.messages()[0].text, ResourceTable::builtIn().string(c.textId).arg(path)) << c.name;
        EXPECT_EQ(messages.messages()[0].owner, &caseDialog);

        auto *content = caseDialog.control<QPlainTextEdit>(ctl::Content);
        EXPECT_EQ(content->toPlainText(), u"x"_s) << c.name;
        EXPECT_TRUE(content->isEnabled()) << c.name;
        EXPECT_TRUE(caseDialog.control<QPushButton>(ctl::Save)->isEnabled()) << c.name;
        EXPECT_TRUE(caseDialog.control<QPushButton>(ctl::Discard)->isEnabled()) << c.name;
        c.repair(path);
        // Nothing is typed again: the kept text and the still started edit must be enough. The
        // message count staying at 1 shows that this Save met no trouble.
        caseDialog.control<QPushButton>(ctl::Save)->click();
        EXPECT_EQ(messages.messages().size(), 1u) << c.name;
        EXPECT_EQ(caseStore.ReadNote(NoteDays::dateKey(caseDialog.selectedDay())).text, u"x"_s) << c.name;
    }
}

// A file nobody may write stays as it is, also for a program run as root;
// the started delete stays started.
TEST_F(NotesDialogTest, RefusedDeleteKeepsTheNoteShown)
{
    ASSERT_EQ(store.WriteNote(u"20101105"_s, u"旧的"_s), NotesStore::ChangeResult::Done);
    // Mode bits do not hold root back, so for this to pass under root the store has to look at the
    // permissions itself.
    ASSERT_TRUE(QFile::setPermissions(store.filePath(), QFileDevice::ReadOwner));
    dialog->hide();
    open(QDate(2010, 11, 5));
    press(ctl::Delete);
    press(ctl::Save);
    EXPECT_EQ(messages.texts(),
              QStringList{ResourceTable::builtIn().string(ids::str::NotesWriteFailed).arg(store.filePath())});
    EXPECT_EQ(controls(), kDeleting);
    EXPECT_EQ(shownText(), u"旧的"_s);

    ASSERT_TRUE(QFile::setPermissions(store.filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Delete is not pressed again; the delete that was refused is still pending and this Save
    // completes it.
    press(ctl::Save);
    EXPECT_FALSE(store.ReadNote(u"20101105"_s).found);
    EXPECT_EQ(controls(), kViewingNoNote);
}

TEST_F(NotesDialogTest, CloseAndEscapeEndWithCancel)
{
    // The spy watches the one dialog that is used twice, so its count runs on from 1 to 2. Close
    // has hidden the dialog, hence the open() before Escape is tried.
    QSignalSpy finished(dialog.get(), &QDialog::finished);
    press(ctl::Close);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    open(QDate(2010, 11, 5));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    ASSERT_EQ(finished.count(), 2);
    EXPECT_EQ(finished.at(1).at(0).toInt(), int(QDialog::Rejected));
}

} // namespace
