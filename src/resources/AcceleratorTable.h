/*
 * Holds keyboard shortcuts as plain data, each key sequence paired with a command number.
 */
#pragma once

#include <QKeySequence>

#include <vector>

struct Accelerator {
    QKeySequence keys;
    int command = 0;
};

struct AcceleratorTable {
    int id = 0;
    std::vector<Accelerator> entries;
};
