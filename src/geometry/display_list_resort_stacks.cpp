// Stacks of boxes in a view along them (see OrderDisplayListStacksByDepth): boxes whose
// corners fall on the same points of the screen, each box the others moved along the line
// of sight, as the copies of a run laid side by side are in a view along the row. Every
// box of such a stack meets every other one on screen, and compared pairwise a stack of n
// boxes makes n * n / 2 comparisons and edges. One stands in front of another by its depth
// alone, so a box going in is compared only with the two boxes of its stack listed before
// it that are nearest to it in depth, one on either side: their edges chain the stack in
// the order of depth, and what stands in front still comes after what it hides. What a
// stack's boxes meet outside it is looked up once for all of them, and the boxes of
// another stack met are bracketed (display_list_resort_stack_pairs.cpp).

#include "geometry/box.h"
#include "geometry/display_list.h"
#include "geometry/display_list_resort_plan.h"
#include "geometry/display_list_stacks.h"
#include "geometry/parallel_chunks.h"
#include "geometry/unique_step_sort.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace {

std::atomic<bool> g_stacksByDepth = true;

// Stacks of fewer boxes are compared pairwise, as everything else is.
constexpr std::size_t kMinStackSize = 8;
// Screen places and depths are told apart to this part of a window unit: the copies of a
// box moved along the line of sight fall on the same points to the last bits or nearly.
constexpr double kPartsOfUnit = 64.0;
// Coordinates beyond this are left out of stacks (their parts would not fit 64 bits).
constexpr double kLargestCoordinate = 1e12;
constexpr int kPrintSize = 3 * CBox::kCornerCount - 1;

// Where a box's corners fall on screen and how deep each lies behind its first one, in
// parts of a unit: alike for two boxes exactly when one is the other moved along the line
// of sight. False for a box too far out to be told so.
using CStackPrint = std::array<std::int64_t, kPrintSize>;
// std::llround of a value below 2^53 in size, inline: the prints of a large layout's boxes
// spent most of their time in the library's calls. The fraction the truncation toward zero
// leaves is exact.
std::int64_t RoundHalfAway(double value) {
  const auto whole = static_cast<std::int64_t>(value);
  const double fraction = value - static_cast<double>(whole);
  if (fraction >= 0.5) return whole + 1;
  if (fraction <= -0.5) return whole - 1;
  return whole;
}

bool PrintOf(const CBox& box, CStackPrint& print, double& depth) {
  const auto corners = box.GetProjectedCorners();
  depth = corners[0].z;
  std::size_t next = 0;
  auto put = [&](double value) {
    if (!(std::abs(value) < kLargestCoordinate)) return false;
    print[next++] = RoundHalfAway(value * kPartsOfUnit);
    return true;
  };
  for (int c = 0; c < CBox::kCornerCount; ++c) {
    if (!put(corners[c].x) || !put(corners[c].y)) return false;
    if (c > 0 && !put(corners[c].z - depth)) return false;
  }
  return std::isfinite(depth);
}

struct CPrinted {
  std::uint64_t hash;  // 0: the box stands in no stack
  std::uint32_t box;
};

// A count for each hash of the boxes printed, in a table of open addressing that grows with
// the hashes it holds: the boxes of a layout's stacks share a few thousand hashes, and a
// table laid out for every box (megabytes, fresh pages) held the scene up for milliseconds.
class CHashCounts {
 public:
  CHashCounts() : m_hashes(m_size, 0), m_counts(m_size, 0) {}
  // The count of a hash (0, never a box's hash, marks a free slot).
  std::uint32_t& CountOf(std::uint64_t hash) {
    std::size_t slot = SlotOf(hash);
    if (m_hashes[slot] == 0) {
      // Kept under half full, so that the slots looked through stay few.
      if (2 * (m_held + 1) > m_size) {
        Grow();
        slot = SlotOf(hash);
      }
      m_hashes[slot] = hash;
      ++m_held;
    }
    return m_counts[slot];
  }

 private:
  // The hash's slot, or the free one where it would go.
  std::size_t SlotOf(std::uint64_t hash) const {
    std::size_t slot = static_cast<std::size_t>(hash * 0x9E3779B97F4A7C15u >> 20) & (m_size - 1);
    while (m_hashes[slot] != 0 && m_hashes[slot] != hash) slot = (slot + 1) & (m_size - 1);
    return slot;
  }
  void Grow() {
    std::vector<std::uint64_t> hashes(2 * m_size, 0);
    std::vector<std::uint32_t> counts(2 * m_size, 0);
    std::swap(hashes, m_hashes);
    std::swap(counts, m_counts);
    m_size *= 2;
    for (std::size_t k = 0; k < hashes.size(); ++k) {
      if (hashes[k] == 0) continue;
      const std::size_t slot = SlotOf(hashes[k]);
      m_hashes[slot] = hashes[k];
      m_counts[slot] = counts[k];
    }
  }

  std::size_t m_size = 64;
  std::size_t m_held = 0;
  std::vector<std::uint64_t> m_hashes;
  std::vector<std::uint32_t> m_counts;
};

