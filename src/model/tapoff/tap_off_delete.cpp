/*
 * Deletes a run's tap-off units, either by the joint they stand on or by the elements they hang
 * on, and keeps one run's units marked. Each deletion unbooks the unit before the run deletes it.
 * g_markedRun names the run marked last: ResetMarkedTapOffUnits clears or deletes its marks and
 * moves the mark, and ForgetTapOffMarksOf drops a run as it goes.
 */
#include "model/tapoff/tap_off_delete.h"

#include "geometry/box.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "model/tapoff/tap_off_position.h"

#include <atomic>
#include <unordered_set>
#include <vector>

namespace {

// The run whose units were marked last; forgotten when that run goes. A run read on a
// worker thread (a large file's runs read aside) may go there.
std::atomic<CRun*> g_markedRun = nullptr;

// The straight the element's joint is counted from and the joint's position there, as
// a unit standing on it keeps them.
struct CJointSpot {
  const CDev* host = nullptr;
  int position = 0;
};

// Walks back neighbours from the element itself, counting active joints with its variant index,
// until an element of kind kEnd through kJunction5. For example, two such joints back to that
// element give position 2. When no such element is reached, or the walk loops, the spot is empty.
CJointSpot SpotOf(const CDev& element) {
  int count = 0;
  std::unordered_set<const CDev*> visited;
  for (const CDev* at = &element; at != nullptr && visited.insert(at).second;
       at = at->GetBackNeighbour()) {
    if (at->GetKind() >= CDev::kEnd && at->GetKind() <= CDev::kJunction5) return {at, count};
    if (at->GetKind() == CDev::kJoint && at->IsActive() &&
        at->GetVariantIndex() == element.GetVariantIndex())
      ++count;
  }
  return {};
}

void DeleteUnit(CRun& run, CDev& unit) {
  UnbookTapOffUnit(unit);
  run.DeleteElement(&unit);
}

// The units are copied out last first, so deletions from the run do not touch the list being
// walked.
std::vector<CDev*> UnitsFromLast(const CRun& run) {
  std::vector<CDev*> units;
  const std::vector<CDev*>& devices = run.GetDevices();
  for (auto it = devices.rbegin(); it != devices.rend(); ++it) {
    if ((*it)->GetKind() == CDev::kTapOff) units.push_back(*it);
  }
  return units;
}

}  // namespace

int DeleteTapOffUnitsAt(CDev& element) {
  CRun* run = element.GetRun();
  if (run == nullptr || run->GetPartsState() == 0 || element.GetKind() != CDev::kJoint) return 0;
  const CJointSpot spot = SpotOf(element);
  if (spot.host == nullptr) return 0;
  int deleted = 0;
  for (CDev* unit : UnitsFromLast(*run)) {
    const CTapOffPlace place = CTapOffPlace::Of(*unit);
    if (unit->GetAttached() != spot.host || place.jointCount != spot.position ||
        place.variantIndex != element.GetVariantIndex())
      continue;
    DeleteUnit(*run, *unit);
    ++deleted;
  }
  return deleted;
}

int DeleteTapOffUnitsOn(CRun& run, const std::unordered_set<const CDev*>& hosts) {
  int deleted = 0;
  for (CDev* unit : UnitsFromLast(run)) {
    if (hosts.count(unit->GetAttached()) == 0) continue;
    DeleteUnit(run, *unit);
    ++deleted;
  }
  return deleted;
}

int ResetMarkedTapOffUnits(CDev* element, bool remove) {
  int touched = 0;
  CRun* run = element != nullptr ? element->GetRun() : nullptr;
  if (CRun* marked = g_markedRun.load()) {
    for (CDev* unit : UnitsFromLast(*marked)) {
      CBox* box = unit->GetBox(CDev::kBodySlot);
      // Only marked units other than the element are touched.
      if (unit == element || box == nullptr || box->GetSelectionState() == 0) continue;
      if (remove) DeleteUnit(*marked, *unit);
      else box->SetSelectionState(marked == run ? 2 : 0);
      ++touched;
    }
  }
  // Cleared before the element check, so a null element only clears the marks.
  g_markedRun = nullptr;
  if (element == nullptr) return touched;
  if (CBox* box = element->GetBox(CDev::kBodySlot)) box->SetSelectionState(1);
  g_markedRun = run;
  return touched + 1;
}

void ForgetTapOffMarksOf(const CRun& run) {
  CRun* expected = const_cast<CRun*>(&run);
  // Clears the mark only when it names this run; another run's mark stays.
  g_markedRun.compare_exchange_strong(expected, nullptr);
}
