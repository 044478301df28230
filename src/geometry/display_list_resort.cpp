// Re-sorting the whole display list after the view changed.
//
// The result must be exactly that of inserting the boxes again one by one from the tail.
// What an insertion decides depends on the list as it stands, but the comparisons it
// makes do not: which listed boxes a new box meets on screen follows from the new
// projection and the insertion order alone, and the answers from the two boxes and their
// face nibbles. The nibbles change as boxes go in (a box closes the joint faces of its
// element's boxes), so they are worked out first, in insertion order within each element
// (elements on several threads), keeping every word each box goes through; then the comparisons run
// on several threads, each reading the words that stood at its insertion; and last the edges and
// the order are made from the answers, one insertion after the other, as Insert would (on one
// thread, following the comparisons as they are made, unless the re-sort may be called off).
//
// A re-sort in another order (as a scene built anew in that order) is made the same way,
// with the steps in that order.
//
// A box that coincides with a listed one rides with its node (display_list_riders.cpp).
// Whether it does depends on the boxes met and which of them ride already, known only as
// the boxes go in; so the comparisons note, besides their answers, the boxes met that
// answer alike, and the links choose the head among them. Riders take no edges and are not
// filed in the grid. A box with no owner going in twice would let its group go, which the
// plan does not follow: there, as before, no box rides (and none rode before).
//
// A re-sort made aside, on a thread of its own, may be called off until the links are made
// anew: the list keeps its order and its nodes their marks until then, so that giving it
// back unordered costs one pass over the boxes.

#include "geometry/box.h"
#include "geometry/box_owner.h"
#include "geometry/display_list.h"
#include "geometry/display_list_resort_plan.h"
#include "geometry/parallel_chunks.h"
#include "geometry/parallel_key_sort.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

namespace {

// Fewer nodes than this are inserted one by one: the threads would not pay.
constexpr std::size_t kMinConcurrentResort = 2048;
// Every band of the grid reads every step's bounds: a few wide bands.
constexpr std::size_t kMinStepsPerBand = 8192;
// Looking boxes up takes three rounds over the threads: fewer than this a thread are looked
// up on one.
constexpr std::size_t kMinLookupsPerThread = 16384;
// Owners in the same stretch of memory of this many bytes (a power of two) are prepared in
// the same group: small enough that the groups share the work about evenly.
constexpr unsigned kOwnerStretchBits = 16;
// How many items a thread works through between looks at the stop flag.
constexpr std::size_t kStopCheckEvery = 256;

}  // namespace

std::size_t CDisplayList::CResortPlan::BandCount() const {
  return CParallelChunks::ChunkCount(m_steps.size(), kMinStepsPerBand);
}

bool CDisplayList::CResortPlan::StoppedAt(std::size_t item) const {
  return item % kStopCheckEvery == 0 && m_stop != nullptr &&
         m_stop->load(std::memory_order_relaxed);
}

void CDisplayList::ProjectUnordered(const std::function<void(CBox&)>& project) {
  Settle();
  // The nodes as the last picture walked them, when it was of the list as it stands: the
  // threads then take their boxes from there rather than waiting for a walk along the list,
  // node after scattered node.
  const std::shared_ptr<const CWalk> walked = KeptWalk();
  const CTurnChanges turn(*this);
  ++m_changes;
  m_unordered = true;
  if (walked != nullptr) {
    const CWalk& nodes = *walked;
    const std::size_t chunks = CParallelChunks::PieceCount(
        nodes.size(), CResortPlan::kMinStepsPerThread, CResortPlan::kPiecesPerThread);
    CParallelChunks::Run(nodes.size(), chunks, [&](std::size_t, std::size_t from, std::size_t to) {
      for (std::size_t k = from; k < to; ++k) {
        // A node is asked for two boxes' worth of steps ahead, its box (read from the node
        // by then) one worth ahead: each stands far from the other in memory.
        if (k + 2 * CResortPlan::kFetchAhead < to)
          __builtin_prefetch(nodes[k + 2 * CResortPlan::kFetchAhead]);
        if (k + CResortPlan::kFetchAhead < to) nodes[k + CResortPlan::kFetchAhead]->box->Prefetch();
        if (!(nodes[k]->flags & CDepthOrderRules::kSecondNode)) project(*nodes[k]->box);
      }
    });
    // The order stays: the walk serves the quick picture and the next turn as well.
    KeepWalk(walked);
    return;
  }
  std::vector<CBox*> boxes;
  boxes.reserve(m_size);
  for (CDisplayNode* node = m_head; node != nullptr; node = node->next) {
    if (!(node->flags & CDepthOrderRules::kSecondNode)) boxes.push_back(node->box);
  }
  const std::size_t chunks = CParallelChunks::PieceCount(
      boxes.size(), CResortPlan::kMinStepsPerThread, CResortPlan::kPiecesPerThread);
  CParallelChunks::Run(boxes.size(), chunks, [&](std::size_t, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      if (k + CResortPlan::kFetchAhead < to) boxes[k + CResortPlan::kFetchAhead]->Prefetch();
      project(*boxes[k]);
    }
  });
}

