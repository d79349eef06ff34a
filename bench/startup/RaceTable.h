#pragma once
// The race's result: each contestant's medians, and the program's ratios to
// another contestant, both as the ratio of the medians and as the median of
// each round's ratio (the runs of one round are side by side in time, so
// the machine's drift over the whole race moves the second less).

#include "StartupRun.h"

#include <QString>

#include <vector>

class RaceTable {
public:
    struct Entry {
        QString name;
        std::vector<StartupRun> runs; // one per round, in round order
    };

    explicit RaceTable(std::vector<Entry> entries);

    // One row per contestant: the medians of its runs.
    void printMedians() const;
    // Two rows: entry `ours` against entry `other`, the ratio of the medians
    // (headed `label`) and the median of the rounds' ratios (`pairedLabel`).
    void printRatios(const char *label, const char *pairedLabel, size_t ours, size_t other) const;

private:
    std::vector<Entry> m_entries;
};
