// The screen grid's cell lists against a vector: random pushes, removals of any entry by
// moving the last into its place (as the grid removes), clearings, moves and room reserved.

#include "geometry/small_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

struct CItem {
  std::uint64_t a = 0;
  std::uint32_t b = 0;
  bool operator==(const CItem&) const = default;
};

bool Same(const CSmallList<CItem>& list, const std::vector<CItem>& reference) {
  return list.size() == reference.size() &&
         std::equal(list.begin(), list.end(), reference.begin(), reference.end());
}

struct CCase {
  unsigned seed;
  int steps;
  int largest;  // the list is cleared once it holds this many
};

class SmallListTest : public ::testing::TestWithParam<CCase> {};

TEST_P(SmallListTest, HoldsWhatAVectorHolds) {
  const CCase c = GetParam();
  std::mt19937 random(c.seed);
  CSmallList<CItem> list;
  std::vector<CItem> reference;
  for (int step = 0; step < c.steps; ++step) {
    const unsigned what = random() % 8;
    if (what < 4 && static_cast<int>(reference.size()) < c.largest) {
      const CItem item{random(), static_cast<std::uint32_t>(step)};
      list.push_back(item);
      reference.push_back(item);
    } else if (what < 6 && !reference.empty()) {
      const std::size_t place = random() % reference.size();
      list[place] = list.back();
      list.pop_back();
      reference[place] = reference.back();
      reference.pop_back();
    } else if (what == 6) {
      CSmallList<CItem> moved(std::move(list));
      ASSERT_TRUE(list.empty());
      list = std::move(moved);
    } else if (what == 7 && static_cast<int>(reference.size()) < c.largest) {
      list.reserve(reference.size() + random() % 40);
    } else if (static_cast<int>(reference.size()) >= c.largest) {
      list.clear();
      reference.clear();
    }
    ASSERT_TRUE(Same(list, reference)) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallListTest,
                         ::testing::Values(CCase{1, 200, 1}, CCase{2, 400, 2}, CCase{3, 1000, 3},
                                           CCase{4, 2000, 17}, CCase{5, 4000, 200}));

}  // namespace
