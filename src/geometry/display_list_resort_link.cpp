// The comparisons of a re-sort's insertions, made ahead on several threads, and the links
// made from their answers one insertion after the other (see display_list_resort.cpp).

#include "geometry/box.h"
#include "geometry/display_list.h"
#include "geometry/display_list_resort_plan.h"
#include "geometry/parallel_chunks.h"
#include "geometry/unique_step_sort.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <utility>

namespace {

// The first chunk of steps, which the links wait for, is cut in parts: the first this many
// times shorter (a power of two), each next as long as all before it.
constexpr std::size_t kFirstChunkParts = 8;
// A scene made anew compares each box with every one it meets on screen, far more work than
// projecting it, and the window that opens a layout waits for all of it: the comparisons of
// a scene of a thousand or two boxes are shared among all the threads. A re-sort keeps
// kMinStepsPerThread, which pays in the thinner layouts it is timed on.
constexpr std::size_t kMinComparedNewStepsPerThread = 256;
// The links wait for each chunk until the one thread that took it has compared all of it:
// a scene made anew is compared in chunks of about this many steps, rather than a few a
// thread, so that the wait stays short (of a layout of 80,000 elements, a chunk of a few a
// thread held the links up 20-60 ms while the other threads compared the chunks after it).
constexpr std::size_t kNewStepsPerLinkedChunk = 1024;
// How many answers ahead of the step being linked their nodes are asked for: a step or two
// of a layout opened.
constexpr std::size_t kAnswersAhead = 32;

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

bool CDisplayList::CResortPlan::MeetsOnScreen(const CScreenGrid::Bounds& bounds,
                                              std::uint32_t otherBox) const {
  const EResortOverlap overlap = OverlapOfNarrowed(bounds, m_bounds[otherBox]);
  return overlap == EResortOverlap::kYes ||
         (overlap == EResortOverlap::kInDoubt &&
          bounds.StrictlyOverlaps(CScreenGrid::BoundsOf(*m_boxes[otherBox])));
}

// The earlier steps whose nodes that step's insertion compares with, as FindCandidates
// finds them among the listed nodes, in step order.
void CDisplayList::CResortPlan::FindEarlierMet(std::size_t step, std::vector<std::uint32_t>& met,
                                               std::vector<std::uint32_t>& spare,
                                               std::vector<std::uint32_t>& stacksMet,
                                               CSeenSteps& seen) const {
  met.clear();
  stacksMet.clear();
  const std::uint32_t box = BoxOfStep(step);
  if (StepFlags(step) & CDepthOrderRules::kSecondNode) met.push_back(m_firstNodes[box]->step);
  // The step's own box is read for the comparisons anyway.
  const CScreenGrid::Bounds bounds = CScreenGrid::BoundsOf(*m_boxes[box]);
  if (!bounds.finite()) return;
  if (EarlierMetInStack(step, bounds, met)) return SortUniqueSteps(met, spare);
  // The grid's entries and the bounds taken as the boxes were projected tell the steps met
  // (those StrictlyOverlap finds), without going to their nodes or boxes, scattered in
  // memory, but where the bounds narrowed leave it in doubt.
  seen.EndRun(met.size());
  const bool inRuns = VisitEarlierFiled(
      bounds, static_cast<std::uint32_t>(step),
      [&](std::uint32_t other) {
        if (!seen.FirstVisit(other)) return;
        const std::uint32_t otherBox = BoxOfStep(other);
        if (otherBox == box || !MeetsOnScreen(bounds, otherBox)) return;
        const std::uint32_t stack = m_stackOf.empty() ? kNoStack : m_stackOf[otherBox];
        if (stack == kNoStack) met.push_back(other);
        else stacksMet.push_back(stack);
      },
      [&] { seen.EndRun(met.size()); });
  if (inRuns) MergeUniqueSteps(met, seen.RunEnds(), spare);
  else SortUniqueSteps(met, spare);
  seen.Forget();
  SortUniqueSteps(stacksMet, spare);
}

void CDisplayList::CResortPlan::ReserveEdges(std::size_t from, std::span<const std::uint32_t> room,
                                             std::span<const StepAnswer> alike) {
  // Of nodes new to the list, which no other thread reads or writes until their chunk is
  // linked: room for an edge to every box the answers put each in front of, the most the
  // links may make of them, taken here on a comparing thread rather than grown edge by edge
  // on the one thread that links, from the fresh pages of its heap. The answers of the
  // chunk's later steps count as well: a box is mostly behind boxes of its own run, which
  // come soon after it.
  auto ahead = alike.begin();
  for (std::size_t k = 0; k < room.size(); ++k) {
    const std::size_t step = from + k;
    while (ahead != alike.end() && ahead->step < step) ++ahead;
    // A node that may ride takes no edges.
    if (ahead != alike.end() && ahead->step == step) continue;
    if (room[k] != 0) m_steps[step]->edges.reserve(room[k]);
  }
}

std::size_t CDisplayList::CResortPlan::MinComparedStepsPerThread() const {
  return m_newNodes ? kMinComparedNewStepsPerThread : kMinStepsPerThread;
}

std::size_t CDisplayList::CResortPlan::AnswerChunks() const {
  // Later steps meet more earlier ones: pieces smaller than a thread's share even out.
  const std::size_t pieces =
      kPiecesPerThread * CParallelChunks::ChunkCount(m_steps.size(), MinComparedStepsPerThread());
  return m_newNodes ? std::max(pieces, m_steps.size() / kNewStepsPerLinkedChunk) : pieces;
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
    CompareSteps(chunk, AnswerChunkStart(chunk), AnswerChunkStart(chunk + 1), *MakeComparer());
  });
}

