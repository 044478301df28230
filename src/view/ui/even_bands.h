#pragma once

#include <span>
#include <vector>

// The first row of each of at most `bands` horizontal bands of a picture of that many rows,
// and last the row count, cut so that each band holds about as many of the items counted
// on each row (perRow, one count a row): pictures gather their figures and labels where
// the layout is. Without any item, one band.
std::vector<int> EvenBandTops(std::span<const int> perRow, int bands);
