#pragma once
// The median of a series and its spread, as the quartiles around it.

#include <vector>

struct Quartiles {
    double lower = 0;
    double median = 0;
    double upper = 0;
};

// Of a non-empty series, interpolating between neighbours.
Quartiles QuartilesOf(std::vector<double> values);
