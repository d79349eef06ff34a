/*
 * Builds dialogs from templates put together in memory and checks the widgets that result: their
 * class, place, look and behaviour. The helpers ctl and dialogWith fill in a template,
 * TemplateDialog turns it into widgets, and the tests find those by control id. Expected positions
 * are converted with the dialog's own units, so they hold for whatever font is in use. Later tests
 * show the dialog, or run it, and follow how buttons and keys end it.
 */
#include "resources/ResourceIds.h"
#include "platform/dialogkit/ControlFactory.h"
#include "platform/dialogkit/DialogFont.h"
#include "platform/dialogkit/TemplateDialog.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Text is read as UTF-8 so that Chinese captions can be written directly; the kind is plain
// Latin-1.
DialogControl ctl(const char *kind, int id, QRect rect, const char *text = "", QStringList styles = {})
{
    DialogControl c;
    c.kind = QString::fromLatin1(kind);
    c.id = id;
    c.rect = rect;
    c.text = QString::fromUtf8(text);
    c.styles = std::move(styles);
    return c;
}

// The rectangle is in dialog units, not pixels. The default styles give a dialog with a title bar;
// a test passes its own list to leave that out.
DialogTemplate dialogWith(std::vector<DialogControl> controls, QStringList styles = {"popup", "caption"})
{
    DialogTemplate t;
    t.id = 900;
    t.caption = QStringLiteral("测试对话框");
    t.rect = QRect(0, 0, 300, 220);
    t.fontFamily = QStringLiteral("MS Shell Dlg");
    t.pointSize = 8;
    t.styles = std::move(styles);
    t.controls = std::move(controls);
    return t;
}

// Knows two images, like a resource table would.
QPixmap fakeImages(const QString &reference, const QSize &size)
{
    // Stays null for an unknown reference, which is how a missing image is reported. The icon
    // takes the size asked for, while the bitmap is 18 by 18 whatever is asked.
    QPixmap image;
    if (reference == QLatin1String("icon:128"))
        image = QPixmap(size);
    else if (reference == QLatin1String("bitmap:331"))
        image = QPixmap(18, 18);
    // A new pixmap has undefined content until it is filled.
    if (!image.isNull())
        image.fill(Qt::green);
    return image;
}

// One row ties a template kind to the exact widget class expected for it; the id serves both to
// create the control and to find it again.
struct KindCase {
    const char *kind;
    int id;
    const char *widgetClass;
};

// The last row stands for kinds the builder does not know, which become a plain QWidget.
// everyKind() refers to the "custom" row by its index, so the order matters.
const KindCase kKinds[] = {
    {"static", 10, "QLabel"},          {"button", 13, "QPushButton"},
    {"defbutton", 1, "QPushButton"},   {"button", 2, "QPushButton"},
    {"link", 14, "QPushButton"},       {"checkbox", 15, "QCheckBox"},
    {"radio", 16, "QRadioButton"},     {"groupbox", 17, "QGroupBox"},
    {"edit", 18, "QLineEdit"},         {"listbox", 21, "QListWidget"},
    {"listview", 22, "QTreeWidget"},   {"treeview", 23, "QTreeWidget"},
    {"progress", 24, "QProgressBar"},  {"monthcal", 25, "QCalendarWidget"},
    {"datetime", 26, "QDateEdit"},     {"custom", 27, "QWidget"},
    {"no-such-kind", 28, "QWidget"},
};