// Keeps the boxes whose hashes come at least kMinStackSize times, in their order.
void KeepPrintsOfStacks(std::vector<CPrinted>& printed) {
  CHashCounts counts;
  for (const CPrinted& box : printed) {
    if (box.hash != 0) ++counts.CountOf(box.hash);
  }
  std::erase_if(printed, [&](const CPrinted& box) {
    return box.hash == 0 || counts.CountOf(box.hash) < kMinStackSize;
  });
}

// Orders the boxes of stacks by hash, then box, when they come in the order of their boxes:
// each hash's boxes counted and laid out in turn, the hashes alone sorted, rather than
// sorting every box (a view along the runs of a large layout printed every box, 150,000).
void SortByHashKeepingOrder(std::vector<CPrinted>& printed) {
  CHashCounts counts;
  std::vector<std::uint64_t> distinct;
  for (const CPrinted& box : printed) {
    if (counts.CountOf(box.hash)++ == 0) distinct.push_back(box.hash);
  }
  std::sort(distinct.begin(), distinct.end());
  // Each hash's count becomes where its next box goes.
  std::uint32_t next = 0;
  for (const std::uint64_t hash : distinct) {
    std::uint32_t& count = counts.CountOf(hash);
    next += std::exchange(count, next);
  }
  std::vector<CPrinted> sorted(printed.size());
  for (const CPrinted& box : printed) sorted[counts.CountOf(box.hash)++] = box;
  printed = std::move(sorted);
}

template <class Values>
std::uint64_t HashOfValues(const Values& values) {
  std::uint64_t hash = 0x9E3779B97F4A7C15u;
  for (const auto value : values) {
    hash ^= static_cast<std::uint64_t>(value) + 0x9E3779B97F4A7C15u + (hash << 6) + (hash >> 2);
  }
  return hash | 1;  // 0 marks a box of no stack
}

std::uint64_t HashOf(const CStackPrint& print) { return HashOfValues(print); }

std::uint64_t HashOfBounds(const CScreenGrid::NarrowBounds& bounds) {
  const std::array<float, 4> sides{bounds.left, bounds.top, bounds.right, bounds.bottom};
  std::array<std::uint32_t, 4> bits{};
  std::memcpy(bits.data(), sides.data(), sizeof(bits));
  return HashOfValues(bits);
}

}  // namespace

void OrderDisplayListStacksByDepth(bool on) { g_stacksByDepth.store(on); }

bool DisplayListStacksByDepth() { return g_stacksByDepth.load(); }

std::uint32_t CDisplayList::CResortPlan::StepOfBox(std::uint32_t box) const {
  return m_stepsAreBoxes ? box : m_firstNodes[box]->step;
}

void CDisplayList::CResortPlan::FindStacks() {
  m_stackOf.clear();
  m_nearInStack.clear();
  const std::size_t count = m_boxes.size();
  if (!DisplayListStacksByDepth() || count < kMinStackSize) return;
  // A box with two nodes, or without an owner (which may ride), keeps to pairwise answers.
  std::vector<std::uint8_t> left(count, 0);
  for (std::size_t i = 0; i < m_steps.size(); ++i) {
    if (StepFlags(i) & CDepthOrderRules::kSecondNode) left[BoxOfStep(i)] = 1;
  }
  // The boxes of a stack share their bounds on screen: most views meet no stack, and only
  // the boxes whose bounds come often enough are printed, and kept when their prints do.
  std::vector<CPrinted> printed(count);
  for (std::size_t k = 0; k < count; ++k) {
    const bool stackable = left[k] == 0 && m_bounds[k].finite();
    printed[k] = {stackable ? HashOfBounds(m_bounds[k]) : 0, static_cast<std::uint32_t>(k)};
  }
  KeepPrintsOfStacks(printed);
  const std::size_t chunks = CParallelChunks::ChunkCount(printed.size(), kMinStepsPerThread);
  CParallelChunks::Run(printed.size(), chunks, [&](std::size_t, std::size_t from, std::size_t to) {
    CStackPrint print;
    double depth = 0;
    for (std::size_t k = from; k < to; ++k) {
      const CBox& box = *m_boxes[printed[k].box];
      const bool stackable = box.GetOwner() != nullptr && PrintOf(box, print, depth);
      printed[k].hash = stackable ? HashOf(print) : 0;
    }
  });
  KeepPrintsOfStacks(printed);
  SortByHashKeepingOrder(printed);
  std::vector<std::pair<std::size_t, std::size_t>> stacks;
  for (std::size_t from = 0; from < printed.size();) {
    std::size_t to = from + 1;
    while (to < printed.size() && printed[to].hash == printed[from].hash) ++to;
    if (to - from >= kMinStackSize) stacks.emplace_back(from, to);
    from = to;
  }
  if (stacks.empty()) return;
  m_stackOf.assign(count, kNoStack);
  m_nearInStack.assign(count, {kNoStep, kNoStep});
  m_stackBoxes.assign(stacks.size(), {});
  m_metOfStack.assign(stacks.size(), {});
  m_byDepth.assign(stacks.size(), {});
  m_rankInStack.assign(count, 0);
  const std::size_t stackChunks = CParallelChunks::ChunkCount(stacks.size(), 1);
  CParallelChunks::Run(stacks.size(), stackChunks,
                       [&](std::size_t, std::size_t from, std::size_t to) {
                         for (std::size_t s = from; s < to; ++s) {
                           const auto [first, last] = stacks[s];
                           std::vector<std::uint32_t> boxes;
                           for (std::size_t k = first; k < last; ++k)
                             boxes.push_back(printed[k].box);
                           ChainStack(static_cast<std::uint32_t>(s), std::move(boxes));
                         }
                       });
  // Every stack's boxes known: what each stack meets outside it.
  m_bracketing.assign(count, {});
  CParallelChunks::Run(stacks.size(), stackChunks,
                       [&](std::size_t, std::size_t from, std::size_t to) {
                         const auto comparer = MakeComparer();
                         for (std::size_t s = from; s < to; ++s)
                           FindMetOfStack(static_cast<std::uint32_t>(s), *comparer);
                       });
}

