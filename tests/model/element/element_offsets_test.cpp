/*
 * Checks the housing offset and the back and front offset triples through CDev, where copies share
 * one block of offsets until one of them is changed. Each change is applied to a copy and then to
 * the source, and whichever element was not changed must keep the starting values. A separate test
 * checks that CElementOffsets::Holds compares all three values, and that it compares back with
 * back and front with front.
 */
#include "model/element/element_offsets.h"

#include "model/element/dev.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Triple = CElementOffsets::Triple;

// The three values one element is expected to report, compared together by ExpectOffsets.
struct Offsets {
  std::int32_t housing;
  Triple back;
  Triple front;
};

void ExpectOffsets(const CDev& element, const Offsets& expected) {
  EXPECT_EQ(element.GetOffset(), expected.housing);
  EXPECT_EQ(element.GetBackOffsets(), expected.back);
  EXPECT_EQ(element.GetFrontOffsets(), expected.front);
}

// Copies share the offsets until one of them changes: the change is its own.
TEST(ElementOffsetsTest, AChangeOfACopyLeavesTheElementItCameFrom) {
  struct Case {
    const char* guards;
    Offsets start;
    std::function<void(CDev&)> change;
    Offsets changed;
  };
  // Every field but the first triple entry is nonzero, so a change to one field shows if it leaks
  // into another or into the other element.
  const Offsets some{400, {0, 30, -20}, {0, 30, -20}};
  const std::vector<Case> cases = {
      {"a housing length given to an element without offsets",
       {0, {}, {}},
       [](CDev& e) { e.SetOffset(250); },
       {250, {}, {}}},
      {"a shared block changed in place",
       some,
       [](CDev& e) {
         e.SetFrontOffsets({5, 6, 7});
       },
       {400, {0, 30, -20}, {5, 6, 7}}},
      {"the back offsets of a shared block",
       some,
       [](CDev& e) {
         e.SetBackOffsets({1, 2, 3});
       },
       {400, {1, 2, 3}, {0, 30, -20}}},
      {"every offset set to zero",
       some,
       [](CDev& e) {
         e.SetOffset(0);
         e.SetBackOffsets({});
         e.SetFrontOffsets({});
       },
       {0, {}, {}}},
      {"the same offsets set again", some, [](CDev& e) { e.SetOffset(400); }, some},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    CDev element;
    element.SetOffset(c.start.housing);
    element.SetBackOffsets(c.start.back);
    element.SetFrontOffsets(c.start.front);
    CDev copy(element);
    c.change(copy);
    ExpectOffsets(copy, c.changed);
    ExpectOffsets(element, c.start);
    // And the other way round: the element changed, the copy kept.
    CDev second(element);
    c.change(element);
    ExpectOffsets(element, c.changed);
    ExpectOffsets(second, c.start);
  }
}

TEST(ElementOffsetsTest, HoldsTellsTheValuesApart) {
  CElementOffsets offsets;
  EXPECT_TRUE(offsets.Holds(0, {}, {}));
  offsets.Set(10, {1, 2, 3}, {4, 5, 6});
  EXPECT_TRUE(offsets.Holds(10, {1, 2, 3}, {4, 5, 6}));
  EXPECT_FALSE(offsets.Holds(11, {1, 2, 3}, {4, 5, 6}));
  // The back and front triples are swapped, so Holds only passes if it compares back with back and
  // front with front.
  EXPECT_FALSE(offsets.Holds(10, {4, 5, 6}, {1, 2, 3}));
  const CElementOffsets shared(offsets);
  // The source is changed after the copy, and the copy must still hold 10 and both triples.
  offsets.SetHousing(0);
  EXPECT_TRUE(shared.Holds(10, {1, 2, 3}, {4, 5, 6}));
}

}  // namespace
