// Filling an empty display list with many boxes at once (a scene made anew).
//
// Inserting boxes one by one into an empty list is what a re-sort in a given order is
// defined as (display_list_resort.cpp), so the same plan makes it on several threads: each
// box gets a new node, with its key and a stamp as InsertWithKey gives them, and the plan
// makes the order, the edges, the riders and the screen cells from there. A box given twice
// would go in once, at its first place, which the plan does not follow: such a list, like a
// list not empty, is filled one box at a time.

#include "geometry/box.h"
#include "geometry/display_list.h"
#include "geometry/display_list_resort_plan.h"
#include "geometry/parallel_chunks.h"

#include <atomic>
#include <utility>
#include <vector>

namespace {

// Fewer boxes than this go in one by one. Fewer than a re-sort needs: a fill makes every
// edge and screen cell anew, where a re-sort keeps its nodes' storage, and the scene of a
// layout opened at start-up is waited for.
constexpr std::size_t kMinConcurrentFill = 1024;
// The fewest boxes a thread enters in the list's table.
constexpr std::size_t kMinBoxesEnteredPerThread = 8192;

}  // namespace

bool CDisplayList::FillByPlan(std::span<CBox* const> boxes, std::span<const std::uint64_t> keys,
                              std::vector<CBox*>* spentBoxes,
                              std::vector<std::uint64_t>* spentKeys) {
  if (m_head != nullptr || m_unordered || m_boxes.Size() != 0 ||
      boxes.size() < kMinConcurrentFill || m_rules.MakeConcurrentComparer() == nullptr)
    return false;
  if (!EnterBoxesOnce(boxes)) return false;
  // A change for every box, as the insertions one by one count them.
  m_changes += boxes.size();
  std::vector<CDisplayNode*> nodes(boxes.size());
  ReserveNodes(nodes.size());
  for (CDisplayNode*& node : nodes) node = TakeNode();
  const bool keyed = keys.size() == boxes.size();
  CResortPlan plan(*this, nullptr);
  plan.TakeNewNodes(boxes, keyed ? keys : std::span<const std::uint64_t>(), std::move(nodes),
                    keyed ? spentKeys : nullptr);
  // The plan keeps a copy of its own; boxes without keys are noted below.
  if (keyed && spentBoxes != nullptr) std::vector<CBox*>().swap(*spentBoxes);
  plan.Run([](CBox&) {});
  // Boxes inserted without keys are noted as Insert notes them.
  if (!keyed) {
    for (CBox* box : boxes) NoteInserted(*box);
  }
  return true;
}

bool CDisplayList::EnterBoxesOnce(std::span<CBox* const> boxes) {
  // The boxes, scattered in memory, enter on several threads, each box at its place; a box
  // given twice is found out after, by the place it notes. Far enough ahead for the memory
  // to arrive, near enough for it to stay.
  constexpr std::size_t kAhead = 32;
  const std::size_t count = boxes.size();
  m_boxes.MakePlaces(count);
  std::atomic<bool> refused = false;
  const std::size_t chunks = CParallelChunks::ChunkCount(count, kMinBoxesEnteredPerThread);
  CParallelChunks::Run(count, chunks, [&](std::size_t, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      if (k + kAhead < to && boxes[k + kAhead] != nullptr) boxes[k + kAhead]->Prefetch();
      CBox* const box = boxes[k];
      // A box listed elsewhere must not be taken from that list's table.
      if (box == nullptr || box->InListBit()) return refused.store(true);
      m_boxes.EnterAt(static_cast<std::uint32_t>(k), box,
                      BoxNodes{nullptr, 1, static_cast<std::uint32_t>(k)});
    }
  });
  // Places not entered hold nothing to read.
  if (!refused.load()) {
    CParallelChunks::Run(count, chunks, [&](std::size_t, std::size_t from, std::size_t to) {
      for (std::size_t k = from; k < to && !refused.load(std::memory_order_relaxed); ++k) {
        if (!m_boxes.HoldsAt(static_cast<std::uint32_t>(k))) refused.store(true);
      }
    });
  }
  if (refused.load()) m_boxes.Clear();
  return !refused.load();
}
