// The display list's table of its boxes against a plain hash map keyed by address: random
// insertions, erasures and clearings of real boxes, copies of listed boxes and boxes
// assigned to while listed.

#include "geometry/listed_box_map.h"

#include "geometry/box.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace {

using CMap = CListedBoxMap<CBox, int>;

// Empty when the table holds exactly the reference's boxes with their values.
std::string Difference(const CMap& map, const std::unordered_map<const CBox*, int>& reference,
                       const std::vector<std::unique_ptr<CBox>>& boxes) {
  // The size is compared first because the loop below looks up only the test's own boxes, so an
  // entry held for anything else would show only in the count; the first mismatch found is named
  // and an empty string means none.
  if (map.Size() != reference.size()) return "size";
  for (const auto& box : boxes) {
    const int* found = map.Find(box.get());
    const auto expected = reference.find(box.get());
    // One side finds the box and the other does not, whichever way round.
    if ((found == nullptr) != (expected == reference.end())) return "membership";
    if (found != nullptr && *found != expected->second) return "value";
  }
  return {};
}

struct ChurnCase {
  const char* name;
  unsigned seed;
  std::size_t boxes;
  // Steps between clearings, counted from step 1: 997 clears at steps 997, 1994 and so on.
  int clearEvery;  // 0: never
};

// With 8 boxes and 20000 steps each box is picked about 2500 times, so the same box goes in and
// out over and over; with 3000 boxes most steps meet a box not touched lately.
const ChurnCase kChurns[] = {
    {"few boxes", 1, 8, 0},
    {"many boxes", 2, 3000, 0},
    {"cleared now and then", 3, 500, 997},
    {"cleared often", 4, 64, 50},
};

TEST(ListedBoxMapTest, RandomChurnAnswersAsAMapByAddress) {
  for (const ChurnCase& c : kChurns) {
    SCOPED_TRACE(c.name);
    std::vector<std::unique_ptr<CBox>> boxes;
    for (std::size_t i = 0; i < c.boxes; ++i) boxes.push_back(std::make_unique<CBox>());
    CMap map;
    std::unordered_map<const CBox*, int> reference;
    // Seeded per case, so a failing run repeats step for step.
    std::mt19937 random(c.seed);
    for (int step = 1; step <= 20000; ++step) {
      CBox* box = boxes[random() % boxes.size()].get();
      const int what = static_cast<int>(random() % 3);
      if (what == 0) {
        // The step number as value makes every assignment differ, so a value left over from an
        // earlier entry shows up as "value".
        map[box] = step;
        reference[box] = step;
      } else if (what == 1) {
        map.Erase(box);
        reference.erase(box);
      } else {
        // On an absent box the reference inserts 0 and raises it to 1; the table must end with the
        // same.
        ++map[box];
        ++reference[box];
      }
      if (c.clearEvery != 0 && step % c.clearEvery == 0) {
        map.Clear();
        reference.clear();
      }
      // Checked only every 97 steps because each check walks every box; 97 and 997 do not divide
      // each other, so checks fall at varying distances after a clearing (the first after step 997
      // is step 1067). An ASSERT here ends the whole test at the first divergence.
      if (step % 97 == 0) {
        ASSERT_EQ(Difference(map, reference, boxes), "") << "step " << step;
      }
    }
    EXPECT_EQ(Difference(map, reference, boxes), "");
  }
}

TEST(ListedBoxMapTest, ACopyOfAMemberIsNone) {
  CMap map;
  CBox box;
  map[&box] = 5;
  // Neither a copy nor a box moved from a member is found, while the member itself still is.
  const CBox copy = box;
  EXPECT_EQ(map.Find(&copy), nullptr);
  EXPECT_NE(map.Find(&box), nullptr);
  CBox moved = std::move(box);
  EXPECT_EQ(map.Find(&moved), nullptr);
}

