/*
 * Turns one template entry into one Qt widget: create picks a maker by the entry's kind, and the
 * maker translates the entry's style words into widget properties. The makers keep no state, so
 * entries can be made in any order. Each widget is handed its parent at construction, which gives
 * Qt the ownership, and comes back without geometry or id. Styles a maker does not ask about have
 * no effect.
 */
#include "platform/dialogkit/ControlFactory.h"

#include "platform/dialogkit/CalendarParts.h"
#include "platform/dialogkit/MultilineReturnFilter.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeEdit>
#include <QTreeWidget>

namespace platform {

namespace {

// Tells whether the entry carries a style word, in any letter case.
bool has(const DialogControl &c, const char *style)
{
    return c.styles.contains(QLatin1String(style), Qt::CaseInsensitive);
}

// "center" wins when an entry also says "right"; with neither, text is left-aligned.
Qt::Alignment horizontalAlignment(const DialogControl &c)
{
    if (has(c, "center"))
        return Qt::AlignHCenter;
    if (has(c, "right"))
        return Qt::AlignRight;
    return Qt::AlignLeft;
}

QWidget *makeStatic(const DialogControl &c, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // Without this QLabel would guess the format, and a text that looks like HTML would be
    // rendered as markup.
    label->setTextFormat(Qt::PlainText);
    // With "noprefix" each "&" is literal and must survive; otherwise "Save &As" is shown as "Save
    // As".
    label->setText(has(c, "noprefix") ? c.text : ControlFactory::withoutMnemonics(c.text));
    // Static text starts at the top and wraps at word boundaries unless
    // told otherwise.
    const Qt::Alignment vertical = has(c, "centerimage") ? Qt::AlignVCenter : Qt::AlignTop;
    label->setAlignment(horizontalAlignment(c) | vertical);
    // Any one of the three styles is enough to turn wrapping off.
    label->setWordWrap(!has(c, "nowrap") && !has(c, "leftnowordwrap") && !has(c, "simple"));
    if (has(c, "sunken"))
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    else if (has(c, "border"))
        label->setFrameStyle(QFrame::Box | QFrame::Plain);
    return label;
}

QWidget *makeButton(const DialogControl &c, QWidget *parent, bool isDefault)
{
    auto *button = new QPushButton(c.text, parent);
    button->setDefault(isDefault);
    return button;
}

QWidget *makeLink(const DialogControl &c, QWidget *parent)
{
    // A button that looks like a link; dialogs give it its address.
    auto *link = new QPushButton(c.text, parent);
    link->setFlat(true);
    // Buttons in a QDialog are auto-default unless told otherwise; a focused link would then take
    // over the default button's role for Enter.
    link->setAutoDefault(false);
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

// Only ever removes a frame: with "border" the widget keeps the frame its class starts with.
void setBorder(QFrame *frame, const DialogControl &c)
{
    if (!has(c, "border"))
        frame->setFrameStyle(QFrame::NoFrame);
}

QWidget *makeCheckBox(const DialogControl &c, QWidget *parent)
{
    auto *box = new QCheckBox(c.text, parent);
    // Either style lets the box show a third, partly checked state; without them it has two.
    box->setTristate(has(c, "3state") || has(c, "auto3state"));
    return box;
}

QWidget *makeGroupBox(const DialogControl &c, QWidget *parent)
{
    // A group box is a sibling drawn around other controls, not their parent;
    // it must not take the clicks meant for the controls it frames.
    auto *box = new QGroupBox(c.text, parent);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    return box;
}

QWidget *makeEdit(const DialogControl &c, QWidget *parent)
{
    // The multi-line and single-line cases are different Qt classes, so callers must not assume
    // QLineEdit for every "edit" entry.
    if (has(c, "multiline")) {
        auto *edit = new QPlainTextEdit(c.text, parent);
        edit->setReadOnly(has(c, "readonly"));
        setBorder(edit, c);
        // Wrapping and the scroll bar are decided apart: "autohscroll" alone stops wrapping but
        // shows no bar, while "hscroll" does both.
        const bool scrollsSideways = has(c, "autohscroll") || has(c, "hscroll");
        edit->setLineWrapMode(scrollsSideways ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy(has(c, "vscroll") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(has(c, "hscroll") ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        // Without "wantreturn" the Return key is not meant for the text, so a filter is put on the
        // editor.
        if (!has(c, "wantreturn"))
            MultilineReturnFilter::install(edit);
        return edit;
    }
    auto *edit = new QLineEdit(c.text, parent);
    edit->setReadOnly(has(c, "readonly"));
    edit->setFrame(has(c, "border"));
    edit->setAlignment(horizontalAlignment(c) | Qt::AlignVCenter);
    if (has(c, "password"))
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QWidget *makeComboBox(const DialogControl &c, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    // "dropdown" and "simple" both allow typing; any other combo box only lets the user pick from
    // the list.
    combo->setEditable(has(c, "dropdown") || has(c, "simple"));
    return combo;
}

QWidget *makeListBox(const DialogControl &c, QWidget *parent)
{
    auto *list = new QListWidget(parent);
    setBorder(list, c);
    // With sorting on, items move to their sorted place as they are added, so a row number need
    // not match the order of insertion.
    list->setSortingEnabled(has(c, "sort"));
    return list;
}

// A list view is a QTreeWidget used flat: the expander column is hidden, and each row is a
// top-level item.
QWidget *makeListView(const DialogControl &c, QWidget *parent)
{
    auto *view = new QTreeWidget(parent);
    setBorder(view, c);
    view->setRootIsDecorated(false);
    // Lets the view measure one row for all of them, which holds only while every row has the same
    // height.
    view->setUniformRowHeights(true);
    // Column titles need "report" and are still hidden by "nocolumnheader".
    view->header()->setVisible(has(c, "report") && !has(c, "nocolumnheader"));
    view->setSelectionMode(has(c, "singlesel") ? QAbstractItemView::SingleSelection
                                               : QAbstractItemView::ExtendedSelection);
    return view;
}

QWidget *makeTreeView(const DialogControl &c, QWidget *parent)
{
    auto *view = new QTreeWidget(parent);
    setBorder(view, c);
    view->header()->setVisible(false);
    // Either style is enough to show expanders beside the top-level items.
    view->setRootIsDecorated(has(c, "hasbuttons") || has(c, "linesatroot"));
    return view;
}

QWidget *makeProgress(QWidget *parent)
{
    auto *bar = new QProgressBar(parent);
    // Values set later are percentages unless the dialog sets another range.
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    return bar;
}

QWidget *makeCalendar(const DialogControl &c, QWidget *parent)
{
    auto *calendar = new QCalendarWidget(parent);
    calendar->setVerticalHeaderFormat(has(c, "weeknumbers") ? QCalendarWidget::ISOWeekNumbers
                                                            : QCalendarWidget::NoVerticalHeader);
    // The calendar builds its inner widgets in its constructor, so they can be looked up by now.
    CalendarParts::prepare(calendar);
    return calendar;
}

QWidget *makeDateTime(const DialogControl &c, QWidget *parent)
{
    QDateTimeEdit *edit = nullptr;
    // "time" is tested first, so "updown" matters only to date fields, where it replaces the
    // calendar popup with the arrows. Both fields start at the present moment.
    if (has(c, "time")) {
        edit = new QTimeEdit(QTime::currentTime(), parent);
    } else {
        edit = new QDateEdit(QDate::currentDate(), parent);
        edit->setCalendarPopup(!has(c, "updown"));
    }
    return edit;
}

QWidget *makeCustom(const DialogControl &c, QWidget *parent)
{
    auto *placeholder = new QWidget(parent);
    // The class name becomes the object name, by which a dialog can find the placeholder.
    placeholder->setObjectName(c.className);
    return placeholder;
}

} // namespace

// Kinds match in any letter case. "defbutton" differs from "button" only in being the default.
QWidget *ControlFactory::create(const DialogControl &c, QWidget *parent)
{
    const QString kind = c.kind.toLower();
    if (kind == QLatin1String("static"))
        return makeStatic(c, parent);
    if (kind == QLatin1String("button") || kind == QLatin1String("defbutton"))
        return makeButton(c, parent, kind == QLatin1String("defbutton"));
    if (kind == QLatin1String("link"))
        return makeLink(c, parent);
    if (kind == QLatin1String("checkbox"))
        return makeCheckBox(c, parent);
    if (kind == QLatin1String("groupbox"))
        return makeGroupBox(c, parent);
    if (kind == QLatin1String("edit"))
        return makeEdit(c, parent);
    if (kind == QLatin1String("combobox"))
        return makeComboBox(c, parent);
    if (kind == QLatin1String("listbox"))
        return makeListBox(c, parent);
    if (kind == QLatin1String("listview"))
        return makeListView(c, parent);
    if (kind == QLatin1String("treeview"))
        return makeTreeView(c, parent);
    if (kind == QLatin1String("progress"))
        return makeProgress(parent);
    if (kind == QLatin1String("monthcal"))
        return makeCalendar(c, parent);
    if (kind == QLatin1String("datetime"))
        return makeDateTime(c, parent);
    if (kind == QLatin1String("custom"))
        return makeCustom(c, parent);
    // Also the result for "icon", "picture" and "radio", which DialogBuilder handles before it
    // would call this.
    return new QWidget(parent);
}

// Copies the text without its markers. For "A&&B&C&" the first marker is skipped and the "&" after
// it kept, the next gives way to C, and the last ends the loop, leaving "A&BC".
QString ControlFactory::withoutMnemonics(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // "&x" shows x and "&&" shows "&": either way the character after the
        // marker is kept. A trailing marker has nothing to mark.
        if (text[i] == u'&' && ++i == text.size())
            break;
        plain += text[i];
    }
    return plain;
}

} // namespace platform
