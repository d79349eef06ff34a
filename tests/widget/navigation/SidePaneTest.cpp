#include "navigation/CCalendarBar.h"
#include "navigation/CLeftBaseTab.h"
#include "navigation/KestrelCNBCTab.h"
#include "navigation/KestrelClientChgCertTab.h"
#include "navigation/KestrelDetectorTab.h"
#include "navigation/KestrelMapTab.h"
#include "navigation/KestrelStockTab.h"
#include "navigation/KestrelWeiBoTab.h"
#include "navigation/LoginKestrel.h"
#include "notes/NoteDays.h"
#include "notes/NotesStore.h"
#include "notes/SetMessageDialog.h"
#include "platform/testing/RecordingUserMessages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QInputMethodEvent>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCharFormat>

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace ctl = ids::ctl::notes;
using notes::NotesStore;

bool isBold(CLeftBaseTab &pane, const QDate &day)
{
    return pane.calendar()->dateTextFormat(day).fontWeight() == QFont::Bold;
}

class SidePaneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        window.resize(600, 500);
    }

    // A pane in a plain main window, as the navigation pane would hold it.
    CLeftBaseTab &makePane()
    {
        pane = new CCalendarBar(context);
        window.setCentralWidget(pane);
        window.show();
        pane->calendar()->setCurrentPage(2010, 11);
        return *pane;
    }

    void write(const char16_t *key, const char16_t *text)
    {
        ASSERT_EQ(store.WriteNote(QString::fromUtf16(key), QString::fromUtf16(text)), NotesStore::ChangeResult::Done);
    }

    QTemporaryDir dir;
    NotesStore store{dir.filePath(QStringLiteral("message.xml"))};
    platform::RecordingUserMessages messages;
    std::int64_t selectedDate = 0;
    int noteSaveMode = 0;
    notes::NotesContext context{store, ResourceTable::builtIn(), messages, selectedDate, noteSaveMode};
    QMainWindow window;
    CLeftBaseTab *pane = nullptr;
};

TEST_F(SidePaneTest, CalendarKeepsItsMarginsWhenResized)
{
    CLeftBaseTab &p = makePane();
    window.setCentralWidget(nullptr);
    p.setParent(nullptr);
    std::unique_ptr<CLeftBaseTab> owned(&p);
    const QSize sizes[] = {{250, 400}, {400, 300}, {21, 21}, {10, 10}};
    for (const QSize &size : sizes) {
        p.resize(size);
        p.show();
        EXPECT_EQ(p.calendar()->geometry(),
                  QRect(10, 0, std::max(size.width() - 20, 0), std::max(size.height() - 20, 0)))
            << size.width() << "x" << size.height();
    }
    EXPECT_EQ(p.calendar()->property("dialogControlId").toInt(), 1);
    EXPECT_TRUE(p.windowTitle().isEmpty());
    EXPECT_FALSE(p.calendar()->accessibleName().isEmpty());
}

TEST_F(SidePaneTest, DaysWithNotesAreBoldInTheShownMonthAndItsNeighbours)
{
    write(u"20101031", u"a");
    write(u"20101201", u"b");
    write(u"20100915", u"c");
    CLeftBaseTab &p = makePane();
    EXPECT_TRUE(isBold(p, QDate(2010, 10, 31)));
    EXPECT_TRUE(isBold(p, QDate(2010, 12, 1)));
    EXPECT_FALSE(isBold(p, QDate(2010, 11, 5)));
    EXPECT_FALSE(isBold(p, QDate(2010, 9, 15))) << "two months away";

    // Turning the page asks for the marks of the new months.
    p.calendar()->setCurrentPage(2010, 10);
    EXPECT_TRUE(isBold(p, QDate(2010, 9, 15)));
    EXPECT_TRUE(isBold(p, QDate(2010, 10, 31)));
    EXPECT_FALSE(isBold(p, QDate(2010, 12, 1)));
}

