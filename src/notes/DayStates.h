#pragma once

#include <QStringList>

#include <cstdint>
#include <vector>

namespace notes {

// Which days of a run of months carry a note. One mask per month; bit d-1
// stands for day d. A date text is judged by three pieces only: year
// (characters 1-4), month (5-6) and day (7-8), each cut short where the text
// ends; the day piece is read as the C library reads a decimal long.
class DayStates {
public:
    static std::vector<std::uint32_t> compute(const QStringList &noteDates, int firstYear, int firstMonth,
                                              int monthCount);

    // The C library's text-to-long reading: leading blanks, an optional
    // sign, then digits; 0 when there are none.
    static long readLong(QStringView text);
};

} // namespace notes
