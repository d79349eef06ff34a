#include "healthcheck/dialog/CListCtrlLink.h"
#include "platform/testing/RecordingShell.h"

#include <QCursor>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

TEST(LinkListRulesTest, CellKeyAndColumnUnderPointer)
{
    EXPECT_EQ(CListCtrlLink::cellKey(3, 4), QStringLiteral("3 x 4"));
    const QList<int> widths{60, 120, 160, 120, 40};   // the patch list's columns
    struct Case {
        const char *name;
        int pointerX, listLeft, item0X, originX;
        int column;
    };
    const Case cases[] = {
        {"first pixel", 100, 100, 0, 0, 0},
        {"last pixel of column 0", 159, 100, 0, 0, 0},
        {"first pixel of column 1", 160, 100, 0, 0, 1},
        {"install column", 100 + 460 + 5, 100, 0, 0, 4},
        {"right of the last column", 100 + 500, 100, 0, 0, CListCtrlLink::kNoColumn},
        {"scrolled 200 right since setup", 100 + 290, 100, -200, 0, 4},
        {"scrolled, then set up again", 100 + 300, 100, -200, -200, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CListCtrlLink::columnAt(c.pointerX, c.listLeft, c.item0X, c.originX, widths), c.column) << c.name;
}

class LinkListTest : public testing::Test {
protected:
    void SetUp() override
    {
        list = new CListCtrlLink(shell, &window);
        list->setGeometry(0, 0, 520, 200);
        const int widths[] = {60, 120, 160, 120, 40};
        for (int c = 0; c < 5; ++c)
            list->InsertColumn(c, QStringLiteral("h%1").arg(c), widths[c]);
        for (int row = 0; row < 3; ++row) {
            list->InsertItem(row, QStringLiteral("n%1").arg(row));
            list->RegisterPlainCell(row, 0);
            for (int c = 1; c < 4; ++c) {
                list->SetItemText(row, c, QStringLiteral("t%1%2").arg(row).arg(c));
                list->RegisterPlainCell(row, c);
            }
            list->SetLinkCell(row, 4, QStringLiteral("安装"), QStringLiteral("https://example.org/%1").arg(row));
        }
        list->SetupLinks();
        window.resize(600, 300);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QPoint cellCentre(int row, int column) const
    {
        return list->visualItemRect(list->topLevelItem(row)).topLeft()
             + QPoint(list->header()->sectionViewportPosition(column) + list->columnWidth(column) / 2,
                      list->visualItemRect(list->topLevelItem(row)).height() / 2);
    }

    void click(int row, int column)
    {
        const QPoint at(list->header()->sectionViewportPosition(column) + list->columnWidth(column) / 2,
                        list->visualItemRect(list->topLevelItem(row)).center().y());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }

    // The keyboard's cell is current without being selected; nothing ever is.
    bool anySelected() const
    {
        return !list->selectedItems().isEmpty() || list->selectionModel()->hasSelection();
    }

    platform::RecordingShell shell;
    QWidget window;
    CListCtrlLink *list = nullptr;
};

TEST_F(LinkListTest, LinkCellOpensItsAddressAndTurnsPurple)
{
    EXPECT_EQ(list->cellLook(2, 4)->colour, QColor(0, 0, 255));
    EXPECT_TRUE(list->cellLook(2, 4)->font.underline());
    EXPECT_EQ(list->cellLook(2, 1)->colour, QColor(Qt::black));
    EXPECT_FALSE(list->cellLook(2, 1)->font.underline());

    click(2, 4);
    EXPECT_EQ(shell.openedAddresses, QStringList{QStringLiteral("https://example.org/2")});
    EXPECT_TRUE(list->FindCell(2, 4)->visited);
    EXPECT_EQ(list->cellLook(2, 4)->colour, QColor(128, 0, 128));
    EXPECT_EQ(list->cellLook(1, 4)->colour, QColor(0, 0, 255));
    EXPECT_FALSE(anySelected());
}

TEST_F(LinkListTest, PlainCellsEmptyAreasAndFailedOpensSelectNothing)
{
    click(1, 2);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(10, list->viewport()->height() - 5));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cellCentre(0, 0));
    EXPECT_TRUE(shell.openedAddresses.isEmpty());
    EXPECT_FALSE(anySelected());

    shell.addressesFail = true;   // no handler: still counts as visited
    click(0, 4);
    EXPECT_TRUE(list->FindCell(0, 4)->visited);
    EXPECT_FALSE(anySelected());
}

TEST_F(LinkListTest, ColumnFoundWhileScrolledSideways)
{
    list->setFixedWidth(200);
    QApplication::processEvents();
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    ASSERT_GT(list->horizontalScrollBar()->value(), 0);
    click(1, 4);
    EXPECT_EQ(shell.openedAddresses, QStringList{QStringLiteral("https://example.org/1")});
}

TEST_F(LinkListTest, KeysSelectNothingButOpenTheLinkUnderThePointer)
{
    list->setFocus();
    QCursor::setPos(list->viewport()->mapToGlobal(QPoint(list->viewport()->width() - 5, 5)));
    QTest::keyClick(list, Qt::Key_Down);   // pointer right of the last column: nothing
    EXPECT_TRUE(shell.openedAddresses.isEmpty());
    EXPECT_FALSE(anySelected());

    QCursor::setPos(list->viewport()->mapToGlobal(cellCentre(0, 4)));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(shell.openedAddresses.size(), 1);
    EXPECT_FALSE(anySelected());
}

// The keyboard starts on the first link, moves it from row to row in its
// column and opens it with Enter or Space.
TEST_F(LinkListTest, EnterAndSpaceOpenTheFocusedLink)
{
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QCursor::setPos(list->viewport()->mapToGlobal(QPoint(list->viewport()->width() - 5, 5)));
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(list->hasFocus());
    EXPECT_EQ(list->focusedCell(), list->model()->index(0, 4));
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->focusedCell(), list->model()->index(1, 4));
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(shell.openedAddresses,
              (QStringList{QStringLiteral("https://example.org/0"), QStringLiteral("https://example.org/1")}));
    EXPECT_TRUE(list->FindCell(1, 4)->visited);
    EXPECT_FALSE(anySelected());
}

TEST_F(LinkListTest, RefillReplacesCellsUnderTheSameKeys)
{
    list->DeleteAllItems();
    EXPECT_NE(list->FindCell(2, 4), nullptr) << "records outlive the rows";
    list->InsertItem(0, QStringLiteral("x"));
    list->SetLinkCell(0, 4, QStringLiteral("安装"), QString());   // no address: plain text
    list->SetupLinks();
    EXPECT_EQ(list->cellLook(0, 4)->colour, QColor(Qt::black));
    click(0, 4);
    EXPECT_TRUE(shell.openedAddresses.isEmpty());
}
