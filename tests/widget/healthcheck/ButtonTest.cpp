/*
 * Checks the button's colour and text geometry by plain calls, then renders real buttons and
 * compares pixels, and last sends mouse events and reads which addresses the recording shell was
 * asked to open. Rendering grabs the widget directly, so a window is shown only where focus or
 * clicks matter. The caption tests rely on dark text standing out from a light face and a mid-grey
 * frame.
 */
#include "platform/testing/RecordingShell.h"
#include "widgets/ButtonLook.h"
#include "widgets/CButtonST.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Renders the button as the screen would show it.
QImage render(CButtonST &button)
{
    // A format without alpha lets pixels and whole images be compared by colour alone.
    return button.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// First and last row holding caption ink (dark pixels) inside the inner frame.
std::pair<int, int> inkRows(const QImage &image)
{
    // Both stay -1 when no ink is found, so callers check the first row before trusting a
    // difference.
    int first = -1, last = -1;
    for (int y = 3; y < image.height() - 3; ++y) {
        for (int x = 3; x < image.width() - 3; ++x) {
            // The limit lies below the frame's grey of 128 and far below the face, whose grey
            // value is about 237, so only text counts.
            if (qGray(image.pixel(x, y)) < 100) {
                if (first < 0)
                    first = y;
                last = y;
                // Leaves this row only; the outer loop goes on, so that last ends at the lowest
                // row with ink.
                break;
            }
        }
    }
    return {first, last};
}

struct ShiftCase {
    QColor colour;
    int shift;
    QColor expected;
};

} // namespace

TEST(ButtonLookTest, ColourShiftStopsAtTheBrightestChannel)
{
    const ShiftCase cases[] = {
        {QColor(214, 249, 255), 30, QColor(214, 249, 255)}, // the face: blue is full, no step
        {QColor(100, 100, 100), 30, QColor(130, 130, 130)},
        {QColor(100, 240, 100), 30, QColor(115, 255, 115)}, // green limits the step to 15
        {QColor(0, 0, 0), 0, QColor(0, 0, 0)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ButtonLook::shifted(c.colour, c.shift), c.expected) << c.colour.name().toStdString();
}

TEST(ButtonLookTest, TextSitsLowerOnTallButtons)
{
    // (height / 2) - 10 below the inner rectangle's top, rounded toward zero.
    EXPECT_EQ(ButtonLook::textRect(QRect(0, 0, 80, 20)).top(), 2);
    // The height halved is the whole button's: 40 / 2 - 10 = 10, plus the inner top of 2, gives
    // 12. The inner height of 36 would give 10. For 25 the offset of 2.5 becomes 2, and the top 4.
    EXPECT_EQ(ButtonLook::textRect(QRect(0, 0, 80, 40)).top(), 12);
    EXPECT_EQ(ButtonLook::textRect(QRect(0, 0, 80, 25)).top(), 4);
    EXPECT_EQ(ButtonLook::innerRect(QRect(0, 0, 80, 40)), QRect(2, 2, 76, 36));
}

TEST(ButtonDrawingTest, FaceInnerFrameAndHoverFrame)
{
    platform::RecordingShell shell;
    CButtonST button(shell, QString());
    button.resize(60, 20);
    const QColor face(214, 249, 255), grey(128, 128, 128);

    const QImage normal = render(button);
    EXPECT_EQ(at(normal, 0, 0), face);         // no outer frame
    EXPECT_EQ(at(normal, 59, 19), face);
    EXPECT_EQ(at(normal, 2, 2), grey);         // inner frame, 2 px in
    // The inner rectangle is 56 by 16 and starts at (2, 2), so its last pixel is at 2 + 56 - 1 =
    // 57 and 2 + 16 - 1 = 17.
    EXPECT_EQ(at(normal, 57, 17), grey);
    EXPECT_EQ(at(normal, 30, 2), grey);
    EXPECT_EQ(at(normal, 30, 10), face);

    // The events are sent straight to the button and handled before sendEvent returns, so the
    // result does not depend on where the real pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    ASSERT_TRUE(button.isHovering());
    const QImage hovered = render(button);
    EXPECT_EQ(at(hovered, 0, 0), grey);        // outer frame on the edge
    EXPECT_EQ(at(hovered, 59, 19), grey);
    EXPECT_EQ(at(hovered, 2, 2), grey);
    EXPECT_EQ(at(hovered, 1, 1), face);        // the face colour cannot brighten

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isHovering());
    EXPECT_EQ(render(button), normal);
}

