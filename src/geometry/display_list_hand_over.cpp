// Handing listed places over to other boxes: a design read back from a snapshot whose runs
// mostly stand as in the design shown takes over that design's scene instead of sorting
// all its boxes anew.

#include "geometry/box.h"
#include "geometry/display_list.h"
#include "geometry/parallel_chunks.h"

#include <atomic>
#include <vector>

namespace {

// Handing a place over touches three blocks of memory far apart: threads pay off early.
constexpr std::size_t kMinBoxesPerThread = 2048;

}  // namespace

bool CDisplayList::HandOverPlaces(std::span<CBox* const> from, std::span<CBox* const> to) {
  Settle();
  if (from.size() != to.size() || m_unordered) return false;
  const std::size_t chunks = CParallelChunks::ChunkCount(from.size(), kMinBoxesPerThread);
  std::atomic<bool> refused = false;
  CParallelChunks::Run(from.size(), chunks, [&](std::size_t, std::size_t first, std::size_t end) {
    for (std::size_t k = first; k < end && !refused.load(std::memory_order_relaxed); ++k) {
      // A box listed here cannot be handed over to itself: its in-list bit refuses it.
      if (m_boxes.Find(from[k]) == nullptr || to[k]->InListBit()) refused = true;
    }
  });
  if (refused.load()) return false;
  // Each pair touches its own nodes, table entry and boxes: the pairs go on several threads.
  // The few boxes with a second node, or noted by a keyed list, are seen to after.
  constexpr std::uint32_t kListWord = CBox::kFaceNibblesMask | CBox::kInListBit;
  auto handOver = [this](CBox& old, CBox& box) {
    m_boxes.Rekey(&old, &box);
    // The face flags are those an insertion would give the box: it stands as the old one.
    box.SetAttributes((box.GetAttributes() & ~kListWord) | (old.GetAttributes() & kListWord));
    old.SetListed(false);
  };
  std::vector<std::vector<std::size_t>> later(chunks);
  CParallelChunks::Run(from.size(), chunks,
                       [&](std::size_t chunk, std::size_t first, std::size_t end) {
                         for (std::size_t k = first; k < end; ++k) {
                           CBox& old = *from[k];
                           const BoxNodes& entry = *m_boxes.Find(&old);
                           if (entry.count > 1 || (!m_dirty.empty() && m_dirty.contains(&old))) {
                             later[chunk].push_back(k);
                             continue;
                           }
                           entry.first->box = to[k];
                           handOver(old, *to[k]);
                         }
                       });
  for (const std::vector<std::size_t>& pairs : later) {
    for (std::size_t k : pairs) {
      CBox& old = *from[k];
      CBox& box = *to[k];
      const BoxNodes& entry = *m_boxes.Find(&old);
      for (CDisplayNode* node : NodesOf(old, entry)) {
        if (node != nullptr) node->box = &box;
      }
      if (entry.count > 1) {
        CDisplayNode* second = *m_secondNodes.Find(&old);
        m_secondNodes.Erase(&old);
        m_secondNodes[&box] = second;
      }
      if (m_dirty.erase(&old) != 0) m_dirty.insert(&box);
      handOver(old, box);
    }
  }
  ForgetLastOrder();
  m_cursor = nullptr;
  ++m_changes;
  return true;
}
