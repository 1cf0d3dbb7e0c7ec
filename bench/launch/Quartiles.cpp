/*
 * Sorts its own copy of the values, then reads three positions from it.
 */
#include "Quartiles.h"

#include <algorithm>
#include <cmath>

namespace {

double Quantile(const std::vector<double> &sorted, double q)
{
    // For {10, 20, 30, 40} and q = 0.25, at is 0.75 and the result 17.5.
    const double at = q * double(sorted.size() - 1);
    const auto below = std::size_t(std::floor(at));
    // Keeps a one-value series within bounds.
    const auto above = std::min(below + 1, sorted.size() - 1);
    return sorted[below] + (at - double(below)) * (sorted[above] - sorted[below]);
}

} // namespace

Quartiles QuartilesOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {Quantile(values, 0.25), Quantile(values, 0.5), Quantile(values, 0.75)};
}
