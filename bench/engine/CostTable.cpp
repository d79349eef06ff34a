#include "CostTable.h"

#include "support/Statistics.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <utility>

namespace {

// "median [first quartile, third quartile]"
QByteArray spread(const std::vector<double> &values)
{
    return QString::asprintf("%.1f [%.1f, %.1f]", median(values), quantile(values, 0.25), quantile(values, 0.75))
        .toUtf8();
}

} // namespace

CostTable::CostTable(QString ours, QString other, int requestsPerRun)
    : m_ours(std::move(ours)), m_other(std::move(other)), m_requests(requestsPerRun)
{
}

void CostTable::printHeading(const QString &title) const
{
    std::printf("\n%s\n", qPrintable(title));
    std::printf("%-40s %24s %24s %7s %7s", "ms: median [quartiles]", qPrintable(m_ours), qPrintable(m_other), "ratio",
                "paired");
    if (m_requests > 0)
        std::printf(" %11s %24s", "us/request", "paired [quartiles]");
    std::printf("\n");
}

void CostTable::printRow(const QString &measure, const std::vector<double> &ours,
                         const std::vector<double> &other) const
{
    std::printf("%-40s %24s %24s %7.2f %7.2f", qPrintable(measure), spread(ours).constData(),
                spread(other).constData(), median(ours) / median(other), pairedMedianRatio(ours, other));
    if (m_requests > 0) {
        std::vector<double> differences;
        for (size_t i = 0; i < std::min(ours.size(), other.size()); ++i)
            differences.push_back((ours[i] - other[i]) * 1000 / m_requests);
        std::printf(" %11.1f %24s", (median(ours) - median(other)) * 1000 / m_requests,
                    spread(differences).constData());
    }
    std::printf("\n");
}
