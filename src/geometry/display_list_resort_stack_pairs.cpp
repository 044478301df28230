// Two stacks of boxes that meet on screen in a view along them (see
// display_list_resort_stacks.cpp), as the bodies of a row of runs and the lengths beside
// them do: compared pairwise, every box of one meets every box of the other. Along the
// other stack's order of depth the answers come in order: its nearer boxes stand in front
// of the box compared, its deeper ones behind it, and any between (one that touches or
// crosses it) tell nothing, and the stretch lies deeper for a deeper box. So the stretch of
// every box is found walking down both stacks in step, and a box going in is compared only
// with the two boxes of the other stack listed before it that bound its stretch, the
// deepest one in front of it and the nearest one behind it: the other stack's chain orders
// the rest before or after it. A box in no stack that meets one is compared with the two
// boxes of it that bound it, found by halving.

#include "geometry/display_list.h"
#include "geometry/display_list_resort_plan.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Which places of a stack's order of depth are listed so far, and the place of the k-th
// listed, nearest first (a tree of counts, each node counting a stretch of places).
class CListedPlaces {
 public:
  explicit CListedPlaces(std::size_t places) : m_counts(places + 1, 0) {
    while (2 * m_top <= places) m_top *= 2;
  }
  void Add(std::size_t place) {
    ++m_listed;
    for (std::size_t i = place + 1; i < m_counts.size(); i += i & (~i + 1)) ++m_counts[i];
  }
  std::size_t Listed() const { return m_listed; }
  // How many listed places come before that one.
  std::size_t ListedBefore(std::size_t place) const {
    std::size_t listed = 0;
    for (std::size_t i = place; i > 0; i -= i & (~i + 1)) listed += m_counts[i];
    return listed;
  }
  std::size_t PlaceOf(std::size_t k) const {
    std::size_t at = 0;
    for (std::size_t stretch = m_top; stretch > 0; stretch /= 2) {
      if (at + stretch < m_counts.size() && m_counts[at + stretch] <= k) {
        at += stretch;
        k -= m_counts[at];
      }
    }
    return at;
  }

 private:
  std::vector<std::uint32_t> m_counts;
  std::size_t m_top = 1;
  std::size_t m_listed = 0;
};

}  // namespace

void CDisplayList::CResortPlan::BracketInStack(std::uint32_t stack, std::uint32_t other,
                                               CDepthOrderRules::CConcurrentComparer& comparer) {
  const std::vector<std::uint32_t>& boxes = m_stackBoxes[stack];
  const std::vector<std::uint32_t>& others = m_stackBoxes[other];
  const std::vector<std::uint32_t>& othersByDepth = m_byDepth[other];
  // Below 0: the other box in front. Each answer as that box's insertion would see it. Boxes
  // of stacks have one node each.
  auto answer = [&](std::uint32_t box, std::uint32_t otherBox) {
    const std::uint32_t step = StepOfBox(box);
    return comparer.CompareDepth(*m_boxes[box], WordAt(box, step), *m_boxes[otherBox],
                                 WordAt(otherBox, step), 0, 0);
  };
  // By place in depth of the stack's boxes: the places in the other's order of depth of its
  // first box not in front of it and its first box behind it.
  const std::vector<std::uint32_t>& byDepth = m_byDepth[stack];
  std::vector<std::uint32_t> front(byDepth.size());
  std::vector<std::uint32_t> behind(byDepth.size());
  std::size_t f = 0;
  std::size_t b = 0;
  for (std::size_t k = 0; k < byDepth.size(); ++k) {
    const std::uint32_t box = byDepth[k];
    while (f < othersByDepth.size() && answer(box, othersByDepth[f]) < 0) ++f;
    b = std::max(b, f);
    while (b < othersByDepth.size() && answer(box, othersByDepth[b]) <= 0) ++b;
    front[k] = static_cast<std::uint32_t>(f);
    behind[k] = static_cast<std::uint32_t>(b);
  }
  CListedPlaces listed(others.size());
  std::size_t next = 0;
  for (const std::uint32_t box : boxes) {
    const std::uint32_t step = StepOfBox(box);
    while (next < others.size() && StepOfBox(others[next]) < step)
      listed.Add(m_rankInStack[others[next++]]);
    std::vector<std::uint32_t>& bracketing = m_bracketing[box];
    const std::size_t inFront = listed.ListedBefore(front[m_rankInStack[box]]);
    if (inFront > 0) bracketing.push_back(StepOfBox(othersByDepth[listed.PlaceOf(inFront - 1)]));
    const std::size_t notBehind = listed.ListedBefore(behind[m_rankInStack[box]]);
    if (notBehind < listed.Listed())
      bracketing.push_back(StepOfBox(othersByDepth[listed.PlaceOf(notBehind)]));
  }
}

void CDisplayList::CResortPlan::BracketStep(std::size_t step, std::uint32_t stack,
                                            CDepthOrderRules::CConcurrentComparer& comparer,
                                            std::vector<std::uint32_t>& met) const {
  std::vector<std::uint32_t> listed;
  for (const std::uint32_t other : m_byDepth[stack]) {
    if (StepOfBox(other) < step) listed.push_back(other);
  }
  const std::uint32_t box = BoxOfStep(step);
  const std::uint32_t word = WordAt(box, step);
  // Below 0: the other box in front.
  auto answer = [&](std::size_t k) {
    return comparer.CompareDepth(*m_boxes[box], word, *m_boxes[listed[k]], WordAt(listed[k], step),
                                 StepFlags(step), 0);
  };
  // The first listed box not in front of this one, then the first behind it.
  std::size_t front = 0;
  for (std::size_t high = listed.size(); front < high;) {
    const std::size_t middle = front + (high - front) / 2;
    if (answer(middle) < 0) front = middle + 1;
    else high = middle;
  }
  std::size_t behind = front;
  if (behind < listed.size() && answer(behind) <= 0) {
    std::size_t high = listed.size();
    for (++behind; behind < high;) {
      const std::size_t middle = behind + (high - behind) / 2;
      if (answer(middle) > 0) high = middle;
      else behind = middle + 1;
    }
  }
  if (front > 0) met.push_back(StepOfBox(listed[front - 1]));
  if (behind < listed.size()) met.push_back(StepOfBox(listed[behind]));
}
