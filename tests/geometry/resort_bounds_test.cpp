// Bounds narrowed to floats tell an overlap with exact bounds as the exact bounds do, or
// leave it in doubt, never the other way round, however the sides fall between floats.

#include "geometry/resort_bounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using Bounds = CScreenGrid::Bounds;
using Narrow = CScreenGrid::NarrowBounds;

// Bounds whose sides fall near those of `near`, often on them exactly or a float's step off.
double Near(std::mt19937_64& random, double value) {
  switch (random() % 4) {
    case 0: return value;
    case 1: return std::nextafter(static_cast<double>(static_cast<float>(value)), value);
    case 2: return value + std::ldexp(static_cast<double>(random() % 64) - 32.0, -30);
    default: return value + static_cast<double>(random() % 2001) / 100.0 - 10.0;
  }
}

TEST(ResortBoundsTest, NarrowedBoundsNeverTellAnOverlapWrong) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> place(-2.0e5, 2.0e5);
  std::uniform_real_distribution<double> size(0.0, 50.0);
  std::vector<Bounds> boxes;
  for (int k = 0; k < 4000; ++k) {
    const double left = place(random), top = place(random);
    // Every tenth has no width, and one none at all.
    const double width = k % 10 == 0 ? 0.0 : size(random);
    boxes.push_back({left, top, left + width, top + size(random)});
  }
  boxes.push_back(Bounds());
  boxes.push_back({-1.0e300, -1.0e300, 1.0e300, 1.0e300});
  std::vector<Narrow> narrowed;
  for (const Bounds& box : boxes) narrowed.push_back(Narrow::Of(box));
  int doubts = 0;
  int overlaps = 0;
  int apart = 0;
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    EXPECT_EQ(narrowed[k].finite(), boxes[k].finite());
    const Bounds& other = boxes[(k * 7919) % boxes.size()];
    for (int n = 0; n < 20 && other.finite(); ++n) {
      const Bounds query{Near(random, other.right), Near(random, other.bottom),
                         Near(random, other.left) + size(random), Near(random, other.top) + 9.0};
      const bool exact = query.StrictlyOverlaps(boxes[(k * 7919) % boxes.size()]);
      const EResortOverlap told = OverlapOfNarrowed(query, narrowed[(k * 7919) % boxes.size()]);
      if (told == EResortOverlap::kInDoubt) ++doubts;
      else EXPECT_EQ(told == EResortOverlap::kYes, exact) << k << " " << n;
      (exact ? overlaps : apart) += 1;
    }
  }
  // Sides a float's step apart were met, and overlaps and none told.
  EXPECT_GT(doubts, 1000);
  EXPECT_GT(overlaps + apart - doubts, 1000);
  EXPECT_GT(overlaps, 1000);
  EXPECT_GT(apart, 1000);
}

}  // namespace