bool CDisplayList::ResortsByPlan() const {
  // With riders, no box may have two nodes: a box going in again lets its group go, which
  // the plan does not follow (see CResortPlan).
  return m_size >= kMinConcurrentResort && (m_riders == 0 || m_size == m_boxes.Size()) &&
         m_rules.MakeConcurrentComparer() != nullptr;
}

void CDisplayList::Resort(const std::function<void(CBox&)>& project) {
  Settle();
  const CTurnChanges turn(*this);
  ++m_changes;
  m_unordered = false;
  if (!ResortsByPlan()) return ResortOneByOne(project);
  CResortPlan plan(*this, nullptr);
  plan.TakeNodes();
  plan.Run(project);
}

bool CDisplayList::ResortUnlessStopped(const std::function<void(CBox&)>& project,
                                       const std::atomic<bool>& stop) {
  Settle();
  if (!m_unordered || !ResortsByPlan() || stop.load()) return false;
  const CTurnChanges turn(*this);
  ++m_changes;
  m_unordered = false;
  CResortPlan plan(*this, &stop);
  plan.TakeNodes();
  if (plan.Run(project)) return true;
  plan.Restore();
  m_unordered = true;
  return false;
}

bool CDisplayList::ResortInOrder(std::span<CBox* const> order,
                                 const std::function<void(CBox&)>& project,
                                 const std::atomic<bool>* stop) {
  Settle();
  if (stop != nullptr && (!m_unordered || stop->load())) return false;
  const bool byPlan = ResortsByPlan();
  if (!byPlan && stop != nullptr) return false;
  std::vector<CDisplayNode*> nodes;
  if (!FirstNodesInOrder(order, nodes)) return false;
  const CTurnChanges turn(*this);
  ++m_changes;
  m_unordered = false;
  if (!byPlan) {
    InsertAnew(order, project);
    return true;
  }
  CResortPlan plan(*this, stop);
  plan.TakeNodesInOrder(std::move(nodes));
  const bool sorted = plan.Run(project);
  if (!sorted) {
    plan.Restore();
    m_unordered = true;
  }
  // The nodes keep their boxes and numbers whether the re-sort ends or stops.
  KeepLastNodes(plan.GiveBackNodes());
  return sorted;
}