void CDisplayList::CResortPlan::ChainStack(std::uint32_t stack, std::vector<std::uint32_t> boxes) {
  // The prints of a stack's boxes are checked whole: alike hashes alone would not do.
  CStackPrint firstPrint;
  double depth = 0;
  PrintOf(*m_boxes[boxes.front()], firstPrint, depth);
  // Boxes in step order; the nearest in depth among those before each.
  std::map<double, std::uint32_t> depths;
  std::vector<std::array<std::uint32_t, 2>> near;
  near.reserve(boxes.size());
  for (const std::uint32_t box : boxes) {
    CStackPrint print;
    // Boxes at one depth coincide, and ride with one another instead.
    if (!PrintOf(*m_boxes[box], print, depth) || print != firstPrint || depths.count(depth) != 0)
      return;
    const auto behind = depths.lower_bound(depth);
    std::array<std::uint32_t, 2> nearest{kNoStep, kNoStep};
    if (behind != depths.end()) nearest[0] = StepOfBox(behind->second);
    if (behind != depths.begin()) nearest[1] = StepOfBox(std::prev(behind)->second);
    near.push_back(nearest);
    depths.emplace_hint(behind, depth, box);
  }
  for (std::size_t k = 0; k < boxes.size(); ++k) {
    m_stackOf[boxes[k]] = stack;
    m_nearInStack[boxes[k]] = near[k];
  }
  m_stackBoxes[stack] = std::move(boxes);
  // The nearest first: the larger depth is the nearer.
  std::vector<std::uint32_t>& byDepth = m_byDepth[stack];
  for (auto at = depths.rbegin(); at != depths.rend(); ++at) {
    m_rankInStack[at->second] = static_cast<std::uint32_t>(byDepth.size());
    byDepth.push_back(at->second);
  }
}

void CDisplayList::CResortPlan::FindMetOfStack(std::uint32_t stack,
                                               CDepthOrderRules::CConcurrentComparer& comparer) {
  const std::vector<std::uint32_t>& boxes = m_stackBoxes[stack];
  if (boxes.empty()) return;
  // The boxes of a stack lie on the same points of the screen, to the last bits or nearly:
  // the first one's bounds serve for all, and what they meet on screen differs at most
  // where their outlines touch another box's.
  const CScreenGrid::Bounds bounds = CScreenGrid::BoundsOf(*m_boxes[boxes.front()]);
  std::vector<std::uint32_t>& met = m_metOfStack[stack];
  // The boxes of the other stacks met are bracketed rather than met one by one.
  std::vector<std::uint32_t> otherStacks;
  VisitEarlierFiled(bounds, StepOfBox(boxes.back()), [&](std::uint32_t other) {
    const std::uint32_t otherBox = BoxOfStep(other);
    const std::uint32_t otherStack = m_stackOf[otherBox];
    if (otherStack == stack || !MeetsOnScreen(bounds, otherBox)) return;
    if (otherStack == kNoStack) met.push_back(other);
    else otherStacks.push_back(otherStack);
  });
  std::vector<std::uint32_t> spare;
  SortUniqueSteps(met, spare);
  SortUniqueSteps(otherStacks, spare);
  for (const std::uint32_t other : otherStacks) BracketInStack(stack, other, comparer);
}

bool CDisplayList::CResortPlan::EarlierMetInStack(std::size_t step,
                                                  const CScreenGrid::Bounds& bounds,
                                                  std::vector<std::uint32_t>& met) const {
  if (m_stackOf.empty()) return false;
  const std::uint32_t box = BoxOfStep(step);
  const std::uint32_t stack = m_stackOf[box];
  if (stack == kNoStack) return false;
  for (const std::uint32_t near : m_nearInStack[box]) {
    if (near != kNoStep && MeetsOnScreen(bounds, BoxOfStep(near))) met.push_back(near);
  }
  const std::vector<std::uint32_t>& outside = m_metOfStack[stack];
  met.insert(met.end(), outside.begin(), std::lower_bound(outside.begin(), outside.end(), step));
  met.insert(met.end(), m_bracketing[box].begin(), m_bracketing[box].end());
  return true;
}