DialogTemplate everyKind()
{
    std::vector<DialogControl> controls;
    int row = 0;
    // Odd sizes and positions so that rounding shows.
    for (const KindCase &k : kKinds) {
        // Three columns, with sizes that vary from row to row. For row 4 this gives x = 5 + 1 * 97
        // = 102, y = 5 + 1 * 29 = 34, width 85 and height 13.
        controls.push_back(ctl(k.kind, k.id, QRect(5 + row % 3 * 97, 5 + row / 3 * 29, 81 + row, 13 + row % 4), "文字"));
        ++row;
    }
    // These are kept out of kKinds because its loop would not fit them: their class depends on a
    // style, or their size does not follow the template alone.
    controls.push_back(ctl("edit", 19, QRect(5, 190, 100, 20), "", {"multiline"}));
    controls.push_back(ctl("combobox", 20, QRect(110, 190, 80, 60)));
    controls.push_back(ctl("icon", 11, QRect(200, 190, 21, 20), "icon:128"));
    controls.push_back(ctl("picture", 12, QRect(230, 190, 12, 11), "bitmap:331"));
    controls.push_back(ctl("picture", 29, QRect(250, 190, 12, 11), "bitmap:999"));
    // Index 15 is the "custom" control with id 27; inserting a row before it in kKinds would give
    // the class name to another control.
    controls[15].className = QStringLiteral("LinkCell");
    return dialogWith(std::move(controls));
}

TEST(TemplateDialog, BuildsEveryKindAtItsConvertedRectangle)
{
    // The dialog is given the template's address, so the template is declared first and outlives
    // it.
    const DialogTemplate t = everyKind();
    TemplateDialog dialog(&t, fakeImages);
    const DialogUnits &units = dialog.units();

    for (const KindCase &k : kKinds) {
        QWidget *w = dialog.control(k.id);
        ASSERT_NE(w, nullptr) << k.kind;
        // Compares the exact class name, so a subclass with its own Q_OBJECT would not match.
        EXPECT_STREQ(w->metaObject()->className(), k.widgetClass) << k.kind;
        EXPECT_EQ(w->geometry(), units.toPixels(t.control(k.id)->rect)) << k.kind;
        EXPECT_EQ(DialogBuilder::controlId(w), k.id);
        EXPECT_EQ(w->parentWidget(), &dialog);
    }
    EXPECT_EQ(dialog.control(27)->objectName(), QStringLiteral("LinkCell"));
    EXPECT_NE(dialog.control<QPlainTextEdit>(19), nullptr);

    // The closed combo box is as high as its font needs, not as the list.
    auto *combo = dialog.control<QComboBox>(20);
    ASSERT_NE(combo, nullptr);
    // Only the position and width of the template rectangle count for a combo box; its height of
    // 60 units is not used for the closed control.
    const QRect comboRect = units.toPixels(t.control(20)->rect);
    EXPECT_EQ(combo->geometry(), QRect(comboRect.topLeft(), QSize(comboRect.width(), combo->sizeHint().height())));
}

TEST(TemplateDialog, ImageControlsTakeTheirImageSizeAtTheTemplatePosition)
{
    const DialogTemplate t = everyKind();
    TemplateDialog dialog(&t, fakeImages);
    const DialogUnits &units = dialog.units();

    auto *icon = dialog.control<QLabel>(11);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    // The fake draws an icon at whatever size it is asked for, so the 32 by 32 comes from the
    // dialog's request and not from the 21 by 20 units in the template.
    EXPECT_EQ(icon->geometry(), QRect(units.toPixels(t.control(11)->rect).topLeft(), QSize(32, 32)));

    auto *picture = dialog.control<QLabel>(12);
    EXPECT_EQ(picture->geometry(), QRect(units.toPixels(t.control(12)->rect).topLeft(), QSize(18, 18)));

    // An image that cannot be found leaves an empty control of template size.
    auto *missing = dialog.control<QLabel>(29);
    EXPECT_TRUE(missing->pixmap().isNull());
    EXPECT_EQ(missing->geometry(), units.toPixels(t.control(29)->rect));

    // Without a look-up at all nothing breaks either.
    TemplateDialog noImages(&t, {});
    EXPECT_TRUE(noImages.control<QLabel>(11)->pixmap().isNull());
}