bool CDisplayList::FirstNodesInOrder(std::span<CBox* const> order,
                                     std::vector<CDisplayNode*>& nodes) {
  // A box with two nodes never comes out of insertions into an empty list.
  if (m_size != m_boxes.Size()) return false;
  if (m_lastNodes.size() == m_size &&
      std::equal(order.begin(), order.end(), m_lastOrder.begin(), m_lastOrder.end())) {
    // Lent rather than copied: the window thread waited for the copy of a large scene's.
    nodes = std::move(m_lastNodes);
    m_lastNodes.clear();
    return true;
  }
  ForgetLastOrder();
  constexpr std::uint32_t kUnseen = std::numeric_limits<std::uint32_t>::max();
  m_boxes.SetEveryValue([](BoxNodes& entry) { entry.index = kUnseen; });
  // The boxes, scattered in memory, are looked up on several threads: first each box's
  // first place in the order (a box given again goes in once), then how many first places
  // each piece holds, then the nodes laid out in order and the boxes numbered.
  const std::size_t count = order.size();
  const std::size_t chunks = CParallelChunks::ChunkCount(count, kMinLookupsPerThread);
  std::vector<BoxNodes*> entries(count);
  std::atomic<bool> unlisted = false;
  CParallelChunks::Run(count, chunks, [&](std::size_t, std::size_t from, std::size_t to) {
    for (std::size_t p = from; p < to; ++p) {
      BoxNodes* entry = order[p] != nullptr ? m_boxes.Find(order[p]) : nullptr;
      // A box not listed would be a new one.
      if (entry == nullptr) return unlisted.store(true, std::memory_order_relaxed);
      entries[p] = entry;
      std::atomic_ref<std::uint32_t> first(entry->index);
      const auto place = static_cast<std::uint32_t>(p);
      std::uint32_t seen = first.load(std::memory_order_relaxed);
      while (place < seen && !first.compare_exchange_weak(seen, place, std::memory_order_relaxed)) {
      }
    }
  });
  if (unlisted.load()) return false;
  std::vector<std::uint8_t> isFirst(count);
  std::vector<std::size_t> firstBefore(chunks + 1, 0);
  CParallelChunks::Run(count, chunks, [&](std::size_t chunk, std::size_t from, std::size_t to) {
    std::size_t firsts = 0;
    for (std::size_t p = from; p < to; ++p) {
      isFirst[p] = entries[p]->index == p ? 1 : 0;
      firsts += isFirst[p];
    }
    firstBefore[chunk + 1] = firsts;
  });
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) firstBefore[chunk + 1] += firstBefore[chunk];
  if (firstBefore[chunks] != m_size) return false;
  nodes.resize(m_size);
  CParallelChunks::Run(count, chunks, [&](std::size_t chunk, std::size_t from, std::size_t to) {
    std::size_t next = firstBefore[chunk];
    for (std::size_t p = from; p < to; ++p) {
      if (!isFirst[p]) continue;
      entries[p]->index = static_cast<std::uint32_t>(next);
      nodes[next++] = entries[p]->first;
    }
  });
  m_lastOrder.assign(order.begin(), order.end());
  return true;
}

void CDisplayList::InsertAnew(std::span<CBox* const> order,
                              const std::function<void(CBox&)>& project) {
  Clear();
  for (CBox* box : order) project(*box);
  PrepareFor(order);
  for (CBox* box : order) {
    if (!box->InListBit()) Insert(*box);
  }
}

bool CDisplayList::CResortPlan::Run(const std::function<void(CBox&)>& project) {
  Project(project);
  // The nodes have their keys.
  if (m_spentKeys != nullptr) {
    m_keys = {};
    Release(*m_spentKeys);
  }
  if (Stopped()) return false;
  PrepareBoxes();
  FindStacks();
  if (m_stop == nullptr) {
    CompareAndLink();
  } else {
    if (Stopped()) return false;
    CompareAhead();
    // The last look: the links are made anew from here on.
    if (Stopped()) return false;
    Link();
  }
  // The walk is the last thing made: it takes the room of what the comparisons used.
  ReleaseComparisons();
  GatherInEdges();
  ReleaseSteps();
  KeepWalk();
  return true;
}

void CDisplayList::CResortPlan::TakeNodes() {
  // The list keeps its links, its nodes' marks and its boxes' entries until Link, so that a
  // stop before then has little to give back; the edges and the grid go as the boxes are
  // projected, which an unordered list does not ask for.
  m_steps.reserve(m_list.m_size);
  for (CDisplayNode* node = m_list.m_tail; node != nullptr; node = node->prev)
    m_steps.push_back(node);
  TakeSteps();
}

