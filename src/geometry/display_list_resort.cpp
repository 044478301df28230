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
constexpr std::size_t kMinStepsPerThread = 1024;
// A scene made anew compares each box with every one it meets on screen, far more work than
// projecting it, and the window that opens a layout waits for all of it: the comparisons of
// a scene of a thousand or two boxes are shared among all the threads. A re-sort keeps the
// share above, which pays in the thinner layouts it is timed on.
constexpr std::size_t kMinComparedNewStepsPerThread = 256;
// Every band of the grid reads every step's bounds: a few wide bands.
constexpr std::size_t kMinStepsPerBand = 8192;
// Looking boxes up takes three rounds over the threads: fewer than this a thread are looked
// up on one.
constexpr std::size_t kMinLookupsPerThread = 16384;
// How many steps ahead a loop over scattered boxes asks for their memory.
constexpr std::size_t kFetchAhead = 8;
// Work of uneven pieces is cut in this many pieces a thread, which the threads take as they
// come free.
constexpr std::size_t kPiecesPerThread = 4;
// Owners in the same stretch of memory of this many bytes (a power of two) are prepared in
// the same group: small enough that the groups share the work about evenly.
constexpr unsigned kOwnerStretchBits = 16;
// The first chunk of steps, which the links wait for, is cut in parts: the first this many
// times shorter (a power of two), each next as long as all before it.
constexpr std::size_t kFirstChunkParts = 8;
// How many items a thread works through between looks at the stop flag.
constexpr std::size_t kStopCheckEvery = 256;

// Empties the vector and lets its storage go.
template <class Vector>
void Release(Vector& vector) {
  Vector().swap(vector);
}

// Asks for the whole node, to be written.
void PrefetchNode(const CDisplayNode& node) {
  const char* bytes = reinterpret_cast<const char*>(&node);
  for (std::size_t offset = 0; offset < sizeof(CDisplayNode); offset += 64)
    __builtin_prefetch(bytes + offset, 1);
  __builtin_prefetch(bytes + sizeof(CDisplayNode) - 1, 1);
}

}  // namespace