TEST(TemplateDialog, ControlLookupMissesCleanly)
{
    // Two controls share id 10, a label first and an edit second, and one label has -1.
    const DialogTemplate t = dialogWith({
        ctl("static", 10, QRect(5, 5, 50, 8), "first"),
        ctl("edit", 10, QRect(5, 20, 50, 14)),
        ctl("static", -1, QRect(5, 40, 50, 8), "unnamed"),
    });
    TemplateDialog dialog(&t, {});

    EXPECT_EQ(dialog.control(4711), nullptr);
    // The look-up settles on the first control with the id and then checks its type, so the edit
    // that shares the id is not found.
    EXPECT_EQ(dialog.control<QLineEdit>(10), nullptr) << "wrong type";
    EXPECT_EQ(dialog.control(-1), nullptr) << "unaddressed controls have no id";
    ASSERT_NE(dialog.control<QLabel>(10), nullptr) << "a repeated id finds the first control";
    EXPECT_EQ(dialog.control<QLabel>(10)->text(), QStringLiteral("first"));
    // The label with id -1 is still built, even though no look-up reaches it.
    EXPECT_EQ(dialog.findChildren<QLabel *>().size(), 2);
}

TEST(TemplateDialog, DialogTakesCaptionFontAndFixedSizeFromTemplate)
{
    const DialogTemplate t = dialogWith({});
    TemplateDialog dialog(&t, {});
    EXPECT_EQ(dialog.windowTitle(), t.caption);
    // The units must come from the font the dialog really uses, or the controls would not fit
    // their texts.
    EXPECT_EQ(dialog.units(), measureDialogUnits(dialog.font()));
    EXPECT_EQ(dialog.size(), dialog.units().toPixels(QSize(300, 220)));
    // Equal minimum and maximum sizes mean the user cannot resize the dialog.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));

    // Without "caption" among the styles the window has no frame.
    const DialogTemplate bare = dialogWith({}, {"popup", "visible"});
    EXPECT_TRUE(TemplateDialog(&bare, {}).windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(TemplateDialog, StylesShapeTheControls)
{
    // A single marker is dropped, so "&Name" reads "Name", and a doubled one becomes one
    // character, so "A&&B" reads "A&B". With "noprefix" the text is left alone and "a&b" keeps its
    // ampersand.
    const DialogTemplate t = dialogWith({
        ctl("static", 1, QRect(0, 0, 40, 8), "&Name", {}),
        ctl("static", 2, QRect(0, 10, 40, 8), "A&&B", {"center"}),
        ctl("static", 3, QRect(0, 20, 40, 8), "a&b", {"right", "noprefix"}),
        ctl("defbutton", 4, QRect(0, 30, 40, 14), "OK"),
        ctl("button", 5, QRect(0, 50, 40, 14), "x", {"disabled"}),
        ctl("button", 6, QRect(0, 70, 40, 14), "y", {"hidden"}),
        ctl("edit", 7, QRect(0, 90, 40, 14), "", {"readonly", "password", "border"}),
        ctl("edit", 8, QRect(0, 110, 40, 40), "", {"multiline", "autohscroll"}),
        ctl("combobox", 9, QRect(0, 160, 40, 40), "", {"dropdown"}),
    });
    TemplateDialog dialog(&t, {});
    // Children of a window that is not shown are never visible, so without this the check on the
    // hidden button would prove nothing.
    dialog.show();

    EXPECT_EQ(dialog.control<QLabel>(1)->text(), QStringLiteral("Name"));
    EXPECT_EQ(dialog.control<QLabel>(1)->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(dialog.control<QLabel>(2)->text(), QStringLiteral("A&B"));
    EXPECT_EQ(dialog.control<QLabel>(2)->alignment(), Qt::AlignHCenter | Qt::AlignTop);
    EXPECT_EQ(dialog.control<QLabel>(3)->text(), QStringLiteral("a&b"));
    EXPECT_EQ(dialog.control<QLabel>(3)->alignment(), Qt::AlignRight | Qt::AlignTop);
    EXPECT_TRUE(dialog.control<QPushButton>(4)->isDefault());
    EXPECT_FALSE(dialog.control(5)->isEnabled());
    EXPECT_TRUE(dialog.control(5)->isVisible());
    EXPECT_FALSE(dialog.control(6)->isVisible());
    auto *edit = dialog.control<QLineEdit>(7);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(edit->hasFrame());
    EXPECT_EQ(dialog.control<QPlainTextEdit>(8)->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_TRUE(dialog.control<QComboBox>(9)->isEditable());
}

TEST(ControlFactory, MnemonicMarkersAreDropped)
{
    // In "&&&x" the first two make one literal ampersand and the third is a marker, which leaves
    // "&x". A marker at the very end is dropped as well.
    const std::pair<const char *, const char *> cases[] = {
        {"&OK", "OK"}, {"A&&B", "A&B"}, {"&&&x", "&x"}, {"end&", "end"}, {"保存(&S)", "保存(S)"}, {"", ""},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(ControlFactory::withoutMnemonics(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
}

TEST(TemplateDialog, RadioButtonsExcludeEachOtherWithinTheirGroupOnly)
{
    // A "group" style starts a new group that runs until the next one, so 1, 2 and 4 belong
    // together despite the label between them, and 5 and 6 form the second.
    const DialogTemplate t = dialogWith({
        ctl("radio", 1, QRect(0, 0, 40, 10), "a1", {"group"}),
        ctl("radio", 2, QRect(0, 10, 40, 10), "a2"),
        ctl("static", 3, QRect(0, 20, 40, 10), "between"),
        ctl("radio", 4, QRect(0, 30, 40, 10), "a3"),
        ctl("radio", 5, QRect(0, 40, 40, 10), "b1", {"group"}),
        ctl("radio", 6, QRect(0, 50, 40, 10), "b2"),
    });
    TemplateDialog dialog(&t, {});
    auto radio = [&](int id) { return dialog.control<QRadioButton>(id); };

    radio(1)->click();
    radio(5)->click();
    EXPECT_TRUE(radio(1)->isChecked());
    EXPECT_TRUE(radio(5)->isChecked());

    // Choosing 4 clears 1, which is in its group, and leaves 5 in the other group checked.
    radio(4)->click();
    EXPECT_FALSE(radio(1)->isChecked());
    EXPECT_TRUE(radio(4)->isChecked());
    EXPECT_TRUE(radio(5)->isChecked());
}

TEST(TemplateDialog, GroupBoxDoesNotTakeClicksOfTheControlsItFrames)
{
    // The group box comes after the button and covers its area, so a stacking order taken straight
    // from the template would put the frame on top and hide the button from the mouse.
    const DialogTemplate t = dialogWith({
        ctl("button", 1, QRect(20, 20, 50, 14), "inside"),
        ctl("groupbox", 2, QRect(10, 10, 100, 50), "frame"),
    });
    TemplateDialog dialog(&t, {});
    QWidget *button = dialog.control(1);
    EXPECT_EQ(dialog.childAt(button->geometry().center()), button);
}

// Counts the calls of initDialog, to show when running a dialog initialises it.
struct CountingDialog : TemplateDialog {
    using TemplateDialog::TemplateDialog;
    int initialisations = 0;
    void initDialog() override { ++initialisations; }
};

// The third button has an id with no standard meaning, to show that not every button closes the
// dialog.
DialogTemplate okCancel()
{
    return dialogWith({
        ctl("defbutton", ids::ctl::Ok, QRect(10, 10, 50, 14), "确定"),
        ctl("button", ids::ctl::Cancel, QRect(70, 10, 50, 14), "取消"),
        ctl("button", 3, QRect(130, 10, 50, 14), "其他"),
    });
}

TEST(TemplateDialog, OkAcceptsCancelRejectsOtherButtonsDoNothing)
{
    const DialogTemplate t = okCancel();
    // Each id gets a dialog of its own, since the click ends it.
    for (const auto &[id, expected] : {std::pair{1, int(QDialog::Accepted)}, {2, int(QDialog::Rejected)}}) {
        TemplateDialog dialog(&t, {});
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        dialog.control<QPushButton>(3)->click();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(finished.count(), 0);

        dialog.control<QPushButton>(id)->click();
        EXPECT_FALSE(dialog.isVisible()) << id;
        ASSERT_EQ(finished.count(), 1) << id;
        EXPECT_EQ(finished.at(0).at(0).toInt(), expected) << id;
    }
}

TEST(TemplateDialog, ExecInitialisesEachTimeAndEndsOnOk)
{
    const DialogTemplate t = okCancel();
    CountingDialog dialog(&t, {});
    for (int round = 1; round <= 2; ++round) {
        // Queued before exec(), which blocks; the click is delivered by the event loop that exec()
        // runs.
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.control<QPushButton>(1)->click(); });
        // Should the click miss, the dialog still ends (rejected) instead of
        // holding the suite until its time-out.
        QTimer::singleShot(30000, &dialog, &QDialog::reject);
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
        // One initialisation per run: 1 after the first round and 2 after the second, on the same
        // dialog object.
        EXPECT_EQ(dialog.initialisations, round);
    }
}

TEST(TemplateDialog, MissingTemplateGivesAnEmptyDialogThatDoesNotRun)
{
    CountingDialog dialog(nullptr, fakeImages);
    EXPECT_FALSE(dialog.hasTemplate());
    EXPECT_EQ(dialog.control(1), nullptr);
    // With no template exec() returns at once with -1, which is neither Accepted nor Rejected, and
    // initDialog is not called.
    EXPECT_EQ(dialog.exec(), -1);
    EXPECT_EQ(dialog.initialisations, 0);
}

TEST(TemplateDialog, ReplacedControlKeepsPlaceStateAndRole)
{
    DialogTemplate t = okCancel();
    // Index 1 is Cancel. It is disabled in the template so that its replacement can be seen to
    // take over that state.
    t.controls[1].styles = QStringList{"disabled"};
    TemplateDialog dialog(&t, {});
    const QRect okGeometry = dialog.control(1)->geometry();

    auto *ownOk = new QPushButton(QStringLiteral("好"));
    EXPECT_EQ(dialog.replaceControl(1, ownOk), ownOk);
    EXPECT_EQ(dialog.control<QPushButton>(1), ownOk);
    EXPECT_EQ(ownOk->parentWidget(), &dialog);
    EXPECT_EQ(ownOk->geometry(), okGeometry);
    // Still three buttons, so the replaced one is already gone from the dialog and not just hidden
    // behind the new one.
    EXPECT_EQ(dialog.findChildren<QPushButton *>().size(), 3);

    auto *ownCancel = new QPushButton;
    dialog.replaceControl(2, ownCancel);
    EXPECT_FALSE(ownCancel->isEnabled());

    // There is no control to replace under this id, and the null result tells the caller so.
    EXPECT_EQ(dialog.replaceControl(4711, new QPushButton), nullptr);

    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    // The new button takes over the role that goes with the id as well: clicking it accepts the
    // dialog.
    ownOk->click();
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
}

} // namespace

namespace {

TEST(TemplateDialog, EnterInAMultilineEditPressesTheDefaultButtonUnlessItWantsReturn)
{
    const DialogTemplate t = dialogWith({
        ctl("defbutton", ids::ctl::Ok, QRect(10, 10, 50, 14), "确定"),
        ctl("edit", 8, QRect(10, 30, 100, 40), "", {"multiline"}),
        ctl("edit", 9, QRect(10, 80, 100, 40), "", {"multiline", "wantreturn"}),
    });
    TemplateDialog dialog(&t, {});
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    auto *note = dialog.control<QPlainTextEdit>(8);
    auto *free = dialog.control<QPlainTextEdit>(9);

    QTest::keyClicks(note, QStringLiteral("ab"));
    // Ctrl+Return starts a new line in the edit without "wantreturn"; the other edit does so on a
    // plain Return. Neither may end the dialog.
    QTest::keyClick(note, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(free, Qt::Key_Return);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("ab\n"));
    EXPECT_EQ(free->toPlainText(), QStringLiteral("\n"));
    EXPECT_EQ(finished.count(), 0);

    // This comes last because it closes the dialog. The text must stay "ab\n": the key goes to the
    // default button and is not also typed into the edit.
    QTest::keyClick(note, Qt::Key_Return);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("ab\n"));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
}

} // namespace
