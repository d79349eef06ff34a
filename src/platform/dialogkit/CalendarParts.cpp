/*
 * Sets the calendar's locale, then finds its inner widgets by the object names Qt gives them and
 * names them for screen readers. A part that is not found is passed over and keeps what Qt gave
 * it.
 */
#include "platform/dialogkit/CalendarParts.h"

#include "platform/dialogkit/Accessibility.h"
#include "platform/dialogkit/UiLanguage.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QSpinBox>
#include <QToolButton>

namespace platform {

void CalendarParts::prepare(QCalendarWidget *calendar)
{
    calendar->setLocale(UiLanguage::locale());
    const struct {
        const char *objectName;
        const char *name;
    } parts[] = {
        {"qt_calendar_prevmonth", "上个月"},
        {"qt_calendar_nextmonth", "下个月"},
        {"qt_calendar_monthbutton", "选择月份"},
        {"qt_calendar_yearbutton", "选择年份"},
        {"qt_calendar_yearedit", "年份"},
    };
    for (const auto &part : parts) {
        if (auto *widget = calendar->findChild<QWidget *>(QLatin1String(part.objectName)))
            widget->setAccessibleName(QString::fromUtf8(part.name));
    }
    if (auto *days = calendar->findChild<QAbstractItemView *>(QStringLiteral("qt_calendar_calendarview"))) {
        days->setAccessibleName(QStringLiteral("日期"));
        // Comes after the naming, which may already have made an interface for the table;
        // exposeCells drops that one.
        Accessibility::exposeCells(days);
    }
}

} // namespace platform