std::vector<std::size_t> LinkedChunkStarts(std::size_t count, std::size_t chunks) {
  chunks = std::max<std::size_t>(chunks, 1);
  const std::size_t even = count / chunks;
  std::vector<std::size_t> starts{0};
  for (std::size_t part = kFirstChunkParts; part > 1; part /= 2) {
    if (even / part > starts.back()) starts.push_back(even / part);
  }
  for (std::size_t chunk = 1; chunk <= chunks; ++chunk) {
    const std::size_t start = count * chunk / chunks;
    if (start > starts.back() || chunk == chunks) starts.push_back(start);
  }
  return starts;
}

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
  ++m_changes;
  m_unordered = true;
  if (walked != nullptr) {
    const CWalk& nodes = *walked;
    const std::size_t chunks =
        CParallelChunks::PieceCount(nodes.size(), kMinStepsPerThread, kPiecesPerThread);
    CParallelChunks::Run(nodes.size(), chunks, [&](std::size_t, std::size_t from, std::size_t to) {
      for (std::size_t k = from; k < to; ++k) {
        // A node is asked for two boxes' worth of steps ahead, its box (read from the node
        // by then) one worth ahead: each stands far from the other in memory.
        if (k + 2 * kFetchAhead < to) __builtin_prefetch(nodes[k + 2 * kFetchAhead]);
        if (k + kFetchAhead < to) nodes[k + kFetchAhead]->box->Prefetch();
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
  const std::size_t chunks =
      CParallelChunks::PieceCount(boxes.size(), kMinStepsPerThread, kPiecesPerThread);
  CParallelChunks::Run(boxes.size(), chunks, [&](std::size_t, std::size_t from, std::size_t to) {
    for (std::size_t k = from; k < to; ++k) {
      if (k + kFetchAhead < to) boxes[k + kFetchAhead]->Prefetch();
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
  m_bounds[k] = CScreenGrid::NarrowBounds::Of(CScreenGrid::BoundsOf(box));
  m_word[k] = box.GetAttributes();
  // Owners are grouped by the stretch of memory they stand in rather than one by one: a scene
  // made or read in one go lays its elements and boxes out in about the order of its steps,
  // so a group's next owner and boxes often stand beside the last ones instead of anywhere.
  const void* owner = box.GetOwner() != nullptr ? static_cast<const void*>(box.GetOwner()) : &box;
  const std::uint64_t stretch = reinterpret_cast<std::uintptr_t>(owner) >> kOwnerStretchBits;
  const std::uint64_t mixed = stretch * 0x9E3779B97F4A7C15u;
  m_groupOfBox[k] = static_cast<std::uint32_t>((mixed >> 32) % m_groups);
}

void CDisplayList::CResortPlan::PrepareBoxes() {
  // The grid reads the boxes' bounds narrowed as they were projected (the boxes, scattered
  // in memory, are read again only where those may be flat), which the preparation leaves
  // alone: the grid is laid out on this thread while the groups of owners are prepared on
  // the others, then its bands are filed on as many threads as pay for it. Every group comes before
  // the bands: with only a thread's share of them first, the threads done with theirs took up bands
  // and sat waiting for the layout. A grid of one band is filed on this thread right after its
  // layout. The words noted are filed by the last piece, once every group is done, while
  // the bands are filed: it is taken up by the first thread done with its band.
  CScreenGrid& grid = m_list.m_grid;
  const std::size_t bands = BandCount();
  const std::size_t bandPieces = bands > 1 ? bands : 0;
  std::optional<CScreenGrid::CBandFiling> filing;
  std::atomic<bool> laidOut = false;
  std::atomic<std::size_t> groupsDone = 0;
  // A group counts as done however it ends, so that the words' piece never waits in vain.
  struct CGroupDone {
    std::atomic<std::size_t>& done;
    std::size_t groups;
    ~CGroupDone() {
      if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == groups) done.notify_all();
    }
  };
  // The bands are told the layout is over however it ends: a layout that fails (out of
  // memory) must come back to the caller, not leave the bands' threads waiting for it.
  // Told again at the end of the first piece, which changes nothing once told.
  struct CLayoutOver {
    std::atomic<bool>& over;
    ~CLayoutOver() {
      over.store(true, std::memory_order_release);
      over.notify_all();
    }
  };
  std::vector<std::vector<Note>> notes(m_groups);
  const std::size_t pieces = 1 + m_groups + bandPieces + 1;
  CParallelChunks::Run(pieces, pieces, [&](std::size_t piece, std::size_t, std::size_t) {
    if (piece == 0) {
      // The first piece runs on this thread before any other it might take, so a band
      // waiting for the layout waits on work under way.
      const CLayoutOver told{laidOut};
      grid.Layout(m_boxes, m_bounds, GatheredSpread());
      // A list filled anew (a layout opened) is filed as it was before the bands' notes,
      // which a re-sort's frame gains by: the opening's peak of memory stays as it was.
      filing.emplace(grid, m_steps, m_bounds,
                     m_stepsAreBoxes ? std::span<const std::uint32_t>() : m_boxOfStep, bands,
                     !m_newNodes);
      laidOut.store(true, std::memory_order_release);
      laidOut.notify_all();
      if (filing->Bands() == 1) filing->File(0, m_stop);
      return;
    }
    if (piece <= m_groups) {
      // Each group notes into a list of its own, handed over at the end (see CompareSteps).
      const CGroupDone counted{groupsDone, m_groups};
      std::vector<Note> own;
      PrepareOwners(piece - 1, own);
      notes[piece - 1] = std::move(own);
      return;
    }
    if (piece == pieces - 1) {
      // Every group was taken up before this piece, on threads at work.
      for (std::size_t done = groupsDone.load(std::memory_order_acquire); done < m_groups;
           done = groupsDone.load(std::memory_order_acquire))
        groupsDone.wait(done, std::memory_order_acquire);
      return FileWords(notes);
    }
    laidOut.wait(false, std::memory_order_acquire);
    if (!filing) return;  // the layout failed
    if (const std::size_t band = piece - 1 - m_groups;
        filing->Bands() > 1 && band < filing->Bands())
      filing->File(band, m_stop);
  });
  filing->Finish();
  if (!Stopped()) m_list.m_misfitsAfterLayout = grid.MisfitCount();
  // Gone before the comparisons make their answers, rather than held through them.
  Release(m_groupOfBox);
  Release(m_groupedSteps);
  Release(m_groupStarts);
  Release(m_spreads);
  Release(m_sizes);
  Release(m_sizesOfPiece);
}

void CDisplayList::CResortPlan::ReleaseSteps() {
  Release(m_stepFlags);
  Release(m_boxOfStep);
  Release(m_boxes);
  Release(m_firstNodes);
}

void CDisplayList::CResortPlan::ReleaseLinked(std::size_t chunk) {
  Release(m_answers[chunk]);
  Release(m_alike[chunk]);
}

void CDisplayList::CResortPlan::ReleaseComparisons() {
  Release(m_bounds);
  Release(m_word);
  Release(m_firstWord);
  Release(m_words);
  Release(m_answers);
  Release(m_alike);
}

void CDisplayList::CResortPlan::PrepareOwners(std::size_t group, std::vector<Note>& notes) {
  // Each group walks only its own steps, in step order.
  std::vector<std::uint32_t> steps;
  steps.reserve(m_steps.size() / m_groups + 1);
  StepsOfGroup(group, steps);
  // The pieces' filing goes once every group has its steps, rather than at the end.
  if (m_grouped && m_groupsTaken.fetch_add(1, std::memory_order_acq_rel) + 1 == m_groups) {
    Release(m_groupedSteps);
    Release(m_groupStarts);
  }
  const auto comparer = m_list.m_rules.MakeConcurrentComparer();
  std::array<CBox*, CBoxOwner::kBodySlot + 1> kin{};
  std::array<std::uint32_t, CBoxOwner::kBodySlot + 1> before{};
  for (std::size_t n = 0; n < steps.size(); ++n) {
    if (StoppedAt(n)) return;
    // The boxes stand far apart in memory, and their owners too: each is asked for ahead.
    if (n + 2 * kFetchAhead < steps.size())
      m_boxes[BoxOfStep(steps[n + 2 * kFetchAhead])]->Prefetch();
    if (n + kFetchAhead < steps.size())
      __builtin_prefetch(m_boxes[BoxOfStep(steps[n + kFetchAhead])]->GetOwner());
    const std::size_t i = steps[n];
    CBox& box = *m_boxes[BoxOfStep(i)];
    box.SetListed(true);
    std::size_t count = 0;
    const CBoxOwner* owner = box.GetOwner();
    CBoxOwner::CJointBoxes joints{};
    if (owner != nullptr) {
      joints = owner->GetJointBoxes();
      for (CBox* other : joints) {
        if (other != nullptr && other != &box) kin[count++] = other;
      }
    }
    for (std::size_t c = 0; c < count; ++c) before[c] = kin[c]->GetAttributes();
    const std::uint32_t own = box.GetAttributes();
    if (owner != nullptr) {
      comparer->PrepareInsert(box, joints);
    } else {
      comparer->PrepareInsert(box);
    }
    // Nothing asks for a box's word before its first step: a word taken up to then replaces
    // the one the box starts from, and only those taken after are noted (a scene of tens of
    // thousands of boxes held a note for each, in a list of its own and again filed).
    const auto step = static_cast<std::uint32_t>(i + 1);
    if (box.GetAttributes() != own) {
      if (StepFlags(i) & CDepthOrderRules::kSecondNode)
        notes.push_back({BoxOfStep(i), step, box.GetAttributes()});
      else m_word[BoxOfStep(i)] = box.GetAttributes();
    }
    for (std::size_t c = 0; c < count; ++c) {
      if (kin[c]->GetAttributes() == before[c]) continue;
      const BoxNodes* entry = m_list.m_boxes.Find(kin[c]);
      if (entry == nullptr) continue;
      // A box of the same owner is listed once its first step went, in this group's order.
      if (before[c] & CBox::kInListBit)
        notes.push_back({entry->index, step, kin[c]->GetAttributes()});
      else m_word[entry->index] = kin[c]->GetAttributes();
    }
  }
}

void CDisplayList::CResortPlan::FileWords(const std::vector<std::vector<Note>>& notes) {
  // A box's notes all come from the thread of its owner, in step order.
  std::size_t count = 0;
  for (const auto& group : notes) count += group.size();
  if (count == 0) return;
  m_firstWord.assign(m_boxes.size() + 1, 0);
  for (const auto& group : notes) {
    for (const Note& note : group) ++m_firstWord[note.box + 1];
  }
  for (std::size_t k = 1; k < m_firstWord.size(); ++k) m_firstWord[k] += m_firstWord[k - 1];
  m_words.resize(m_firstWord.back());
  // Each box's first place serves as its next one while its words are filed, which leaves
  // it at the next box's first place: shifted back after, rather than copied before.
  for (const auto& group : notes) {
    for (const Note& note : group) m_words[m_firstWord[note.box]++] = {note.step, note.word};
  }
  std::copy_backward(m_firstWord.begin(), m_firstWord.end() - 1, m_firstWord.end());
  m_firstWord[0] = 0;
}

std::uint32_t CDisplayList::CResortPlan::WordAt(std::uint32_t box, std::size_t step) const {
  std::uint32_t word = m_word[box];
  if (m_firstWord.empty()) return word;
  for (std::uint32_t v = m_firstWord[box]; v < m_firstWord[box + 1]; ++v) {
    if (m_words[v].first > step + 1) break;
    word = m_words[v].second;
  }
  return word;
}

// The earlier steps whose nodes that step's insertion compares with, as FindCandidates
// finds them among the listed nodes, in step order.
void CDisplayList::CResortPlan::FindEarlierMet(std::size_t step,
                                               std::vector<std::uint32_t>& met) const {
  met.clear();
  const std::uint32_t box = BoxOfStep(step);
  if (StepFlags(step) & CDepthOrderRules::kSecondNode) met.push_back(m_firstNodes[box]->step);
  // The step's own box is read for the comparisons anyway.
  const CScreenGrid::Bounds bounds = CScreenGrid::BoundsOf(*m_boxes[box]);
  if (!bounds.finite()) return;
  // The grid's entries and the bounds taken as the boxes were projected tell the steps met
  // (those StrictlyOverlap finds), without going to their nodes or boxes, scattered in
  // memory, but where the bounds narrowed leave it in doubt.
  auto consider = [&](std::uint32_t other) {
    const std::uint32_t otherBox = BoxOfStep(other);
    if (otherBox == box) return;
    const EResortOverlap overlap = OverlapOfNarrowed(bounds, m_bounds[otherBox]);
    if (overlap == EResortOverlap::kYes ||
        (overlap == EResortOverlap::kInDoubt &&
         bounds.StrictlyOverlaps(CScreenGrid::BoundsOf(*m_boxes[otherBox]))))
      met.push_back(other);
  };
  const auto before = static_cast<std::uint32_t>(step);
  if (!m_list.m_grid.QueryEarlier(bounds, before,
                                  [&](const CScreenGrid::Entry& entry) { consider(entry.step); })) {
    for (std::uint32_t j = 0; j < before; ++j) {
      if (m_bounds[BoxOfStep(j)].finite()) consider(j);
    }
  }
  std::sort(met.begin(), met.end());
  met.erase(std::unique(met.begin(), met.end()), met.end());
}

std::size_t CDisplayList::CResortPlan::MinComparedStepsPerThread() const {
  return m_newNodes ? kMinComparedNewStepsPerThread : kMinStepsPerThread;
}

std::size_t CDisplayList::CResortPlan::AnswerChunks() const {
  // Later steps meet more earlier ones: pieces smaller than a thread's share even out.
  return kPiecesPerThread *
         CParallelChunks::ChunkCount(m_steps.size(), MinComparedStepsPerThread());
}

void CDisplayList::CResortPlan::PrepareAnswers(std::size_t chunks) {
  m_answers.assign(chunks, {});
  m_alike.assign(chunks, {});
}

std::size_t CDisplayList::CResortPlan::AnswerChunkStart(std::size_t chunk) const {
  return m_steps.size() * chunk / m_answers.size();
}

void CDisplayList::CResortPlan::CompareAhead() {
  // No more chunks than steps, as CParallelChunks cuts them, so that Link finds the same.
  PrepareAnswers(
      std::clamp<std::size_t>(AnswerChunks(), 1, std::max<std::size_t>(m_steps.size(), 1)));
  const std::size_t chunks = m_answers.size();
  CParallelChunks::Run(chunks, chunks, [&](std::size_t chunk, std::size_t, std::size_t) {
    const auto comparer = m_list.m_rules.MakeConcurrentComparer();
    if (!m_newNodes) comparer->KeepWhatOwnersShow();
    CompareSteps(chunk, AnswerChunkStart(chunk), AnswerChunkStart(chunk + 1), *comparer);
  });
}

void CDisplayList::CResortPlan::CompareSteps(std::size_t chunk, std::size_t from, std::size_t to,
                                             CDepthOrderRules::CConcurrentComparer& comparer) {
  std::vector<std::uint32_t> met;
  // Lists of this thread's own, handed over at the end: those of neighbouring chunks
  // share cache lines, which every answer written would pass to and fro.
  std::vector<StepAnswer> answers;
  std::vector<StepAnswer> alike;
  for (std::size_t i = from; i < to; ++i) {
    if (StoppedAt(i - from)) break;
    // Each step's box, and its owner, stand far apart in memory: asked for ahead. The
    // step's node is not read, the box taken from the plan's own table.
    if (i + 2 * kFetchAhead < to) m_boxes[BoxOfStep(i + 2 * kFetchAhead)]->Prefetch();
    if (i + kFetchAhead < to) __builtin_prefetch(m_boxes[BoxOfStep(i + kFetchAhead)]->GetOwner());
    FindEarlierMet(i, met);
    const CBox& box = *m_boxes[BoxOfStep(i)];
    const std::uint32_t word = WordAt(BoxOfStep(i), i);
    const auto step = static_cast<std::uint32_t>(i);
    // A box without an owner is prepared once, at its own step: its word then is its
    // last, as Insert reads it.
    const bool mayRide = m_mayRide && StepFlags(i) == 0 && box.GetOwner() == nullptr;
    for (const std::uint32_t otherStep : met) {
      CDisplayNode* const other = m_steps[otherStep];
      const CBox& otherBox = *m_boxes[BoxOfStep(otherStep)];
      const std::uint32_t otherWord = WordAt(BoxOfStep(otherStep), i);
      const int r =
          comparer.CompareDepth(box, word, otherBox, otherWord, StepFlags(i), StepFlags(otherStep));
      if (r != 0) answers.push_back({other, r, step});
      if (mayRide && StepFlags(otherStep) == 0 && m_list.m_rules.AnswerAlike(box, otherBox))
        alike.push_back({other, r, step});
    }
  }
  m_answers[chunk] = std::move(answers);
  m_alike[chunk] = std::move(alike);
}

void CDisplayList::CResortPlan::CompareAndLink() {
  // The links of a chunk's steps need only the answers of those steps and the links made
  // before: one thread links each chunk as soon as it is compared, while the others
  // compare the later ones, rather than all threads but one waiting for the links at the
  // end. Each chunk is claimed by a ticket: the links wait for a chunk another thread
  // claimed, the whole re-sort waiting for them, and compare one that none has claimed (no
  // worker to be had) themselves.
  const std::size_t count = m_steps.size();
  const std::vector<std::size_t> starts = LinkedChunkStarts(count, AnswerChunks());
  const std::size_t chunks = starts.size() - 1;
  PrepareAnswers(chunks);
  auto firstOf = [&](std::size_t chunk) { return starts[chunk]; };
  std::atomic<std::size_t> tickets = 0;
  const std::unique_ptr<std::atomic<bool>[]> compared(new std::atomic<bool>[chunks]);
  for (std::size_t chunk = 0; chunk < chunks; ++chunk) compared[chunk].store(false);
  // Each thread compares with one comparer, made when it first compares: the copies of a
  // box in a stack of runs stand a run apart, in chunks the same thread may take.
  auto compareNext = [&](std::unique_ptr<CDepthOrderRules::CConcurrentComparer>& comparer) {
    const std::size_t chunk = tickets.fetch_add(1, std::memory_order_relaxed);
    if (chunk >= chunks) return false;
    if (!comparer) {
      comparer = m_list.m_rules.MakeConcurrentComparer();
      if (!m_newNodes) comparer->KeepWhatOwnersShow();
    }
    CompareSteps(chunk, firstOf(chunk), firstOf(chunk + 1), *comparer);
    compared[chunk].store(true, std::memory_order_release);
    compared[chunk].notify_all();
    return true;
  };
  // Riders leave the grid once no thread queries it any more, in the order they came.
  std::vector<CDisplayNode*> riders;
  auto linkAsCompared = [&] {
    std::unique_ptr<CDepthOrderRules::CConcurrentComparer> comparer;
    BeginLink();
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
      while (!compared[chunk].load(std::memory_order_acquire)) {
        if (tickets.load(std::memory_order_relaxed) > chunk || !compareNext(comparer))
          compared[chunk].wait(false, std::memory_order_acquire);
      }
      LinkCursor cursor;
      for (std::size_t i = firstOf(chunk); i < firstOf(chunk + 1); ++i)
        LinkStep(i, chunk, cursor, &riders);
      ReleaseLinked(chunk);
    }
  };
  // The links are the first piece, taken up by the first thread free: the whole re-sort
  // waits for them, not for this thread. Each other piece compares chunks while there are
  // any.
  const std::size_t pieces = 1 + CParallelChunks::ChunkCount(count, MinComparedStepsPerThread());
  CParallelChunks::RunFirstFree(pieces, pieces, [&](std::size_t piece, std::size_t, std::size_t) {
    if (piece == 0) return linkAsCompared();
    std::unique_ptr<CDepthOrderRules::CConcurrentComparer> comparer;
    while (compareNext(comparer)) {}
  });
  for (CDisplayNode* node : riders) m_list.m_grid.Remove(node);
}

const CDisplayList::CResortPlan::StepAnswer* CDisplayList::CResortPlan::CoincidingHead(
    std::span<const StepAnswer> alike) const {
  // The first in list order of the boxes met that answer alike and ride with none.
  const StepAnswer* head = nullptr;
  for (const StepAnswer& met : alike) {
    const CDisplayNode* other = met.other;
    if (m_list.HeadOf(*other) == nullptr && (head == nullptr || other->label < head->other->label))
      head = &met;
  }
  return head;
}

void CDisplayList::CResortPlan::ClearGroup(CDisplayNode& node) { m_list.ForgetRiding(node); }

void CDisplayList::CResortPlan::Link() {
  BeginLink();
  for (std::size_t chunk = 0; chunk < m_answers.size(); ++chunk) {
    LinkCursor cursor;
    for (std::size_t i = AnswerChunkStart(chunk); i < AnswerChunkStart(chunk + 1); ++i)
      LinkStep(i, chunk, cursor, nullptr);
    ReleaseLinked(chunk);
  }
}

void CDisplayList::CResortPlan::BeginLink() {
  CDisplayList& list = m_list;
  list.m_head = list.m_tail = nullptr;
  list.m_size = 0;
  list.m_riders = 0;
  // The steps' order, not the keys', but of boxes new to an empty list, whose keys it is.
  if (!m_newNodes) {
    list.m_keyed = false;
    list.m_dirty.clear();
  }
}

namespace {

// The entries of that step at the cursor of a list in step order, the cursor moved past them.
template <class Entry>
std::span<const Entry> TakeOfStep(const std::vector<Entry>& list, std::size_t& cursor,
                                  std::size_t step) {
  const std::size_t from = cursor;
  while (cursor < list.size() && list[cursor].step == step) ++cursor;
  return {list.data() + from, cursor - from};
}

}  // namespace

void CDisplayList::CResortPlan::LinkStep(std::size_t i, std::size_t chunk, LinkCursor& cursor,
                                         std::vector<CDisplayNode*>* riders) {
  CDisplayList& list = m_list;
  // The steps' nodes stand far apart in memory, and this one thread writes to each in
  // turn: each is asked for a few steps ahead rather than waited for.
  if (i + kFetchAhead < m_steps.size()) PrefetchNode(*m_steps[i + kFetchAhead]);
  CDisplayNode* node = m_steps[i];
  node->flags = static_cast<std::uint8_t>(StepFlags(i));
  ClearGroup(*node);
  if (node->flags & CDepthOrderRules::kSecondNode) {
    list.m_boxes.Find(node->box)->first = m_firstNodes[BoxOfStep(i)];
    list.m_secondNodes[node->box] = node;
  }
  const auto answers = TakeOfStep(m_answers[chunk], cursor.answers, i);
  if (const StepAnswer* head = CoincidingHead(TakeOfStep(m_alike[chunk], cursor.alike, i))) {
    if (riders != nullptr) riders->push_back(node);
    else list.m_grid.Remove(node);
    list.AddRider(node, head->other, head->answer < 0);
    return;
  }
  list.NextGeneration();
  list.m_answers.clear();
  // Riders are met by none: they are not in the grid Insert looks in.
  for (const StepAnswer& met : answers) {
    if (list.HeadOf(*met.other) == nullptr) list.m_answers.push_back({met.other, met.answer});
  }
  std::sort(list.m_answers.begin(), list.m_answers.end(),
            [](const Answer& a, const Answer& b) { return a.other->label < b.other->label; });
  list.LinkAnswers(node, list.m_answers);
  list.Append(node);
  if (list.m_firstFront != nullptr) list.PlaceBefore(node, list.m_firstFront);
}

void CDisplayList::CResortPlan::KeepWalk() {
  if (m_list.m_size != m_list.m_boxes.Size() || m_list.m_size != m_steps.size()) return;
  auto walk = std::make_shared<CWalk>();
  if (m_newNodes) {
    // New nodes came out of their blocks in step order, which the list's order mostly keeps:
    // followed along the list they are read about in turn, sooner than their keys sorted,
    // and the walk is the only room taken, the steps' nodes let go of first (the sort's
    // tables stood at the peak of a scene made anew).
    Release(m_steps);
    walk->reserve(m_list.m_size);
    for (const CDisplayNode* node = m_list.m_head; node != nullptr; node = node->next)
      walk->push_back(node);
    m_list.KeepWalk(std::move(walk));
    return;
  }
  SortByDistinctKeyOnThreads(
      std::span<CDisplayNode* const>(m_steps),
      [](const CDisplayNode& node) -> const std::int64_t& { return node.label; }, *walk);
  m_list.KeepWalk(std::move(walk));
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
