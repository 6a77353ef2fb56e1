/*
 * Sorts a copy of the values once and reads the quantiles and extremes from it; an empty list
 * gives all zeros.
 */
#include "tools/quadrop-sim/Stats.h"

#include <algorithm>
#include <cmath>
#include <numeric>

double Stats::Quantile(const std::vector<double>& sorted, double q) {
    if (sorted.empty()) return 0.0;
    // For 1, 2, 3, 5 and q = 0.9, `at` is 2.7, so the result is 3 + 2 * 0.7 = 4.4.
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(sorted.size() - 1);
    const size_t lo = static_cast<size_t>(std::floor(at));
    // At q = 1 `lo` is already the last index.
    const size_t hi = std::min(lo + 1, sorted.size() - 1);
    return sorted[lo] + (sorted[hi] - sorted[lo]) * (at - static_cast<double>(lo));
}

Summary Stats::Of(std::vector<double> values) {
    Summary s;
    s.count = static_cast<long>(values.size());
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    s.mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
    s.median = Quantile(values, 0.5);
    s.p10 = Quantile(values, 0.1);
    s.p90 = Quantile(values, 0.9);
    s.min = values.front();
    s.max = values.back();
    return s;
}
