#pragma once
// The bench's tables: one row per measure, each contestant's median and
// quartiles over the rounds, the ratio of the medians and the median of the
// rounds' ratios (runs of one round are side by side in time). Given a
// count of requests per run, also what one request costs more in the first
// contestant, from the medians and paired by round (with the quartiles of
// the rounds' differences, which say how far the figure can be trusted).

#include <QString>

#include <vector>

class CostTable {
public:
    CostTable(QString ours, QString other, int requestsPerRun = 0);

    void printHeading(const QString &title) const;
    void printRow(const QString &measure, const std::vector<double> &ours, const std::vector<double> &other) const;

private:
    QString m_ours;
    QString m_other;
    int m_requests;
};
