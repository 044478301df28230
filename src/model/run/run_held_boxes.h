#pragma once

#include "geometry/box.h"
#include "model/element/dev.h"
#include "model/run/run.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// Every element that holds the run's boxes: its devices, its length records and its start
// marker, in that order; the elements themselves are not read.
template <class Visit>
void VisitElementsHoldingBoxes(const CRun& run, Visit&& visit) {
  for (const CDev* element : run.GetDevices()) visit(*element);
  for (const CDev* element : run.GetLengthRecords()) visit(*element);
  if (const CDev* marker = run.GetStartMarker()) visit(*marker);
}

// The elements that hold the boxes of several runs, in the order of the runs and, within
// each, of VisitElementsHoldingBoxes, numbered from 0 without a list of them: the list of
// a large document took a block of its own that, freed, made the heap keep every later
// block of that size in its own room (glibc's mmap threshold grows with the largest block
// freed) and hold them long after.
class CElementsHoldingBoxes {
 public:
  explicit CElementsHoldingBoxes(const std::vector<CRun*>& runs) : m_runs(runs) {
    m_starts.reserve(runs.size() + 1);
    m_starts.push_back(0);
    for (const CRun* run : runs) m_starts.push_back(m_starts.back() + CountOf(*run));
  }

  std::size_t Count() const { return m_starts.back(); }
  // visit(element) for the elements numbered from `from` to `to` - 1, in order.
  template <class Visit>
  void VisitRange(std::size_t from, std::size_t to, Visit&& visit) const {
    auto start = std::upper_bound(m_starts.begin(), m_starts.end(), from) - 1;
    for (auto run = m_runs.begin() + (start - m_starts.begin()); from < to; ++run, ++start) {
      std::size_t index = from - *start;
      const std::size_t end = std::min(to, start[1]) - *start;
      for (; index < end; ++index) visit(ElementAt(**run, index));
      from = start[1];
    }
  }

 private:
  static std::size_t CountOf(const CRun& run) {
    return run.GetDevices().size() + run.GetLengthRecords().size() +
           (run.GetStartMarker() != nullptr ? 1 : 0);
  }
  static const CDev& ElementAt(const CRun& run, std::size_t index) {
    const std::vector<CDev*>& devices = run.GetDevices();
    if (index < devices.size()) return *devices[index];
    index -= devices.size();
    const std::vector<CDev*>& lengths = run.GetLengthRecords();
    return index < lengths.size() ? *lengths[index] : *run.GetStartMarker();
  }

  const std::vector<CRun*>& m_runs;
  std::vector<std::size_t> m_starts;  // of each run, and the count after the last
};

// The boxes of one element in slot order.
template <class Visit>
void VisitBoxesOfElement(const CDev& element, Visit&& visit) {
  for (const std::unique_ptr<CBox>& box : element.GetBoxSlots()) {
    if (box) visit(*box);
  }
}

// Every box a run holds: its elements', its length records' and its start marker's, in
// that order. The scene, the projection of a file read and a run's scene put back must all
// see the same boxes.
template <class Visit>
void VisitBoxesHeldByRun(const CRun& run, Visit&& visit) {
  VisitElementsHoldingBoxes(run,
                            [&visit](const CDev& element) { VisitBoxesOfElement(element, visit); });
}

// The boxes of a run's elements, slot by slot.
template <class Visit>
void VisitRunElementBoxes(const CRun& run, Visit&& visit) {
  for (const CDev* element : run.GetDevices())
    VisitBoxesOfElement(*element, [&visit](CBox& box) { visit(&box); });
}

// A run's boxes in the scene: its elements', then, for a run whose start is not placed,
// its start marker's section and pointer as they stand.
template <class Visit>
void VisitRunSceneBoxes(const CRun& run, Visit&& visit) {
  VisitRunElementBoxes(run, visit);
  if (run.GetFlagsWord() != 0) return;
  if (const CDev* marker = run.GetStartMarker()) {
    for (int slot : {CDev::kBodySlot, CDev::kBodySlot + 1}) {
      if (CBox* box = marker->GetBox(slot)) visit(box);
    }
  }
}