void CDisplayList::CResortPlan::TakeNodesInOrder(std::vector<CDisplayNode*> nodes) {
  // Each box has one node, numbered by its step already: nothing to look up, and the
  // nodes are cleared as their boxes are projected, on the same threads, with their flags.
  // No node is a box's second one, so no box's first node is ever asked for.
  CDisplayList& list = m_list;
  list.m_cursor = nullptr;
  m_steps = std::move(nodes);
  m_boxes.resize(m_steps.size());
  m_stepsAreBoxes = true;
}

std::vector<CDisplayNode*> CDisplayList::CResortPlan::GiveBackNodes() { return std::move(m_steps); }

void CDisplayList::CResortPlan::TakeNewNodes(std::span<CBox* const> boxes,
                                             std::span<const std::uint64_t> keys,
                                             std::vector<CDisplayNode*> nodes,
                                             std::vector<std::uint64_t>* spentKeys) {
  m_spentKeys = spentKeys;
  m_list.m_cursor = nullptr;
  m_steps = std::move(nodes);
  m_boxes.assign(boxes.begin(), boxes.end());
  m_keys = keys;
  m_stepsAreBoxes = true;
  m_newNodes = true;
}

void CDisplayList::CResortPlan::ClearForStep(CDisplayNode& node, std::size_t step) {
  node.edges.clear();
  node.inEdges.clear();
  node.marks = 0;
  node.filing = CScreenGrid::Filing();
  node.step = static_cast<std::uint32_t>(step);
}

void CDisplayList::CResortPlan::TakeSteps() {
  CDisplayList& list = m_list;
  list.ForgetLastOrder();  // the boxes are numbered anew
  list.m_cursor = nullptr;
  constexpr std::uint32_t kUnseen = std::numeric_limits<std::uint32_t>::max();
  for (CDisplayNode* node : m_steps) list.m_boxes.Find(node->box)->index = kUnseen;
  m_boxOfStep.resize(m_steps.size());
  m_stepFlags.resize(m_steps.size());
  for (std::size_t i = 0; i < m_steps.size(); ++i) {
    CDisplayNode* node = m_steps[i];
    ClearForStep(*node, i);
    BoxNodes& entry = *list.m_boxes.Find(node->box);
    const bool first = entry.index == kUnseen;
    m_stepFlags[i] = first ? 0 : CDepthOrderRules::kSecondNode;
    if (!first && node->box->GetOwner() == nullptr) m_mayRide = false;
    if (first) {
      entry.index = static_cast<std::uint32_t>(m_boxes.size());
      m_boxes.push_back(node->box);
      m_firstNodes.push_back(node);
    }
    m_boxOfStep[i] = entry.index;
  }
}

