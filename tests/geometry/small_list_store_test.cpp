// Lists whose values live in a store of arrays (a display list's edges) against vectors:
// many lists grown, shrunk and cleared at random side by side, so that an array given
// back by one list and taken by another must never still hold values of the first.

#include "geometry/small_list.h"
#include "geometry/small_list_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using CStore = CSmallListStore<std::uint64_t>;
using CStoredList = CSmallList<std::uint64_t, CStore>;

struct CCase {
  unsigned seed;
  int lists;
  int steps;
  int largest;     // a list is cleared once it holds this many
  int checkEvery;  // steps between comparisons with the vectors
};

class SmallListStoreTest : public ::testing::TestWithParam<CCase> {};

TEST_P(SmallListStoreTest, ListsHoldWhatVectorsHold) {
  const CCase c = GetParam();
  std::mt19937 random(c.seed);
  CStore store;
  std::vector<CStoredList> lists(static_cast<std::size_t>(c.lists));
  std::vector<std::vector<std::uint64_t>> reference(lists.size());
  for (int step = 0; step < c.steps; ++step) {
    const std::size_t which = random() % lists.size();
    CStoredList& list = lists[which];
    std::vector<std::uint64_t>& values = reference[which];
    const unsigned what = random() % 8;
    if (what < 5 && static_cast<int>(values.size()) < c.largest) {
      const std::uint64_t value = random();
      list.push_back(value, store);
      values.push_back(value);
    } else if (what < 7 && !values.empty()) {
      list.pop_back();
      values.pop_back();
    } else if (static_cast<int>(values.size()) >= c.largest) {
      list.clear();
      values.clear();
    }
    if (step % c.checkEvery != 0 && step + 1 != c.steps) continue;
    for (std::size_t k = 0; k < lists.size(); ++k) {
      ASSERT_TRUE(
          std::equal(lists[k].begin(), lists[k].end(), reference[k].begin(), reference[k].end()))
          << "list " << k << " at step " << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallListStoreTest,
                         ::testing::Values(CCase{1, 1, 300, 3, 1}, CCase{2, 8, 3000, 9, 1},
                                           CCase{3, 64, 6000, 70, 1},
                                           // an array of megabytes: a block of its own
                                           CCase{4, 1, 500000, 180000, 4096}));

TEST(SmallListStoreTest, AnArrayGivenBackIsTakenAgainBeforeNewRoom) {
  CStore store;
  std::uint64_t* first = store.Take(4);
  std::uint64_t* other = store.Take(8);
  store.Give(first, 4);
  EXPECT_EQ(store.Take(8) == first, false) << "an array of another size";
  EXPECT_EQ(store.Take(4), first);
  EXPECT_NE(store.Take(4), first);
  EXPECT_NE(other, first);
}

}  // namespace
