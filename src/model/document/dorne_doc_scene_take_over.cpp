// An undo or a redo reads a whole design back from its snapshot, in which all runs but the
// one edited mostly stand as in the design shown. Sorting its tens of thousands of boxes
// anew would cost more than the reading: the boxes of the runs that stand alike take the
// places of the shown ones in that design's scene instead, and the one run that differs is
// put back by keys, as after an edit of it. The scene is then the one a rebuild would make.

#include "model/document/dorne_doc.h"

#include "geometry/box.h"
#include "geometry/parallel_chunks.h"
#include "model/run/run.h"
#include "model/run/run_held_boxes.h"

#include <atomic>

namespace {

// Comparing a run's boxes costs little: fewer runs than this a thread are compared on one.
constexpr std::size_t kMinRunsComparedPerThread = 16;

bool BoxesStandAlike(const std::vector<CBox*>& a, const std::vector<CBox*>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k) {
    if (!a[k]->StandsAs(*b[k])) return false;
  }
  return true;
}

}  // namespace

bool CDorneDoc::ShownBoxesStandAlike(CDorneDoc& shown, std::span<const CStoredRunRecord> shownRuns,
                                     std::span<const CStoredRunRecord> ownRuns,
                                     std::vector<std::vector<CBox*>>& shownBoxes,
                                     std::vector<std::vector<CBox*>>& ownBoxes,
                                     std::size_t& ownCount, std::optional<std::size_t>& changed) {
  const std::size_t runs = m_runList.size();
  // The markers are placed as a rebuild places them, which the shown scene's were; a run
  // taken from the shown design as it was (ReadTakingAlikeRuns) has its boxes in that scene.
  for (std::size_t i = 0; i < runs; ++i) {
    CRun& run = *m_runList[i];
    if (run.GetFlagsWord() == 0 && shown.m_runList[i] != &run) PositionRunMarker(run);
  }
  shownBoxes.assign(runs + 1, {});
  ownBoxes.assign(runs + 1, {});
  std::vector<char> alike(runs, 0);
  const std::size_t chunks = CParallelChunks::ChunkCount(runs, kMinRunsComparedPerThread);
  std::vector<std::size_t> takenCounts(chunks, 0);
  CParallelChunks::Run(runs, chunks, [&](std::size_t chunk, std::size_t from, std::size_t to) {
    std::size_t taken = 0;
    for (std::size_t i = from; i < to; ++i) {
      if (shown.m_runList[i] == m_runList[i]) {
        // Its boxes stay where they are listed: only how many there are is wanted.
        VisitRunSceneBoxes(*m_runList[i], [&taken](CBox*) { ++taken; });
        alike[i] = 1;
        continue;
      }
      ownBoxes[i] = RunSceneBoxes(*m_runList[i], false);
      shownBoxes[i] = RunSceneBoxes(*shown.m_runList[i], false);
      alike[i] =
          shownRuns[i].print == ownRuns[i].print && BoxesStandAlike(shownBoxes[i], ownBoxes[i]);
    }
    takenCounts[chunk] = taken;
  });
  ownCount = 0;
  for (const std::size_t count : takenCounts) ownCount += count;
  for (std::size_t i = 0; i < runs; ++i) {
    ownCount += ownBoxes[i].size();
    if (alike[i] != 0) continue;
    if (changed) return false;
    changed = i;
  }
  // The extra boxes go in after every run: they must stand alike, each in its place.
  if (shown.m_extraBoxes.size() != m_extraBoxes.size()) return false;
  for (std::size_t k = 0; k < m_extraBoxes.size(); ++k) {
    shownBoxes[runs].push_back(shown.m_extraBoxes[k].box.get());
    ownBoxes[runs].push_back(m_extraBoxes[k].box.get());
  }
  ownCount += m_extraBoxes.size();
  return BoxesStandAlike(shownBoxes[runs], ownBoxes[runs]);
}

bool CDorneDoc::TakeOverScene(CDorneDoc& shown, std::span<const CStoredRunRecord> shownRuns,
                              std::span<const CStoredRunRecord> ownRuns) {
  if (TakeOverSceneOf(shown, shownRuns, ownRuns)) return true;
  // Runs taken from the shown design as they were must leave its scene before this design
  // lists them in its own.
  for (std::size_t i = 0; i < m_runList.size() && i < shown.m_runList.size(); ++i) {
    if (shown.m_runList[i] != m_runList[i]) continue;
    shown.m_projection.ClearDisplayList();
    break;
  }
  return false;
}

bool CDorneDoc::TakeOverSceneOf(CDorneDoc& shown, std::span<const CStoredRunRecord> shownRuns,
                                std::span<const CStoredRunRecord> ownRuns) {
  const std::size_t runs = m_runList.size();
  if (m_keptSceneArrived || m_sceneHolds != 0 || m_heldRun != nullptr || runs == 0 ||
      shown.m_runList.size() != runs || shownRuns.size() != runs || ownRuns.size() != runs)
    return false;
  // The shown scene must be one a rebuild filled by keys, for the same angles, with every
  // run shown: whole, or changed since around the boxes of an edit, which go with the run
  // put back. Every box of the runs that stand alike must be in it (HandOverListedPlaces),
  // and no other but those of the run put back (counted at the end).
  if (!shown.SceneKeysHold() || shown.SceneKey().onlyRun != nullptr ||
      SceneKey().onlyRun != nullptr || m_projection.HasDeferredDisplayList())
    return false;
  const bool shownWhole = shown.m_keptSceneArrived && shown.SceneKeyWhole();
  for (int i = 0; i < 3; ++i) {
    if (m_projection.GetViewAngle(i) != shown.m_projection.GetViewAngle(i)) return false;
  }
  std::vector<std::vector<CBox*>> shownBoxes;
  std::vector<std::vector<CBox*>> ownBoxes;
  std::size_t ownCount = 0;
  std::optional<std::size_t> changed;
  if (!ShownBoxesStandAlike(shown, shownRuns, ownRuns, shownBoxes, ownBoxes, ownCount, changed) ||
      (!changed && !shownWhole))
    return false;

  std::vector<CBox*> from;
  std::vector<CBox*> to;
  for (std::size_t i = 0; i <= runs; ++i) {
    // A run taken as it was keeps its places: its boxes are the listed ones.
    if (changed == i || (i < runs && shown.m_runList[i] == m_runList[i])) continue;
    from.insert(from.end(), shownBoxes[i].begin(), shownBoxes[i].end());
    to.insert(to.end(), ownBoxes[i].begin(), ownBoxes[i].end());
  }
  m_projection.ClearDisplayList();
  m_projection.SwapDisplayList(shown.m_projection);
  shown.m_keptSceneArrived = false;
  shown.m_sceneKeyed = false;
  bool whole = m_projection.HandOverListedPlaces(from, to);
  NoteSceneKeys();
  if (whole && changed) {
    whole = TakeOutByKeys(shownBoxes[*changed]) &&
            PutBackKeyedRunScene(*m_runList[*changed], ownBoxes[*changed]);
  }
  // Every box handed over or put back is listed: a list of as many boxes holds no other.
  MarkSceneWhole();
  if (whole && m_projection.GetDisplayList().BoxCount() == ownCount) {
    Notify(EDocNotice::kSceneRebuilt);
    return true;
  }
  // Boxes of the shown design may still be listed: they go before that design does.
  m_projection.ClearDisplayList();
  m_wholeScene = CSceneKey();
  return false;
}
