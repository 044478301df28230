// The sort of the steps a re-sort's insertion meets against std::sort and std::unique: the
// same steps, each once, the least first, whatever their count and range.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "geometry/unique_step_sort.h"

namespace {

std::vector<std::uint32_t> Drawn(std::size_t count, std::uint32_t below) {
  std::mt19937 random(static_cast<unsigned>(count) * 7919u + below);
  std::vector<std::uint32_t> steps(count);
  for (std::uint32_t& step : steps) step = random() % below;
  return steps;
}

TEST(UniqueStepSortTest, SortsAndDropsRepeatsAsStdSortAndUnique) {
  const struct {
    const char* name;
    std::vector<std::uint32_t> steps;
  } rows[] = {
      {"none", {}},
      {"a few, repeated", {7, 3, 7, 0, 3}},
      {"a short list of many repeats", Drawn(500, 40)},
      {"a long list of copies met from several cells", Drawn(3000, 700)},
      {"a long list of steps of one digit", Drawn(1000, 2048)},
      {"a long list across three digits", Drawn(5000, 1u << 30)},
      {"a long list of the largest steps", Drawn(2000, 0xFFFFFFFFu)},
      {"a long list of one step", std::vector<std::uint32_t>(900, 12345)},
      {"a long list of zeros", std::vector<std::uint32_t>(600, 0)},
  };
  std::vector<std::uint32_t> spare{1, 2, 3};
  for (const auto& row : rows) {
    std::vector<std::uint32_t> expected = row.steps;
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    std::vector<std::uint32_t> steps = row.steps;
    SortUniqueSteps(steps, spare);
    EXPECT_EQ(steps, expected) << row.name;
  }
}

// Runs of ascending steps, as the cells of a grid list them, merged as a sort would order
// them: runs of any count and length, repeats across them, an odd run left over.
TEST(UniqueStepSortTest, MergesAscendingRunsAsStdSortAndUnique) {
  const struct {
    const char* name;
    std::vector<std::vector<std::uint32_t>> runs;
  } rows[] = {
      {"no run", {}},
      {"one run", {{1, 4, 9}}},
      {"two runs interleaved", {{1, 4, 9}, {0, 5, 6, 10}}},
      {"three runs, the last left over at the first pass", {{2, 8}, {3}, {1, 9, 12}}},
      {"a step in every run", {{7}, {7}, {3, 7}, {7, 8}, {7}}},
      {"runs of one step, many", {{9}, {1}, {8}, {2}, {7}, {3}, {6}, {4}, {5}}},
      {"long runs of drawn steps", {Drawn(400, 5000), Drawn(700, 5000), Drawn(30, 90)}},
  };
  std::vector<std::uint32_t> spare{5, 6};
  for (const auto& row : rows) {
    std::vector<std::uint32_t> steps;
    std::vector<std::uint32_t> ends;
    for (std::vector<std::uint32_t> run : row.runs) {
      std::sort(run.begin(), run.end());
      steps.insert(steps.end(), run.begin(), run.end());
      ends.push_back(static_cast<std::uint32_t>(steps.size()));
    }
    std::vector<std::uint32_t> expected = steps;
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    MergeUniqueSteps(steps, ends, spare);
    EXPECT_EQ(steps, expected) << row.name;
  }
}

}  // namespace
