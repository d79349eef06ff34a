#include "navigation/CLeftBaseTab.h"

#include "notes/DayStates.h"
#include "notes/NoteDays.h"
#include "notes/SetMessageDialog.h"
#include "platform/dialogkit/CalendarParts.h"
#include "platform/dialogkit/DialogBuilder.h"
#include "resources/ResourceIds.h"
#include "resources/ResourceTable.h"

#include <QCalendarWidget>
#include <QPainter>
#include <QResizeEvent>
#include <QTextCharFormat>

CLeftBaseTab::CLeftBaseTab(const notes::NotesContext &context, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_calendar(new QCalendarWidget(this))
{
    // The pane paints its own background; the window system need not erase it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_calendar->setProperty(platform::DialogBuilder::kIdProperty, kCalendarId);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setDateRange(notes::NoteDays::firstDay(), notes::NoteDays::lastDay());
    m_calendar->setAccessibleName(context.resources.string(ids::str::NotesCalendarName));
    platform::CalendarParts::prepare(m_calendar);
    m_calendar->setGeometry(0, 0, 0, 0);

    connect(m_calendar, &QCalendarWidget::currentPageChanged, this, &CLeftBaseTab::OnCalendarGetDayState);
    connect(m_calendar, &QCalendarWidget::clicked, this, &CLeftBaseTab::OnCalendarSelect);
    connect(m_calendar, &QCalendarWidget::activated, this, &CLeftBaseTab::OnCalendarSelect);
    OnCalendarGetDayState();
}

CLeftBaseTab::~CLeftBaseTab() = default;

// Made at the first pick: most panes are never used to open the dialog.
notes::SetMessageDialog *CLeftBaseTab::notesDialog()
{
    if (!m_dialog) {
        m_dialog = new notes::SetMessageDialog(m_context, this);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        connect(m_dialog, &QDialog::finished, this, &CLeftBaseTab::onDialogFinished);
    }
    return m_dialog;
}

CLeftBaseTab::MonthRange CLeftBaseTab::displayedRange() const
{
    const QDate shown(m_calendar->yearShown(), m_calendar->monthShown(), 1);
    const QDate first = shown.addMonths(-1);
    return {first.year(), first.month(), 3};
}

notes::NotesStore::FileState CLeftBaseTab::ComputeDayStates(const MonthRange &range)
{
    const notes::NotesStore::Dates dates = m_context.store.readNoteDates();
    m_dayStates = notes::DayStates::compute(dates.dates, range.firstYear, range.firstMonth, range.count);
    return dates.state;
}

void CLeftBaseTab::OnCalendarGetDayState()
{
    // Whatever the file's state, the request gets masks (all empty when
    // the file cannot be read).
    const MonthRange range = displayedRange();
    ComputeDayStates(range);
    applyDayStates(range);
}

void CLeftBaseTab::OnCalendarSelect(const QDate &day)
{
    if ((m_dialog && m_dialog->isVisible()) || !notes::NoteDays::isSupported(day))
        return;
    m_context.selectedDate = notes::NoteDays::localMidnight(day);
    // Modal to the whole application; the marks are refreshed when it ends.
    notesDialog()->show();
}

void CLeftBaseTab::onDialogFinished()
{
    const MonthRange range = displayedRange();
    // A file that cannot be read now says nothing about the notes: the
    // calendar keeps the marks it has.
    if (ComputeDayStates(range) == notes::NotesStore::FileState::Loaded)
        applyDayStates(range);
}

void CLeftBaseTab::applyDayStates(const MonthRange &range)
{
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    m_calendar->setDateTextFormat(QDate(), QTextCharFormat());
    QDate month(range.firstYear, range.firstMonth, 1);
    for (std::uint32_t mask : m_dayStates) {
        for (int day = 1; day <= month.daysInMonth(); ++day) {
            if (mask & (1u << (day - 1)))
                m_calendar->setDateTextFormat(QDate(month.year(), month.month(), day), bold);
        }
        month = month.addMonths(1);
    }
}

void CLeftBaseTab::paintEvent(QPaintEvent *)
{
    // The header block ("当天消息") belongs below the pane's full height, so
    // it never shows and is not drawn.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
}

void CLeftBaseTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    m_calendar->setGeometry(kMargin, 0, std::max(size.width() - 2 * kMargin, 0),
                            std::max(size.height() - kBottomMargin, 0));
}
