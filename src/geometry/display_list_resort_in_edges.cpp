// The in-lists of the edges of a scene made anew (see display_list_fill.cpp), made once its
// links are. The links run on one thread, which the whole making waits for, and each entry
// of an in-list it grew cost it a step of the heap, on pages it had never touched, one fault
// each: the links read no in-list, so the entries are made after them from the edges, on
// several threads, each thread filling the in-lists of its own share of the nodes.

#include "geometry/display_list.h"
#include "geometry/display_list_resort_plan.h"
#include "geometry/parallel_chunks.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace {

// An edge by the steps of its nodes.
struct CStepEdge {
  std::uint32_t target = 0;
  std::uint32_t source = 0;
};

// The chunk of CParallelChunks::Run that holds the step: the last whose first step is not
// past it.
std::size_t ChunkOfStep(std::uint32_t step, std::size_t count, std::size_t chunks) {
  return ((std::size_t{step} + 1) * chunks - 1) / count;
}

}  // namespace

void CDisplayList::CResortPlan::GatherInEdges() {
  if (!std::exchange(m_list.m_inEdgesLater, false)) return;
  const std::size_t count = m_steps.size();
  const std::size_t chunks = CParallelChunks::ChunkCount(count, kMinStepsPerThread);
  // By chunk of the sources' steps, then by chunk of the targets'.
  std::vector<std::vector<std::vector<CStepEdge>>> edges(
      chunks, std::vector<std::vector<CStepEdge>>(chunks));
  CParallelChunks::Run(count, chunks, [&](std::size_t chunk, std::size_t from, std::size_t to) {
    std::vector<std::vector<CStepEdge>>& bySources = edges[chunk];
    for (std::size_t k = from; k < to; ++k) {
      if (k + kFetchAhead < to) __builtin_prefetch(m_steps[k + kFetchAhead]);
      for (const CDisplayNode* target : m_steps[k]->edges) {
        bySources[ChunkOfStep(target->step, count, chunks)].push_back(
            {target->step, static_cast<std::uint32_t>(k)});
      }
    }
  });
  CParallelChunks::Run(count, chunks, [&](std::size_t chunk, std::size_t from, std::size_t to) {
    // Each in-list takes its room at once, as large as growing it entry by entry makes it.
    std::vector<std::uint32_t> entries(to - from, 0);
    for (const std::vector<std::vector<CStepEdge>>& bySources : edges) {
      for (const CStepEdge& edge : bySources[chunk]) ++entries[edge.target - from];
    }
    for (std::size_t k = from; k < to; ++k) m_steps[k]->inEdges.reserve(entries[k - from]);
    for (std::vector<std::vector<CStepEdge>>& bySources : edges) {
      for (const CStepEdge& edge : bySources[chunk])
        m_steps[edge.target]->inEdges.push_back(m_steps[edge.source]);
      Release(bySources[chunk]);
    }
  });
}
