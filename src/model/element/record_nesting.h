#pragma once

#include "model/element/dev.h"
#include "model/element/pointer_set.h"
#include "model/run/run.h"

#include <vector>

// The order in which an element record nests the records of its neighbours: each
// element's head, then for each of its faces whether the neighbour there is nested (a
// chain kind beyond the back face, not nested already), then its tail. Walked with an
// explicit stack, so that a long run cannot exhaust the call stack. The writer writes
// along it; the annotation lists, written at each tail, are ordered by it too.
class CRecordNesting {
 public:
  // From `root`, nesting nothing when `alone`. The visit has Head(element),
  // Face(element, face) before the nesting of that face is decided, Linked(nested) and
  // Tail(element).
  template <class Visit>
  void Walk(const CDev& root, bool alone, Visit& visit);

 private:
  struct CFrame {
    const CDev* element;
    int face;
  };
  CPointerSet m_nested;  // the records nested in the one being walked
  std::vector<CFrame> m_stack;
};

template <class Visit>
void CRecordNesting::Walk(const CDev& root, bool alone, Visit& visit) {
  std::vector<CFrame>& stack = m_stack;  // kept from record to record, like its room
  stack.clear();
  // A record walked alone nests nothing, so the set of nested records (as large as the
  // longest chain walked before) is neither cleared nor asked: a run's many tap-off
  // units and lengths would otherwise each clear it whole.
  if (!alone) {
    m_nested.Clear();
    m_nested.Insert(&root);
  }
  visit.Head(root);
  stack.push_back({&root, 0});
  while (!stack.empty()) {
    const CDev* element = stack.back().element;
    const int face = stack.back().face++;
    if (face >= CDev::kFaceCount) {
      visit.Tail(*element);
      stack.pop_back();
      continue;
    }
    visit.Face(*element, face);
    const CDev* neighbour = element->GetNeighbour(face);
    // A neighbour met twice (links in a circle) is not nested again; records kept outside
    // the chain are written from the run's lists, never as a neighbour.
    const bool link = !alone && neighbour != nullptr && face != element->GetBackFace() &&
                      CRun::IsChainKind(neighbour->GetKind()) && m_nested.Insert(neighbour);
    visit.Linked(link);
    if (!link) continue;
    visit.Head(*neighbour);
    stack.push_back({neighbour, 0});
  }
}
