#pragma once

// The display list's re-sort worked out on several threads (display_list_resort.cpp, its
// preparation and its comparisons and links in display_list_resort_prepare.cpp and
// display_list_resort_link.cpp, the walk it hands over in display_list_resort_walk.cpp),
// and a list filled from empty the same way (display_list_fill.cpp). Private to the list.

#include "geometry/display_list.h"
#include "geometry/resort_bounds.h"
#include "geometry/uninitialized_allocator.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// Where each chunk of the steps compared and linked as they are compared begins, and the end
// last: about `chunks` even ones, the first cut in shorter parts, so that the links, which
// wait for the first part, begin soon.
std::vector<std::size_t> LinkedChunkStarts(std::size_t count, std::size_t chunks);

// A re-sort under way: the insertion order, the words every box goes through, and the
// answers of the comparisons made ahead.
class CDisplayList::CResortPlan {
 public:
  // The fewest steps a thread projects or compares.
  static constexpr std::size_t kMinStepsPerThread = 1024;
  // How many steps ahead a loop over scattered boxes asks for their memory.
  static constexpr std::size_t kFetchAhead = 8;
  // Work of uneven pieces is cut in this many pieces a thread, which the threads take as they
  // come free.
  static constexpr std::size_t kPiecesPerThread = 4;

  CResortPlan(CDisplayList& list, const std::atomic<bool>* stop) : m_list(list), m_stop(stop) {}

  // Runs the steps below in turn; false as soon as the stop flag is seen set, the list
  // then half made.
  bool Run(const std::function<void(CBox&)>& project);
  // After a stop: the list as it stood before, unordered.
  void Restore();

  // Takes the list's nodes in the order their boxes go in again (from the tail); Link
  // empties the list.
  void TakeNodes();
  // The same in the order given: the one node of every box of the list, each once, with
  // its box numbered by its place there (FirstNodesInOrder).
  void TakeNodesInOrder(std::vector<CDisplayNode*> nodes);
  // The nodes taken in order, handed back once the plan is done with them (Run, Restore).
  std::vector<CDisplayNode*> GiveBackNodes();
  // Of an empty list: the boxes given go in, each once in that order, with the key of the
  // same place (none when keys is empty), each to the node of the same place, not reset
  // yet. Each box is in the list's table already, numbered by its place, with one node.
  // The keys' vector to be spent, if given, is let go of once the nodes have their keys.
  void TakeNewNodes(std::span<CBox* const> boxes, std::span<const std::uint64_t> keys,
                    std::vector<CDisplayNode*> nodes,
                    std::vector<std::uint64_t>* spentKeys = nullptr);
  // Projects every box anew (on several threads), the grid emptied meanwhile.
  void Project(const std::function<void(CBox&)>& project);
  // Prepares every box as Insert would, in insertion order among the boxes of its owner
  // (owners on several threads), noting each word it takes; files the nodes in the grid.
  void PrepareBoxes();
  // Finds the stacks of boxes in a view along them (display_list_resort_stacks.cpp), when
  // they are ordered by depth (OrderDisplayListStacksByDepth): a box of one is compared
  // with the two boxes of its stack before it nearest in depth, and with the two boxes of
  // each other stack it meets that bound it in depth, not with all of them. After the
  // preparation, whose words the comparisons read.
  void FindStacks();
  // Makes every comparison of every insertion, on several threads.
  void CompareAhead();
  // Makes the edges and the order from the answers, one insertion after the other.
  void Link();
  // Both at once, for a re-sort that cannot be called off: the links of the steps already
  // compared are made while the later ones are compared.
  void CompareAndLink();
  // Of a scene made anew, once the links are made: every edge's entry in its target's
  // in-list, which the links left out (m_inEdgesLater), made on several threads, each
  // target's entries in the order of their sources' steps (display_list_resort_in_edges.cpp).
  void GatherInEdges();
  // Lets go of what only the comparisons and the links read, once they are made.
  void ReleaseComparisons();
  // Lets go of the steps' boxes and flags, once the links are made: the walk kept after
  // them reads only the nodes.
  void ReleaseSteps();
  // Hands the list's nodes from head to tail to its readers (KeepWalk), when each box has
  // one node: their order keys sorted on several threads, rather than the picture waiting
  // for a walk along the list, node after scattered node; new nodes, which stand about in
  // list order, are walked along the list. The steps' nodes may be let go of.
  void KeepWalk();