std::unique_ptr<CDepthOrderRules::CConcurrentComparer> CDisplayList::CResortPlan::MakeComparer()
    const {
  auto comparer = m_list.m_rules.MakeConcurrentComparer();
  if (!m_newNodes) comparer->KeepWhatOwnersShow();
  return comparer;
}

void CDisplayList::CResortPlan::CompareSteps(std::size_t chunk, std::size_t from, std::size_t to,
                                             CDepthOrderRules::CConcurrentComparer& comparer) {
  std::vector<std::uint32_t> met;
  std::vector<std::uint32_t> spare;  // for sorting met
  std::vector<std::uint32_t> stacksMet;
  CSeenSteps seen(to);
  // Lists of this thread's own, handed over at the end: those of neighbouring chunks
  // share cache lines, which every answer written would pass to and fro.
  std::vector<StepAnswer> answers;
  std::vector<StepAnswer> alike;
  // Of a scene made anew, by step of the chunk: the edges its node may come to hold from the
  // chunk's answers (ReserveEdges).
  std::vector<std::uint32_t> edgeRoom(m_newNodes ? to - from : 0, 0);
  for (std::size_t i = from; i < to; ++i) {
    if (StoppedAt(i - from)) break;
    // Each step's box, and its owner, stand far apart in memory: asked for ahead. The
    // step's node is not read, the box taken from the plan's own table.
    if (i + 2 * kFetchAhead < to) m_boxes[BoxOfStep(i + 2 * kFetchAhead)]->Prefetch();
    if (i + kFetchAhead < to) __builtin_prefetch(m_boxes[BoxOfStep(i + kFetchAhead)]->GetOwner());
    FindEarlierMet(i, met, spare, stacksMet, seen);
    for (const std::uint32_t stack : stacksMet) BracketStep(i, stack, comparer, met);
    if (!stacksMet.empty()) SortUniqueSteps(met, spare);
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
      if (m_newNodes && r > 0) ++edgeRoom[i - from];
      if (m_newNodes && r < 0 && otherStep >= from) ++edgeRoom[otherStep - from];
      if (mayRide && StepFlags(otherStep) == 0 && m_list.m_rules.AnswerAlike(box, otherBox))
        alike.push_back({other, r, step});
    }
  }
  if (m_newNodes) ReserveEdges(from, edgeRoom, alike);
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
    if (!comparer) comparer = MakeComparer();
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
  list.m_inEdgesLater = m_newNodes;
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

void CDisplayList::CResortPlan::FetchAnswersAhead(std::size_t chunk, LinkCursor& cursor) const {
  // The nodes the next steps' answers link with stand anywhere in memory, and the one
  // thread that links reads each for its label and marks, and a node in front of its step
  // takes an edge in its list, which stands elsewhere again: that place is asked for once
  // the node has come.
  const std::vector<StepAnswer>& answers = m_answers[chunk];
  const std::size_t nodesUntil = std::min(answers.size(), cursor.answers + kAnswersAhead);
  for (cursor.fetched = std::max(cursor.fetched, cursor.answers); cursor.fetched < nodesUntil;
       ++cursor.fetched)
    PrefetchNode(*answers[cursor.fetched].other);
  const std::size_t edgesUntil = std::min(answers.size(), cursor.answers + kAnswersAhead / 2);
  for (cursor.edgesFetched = std::max(cursor.edgesFetched, cursor.answers);
       cursor.edgesFetched < edgesUntil; ++cursor.edgesFetched) {
    const StepAnswer& ahead = answers[cursor.edgesFetched];
    if (ahead.answer < 0) __builtin_prefetch(ahead.other->edges.end(), 1);
  }
}

void CDisplayList::CResortPlan::LinkAnswersOfStep(CDisplayNode* node,
                                                  std::span<const StepAnswer> answers) {
  // As LinkAnswers with the answers in list order, which it would sort by their nodes'
  // labels: the one thread that links spent a third of its time sorting. Every edge runs
  // from a later node to an earlier one, so a node behind the new one can only reach the
  // nodes in front of it that stand before it: whether it does is the same with every node
  // in front marked first, and the first of those in list order is the lowest of them. Only
  // the edges to the nodes behind are made in list order, as their list keeps them; each
  // node in front takes one edge, wherever it stands among the answers. Riders are met by
  // none: they are not in the grid Insert looks in. Without any, every answer counts, and
  // the nodes need not be asked each.
  CDisplayList& list = m_list;
  auto counts = [&list](const CDisplayNode& other) {
    return list.m_riders == 0 || list.HeadOf(other) == nullptr;
  };
  CDisplayNode* firstFront = nullptr;
  for (const StepAnswer& met : answers) {
    CDisplayNode* const other = met.other;
    if (met.answer >= 0 || !counts(*other)) continue;
    list.AddEdge(other, node);
    other->Mark(CDisplayNode::kFrontMark, list.m_generation);
    if (firstFront == nullptr || other->label < firstFront->label) firstFront = other;
  }
  list.m_firstFront = firstFront;
  m_behind.clear();
  for (const StepAnswer& met : answers) {
    CDisplayNode* const other = met.other;
    if (met.answer > 0 && counts(*other) && !list.ReachesFront(other, node))
      m_behind.push_back({other->label, other});
  }
  std::sort(m_behind.begin(), m_behind.end(),
            [](const LabelledNode& a, const LabelledNode& b) { return a.label < b.label; });
  for (const LabelledNode& behind : m_behind) list.AddEdge(node, behind.node);
}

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
  FetchAnswersAhead(chunk, cursor);
  LinkAnswersOfStep(node, answers);
  list.Append(node);
  if (list.m_firstFront != nullptr) list.PlaceBefore(node, list.m_firstFront);
}
