// The walk a re-sort hands its readers (see display_list_resort_plan.h): the list's nodes
// from head to tail, which the picture after it reads rather than the list, node after
// scattered node.

#include "geometry/display_list.h"
#include "geometry/display_list_resort_plan.h"
#include "geometry/parallel_chunks.h"
#include "geometry/parallel_key_sort.h"

#include <algorithm>
#include <memory>
#include <utility>

void CDisplayList::CResortPlan::KeepWalk() {
  if (m_list.m_size != m_list.m_boxes.Size() || m_list.m_size != m_steps.size()) return;
  auto walk = std::make_shared<CWalk>();
  if (m_newNodes) {
    WalkAlongList(*walk);
    m_list.KeepWalk(std::move(walk));
    return;
  }
  SortByDistinctKeyOnThreads(
      std::span<CDisplayNode* const>(m_steps),
      [](const CDisplayNode& node) -> const std::int64_t& { return node.label; }, *walk);
  m_list.KeepWalk(std::move(walk));
}

void CDisplayList::CResortPlan::WalkAlongList(CWalk& walk) {
  // New nodes came out of their blocks in step order, which the list's order mostly keeps:
  // followed along the list they are read about in turn, sooner than their keys sorted,
  // and the walk is about the only room taken, the steps' nodes let go of first (the sort's
  // tables stood at the peak of a scene made anew). The walk along the whole list on one
  // thread held the scene up for milliseconds: the list is cut at the nodes of evenly spread
  // steps, put in list order by their labels, and the stretches between them, of uneven
  // lengths, are walked by the threads as they come free.
  const std::size_t count = m_list.m_size;
  const std::size_t pieces =
      CParallelChunks::PieceCount(count, kMinStepsPerThread, kPiecesPerThread);
  std::vector<const CDisplayNode*> starts{m_list.m_head};
  for (std::size_t piece = 1; piece < pieces; ++piece)
    starts.push_back(m_steps[count * piece / pieces]);
  Release(m_steps);
  std::sort(starts.begin(), starts.end(),
            [](const CDisplayNode* a, const CDisplayNode* b) { return a->label < b->label; });
  starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
  std::vector<std::vector<const CDisplayNode*>> stretches(starts.size());
  CParallelChunks::Run(starts.size(), starts.size(), [&](std::size_t k, std::size_t, std::size_t) {
    const CDisplayNode* const end = k + 1 < starts.size() ? starts[k + 1] : nullptr;
    std::vector<const CDisplayNode*>& stretch = stretches[k];
    stretch.reserve(count / starts.size());
    for (const CDisplayNode* node = starts[k]; node != end; node = node->next)
      stretch.push_back(node);
  });
  std::vector<std::size_t> offsets(stretches.size() + 1, 0);
  for (std::size_t k = 0; k < stretches.size(); ++k)
    offsets[k + 1] = offsets[k] + stretches[k].size();
  walk.resize(offsets.back());
  CParallelChunks::Run(stretches.size(), stretches.size(),
                       [&](std::size_t k, std::size_t, std::size_t) {
                         std::copy(stretches[k].begin(), stretches[k].end(),
                                   walk.begin() + static_cast<std::ptrdiff_t>(offsets[k]));
                         Release(stretches[k]);
                       });
}
