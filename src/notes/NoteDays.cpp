#include "notes/NoteDays.h"

#include "notes/NotesStore.h"

#include <QDateTime>

namespace notes {

std::int64_t NoteDays::localMidnight(const QDate &day)
{
    return QDateTime(day, QTime(0, 0)).toSecsSinceEpoch();
}

QDate NoteDays::localDay(std::int64_t timeValue)
{
    return QDateTime::fromSecsSinceEpoch(timeValue).date();
}

QString NoteDays::dateKey(const QDate &day)
{
    return NotesStore::MakeDateKey(day.year(), day.month(), day.day());
}

QString NoteDays::label(const QDate &day)
{
    return QStringLiteral("%1年%2月%3日")
        .arg(day.year())
        .arg(day.month(), 2, 10, QLatin1Char('0'))
        .arg(day.day(), 2, 10, QLatin1Char('0'));
}

} // namespace notes