TEST(ListedBoxMapTest, AMemberAssignedToStaysItselfAndTheSourceStaysOut) {
  CMap map;
  CBox first, second, outsider;
  map[&first] = 1;
  map[&second] = 2;
  // Assigning first from a member and then from an outsider leaves first found with its own value
  // 1, second with 2, and the outsider out.
  first = second;
  first = outsider;
  ASSERT_NE(map.Find(&first), nullptr);
  EXPECT_EQ(*map.Find(&first), 1);
  EXPECT_EQ(*map.Find(&second), 2);
  EXPECT_EQ(map.Find(&outsider), nullptr);
  map.Erase(&first);
  EXPECT_EQ(map.Find(&first), nullptr);
  EXPECT_EQ(*map.Find(&second), 2);
}

TEST(ListedBoxMapTest, ANullBoxIsNeverAMember) {
  CMap map;
  CBox box;
  map[&box] = 3;
  // A null key adds nothing: the size stays 1, it is never found, and erasing it touches no entry.
  map[nullptr] = 7;
  EXPECT_EQ(map.Size(), 1u);
  EXPECT_EQ(map.Find(nullptr), nullptr);
  map.Erase(nullptr);
  EXPECT_EQ(map.Size(), 1u);
  EXPECT_EQ(*map.Find(&box), 3);
}

TEST(ListedBoxMapTest, PlacesFreedAreGivenOutAgainWithoutMixingBoxes) {
  CMap map;
  std::vector<std::unique_ptr<CBox>> boxes;
  for (int i = 0; i < 10; ++i) {
    boxes.push_back(std::make_unique<CBox>());
    map[boxes.back().get()] = i;
  }
  // The five even boxes leave, so the late box can take a freed place; the odd boxes must keep
  // their values and the size ends at 10 - 5 + 1 = 6.
  for (int i = 0; i < 10; i += 2) map.Erase(boxes[static_cast<std::size_t>(i)].get());
  CBox late;
  map[&late] = 99;
  for (int i = 0; i < 10; ++i) {
    const int* found = map.Find(boxes[static_cast<std::size_t>(i)].get());
    if (i % 2 == 0) {
      EXPECT_EQ(found, nullptr) << i;
    } else {
      ASSERT_NE(found, nullptr) << i;
      EXPECT_EQ(*found, i);
    }
  }
  EXPECT_EQ(*map.Find(&late), 99);
  EXPECT_EQ(map.Size(), 6u);
}

// A table filled at once, place by place, holds its boxes as one filled box by box, and
// finds a box entered at two places out; boxes going in after take fresh places.
TEST(ListedBoxMapTest, ATableFilledAtOnceFindsItsBoxesAndABoxGivenTwice) {
  std::vector<std::unique_ptr<CBox>> boxes;
  for (int i = 0; i < 6; ++i) boxes.push_back(std::make_unique<CBox>());
  CMap map;
  // The filling below drops this entry, as the lookup after it shows.
  map[boxes[5].get()] = 50;  // gone with the filling
  map.MakePlaces(5);
  for (std::uint32_t k = 0; k < 5; ++k) map.EnterAt(k, boxes[k].get(), static_cast<int>(k) * 10);
  for (std::uint32_t k = 0; k < 5; ++k) {
    EXPECT_TRUE(map.HoldsAt(k)) << k;
    ASSERT_NE(map.Find(boxes[k].get()), nullptr) << k;
    EXPECT_EQ(*map.Find(boxes[k].get()), static_cast<int>(k) * 10);
  }
  EXPECT_EQ(map.Find(boxes[5].get()), nullptr);
  EXPECT_EQ(map.Size(), 5u);
  // A box entered after the filling must not disturb the filled places: boxes[4] keeps 40.
  map[boxes[5].get()] = 55;
  EXPECT_EQ(*map.Find(boxes[5].get()), 55);
  EXPECT_EQ(*map.Find(boxes[4].get()), 40);

  map.MakePlaces(3);
  map.EnterAt(0, boxes[0].get(), 1);
  map.EnterAt(1, boxes[1].get(), 2);
  // The first box is entered at two places; exactly one of places 0 and 2 may report holding its
  // box, whichever it is.
  map.EnterAt(2, boxes[0].get(), 3);  // the first box again
  EXPECT_NE(map.HoldsAt(0), map.HoldsAt(2)) << "one of the first box's places is not its own";
  EXPECT_TRUE(map.HoldsAt(1));
}

}  // namespace
