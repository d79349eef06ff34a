#pragma once
// What the benchmarks make of a handful of timed runs: medians, the spread
// around them, and the ratio of two contestants paired by round. A few
// slow runs (another job on the machine) move none of them much, which a
// mean would not survive.

#include <algorithm>
#include <cmath>
#include <vector>

// The value at fraction `q` (0..1) of the sorted values, interpolated
// between the two nearest; 0 for no values.
inline double quantile(std::vector<double> values, double q)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = q * double(values.size() - 1);
    const size_t below = size_t(std::floor(at));
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - double(below));
}

inline double median(std::vector<double> values)
{
    return quantile(std::move(values), 0.5);
}

// The median of the rounds' ratios ours[i] / other[i]: the runs of one round
// are side by side in time, so the machine's drift over the whole run moves
// this less than the ratio of the medians.
inline double pairedMedianRatio(const std::vector<double> &ours, const std::vector<double> &other)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < std::min(ours.size(), other.size()); ++i)
        ratios.push_back(ours[i] / other[i]);
    return median(ratios);
}
