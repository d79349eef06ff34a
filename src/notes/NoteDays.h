#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

namespace notes {

// Days as the notes handle them: a day is passed around as the time value of
// its local midnight (seconds since 1970-01-01 UTC), and only days from
// 1 January 1970 to 31 December 3000 can carry a note.
class NoteDays {
public:
    static QDate firstDay() { return QDate(1970, 1, 1); }
    static QDate lastDay() { return QDate(3000, 12, 31); }
    static bool isSupported(const QDate &day) { return day.isValid() && day >= firstDay() && day <= lastDay(); }

    static std::int64_t localMidnight(const QDate &day);
    static QDate localDay(std::int64_t timeValue);

    // The key under which the store keeps the note of `day`.
    static QString dateKey(const QDate &day);
    // "2010年11月05日".
    static QString label(const QDate &day);
};

} // namespace notes