void CDisplayList::CResortPlan::Project(const std::function<void(CBox&)>& project) {
  // No box is listed while the first ones go in again.
  const std::size_t chunks = CParallelChunks::ChunkCount(m_boxes.size(), kMinStepsPerThread);
  // With the grid filed in several bands, twice as many groups of owners as threads, which
  // then share the preparation evenly with the bands.
  m_groups = BandCount() > 1 ? 2 * chunks : chunks;
  m_groupOfBox.resize(m_boxes.size());
  m_word.resize(m_boxes.size());
  m_bounds.resize(m_boxes.size());
  m_ownOfFlat.resize(m_boxes.size());
  // The boxes in several pieces a thread, which the threads take as they come free. The
  // grid's layout reads the spread of the bounds, gathered here as they are taken.
  const std::size_t pieces = kPiecesPerThread * chunks;
  m_spreads.assign(pieces, {});
  m_sizes.resize(m_boxes.size());
  m_sizesOfPiece.assign(pieces, 0);
  m_groupedSteps.assign(m_stepsAreBoxes ? pieces : 0, {});
  m_groupStarts.assign(m_stepsAreBoxes ? pieces : 0, {});
  // The grid is emptied meanwhile, a piece of its own taken up among the first: nothing reads
  // it before the nodes are filed again, and emptying the cells of a large scene's grid
  // before the projection held the re-sort up.
  const std::size_t count = m_boxes.size();
  CParallelChunks::Run(pieces + 1, pieces + 1, [&](std::size_t piece, std::size_t, std::size_t) {
    if (piece == 1) return m_list.m_grid.Reset();
    const std::size_t own = piece == 0 ? 0 : piece - 1;
    // A spread of this thread's own, handed over at the end (see CompareSteps).
    CScreenGrid::Spread spread;
    const std::size_t from = count * own / pieces;
    const std::size_t to = count * (own + 1) / pieces;
    double* const first = m_sizes.data() + from;
    double* next = first;
    ProjectPiece(from, to, project, spread, next);
    m_spreads[own] = std::move(spread);
    m_sizesOfPiece[own] = static_cast<std::size_t>(next - first);
    // A piece stopped has boxes without a group: the re-sort ends before they are asked for.
    if (m_stepsAreBoxes && !Stopped()) GroupSteps(own, from, to);
  });
  m_grouped = !m_groupStarts.empty() && std::all_of(m_groupStarts.begin(), m_groupStarts.end(),
                                                    [&](const std::vector<std::uint32_t>& starts) {
                                                      return starts.size() == m_groups + 1;
                                                    });
  // The groups then take their steps from the pieces' filing alone.
  if (m_grouped) Release(m_groupOfBox);
}

void CDisplayList::CResortPlan::GroupSteps(std::size_t piece, std::size_t from, std::size_t to) {
  // Each group's preparation then reads only its own steps, from every piece's filing,
  // rather than every step of the scene to pick its own out.
  std::vector<std::uint32_t> starts(m_groups + 1, 0);
  for (std::size_t k = from; k < to; ++k) ++starts[m_groupOfBox[k] + 1];
  for (std::size_t group = 1; group <= m_groups; ++group) starts[group] += starts[group - 1];
  std::vector<std::uint32_t> steps(to - from);
  std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
  for (std::size_t k = from; k < to; ++k)
    steps[next[m_groupOfBox[k]]++] = static_cast<std::uint32_t>(k);
  m_groupedSteps[piece] = std::move(steps);
  m_groupStarts[piece] = std::move(starts);
}

void CDisplayList::CResortPlan::StepsOfGroup(std::size_t group,
                                             std::vector<std::uint32_t>& steps) const {
  if (m_grouped) {
    // The pieces hold steps in turn, each piece's later than the one's before.
    for (std::size_t piece = 0; piece < m_groupedSteps.size(); ++piece) {
      const std::vector<std::uint32_t>& starts = m_groupStarts[piece];
      const auto first = m_groupedSteps[piece].begin();
      steps.insert(steps.end(), first + starts[group], first + starts[group + 1]);
    }
    return;
  }
  for (std::size_t i = 0; i < m_steps.size(); ++i) {
    if (m_groupOfBox[BoxOfStep(i)] == group) steps.push_back(static_cast<std::uint32_t>(i));
  }
}

void CDisplayList::CResortPlan::ProjectPiece(std::size_t from, std::size_t to,
                                             const std::function<void(CBox&)>& project,
                                             CScreenGrid::Spread& spread, double*& next) {
  bool stopped = false;
  for (std::size_t k = from; k < to; ++k) {
    FetchAhead(k, to);
    // Every node is cleared even after a stop, so that none keeps edges or a filing of the
    // former grid.
    if (m_stepsAreBoxes) TakeStepOfBox(k);
    stopped = stopped || StoppedAt(k - from);
    if (stopped) continue;
    ProjectBox(k, project);
    // The bounds as the grid files them, so that its area holds every one.
    spread.Add(m_bounds[k].Widened(*m_boxes[k]), next);
  }
}