 private:
  struct Note {
    std::uint32_t box;
    // i + 1: from the preparation of step i on, a later step than the box's first.
    std::uint32_t step;
    std::uint32_t word;
  };
  // An answer with the step that made it: a chunk's lists hold their steps' answers in step
  // order, which the links read in the same order, so no step keeps where its own begin (a
  // scene of many boxes and few answers held megabytes of such places through its peak).
  struct StepAnswer {
    CDisplayNode* other = nullptr;
    std::int32_t answer = 0;
    std::uint32_t step = 0;
  };
  static_assert(sizeof(StepAnswer) == sizeof(Answer));
  // The steps one query of the grid visited, of a comparing thread's own: a box filed in
  // several cells comes from each, and was looked at and sorted again for each. With where
  // the steps kept of each cell end: a grid's cells list their steps in order, so that the
  // steps met need only be merged.
  class CSeenSteps {
   public:
    // The steps kept so far, `kept` of them, end a run (an empty one is none).
    void EndRun(std::size_t kept) {
      if (kept > (m_ends.empty() ? 0 : m_ends.back()))
        m_ends.push_back(static_cast<std::uint32_t>(kept));
    }
    std::vector<std::uint32_t>& RunEnds() { return m_ends; }
    explicit CSeenSteps(std::size_t steps) : m_bits((steps + 63) / 64, 0) {}
    // False when the step was visited already since the last Forget.
    bool FirstVisit(std::uint32_t step) {
      std::uint64_t& word = m_bits[step / 64];
      const std::uint64_t bit = std::uint64_t{1} << (step % 64);
      if ((word & bit) != 0) return false;
      word |= bit;
      m_visited.push_back(step);
      return true;
    }
    void Forget() {
      for (const std::uint32_t step : m_visited) m_bits[step / 64] = 0;
      m_visited.clear();
      m_ends.clear();
    }

   private:
    std::vector<std::uint32_t> m_ends;
    std::vector<std::uint64_t> m_bits;
    std::vector<std::uint32_t> m_visited;
  };
  // Where the links of a chunk's steps have read its lists up to.
  struct LinkCursor {
    std::size_t answers = 0;
    std::size_t alike = 0;
    std::size_t fetched = 0;       // answers whose nodes were asked for ahead
    std::size_t edgesFetched = 0;  // and the edge lists of those in front, later
  };
  // A node met by the step being linked, with its label read once.
  struct LabelledNode {
    std::int64_t label = 0;
    CDisplayNode* node = nullptr;
  };

