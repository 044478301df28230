#include <gtest/gtest.h>

#include "app/ui/font_gate.h"

namespace {

// The gate waits once for what it was last given, and not at all without one.
TEST(FontGateTest, WaitsOnceForTheLastGateGiven) {
  int first = 0, second = 0;
  const struct {
    bool set;
    int sets;  // which of the two waits the gate is given (1 or 2), when set
    int passes;
    int firstAfter, secondAfter;
  } steps[] = {
      {false, 0, 2, 0, 0}, {true, 1, 1, 1, 0}, {false, 0, 3, 1, 0},
      {true, 1, 0, 1, 0},  {true, 2, 2, 1, 1},
  };
  for (const auto& step : steps) {
    if (step.set) {
      if (step.sets == 1) SetFontGate([&first] { ++first; });
      else SetFontGate([&second] { ++second; });
    }
    for (int pass = 0; pass < step.passes; ++pass) PassFontGate();
    EXPECT_EQ(first, step.firstAfter);
    EXPECT_EQ(second, step.secondAfter);
  }
}

}  // namespace