// Pressed looks like released; a disabled button and the focused one can be
// told from the others.
TEST(ButtonDrawingTest, DisabledAndFocusedShowPressedLooksNormal)
{
    // Declared before the window, so the shell outlives the buttons, which the window deletes as
    // their parent.
    platform::RecordingShell shell;
    QWidget window;
    auto *button = new CButtonST(shell, QStringLiteral("立即体检"), &window);
    button->resize(80, 26);
    auto *other = new QPushButton(&window);
    other->move(0, 40);
    window.show();
    // A widget gets keyboard focus only in an active window; without the wait, hasFocus below
    // could be false.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus is parked on the other button, so that the reference image shows this one without it.
    other->setFocus();
    const QImage normal = render(*button);

    button->setDown(true);
    EXPECT_EQ(render(*button), normal);
    // Each state is undone before the next is set, so that a difference in the image has a single
    // cause. A disabled button could not take the focus either.
    button->setDown(false);
    button->setEnabled(false);
    EXPECT_NE(render(*button), normal);
    button->setEnabled(true);
    button->setFocus();
    ASSERT_TRUE(button->hasFocus());
    EXPECT_NE(render(*button), normal);
}

TEST(ButtonDrawingTest, CaptionStartsTenPixelsLowerOnAFortyPixelButton)
{
    platform::RecordingShell shell;
    CButtonST low(shell, QStringLiteral("立即修复"));
    CButtonST tall(shell, QStringLiteral("立即修复"));
    low.resize(80, 20);
    tall.resize(80, 40);
    const auto [lowFirst, lowLast] = inkRows(render(low));
    const auto [tallFirst, tallLast] = inkRows(render(tall));
    ASSERT_GE(lowFirst, 3) << "the caption is drawn";
    // Both captions are the same, so only the text offset differs: 20 / 2 - 10 = 0 against 40 / 2
    // - 10 = 10.
    EXPECT_EQ(tallFirst - lowFirst, 10);
    EXPECT_EQ(tallLast - lowLast, 10);
}

TEST(ButtonDrawingTest, LongCaptionWrapsInsideTheInnerRectangle)
{
    platform::RecordingShell shell;
    CButtonST narrow(shell, QStringLiteral("abc defgh ijklm nopq"));
    CButtonST wide(shell, QStringLiteral("abc defgh ijklm nopq"));
    narrow.resize(50, 80);
    wide.resize(400, 80);
    const auto [nFirst, nLast] = inkRows(render(narrow));
    const auto [wFirst, wLast] = inkRows(render(wide));
    ASSERT_GE(wFirst, 0);
    // At 400 pixels the caption fits on one line, so this is the ink height of a single line and
    // the measure for the wrapped one.
    const int oneLine = wLast - wFirst;
    EXPECT_GT(nLast - nFirst, 2 * oneLine) << "several lines";
    const QImage image = render(narrow);
    // Without hovering there is no outer frame, so the leftmost column must be pure face colour in
    // every row.
    for (int y = 0; y < image.height(); ++y)    // nothing spills over the frame
        EXPECT_EQ(at(image, 0, y), QColor(214, 249, 255));
}

TEST(ButtonLinkTest, OpensOnPressBeforeReleaseAndOnlyWithAnAddress)
{
    platform::RecordingShell shell;
    QWidget window;
    auto *link = new CButtonST(shell, QStringLiteral("  立即修复    "), &window);
    auto *plain = new CButtonST(shell, QStringLiteral("退出"), &window);
    link->setGeometry(0, 0, 80, 20);
    plain->setGeometry(0, 30, 80, 20);
    link->setLinkAddress(QStringLiteral("https://example.org/a"));
    window.show();

    QTest::mousePress(link, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(shell.openedAddresses, QStringList{QStringLiteral("https://example.org/a")});
    // (200, 200) is outside the 80 by 20 button, so this release makes no click. The one recorded
    // address must have come from the press.
    QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(200, 200)); // let go elsewhere
    EXPECT_EQ(shell.openedAddresses.size(), 1);

    QTest::mousePress(link, Qt::RightButton, {}, QPoint(10, 10));
    QTest::mouseRelease(link, Qt::RightButton, {}, QPoint(10, 10));
    // This button was given no address, so even a full left click must leave the count at 1.
    QTest::mouseClick(plain, Qt::LeftButton);
    EXPECT_EQ(shell.openedAddresses.size(), 1);
}

TEST(ButtonLinkTest, StillClicksLikeAPushButton)
{
    platform::RecordingShell shell;
    CButtonST button(shell, QStringLiteral("立即体检"));
    button.resize(80, 20);
    button.show();
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &button, [&] { ++clicks; });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(shell.openedAddresses.isEmpty());
}
