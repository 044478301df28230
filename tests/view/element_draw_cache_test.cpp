// The answers the element drawing keeps about runs: each run its own, however many runs
// take turns, and the new ones once the cache is cleared.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/document/dorne_doc.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "view/element_draw_cache.h"

namespace {

TEST(ElementDrawCacheTest, EachOfManyRunsInTurnKeepsItsOwnNeutralSide) {
  CDorneDoc document;
  // More runs than a drawing thread remembers answers for.
  constexpr int kRuns = 600;
  std::vector<CDev*> elements;
  for (int r = 0; r < kRuns; ++r) {
    auto run = std::make_unique<CRun>(&document);
    CDev* element = run->NewElement();
    run->AddDevice(element);
    ASSERT_TRUE(run->SetProp("COTE_NEUTRE", std::to_string(r % 5)));
    elements.push_back(element);
    document.AddRun(std::move(run));
  }
  // Side 4 is none.
  auto expected = [](int r, int shift) { return (r + shift) % 5 == 4 ? -1 : (r + shift) % 5; };
  CElementDrawCache cache;
  for (int round = 0; round < 2; ++round) {
    for (int r = 0; r < kRuns; ++r)
      ASSERT_EQ(cache.NeutralSide(*elements[r]), expected(r, 0))
          << "run " << r << ", round " << round;
  }
  for (int r = 0; r < kRuns; ++r)
    elements[r]->GetRun()->SetProp("COTE_NEUTRE", std::to_string((r + 1) % 5));
  EXPECT_EQ(cache.NeutralSide(*elements[0]), expected(0, 0)) << "kept until cleared";
  cache.Clear();
  for (int r = kRuns; r-- > 0;)
    ASSERT_EQ(cache.NeutralSide(*elements[r]), expected(r, 1)) << "run " << r << " after clearing";
}

}  // namespace
