// The preparation of a re-sort's boxes (see display_list_resort.cpp): the grid laid out and
// filed in bands, and the words every box goes through worked out by groups of owners, all
// on several threads at once.

#include "geometry/box.h"
#include "geometry/box_owner.h"
#include "geometry/display_list.h"
#include "geometry/display_list_resort_plan.h"
#include "geometry/parallel_chunks.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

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
      const CScreenGrid::NarrowedBounds bounds(m_bounds, m_ownOfFlat);
      grid.Layout(m_boxes, bounds, GatheredSpread());
      // The bands' notes take a byte a node, and spare every band the bounds of every node
      // twice: a layout opened files its grid sooner with them too.
      filing.emplace(grid, m_steps, bounds,
                     m_stepsAreBoxes ? std::span<const std::uint32_t>() : m_boxOfStep, bands);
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
  Release(m_ownOfFlat);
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
  Release(m_stackOf);
  Release(m_nearInStack);
  Release(m_stackBoxes);
  Release(m_metOfStack);
  Release(m_byDepth);
  Release(m_rankInStack);
  Release(m_bracketing);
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
