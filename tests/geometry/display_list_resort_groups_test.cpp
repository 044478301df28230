// A re-sort in a given order of scenes of elements, from about two threads' share of boxes
// to so many that the elements are prepared in many groups while the grid is filed in
// bands, against its definition: the list cleared, every box projected, the list laid out
// for them, and the boxes inserted one by one in that order. Same painting order, same edges
// in the same order, same face nibbles.

#include "resort_scene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

namespace {

struct CGroupsCase {
  const char* name;
  int chains;
  int side;
  bool stoppable;
};

const int kTurn[3] = {40, 70, 5};

std::unique_ptr<CScene> SceneOf(const CGroupsCase& c) {
  return std::make_unique<CScene>(
      7, [] { return std::make_unique<CFakeElement>(); }, c.chains, c.side);
}

TEST(DisplayListResortGroupsTest, ScenesOfElementsSortAsBuiltAnewWhateverTheirGroups) {
  const CGroupsCase cases[] = {
      {"two threads' share", 70, 8000, false},
      {"many groups and bands", 560, 24000, false},
      {"many groups and bands, stoppable", 560, 24000, true},
  };
  for (const CGroupsCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CScene> scene = SceneOf(c);
    const std::vector<CBox*> order = BoxesInOrder(*scene, EBoxOrder::kShuffled, 5, 300);
    scene->projection.SetViewAngles(kTurn[0], kTurn[1], kTurn[2], false, true);
    scene->projection.ProjectDisplayListUnordered();
    const std::atomic<bool> never{false};
    ASSERT_TRUE(scene->projection.ResortDisplayListInOrder(order, c.stoppable ? &never : nullptr));

    const std::unique_ptr<CScene> anew = SceneOf(c);
    std::vector<CBox*> orderAnew;
    for (CBox* box : order) orderAnew.push_back(anew->boxes[scene->ids.at(box)].get());
    anew->projection.SetViewAngles(kTurn[0], kTurn[1], kTurn[2], false, true);
    anew->projection.ClearDisplayList();
    for (CBox* box : orderAnew) anew->projection.ProjectBox(*box);
    anew->projection.PrepareDisplayList(orderAnew);
    for (CBox* box : orderAnew) {
      if (!box->IsListed()) anew->projection.InsertInDisplayList(*box);
    }
    EXPECT_EQ(scene->Describe(), anew->Describe());
  }
}

}  // namespace