  void TakeSteps();
  // How many bands the grid is filed in, on as many threads.
  std::size_t BandCount() const;
  // Of Project: boxes from to to projected, the spread of their bounds gathered, its sizes
  // written from `next` on.
  void ProjectPiece(std::size_t from, std::size_t to, const std::function<void(CBox&)>& project,
                    CScreenGrid::Spread& spread, double*& next);
  // Of PrepareBoxes: the pieces' spreads as one, their sizes moved to the front of m_sizes
  // in the pieces' order, which the spread takes.
  CScreenGrid::Spread GatheredSpread();
  // Of Project: asks for the memory of the node and box a few steps after k, below to.
  void FetchAhead(std::size_t k, std::size_t to) const;
  // Of Project, when step k is box k: its node made ready for the step.
  void TakeStepOfBox(std::size_t k);
  // Of Project: box k projected anew, its bounds, first word and group taken.
  void ProjectBox(std::size_t k, const std::function<void(CBox&)>& project);
  static void ClearForStep(CDisplayNode& node, std::size_t step);
  // Of Project, when step k is box k: the steps of the piece's boxes from to to filed by
  // their groups of owners.
  void GroupSteps(std::size_t piece, std::size_t from, std::size_t to);
  // The steps of the group in step order: from the pieces' filing when every piece has one.
  void StepsOfGroup(std::size_t group, std::vector<std::uint32_t>& steps) const;
  void PrepareOwners(std::size_t group, std::vector<Note>& notes);
  void FileWords(const std::vector<std::vector<Note>>& notes);
  std::uint32_t WordAt(std::uint32_t box, std::size_t step) const;
  // Step i's box and its node's flags: box i and none when the steps are the boxes, which
  // then need no tables of their own.
  std::uint32_t BoxOfStep(std::size_t i) const {
    return m_stepsAreBoxes ? static_cast<std::uint32_t>(i) : m_boxOfStep[i];
  }
  std::uint32_t StepFlags(std::size_t i) const { return m_stepsAreBoxes ? 0 : m_stepFlags[i]; }
  // The earlier steps that step's insertion compares with, in step order, each once (spare:
  // room of the caller's that sorting them takes); for a box in no stack, the boxes of
  // stacks it meets are left out, and the stacks noted in stacksMet, each once.
  void FindEarlierMet(std::size_t step, std::vector<std::uint32_t>& met,
                      std::vector<std::uint32_t>& spare, std::vector<std::uint32_t>& stacksMet,
                      CSeenSteps& seen) const;
  // Whether these exact bounds strictly overlap the other box's as projected.
  bool MeetsOnScreen(const CScreenGrid::Bounds& bounds, std::uint32_t otherBox) const;
  // Visits every step before `before` filed in the grid where the bounds reach (every
  // earlier step with finite bounds when the grid cannot tell).
  // With endList, endList() after the steps of each list of the grid, which are in step
  // order when the grid's lists are (the visit then true), and once after every earlier
  // step when the grid cannot tell (true).
  template <class Visit>
  void VisitEarlierFiled(const CScreenGrid::Bounds& bounds, std::uint32_t before,
                         Visit&& visit) const {
    VisitEarlierFiled(bounds, before, visit, [] {});
  }
  template <class Visit, class EndList>
  bool VisitEarlierFiled(const CScreenGrid::Bounds& bounds, std::uint32_t before, Visit&& visit,
                         EndList&& endList) const {
    struct CStepVisit {
      Visit& visit;
      EndList& endList;
      void operator()(const CScreenGrid::Entry& entry) { visit(entry.step); }
      void EndOfList() { endList(); }
    };
    CStepVisit stepVisit{visit, endList};
    if (m_list.m_grid.QueryEarlier(bounds, before, stepVisit)) return m_list.m_grid.StepOrdered();
    for (std::uint32_t j = 0; j < before; ++j) {
      if (m_bounds[BoxOfStep(j)].finite()) visit(j);
    }
    endList();
    return true;
  }
  // The stack's boxes given in step order, chained by depth; left out of stacks when their
  // prints differ or two of them stand at one depth.
  void ChainStack(std::uint32_t stack, std::vector<std::uint32_t> boxes);
  // Of FindStacks, once every stack is chained: the steps outside the stack that its boxes
  // meet on screen, looked up once for all of them, who share their place; the boxes of
  // other stacks met are bracketed (BracketInStack).
  void FindMetOfStack(std::uint32_t stack, CDepthOrderRules::CConcurrentComparer& comparer);
  // Of FindMetOfStack (display_list_resort_stack_pairs.cpp): for each box of the stack, the
  // two boxes of the other stack before it that bound it in depth, found by the comparer's
  // answers along the other stack's order of depth, noted in m_bracketing.
  void BracketInStack(std::uint32_t stack, std::uint32_t other,
                      CDepthOrderRules::CConcurrentComparer& comparer);
  // The same for the box of a step in no stack, which meets the stack: the two boxes of
  // the stack before it that bound it in depth, found by halving, added to met.
  void BracketStep(std::size_t step, std::uint32_t stack,
                   CDepthOrderRules::CConcurrentComparer& comparer,
                   std::vector<std::uint32_t>& met) const;
  // Of FindEarlierMet, for a step of a stack's box (false for any other): the two boxes of
  // its stack before it nearest in depth, and the earlier steps outside the stack met, put
  // in met, not sorted.
  bool EarlierMetInStack(std::size_t step, const CScreenGrid::Bounds& bounds,
                         std::vector<std::uint32_t>& met) const;
  // The step of a box with one node.
  std::uint32_t StepOfBox(std::uint32_t box) const;
  // How many chunks the steps are compared in.
  std::size_t AnswerChunks() const;
  // Of CompareAhead: the answer lists made ready for that many chunks of steps.
  void PrepareAnswers(std::size_t chunks);
  // Of CompareAhead and Link: where a chunk of its steps begins (the end, past the last).
  std::size_t AnswerChunkStart(std::size_t chunk) const;
  // The fewest steps whose comparisons are worth a thread of their own.
  std::size_t MinComparedStepsPerThread() const;
  // A comparer for the comparisons of a thread: one of a re-sort keeps what the boxes'
  // owners show from one comparison to the next, one of a list filled anew does not.
  std::unique_ptr<CDepthOrderRules::CConcurrentComparer> MakeComparer() const;
  // Of CompareSteps, for a scene made anew: room in the nodes of a chunk's steps from `from`
  // on that ride with none (no entry in alike, the chunk's) for the edges the chunk's answers
  // may give each, room[k] for step from + k.
  void ReserveEdges(std::size_t from, std::span<const std::uint32_t> room,
                    std::span<const StepAnswer> alike);
  // Of CompareAhead: the comparisons of steps from to to, as the chunk's, by a comparer of
  // the thread's (which may keep what it learns for the thread's next chunks).
  void CompareSteps(std::size_t chunk, std::size_t from, std::size_t to,
                    CDepthOrderRules::CConcurrentComparer& comparer);
  // Of KeepWalk, of new nodes: the list's nodes from head to tail, each stretch between
  // nodes of steps spread evenly walked on a thread of its own. The steps' nodes are let go
  // of.
  void WalkAlongList(CWalk& walk);
  // Of Link: the list emptied for the links.
  void BeginLink();
  // Of Link: the links of step i, of that chunk, its steps before i linked with the cursor;
  // a rider's node leaves the grid at once, or is added to riders for the caller to take
  // out later.
  void LinkStep(std::size_t i, std::size_t chunk, LinkCursor& cursor,
                std::vector<CDisplayNode*>* riders);
  // Of LinkStep: the edges of the step's node from its answers, as LinkAnswers makes them
  // from the answers in list order; the first node in front noted in the list.
  void LinkAnswersOfStep(CDisplayNode* node, std::span<const StepAnswer> answers);
  // Of LinkStep: the nodes of the chunk's answers after the cursor asked for ahead.
  void FetchAnswersAhead(std::size_t chunk, LinkCursor& cursor) const;
  // Of Link: the chunk's answers let go of once its steps are linked, so that the chunks
  // compared after take their room rather than more.
  void ReleaseLinked(std::size_t chunk);
  // Of Link: the head that step's node rides with, as Insert would find it, with the
  // depth answer of the two, among the boxes met that answer alike; null when it rides
  // with none.
  const StepAnswer* CoincidingHead(std::span<const StepAnswer> alike) const;
  void ClearGroup(CDisplayNode& node);
  // Whether the stop flag is set, looked at every so many items of a loop.
  bool StoppedAt(std::size_t item) const;
  bool Stopped() const { return m_stop != nullptr && m_stop->load(std::memory_order_relaxed); }

