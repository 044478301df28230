#include "model/run/range_rules.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Only the thread that refuses fills is refused them, and only while the refusal lives: a
// flag of the whole process would stop the window thread from ever filling a set.
TEST(RangeFillRefusalTest, HoldsForItsOwnThreadWhileItLives) {
  const struct {
    const char* guards;
    bool refusing;     // a refusal lives on the asking thread
    bool otherThread;  // asked from a thread other than the one refusing
    bool expected;
  } rows[] = {
      {"no refusal anywhere", false, false, false},
      {"the refusing thread", true, false, true},
      {"another thread while one refuses", true, true, false},
  };
  for (const auto& row : rows) {
    bool refused = false;
    auto ask = [&] {
      if (!row.refusing) {
        refused = CRangeTableCache::FillsRefused();
        return;
      }
      const CRangeTableCache::CFillRefusal refusal;
      if (!row.otherThread) {
        refused = CRangeTableCache::FillsRefused();
        return;
      }
      std::thread other([&] { refused = CRangeTableCache::FillsRefused(); });
      other.join();
    };
    std::thread asking(ask);
    asking.join();
    EXPECT_EQ(refused, row.expected) << row.guards;
  }
  {
    const CRangeTableCache::CFillRefusal outer;
    { const CRangeTableCache::CFillRefusal inner; }
    EXPECT_TRUE(CRangeTableCache::FillsRefused()) << "a nested refusal ends without the outer";
  }
  EXPECT_FALSE(CRangeTableCache::FillsRefused()) << "ended with the refusal";
}

}  // namespace
