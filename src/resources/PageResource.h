#pragma once

#include <QString>

// One row of the page table (pages.xml): a page window the program opens by
// name. The short name is given as text or as a string-table entry.
struct PageResource {
    QString name;        // short name, when written in the row
    int nameString = 0;  // string-table entry holding the short name instead
    QString role;        // how code refers to the page: "login", "download", ...
    QString link;        // key of the site link table, empty for none
    int command = 0;     // toolbar command that opens the page, 0 for none
    int route = 0;       // place in the routing list of frame titles, 0 for none
    QString routeName;   // name the routing list uses, when not the short name
};
