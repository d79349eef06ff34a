/*
 * Shows, writes and deletes the calendar note of the day picked in a dialog, going through the
 * store for each read and change. A new day, a discard and a successful save all end in refresh(),
 * which reads the store again and puts the buttons back to idle. Changing a note takes two steps:
 * onAddModify() or onDelete() sets noteSaveMode and enables Save, then onSave() acts on that mode.
 * A failed save leaves the started change in place.
 */
#include "notes/SetMessageDialog.h"

#include "notes/NoteDays.h"
#include "platform/dialogkit/ResourceImages.h"
#include "platform/dialogkit/UserMessages.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextDocument>

namespace notes {

namespace {

namespace ctl = ids::ctl::notes;

} // namespace

SetMessageDialog::SetMessageDialog(const NotesContext &context, QWidget *parent)
    : TemplateDialog(context.resources.dialog(ids::dlg::Notes), platform::resourceImages(context.resources), parent)
    , m_context(context)
{
    m_calendar = control<QCalendarWidget>(ctl::Calendar);
    m_addModify = control<QPushButton>(ctl::AddModify);
    m_delete = control<QPushButton>(ctl::Delete);
    m_content = control<QPlainTextEdit>(ctl::Content);
    m_save = control<QPushButton>(ctl::Save);
    m_discard = control<QPushButton>(ctl::Discard);
    m_dateLabel = control<QLabel>(ctl::DateLabel);
    if (!m_calendar || !m_addModify || !m_delete || !m_content || !m_save || !m_discard || !m_dateLabel)
        return; // a template without these controls: exec() shows what there is and nothing works

    const ResourceTable &resources = m_context.resources;
    // The calendar keeps the user's own picks inside this range; initDialog() and moveSelection()
    // compute a date in code and so check it themselves.
    m_calendar->setDateRange(NoteDays::firstDay(), NoteDays::lastDay());
    m_calendar->setAccessibleName(resources.string(ids::str::NotesCalendarName));
    m_content->setAccessibleName(QStringLiteral("内容"));

    // Picking a new day emits this signal. A click on the day already selected emits only clicked,
    // so both are connected, and such a click also drops a started change.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, &SetMessageDialog::focusCalendarAndRefresh);
    connect(m_calendar, &QCalendarWidget::clicked, this, &SetMessageDialog::focusCalendarAndRefresh);
    if (auto *previous = control<QPushButton>(ctl::PreviousDay))
        connect(previous, &QPushButton::clicked, this, [this] { moveSelection(-1); });
    if (auto *next = control<QPushButton>(ctl::NextDay))
        connect(next, &QPushButton::clicked, this, [this] { moveSelection(1); });
    connect(m_addModify, &QPushButton::clicked, this, &SetMessageDialog::onAddModify);
    connect(m_delete, &QPushButton::clicked, this, &SetMessageDialog::onDelete);
    connect(m_save, &QPushButton::clicked, this, &SetMessageDialog::onSave);
    connect(m_discard, &QPushButton::clicked, this, &SetMessageDialog::onDiscard);
    // Closing goes through reject() and saves nothing, even while a change is started.
    if (auto *close = control<QPushButton>(ctl::Close))
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Null date when the template has no calendar.
QDate SetMessageDialog::selectedDay() const
{
    return m_calendar ? m_calendar->selectedDate() : QDate();
}

void SetMessageDialog::initDialog()
{
    setWindowIcon(m_context.resources.icon(ids::icon::App));
    if (!m_calendar)
        return;
    QDate day = NoteDays::localDay(m_context.selectedDate);
    if (!NoteDays::isSupported(day))
        day = day < NoteDays::firstDay() ? NoteDays::firstDay() : NoteDays::lastDay();
    {
        // Without the blocker a changed date would run focusCalendarAndRefresh() and read the
        // store twice. The explicit refresh() below is needed anyway, since setting the date
        // already selected emits nothing.
        const QSignalBlocker quiet(m_calendar);
        m_calendar->setSelectedDate(day);
    }
    refresh();
}

// Drops typed text that was not saved. noteSaveMode keeps its old value, which does no harm
// because Save stays disabled until onAddModify() or onDelete() sets the mode again.
void SetMessageDialog::refresh()
{
    if (!m_calendar)
        return;
    m_delete->setEnabled(false);
    m_content->clear();
    m_content->setEnabled(false);
    m_addModify->setEnabled(true);
    m_save->setEnabled(false);
    m_discard->setEnabled(false);

    const QDate day = m_calendar->selectedDate();
    m_dateLabel->setText(NoteDays::label(day));
    // Read with what it is: the chosen day, after the text that introduces it.
    m_dateLabel->setAccessibleName(QStringLiteral("您选择的日期为：") + m_dateLabel->text());
    const NotesStore::Note note = m_context.store.ReadNote(NoteDays::dateKey(day));
    if (note.found) {
        QString shown = note.text;
        // The reverse of typedText(): the store separates lines by CR LF, the edit is given LF.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        m_content->setPlainText(shown);
        m_delete->setEnabled(true);
    }
}

// By calendar day: a move by 24 hours of the time value would stay on the
// same day, or skip one, where the clocks change for summer time.
void SetMessageDialog::moveSelection(int days)
{
    if (!m_calendar)
        return;
    const QDate moved = m_calendar->selectedDate().addDays(days);
    // At either end of the range the day stays, but refresh() still runs and drops a started
    // change.
    if (NoteDays::isSupported(moved)) {
        // Blocked so that the focus is not moved to the calendar and the day button can be pressed
        // again.
        const QSignalBlocker quiet(m_calendar);
        m_calendar->setSelectedDate(moved);
    }
    refresh();
}

void SetMessageDialog::onAddModify()
{
    // Must come before setFocus(), which a disabled widget ignores.
    m_content->setEnabled(true);
    m_addModify->setEnabled(false);
    m_save->setEnabled(true);
    m_discard->setEnabled(true);
    m_delete->setEnabled(false);
    m_content->setFocus();
    m_context.noteSaveMode = kNoteSaveModeWrite;
}

// Nothing is removed yet: the note stays visible and read-only until Save confirms.
void SetMessageDialog::onDelete()
{
    m_addModify->setEnabled(false);
    m_save->setEnabled(true);
    m_discard->setEnabled(true);
    m_delete->setEnabled(false);
    m_save->setFocus();
    m_context.noteSaveMode = kNoteSaveModeDelete;
}

void SetMessageDialog::onSave()
{
    const QString text = typedText();
    const QString caption = m_context.resources.string(ids::str::AppTitle);
    if (text.isEmpty()) {
        m_context.messages.inform(this, caption, m_context.resources.string(ids::str::NotesEmptyContent));
        return;
    }
    // Still the day the change was started on, because every move to another day runs refresh(),
    // which disables Save.
    const QString key = NoteDays::dateKey(m_calendar->selectedDate());
    NotesStore::ChangeResult result = NotesStore::ChangeResult::Done;
    if (m_context.noteSaveMode == kNoteSaveModeWrite)
        result = m_context.store.WriteNote(key, text);
    else if (m_context.noteSaveMode == kNoteSaveModeDelete)
        result = m_context.store.DeleteNote(key);
    if (result != NotesStore::ChangeResult::Done) {
        // The started change stays as it is, the typed text with it, so that
        // the user can save again or copy the text elsewhere.
        tellFailure(result);
        if (m_context.noteSaveMode == kNoteSaveModeWrite)
            m_content->setFocus();
        else
            m_save->setFocus();
        return;
    }
    focusCalendarAndRefresh();
}

void SetMessageDialog::onDiscard()
{
    focusCalendarAndRefresh();
}

// The focus moves first: refresh() disables the edit and Save, and Qt would pass the focus of a
// disabled widget on to the next one in tab order.
void SetMessageDialog::focusCalendarAndRefresh()
{
    m_calendar->setFocus();
    refresh();
}

void SetMessageDialog::tellFailure(NotesStore::ChangeResult result)
{
    // The text for WriteFailed, and for any result not named below.
    int textId = ids::str::NotesWriteFailed;
    if (result == NotesStore::ChangeResult::RefusedUnreadable)
        textId = ids::str::NotesUnreadable;
    else if (result == NotesStore::ChangeResult::RefusedMalformed)
        textId = ids::str::NotesMalformed;
    else if (result == NotesStore::ChangeResult::Busy)
        textId = ids::str::NotesBusy;
    const ResourceTable &resources = m_context.resources;
    m_context.messages.inform(this, resources.string(ids::str::AppTitle),
                              resources.string(textId).arg(m_context.store.filePath()));
}

// The edit's own text, line breaks as CR LF. The raw text keeps characters
// such as no-break spaces that the plain-text view would change.
QString SetMessageDialog::typedText() const
{
    QString text = m_content->document()->toRawText();
    // Enter gives a paragraph separator, Shift+Enter a line separator. "a", Enter, "b" is three
    // raw characters and becomes "a\r\nb", four.
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return text;
}

} // namespace notes