  // Empties the vector and lets its storage go.
  template <class Vector>
  static void Release(Vector& vector) {
    Vector().swap(vector);
  }

  // Large arrays filled item by item, most of them on several threads, before anything
  // reads them: not zeroed first on this one.
  template <class T>
  using Filled = std::vector<T, CUninitializedAllocator<T>>;

  CDisplayList& m_list;
  const std::atomic<bool>* m_stop;
  std::vector<CDisplayNode*> m_steps;  // from the former tail
  Filled<std::uint32_t> m_stepFlags;   // each step's node's flags in the new list (StepFlags)
  Filled<CBox*> m_boxes;               // each box once, in the order of its first step
  // By box: its node of the earlier step, for the boxes with two (none when steps are boxes).
  std::vector<CDisplayNode*> m_firstNodes;
  Filled<std::uint32_t> m_boxOfStep;      // (BoxOfStep)
  bool m_stepsAreBoxes = false;           // step k is box k, its node cleared by Project
  bool m_newNodes = false;                // and the node is new to the box (TakeNewNodes)
  std::span<const std::uint64_t> m_keys;  // of the new nodes' boxes
  std::vector<std::uint64_t>* m_spentKeys = nullptr;  // holding them, to be let go of
  bool m_mayRide = true;                              // no box without an owner goes in twice
  std::size_t m_groups = 1;                           // of owners, prepared on several threads
  Filled<std::uint32_t> m_groupOfBox;  // by the stretch of memory of the box's owner (or box)
  // By piece of the projection: its steps by group, in step order within a group, and where
  // each group's begin there (m_groups + 1 places; none when the piece was not filed).
  std::vector<std::vector<std::uint32_t>> m_groupedSteps;
  std::vector<std::vector<std::uint32_t>> m_groupStarts;
  bool m_grouped = false;                      // by every piece
  std::atomic<std::size_t> m_groupsTaken = 0;  // groups that took their steps from there
  // Each box's word as its first step leaves it (WordAt is asked from there on): as
  // projected, then as the preparations up to that step change it.
  Filled<std::uint32_t> m_word;
  // Each box's on screen as projected anew, narrowed: the grid is laid out and filed from
  // them, and the comparisons read them (OverlapOfNarrowed).
  Filled<CScreenGrid::NarrowBounds> m_bounds;
  // Each box's bounds as projected where the narrowed ones may be flat (the others unset),
  // which the grid's layout and filing read rather than the boxes, band after band: at a
  // layout opened half the boxes were such.
  Filled<CScreenGrid::Bounds> m_ownOfFlat;
  std::vector<CScreenGrid::Spread> m_spreads;  // of the bounds, by piece of the projection
  // The sizes of the spreads, each piece's from its first box's place on, and how many.
  CScreenGrid::Spread::Sizes m_sizes;
  std::vector<std::size_t> m_sizesOfPiece;
  // The words boxes take after their first steps, each box's in m_words from its place
  // in m_firstWord on, by step; both empty when no box takes any.
  std::vector<std::uint32_t> m_firstWord;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> m_words;
  // By box: its stack (kNoStack for none), and the steps of the two boxes of its stack
  // nearest to it in depth among those before it, one on either side (kNoStep: none);
  // both empty when no box stands in a stack.
  static constexpr std::uint32_t kNoStack = ~std::uint32_t{0};
  static constexpr std::uint32_t kNoStep = ~std::uint32_t{0};
  std::vector<std::uint32_t> m_stackOf;
  std::vector<std::array<std::uint32_t, 2>> m_nearInStack;
  // By stack: its boxes in step order, and the steps of boxes in no stack that they meet on
  // screen, in step order, up to its last box's.
  std::vector<std::vector<std::uint32_t>> m_stackBoxes;
  std::vector<std::vector<std::uint32_t>> m_metOfStack;
  // By stack: its boxes from the nearest to the deepest; by box: its place there.
  std::vector<std::vector<std::uint32_t>> m_byDepth;
  std::vector<std::uint32_t> m_rankInStack;
  // By box: the earlier steps of other stacks' boxes that bound it in depth.
  std::vector<std::vector<std::uint32_t>> m_bracketing;
  std::vector<std::vector<StepAnswer>> m_answers;  // by chunk of steps
  // By chunk of steps: the earlier boxes met answering alike.
  std::vector<std::vector<StepAnswer>> m_alike;
  // The nodes behind the step being linked that take an edge from it (LinkAnswersOfStep).
  std::vector<LabelledNode> m_behind;
};