CScreenGrid::Spread CDisplayList::CResortPlan::GatheredSpread() {
  // The sizes stay in their array, moved down behind those of the pieces before: gathered
  // into another, both stood at once, and the pieces' own in the workers' heaps.
  CScreenGrid::Spread spread;
  const std::size_t pieces = m_spreads.size();
  std::size_t gathered = 0;
  for (std::size_t piece = 0; piece < pieces; ++piece) {
    spread.Merge(m_spreads[piece]);
    const auto from =
        m_sizes.begin() + static_cast<std::ptrdiff_t>(m_boxes.size() * piece / pieces);
    const auto gatheredEnd = m_sizes.begin() + static_cast<std::ptrdiff_t>(gathered);
    if (from != gatheredEnd)
      std::copy(from, from + static_cast<std::ptrdiff_t>(m_sizesOfPiece[piece]), gatheredEnd);
    gathered += m_sizesOfPiece[piece];
  }
  m_sizes.resize(gathered);
  spread.sizes = std::move(m_sizes);
  return spread;
}

void CDisplayList::CResortPlan::FetchAhead(std::size_t k, std::size_t to) const {
  // The nodes and the boxes stand far apart in memory: a node is asked for two boxes'
  // worth of steps ahead, its box (read from the node by then) one worth ahead.
  if (!m_stepsAreBoxes || m_newNodes) {
    // New nodes come out of their blocks one after the other: only the boxes are scattered.
    if (k + kFetchAhead < to) m_boxes[k + kFetchAhead]->Prefetch();
    return;
  }
  if (k + 2 * kFetchAhead < to) __builtin_prefetch(m_steps[k + 2 * kFetchAhead]);
  if (k + kFetchAhead < to) m_steps[k + kFetchAhead]->box->Prefetch();
}

void CDisplayList::CResortPlan::TakeStepOfBox(std::size_t k) {
  CDisplayNode& node = *m_steps[k];
  if (m_newNodes) {
    // Reset here, on the threads, rather than as the node was given out.
    ResetNode(node);
    node.box = m_boxes[k];
    node.key = node.stamp = m_keys.empty() ? kNoKey : m_keys[k];
    m_list.m_boxes.Find(node.box)->first = &node;
  } else {
    m_boxes[k] = node.box;
  }
  ClearForStep(node, k);
}

void CDisplayList::CResortPlan::ProjectBox(std::size_t k,
                                           const std::function<void(CBox&)>& project) {
  CBox& box = *m_boxes[k];
  box.SetListed(false);
  project(box);
  const CScreenGrid::Bounds own = CScreenGrid::BoundsOf(box);
  m_bounds[k] = CScreenGrid::NarrowBounds::Of(own);
  if (m_bounds[k].MayBeFlat()) m_ownOfFlat[k] = own;
  m_word[k] = box.GetAttributes();
  // Owners are grouped by the stretch of memory they stand in rather than one by one: a scene
  // made or read in one go lays its elements and boxes out in about the order of its steps,
  // so a group's next owner and boxes often stand beside the last ones instead of anywhere.
  const void* owner = box.GetOwner() != nullptr ? static_cast<const void*>(box.GetOwner()) : &box;
  const std::uint64_t stretch = reinterpret_cast<std::uintptr_t>(owner) >> kOwnerStretchBits;
  const std::uint64_t mixed = stretch * 0x9E3779B97F4A7C15u;
  m_groupOfBox[k] = static_cast<std::uint32_t>((mixed >> 32) % m_groups);
}

void CDisplayList::CResortPlan::Restore() {
  // The list kept its order and its nodes their marks; the boxes become listed again with
  // their faces' flags cleared, as the quick projection left them. The grid holds the
  // nodes filed so far but the riders, or none.
  if (m_list.m_riders != 0) {
    for (CDisplayNode* node : m_steps) {
      if (m_list.HeadOf(*node) != nullptr) m_list.m_grid.Remove(node);
    }
  }
  const std::size_t chunks = CParallelChunks::ChunkCount(m_boxes.size(), kMinStepsPerThread);
  CParallelChunks::Run(m_boxes.size(), chunks, [&](std::size_t, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      m_boxes[k]->SetListed(true);
      m_boxes[k]->ClearFaceNibbles();
    }
  });
}
