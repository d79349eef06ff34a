#pragma once

// One row of the table of Chromium's years (releases.xml): the major
// versions of Chromium whose first stable release came out in one year.
struct ChromiumYear {
    int year = 0;
    int first = 0;   // the first major version of that year
    int last = 0;    // and the last, inclusive
};
