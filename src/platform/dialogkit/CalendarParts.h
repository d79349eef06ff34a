#pragma once

class QCalendarWidget;

namespace platform {

// Makes a month calendar fit the program's Chinese interface whatever the
// desktop's locale: Chinese month and day names, Chinese names for the
// parts a screen reader meets (previous and next month, the year field, the
// table of days), and days whose accessible action is a click on the day.
class CalendarParts {
public:
    static void prepare(QCalendarWidget *calendar);
};

} // namespace platform
