/*
 * Checks that visiting the elements of several runs piece by piece, through index ranges of one
 * numbering, gives the same elements in the same order as visiting each run whole with
 * VisitElementsHoldingBoxes. Runs are built by a fixture helper and cover empty runs, runs with
 * and without a start marker, and piece sizes from one element to more than all.
 */
#include "model/run/run_held_boxes.h"

#include "model/run/run_test_support.h"

namespace {

class ElementsHoldingBoxesTest : public RunRecordTestBase {
 protected:
  // A run of that many devices, with a start marker or none.
  std::unique_ptr<CRun> RunOf(int devices, bool marker) {
    auto run = NewRun();
    for (int i = 0; i < devices; ++i) {
      CDev* device = run->NewElement();
      device->SetKind(CDev::kAccessory);
      run->AddDevice(device);
    }
    // The marker is made by the run but not added to its device list; it is only set as the start
    // marker.
    if (marker) run->SetStartMarker(run->NewElement());
    return run;
  }
};

// Taken piece by piece, the numbered elements are those the runs visit one after the other,
// whatever the pieces cut across.
TEST_F(ElementsHoldingBoxesTest, PiecesGiveTheElementsOfEveryRunInTurn) {
  struct Case {
    const char* guards;
    std::vector<std::pair<int, bool>> runs;  // devices, marker
    std::size_t piece;
  };
  const std::vector<Case> cases = {
      {"one element a piece", {{3, true}, {2, false}}, 1},
      {"pieces across runs, the marker last of its run", {{3, true}, {4, true}}, 3},
      {"empty runs before, between and after", {{0, false}, {2, true}, {0, false}, {0, true}}, 2},
      {"one piece for all", {{5, false}, {1, true}}, 100},
      {"no runs", {}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    std::vector<std::unique_ptr<CRun>> owned;
    std::vector<CRun*> runs;
    std::vector<const CDev*> expected;
    // Expected is filled run after run, so it is the per-run visits laid end to end in the order
    // the runs are given.
    for (const auto& [devices, marker] : c.runs) {
      owned.push_back(RunOf(devices, marker));
      runs.push_back(owned.back().get());
      VisitElementsHoldingBoxes(*runs.back(),
                                [&](const CDev& element) { expected.push_back(&element); });
    }
    const CElementsHoldingBoxes elements(runs);
    ASSERT_EQ(elements.Count(), expected.size());
    std::vector<const CDev*> visited;
    // The last piece is clipped to Count(): with piece 100 over six elements there is one call for
    // 0 to 6, and with no runs Count() is 0 and no call is made.
    for (std::size_t from = 0; from < elements.Count(); from += c.piece) {
      elements.VisitRange(from, std::min(from + c.piece, elements.Count()),
                          [&](const CDev& element) { visited.push_back(&element); });
    }
    EXPECT_EQ(visited, expected);
  }
}

}  // namespace
