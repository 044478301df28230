/*
 * Walks a running item total and starts a new band each time it reaches the next equal share of
 * all items.
 */
#include "view/ui/even_bands.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

std::vector<int> EvenBandTops(std::span<const int> perRow, int bands) {
  const auto rows = static_cast<int>(perRow.size());
  const int items = std::accumulate(perRow.begin(), perRow.end(), 0);
  if (bands <= 1 || items == 0) return {0, rows};
  std::vector<int> tops{0};
  int seen = 0;
  for (int row = 0; row < rows && static_cast<int>(tops.size()) < bands; ++row) {
    seen += perRow[static_cast<std::size_t>(row)];
    // Cross-multiplied in 64 bits so the product cannot overflow. With counts {1,1,1,1} in two
    // bands, row 1 gives 2*2 >= 4*1, so the tops are {0,2,4}.
    if (std::int64_t{seen} * bands >= std::int64_t{items} * static_cast<int>(tops.size()))
      tops.push_back(row + 1);
  }
  tops.push_back(rows);
  tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
  return tops;
}
