/*
 * Walks the links between CDev elements of a run to find nearby elements: the nearest element that
 * carries a reference of its own, the next and previous objects with a main box, and the next and
 * previous elements with the same reference. The multi-step walks follow the first forward face or
 * the back neighbour, and stop after StepLimit steps, so links that form a circle cannot loop
 * forever. GoToObject moves the element selection to an object one of these walks returned, asks
 * it to show itself in the property window, and redraws the document's views. NotifyPropDialog
 * keeps the element's list of property pages in step with the messages sent to that window.
 */
#include "model/element/dev.h"
#include "model/element/element_selection.h"
#include "model/props/prop_window_notifier.h"
#include "model/run/run.h"
#include "model/document/run_document.h"

#include <algorithm>

namespace {

// Walks along links never take more steps than the run has elements: a longer walk
// can only be links that run in a circle.
std::size_t StepLimit(const CRun* run) {
  // The limit is the run's device count plus its length-record count plus 2. For example, 10
  // devices and 3 length records give 15 steps; without a run the limit is a flat 64.
  return run != nullptr ? run->GetDevices().size() + run->GetLengthRecords().size() + 2 : 64;
}

// Only the first forward face is followed, so at an element with several branches the other
// branches are never walked. An element with no forward face ends the walk with null.
CDev* FirstForward(const CDev* element) {
  const std::vector<int> faces = element->ForwardFaces();
  return faces.empty() ? nullptr : element->GetNeighbour(faces.front());
}

bool IsElbowOrUnit(const CDev* element) {
  return element->GetKind() == CDev::kElbow || element->GetKind() == CDev::kInLine;
}

// Passes through elbows and in-line units that carry no reference of their own and returns the
// first element that does carry one. Any other kind met before such an element ends the search
// with null, as does reaching the step limit.
CDev* ForwardCandidate(CDev* element, std::size_t limit) {
  for (std::size_t steps = 0; element != nullptr && steps < limit; ++steps) {
    if (element->CarriesReference()) return element;
    if (!IsElbowOrUnit(element)) return nullptr;
    element = FirstForward(element);
  }
  return nullptr;
}

CDev* BackwardCandidate(CDev* element, std::size_t limit) {
  for (std::size_t steps = 0; element != nullptr && steps < limit; ++steps) {
    // A joint that carries a reference is not accepted when walking backward, and it also ends the
    // walk.
    if (element->CarriesReference()) return element->GetKind() == CDev::kJoint ? nullptr : element;
    if (!IsElbowOrUnit(element)) return nullptr;
    element = element->GetBackNeighbour();
  }
  return nullptr;
}

}  // namespace

// An element carries a reference when its reference differs from the run's default text for its
// kind and variant. An element with no run always counts as carrying one.
bool CDev::CarriesReference() const {
  if (m_run == nullptr) return true;
  return m_reference != m_run->GetKindText(m_kind, GetVariant());
}

