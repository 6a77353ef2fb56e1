// Summaries of one figure over many games: mean, median, 10th and 90th
// percentiles (linear interpolation between the sorted values).
#pragma once

#include <vector>

struct Summary {
    long count = 0;
    double mean = 0, median = 0, p10 = 0, p90 = 0, min = 0, max = 0;
};

class Stats {
  public:
    static Summary Of(std::vector<double> values);
    // The q-quantile (0 ... 1) of sorted values.
    static double Quantile(const std::vector<double>& sorted, double q);
};
