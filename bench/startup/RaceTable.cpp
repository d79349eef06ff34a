#include "RaceTable.h"

#include "support/Statistics.h"

#include <cstdio>
#include <utility>

namespace {

template<typename Field>
std::vector<double> valuesOf(const std::vector<StartupRun> &runs, Field field)
{
    std::vector<double> values;
    for (const StartupRun &run : runs)
        values.push_back(double(run.*field));
    return values;
}

template<typename Field>
double medianOf(const std::vector<StartupRun> &runs, Field field)
{
    return median(valuesOf(runs, field));
}

template<typename Field>
double pairedMedian(const std::vector<StartupRun> &ours, const std::vector<StartupRun> &other, Field field)
{
    return pairedMedianRatio(valuesOf(ours, field), valuesOf(other, field));
}

} // namespace

RaceTable::RaceTable(std::vector<Entry> entries)
    : m_entries(std::move(entries))
{
}

void RaceTable::printMedians() const
{
    std::printf("%-12s %12s %12s %14s %14s\n", "", "page asked", "seconds", "tree PSS MiB", "main peak MiB");
    for (const Entry &entry : m_entries)
        std::printf("%-12s %12.3f %12.3f %14.1f %14.1f\n", qPrintable(entry.name),
                    medianOf(entry.runs, &StartupRun::pageAsked), medianOf(entry.runs, &StartupRun::seconds),
                    medianOf(entry.runs, &StartupRun::treePssKb) / 1024,
                    medianOf(entry.runs, &StartupRun::peakKb) / 1024);
}

void RaceTable::printRatios(const char *label, const char *pairedLabel, size_t ours, size_t other) const
{
    const std::vector<StartupRun> &a = m_entries.at(ours).runs;
    const std::vector<StartupRun> &b = m_entries.at(other).runs;
    const QByteArray against = (m_entries.at(ours).name + QLatin1Char('/') + m_entries.at(other).name).toUtf8();
    const auto ratio = [&](auto field) { return medianOf(a, field) / medianOf(b, field); };
    std::printf("%-12s %12.2f %12.2f %14.2f %14.2f   (%s, medians of %zu runs each)\n", label,
                ratio(&StartupRun::pageAsked), ratio(&StartupRun::seconds), ratio(&StartupRun::treePssKb),
                ratio(&StartupRun::peakKb), against.constData(), a.size());
    std::printf("%-12s %12.2f %12.2f %14.2f %14.2f   (%s, median of the %zu rounds' ratios)\n", pairedLabel,
                pairedMedian(a, b, &StartupRun::pageAsked), pairedMedian(a, b, &StartupRun::seconds),
                pairedMedian(a, b, &StartupRun::treePssKb), pairedMedian(a, b, &StartupRun::peakKb),
                against.constData(), a.size());
}