// Picking a day, adding a note and closing the dialog makes the day bold;
// deleting it removes the mark.
TEST_F(SidePaneTest, PickAddCloseMarksTheDayAndDeleteUnmarksIt)
{
    CLeftBaseTab &p = makePane();
    notes::SetMessageDialog *dialog = p.notesDialog();
    const QDate day(2010, 11, 5);
    ASSERT_FALSE(isBold(p, day));

    emit p.calendar()->clicked(day);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(selectedDate, notes::NoteDays::localMidnight(day));
    EXPECT_EQ(dialog->selectedDay(), day);

    dialog->control<QPushButton>(ctl::AddModify)->click();
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("开会"));
    QApplication::sendEvent(dialog->control<QPlainTextEdit>(ctl::Content), &typed);
    dialog->control<QPushButton>(ctl::Save)->click();
    EXPECT_FALSE(isBold(p, day)) << "marks follow when the dialog closes";
    dialog->control<QPushButton>(ctl::Close)->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(isBold(p, day));

    emit p.calendar()->clicked(day);
    ASSERT_TRUE(dialog->isVisible());
    dialog->control<QPushButton>(ctl::Delete)->click();
    dialog->control<QPushButton>(ctl::Save)->click();
    dialog->reject();
    EXPECT_FALSE(isBold(p, day));
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(SidePaneTest, WithoutAFileNothingIsBoldAndPickingStillOpensTheDialog)
{
    CLeftBaseTab &p = makePane();
    for (int d = 1; d <= 30; ++d)
        EXPECT_FALSE(isBold(p, QDate(2010, 11, d)));
    emit p.calendar()->clicked(QDate(2010, 11, 20));
    EXPECT_TRUE(p.notesDialog()->isVisible());
    p.notesDialog()->reject();
}

TEST_F(SidePaneTest, AnUnreadableFileAfterTheDialogKeepsTheMarks)
{
    write(u"20101105", u"a");
    CLeftBaseTab &p = makePane();
    ASSERT_TRUE(isBold(p, QDate(2010, 11, 5)));
    emit p.calendar()->clicked(QDate(2010, 11, 5));
    ASSERT_TRUE(QFile::remove(store.filePath()));
    ASSERT_TRUE(QDir().mkdir(store.filePath()));
    p.notesDialog()->reject();
    EXPECT_TRUE(isBold(p, QDate(2010, 11, 5)));
    // A fresh request for marks gets none.
    p.calendar()->setCurrentPage(2010, 12);
    EXPECT_FALSE(isBold(p, QDate(2010, 11, 5)));
}

TEST_F(SidePaneTest, ComputeDayStatesFillsThePanesBuffer)
{
    write(u"20101031", u"a");
    write(u"20101201", u"b");
    CLeftBaseTab &p = makePane();
    EXPECT_EQ(p.ComputeDayStates({2010, 10, 3}), NotesStore::FileState::Loaded);
    EXPECT_EQ(p.dayStates(), (std::vector<std::uint32_t>{1u << 30, 0, 1u}));
}

TEST_F(SidePaneTest, EachPaneClassKeepsItsName)
{
    const std::pair<std::unique_ptr<CLeftBaseTab>, const char *> panes[] = {
        {std::make_unique<CCalendarBar>(context), "CCalendarBar"},
        {std::make_unique<KestrelCNBCTab>(context), "KestrelCNBCTab"},
        {std::make_unique<KestrelStockTab>(context), "KestrelStockTab"},
        {std::make_unique<KestrelMapTab>(context), "KestrelMapTab"},
        {std::make_unique<KestrelDetectorTab>(context), "KestrelDetectorTab"},
        {std::make_unique<KestrelWeiBoTab>(context), "KestrelWeiBoTab"},
        {std::make_unique<LoginKestrel>(context), "LoginKestrel"},
        {std::make_unique<KestrelClientChgCertTab>(context), "KestrelClientChgCertTab"},
    };
    for (const auto &[pane, name] : panes) {
        EXPECT_STREQ(pane->metaObject()->className(), name);
        EXPECT_TRUE(pane->inherits("CLeftBaseTab"));
    }
}

} // namespace