// Position of this element in the run's chain order counted from `start`. The result is -1 with no
// run or when this element is not in that order.
int CDev::GetChainIndex(const CDev* start) const {
  if (m_run == nullptr) return -1;
  const std::vector<CDev*> order = m_run->GetChainOrder(start);
  const auto it = std::find(order.begin(), order.end(), this);
  return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

// The forward walk starts at this element itself. The backward walk starts at the back neighbour,
// so this element is never tested twice. With no run, or while the run's parts state is 0, nothing
// is found.
CDev* CDev::FindReferencedElement() const {
  if (m_run == nullptr || m_run->GetPartsState() == 0) return nullptr;
  const std::size_t limit = StepLimit(m_run);
  CDev* candidate = ForwardCandidate(const_cast<CDev*>(this), limit);
  if (candidate == nullptr) candidate = BackwardCandidate(GetBackNeighbour(), limit);
  // Only an in-line unit is looked at further: any other candidate, or null, is returned as found.
  if (candidate == nullptr || candidate->GetKind() != kInLine) return candidate;
  const CElementSelection& selection = CElementSelection::Of(*this);
  // When the whole element is selected, a candidate whose active value is below 2 is kept as it
  // is.
  if (selection.Face() == CElementSelection::kWholeElement && candidate->GetActive() < 2)
    return candidate;
  // Next the neighbour on the unit's own direction face is tried. If that neighbour is a joint
  // without a reference, the unit's back neighbour is tried instead, but only if it is not a
  // joint.
  CDev* front = candidate->GetNeighbour(candidate->GetDirection());
  if (front != nullptr && front->CarriesReference()) return front;
  if (front == nullptr || front->GetKind() != kJoint) return candidate;
  CDev* back = candidate->GetBackNeighbour();
  if (back != nullptr && back->CarriesReference() && back->GetKind() != kJoint) return back;
  return candidate;
}

CObjWithProp* CDev::GetNextObject() const {
  // With the back face selected, the next object is this element itself, provided it has a main
  // box.
  if (CElementSelection::Of(*this).Face() == GetBackFace()) {
    return HasMainBox() ? const_cast<CDev*>(this) : nullptr;
  }
  // Otherwise the result is the first neighbour, in ForwardFaces order, that has a main box.
  for (int face : ForwardFaces()) {
    CDev* neighbour = GetNeighbour(face);
    if (neighbour->HasMainBox()) return neighbour;
  }
  return nullptr;
}

// Returns null when there is no back neighbour or it has no main box. A whole-element selection
// returns this element; a face selection steps back to the neighbour.
CObjWithProp* CDev::GetPrevObject() const {
  CDev* back = GetBackNeighbour();
  if (back == nullptr || !back->HasMainBox()) return nullptr;
  if (CElementSelection::Of(*this).Face() == CElementSelection::kWholeElement) {
    return const_cast<CDev*>(this);
  }
  return back;
}

// Follows first forward faces from the front neighbour until it finds an element with the same
// reference and a main box. Nothing is found with no run or while the parts state is 0.
CObjWithProp* CDev::GetNextSameName() const {
  if (m_run == nullptr || m_run->GetPartsState() == 0) return nullptr;
  const std::size_t limit = StepLimit(m_run);
  CDev* element = FirstForward(this);
  for (std::size_t steps = 0; element != nullptr && steps < limit; ++steps) {
    if (element->m_reference == m_reference && element->HasMainBox()) return element;
    element = FirstForward(element);
  }
  return nullptr;
}

CObjWithProp* CDev::GetPrevSameName() const {
  if (m_run == nullptr || m_run->GetPartsState() == 0) return nullptr;
  const std::size_t limit = StepLimit(m_run);
  CDev* element = GetBackNeighbour();
  for (std::size_t steps = 0; element != nullptr && steps < limit; ++steps) {
    if (element->m_reference == m_reference && element->HasMainBox()) {
      const bool whole = CElementSelection::Of(*this).Face() == CElementSelection::kWholeElement;
      // With a face selected, a match that has no back neighbour of its own (the head of the
      // chain) is not returned, and the search stops there.
      return whole || element->GetBackNeighbour() != nullptr ? element : nullptr;
    }
    element = element->GetBackNeighbour();
  }
  return nullptr;
}

namespace {

void SelectBox(CDev* element, int slot) {
  if (element != nullptr && element->GetBox(slot) != nullptr) PutSelection(*element, slot);
}

}  // namespace

// The current selection is dropped before the new box is chosen, so at most one box ends up
// selected. The selected slot depends on `how` and on whether the whole element was selected
// before the drop.
void CDev::GoToObject(CObjWithProp* targetObject, int how) {
  CElementSelection& selection = CElementSelection::Of(*this);
  const bool whole = selection.Face() == CElementSelection::kWholeElement;
  DropSelection(selection);
  CDev* target = dynamic_cast<CDev*>(targetObject);
  if (how == kGoPrevious) {
    // Going back from a whole-element selection selects this element's back face. From a face
    // selection it selects the target's body.
    if (whole) SelectBox(this, GetBackFace());
    else SelectBox(target, kBodySlot);
  } else if (how == kGoNext) {
    if (!whole) {
      SelectBox(this, kBodySlot);
    } else {
      // For a whole-element selection, the target's face that points back at this element is
      // selected; that face is the opposite of the face linking this element to the target.
      for (int face = 0; face < kFaceCount; ++face) {
        if (target != nullptr && GetNeighbour(face) == target)
          SelectBox(target, OppositeDirection(face));
      }
    }
  } else if ((how == kGoPreviousSameName || how == kGoNextSameName) && target != nullptr) {
    SelectBox(target, whole ? kBodySlot : target->GetBackFace());
  }
  // The property window is told through the target as a CDev when the cast succeeds, so CDev's
  // page list is refreshed; otherwise it goes through the plain object.
  if (target != nullptr) target->NotifyPropDialog(kPropMsgShowObject);
  else if (targetObject != nullptr) targetObject->NotifyPropDialog(kPropMsgShowObject);
  if (CRunDocument* document = GetDocument()) document->UpdateAllViews();
}

int CDev::GetPageWord(int page) const {
  return m_run != nullptr ? m_run->GetPageWord(*this, page) : 0;
}

bool CDev::ReachesPropWindow() const { return m_run == nullptr || m_run->ReachesPropWindow(); }

// Showing and refreshing rebuild the page list from the run's sub-objects, with an empty list when
// there is no run. Every other message drops the list. When showing, the nested clear call first
// drops the list, and then it is rebuilt.
int CDev::NotifyPropDialog(int message) {
  if (message == kPropMsgShowObject || message == kPropMsgRefresh) {
    // A refresh is asked for by the pages themselves: clearing the window now would take
    // away the page that is still running; the queued showing replaces them instead.
    if (message == kPropMsgShowObject) NotifyPropDialog(kPropMsgClear);
    m_extras.SetPages(std::make_unique<std::vector<int>>(
        m_run != nullptr ? m_run->GetSubObjects(*this) : std::vector<int>()));
    return CObjWithProp::NotifyPropDialog(message);
  }
  m_extras.SetPages(nullptr);
  return CObjWithProp::NotifyPropDialog(message);
}
