#pragma once

#include "geometry/pointer_map.h"
#include "model/element/pointer_set.h"

#include <cstdint>

#include <vector>

class CAnnotationList;
class CRun;

// Keeps a design's annotation list in the order a reading of its file gives it: the
// design's own labels, then the totals page's, then the runs from the last to the first,
// each with its own annotations and then its elements' from the last record written to
// the first, the annotations of one owner in the order they had. Labels are drawn in list
// order and hit from the last, so a design just edited shows what it shows once saved and
// opened again, and an undo that reads a design back finds the picture it left.
// The file's bytes do not depend on that order: only the places in the list move.
class CAnnotationFileOrder {
 public:
  // The run's records changed: its elements may now be written in another order.
  void MarkRun(const CRun& run) { m_runs.Insert(&run); }
  // Any run's may have: those whose records now end in another order, or that stand at
  // another place, are ordered again.
  void MarkAll() { m_all = true; }
  // The list was just read, or taken with its design and its order as it stands.
  void MarkRead() {
    m_all = false;
    m_runs.Clear();
  }
  void Swap(CAnnotationFileOrder& other) noexcept;
  // Puts the list in that order, the runs being the design's in its order: the runs
  // marked and those of the annotations appended since are ordered again, every run when
  // all were marked or an owner changed in place; true when any annotation moved.
  bool Settle(CAnnotationList& list, const std::vector<CRun*>& runs);

 private:
  bool m_all = false;
  CPointerSet m_runs;
  // Of each run ordered, its place and the order in which its records ended then: a change
  // that does not say which runs it changed orders again only those that now differ.
  CPointerMap<CRun, std::uint64_t> m_prints;
};
