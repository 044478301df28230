/*
 * Keeps the connection offset triples of linked CDev elements consistent. SetConnectionOffsets
 * writes two values into an element's front triple, choosing axes by its direction and rotation.
 * TakeOffsetsFromBackNeighbour turns the back neighbour's front triple into this element's own
 * triple, according to the side role. ApplyRatingDimensions and ResetOptionsAlongChain set the
 * values on one element and carry them forward through the chain. Along the way each element's
 * boxes are rebuilt and placed, and option properties are cleared according to a mode.
 */
#include "model/element/dev.h"

#include "geometry/box.h"
#include "model/element/dev_placement_support.h"
#include "platform/text_conversions.h"

#include <unordered_set>

namespace {

// Keeps the sign of `old` and the size of `value`: old -5 with value 7 gives -7, and old 0 with
// value -3 gives 3.
std::int32_t WithSignOf(std::int32_t old, std::int32_t value) {
  const std::int32_t magnitude = value < 0 ? -value : value;
  return old < 0 ? -magnitude : magnitude;
}

}  // namespace

void CDev::SetConnectionOffsets(std::int32_t a, std::int32_t b) {
  // At rotation 16 or 64, `a` goes to the first axis; at any other rotation, the values are
  // swapped.
  const bool straight = m_rotation == 16 || m_rotation == 64;
  int first = 0;
  int second = 0;
  std::int32_t v1 = straight ? a : b;
  std::int32_t v2 = straight ? b : a;
  switch (m_direction) {
    case 0:
    case 4:
      first = 1;
      second = 2;
      // Directions 0 and 4 swap the values once more. So at rotation 16 and direction 0, `a` lands
      // in index 2 and `b` in index 1.
      std::swap(v1, v2);
      break;
    case 1:
    case 5:
      first = 0;
      second = 1;
      break;
    case 2:
    case 3:
      first = 0;
      second = 2;
      break;
    // A direction outside 0 to 5 leaves the offsets unchanged. Only the front triple is ever
    // written, and each entry keeps its old sign.
    default: return;
  }
  CElementOffsets::Triple front = m_offsets.Front();
  front[static_cast<std::size_t>(first)] = WithSignOf(front[static_cast<std::size_t>(first)], v1);
  front[static_cast<std::size_t>(second)] = WithSignOf(front[static_cast<std::size_t>(second)], v2);
  m_offsets.SetFront(front);
}

// Does nothing without a back neighbour. The side role that the back element gives this element's
// direction selects how the triple is rotated and its signs flipped.
void CDev::TakeOffsetsFromBackNeighbour() {
  const CDev* back = GetBackNeighbour();
  if (back == nullptr) return;
  const auto& f = back->GetFrontOffsets();
  CElementOffsets::Triple offsets = m_offsets.Back();
  switch (back->GetSideRole(m_direction)) {
    // With f = {1, 2, 3}, role 0 gives {3, 2, -1}.
    case 0: offsets = {f[2], f[1], -f[0]}; break;
    case 1: offsets = {-f[2], f[1], f[0]}; break;
    case 2: offsets = {f[0], f[2], -f[1]}; break;
    case 3: offsets = {f[0], -f[2], f[1]}; break;
    case 4: offsets = f; break;
    case 5: offsets = {-f[1], f[0], f[2]}; break;
    case 6: offsets = {f[1], -f[0], f[2]}; break;
    // An unknown role keeps this element's current back triple.
    default: break;
  }
  // Both the back and front triples get the turned values; the housing value is kept.
  m_offsets.Set(m_offsets.Housing(), offsets, offsets);
  m_rotation = back->GetEffectiveSideRotation(m_direction);
  m_edited = 1;
}

// The offsets are set on this element and its back triple mirrors the front. Adding 1024 sets the
// 0x400 bit for any mode below 1024, so the chain reset starts at this element. The low byte still
// passes the mode on to each element.
void CDev::ApplyRatingDimensions(std::int32_t a, std::int32_t b, int mode) {
  SetConnectionOffsets(a, b);
  m_offsets.SetBack(m_offsets.Front());
  m_edited = 1;
  BuildBoxes(0);
  dev_placement::FollowCurrent(*this);
  RemoveOptionsByMode(mode);
  ResetOptionsAlongChain(a, b, 1, mode + 1024);
}

void CDev::FollowNewOffsets(int flags) {
  // BuildBoxes(1) runs only for an element with a main box. Placing next to the back neighbour
  // then uses the rebuilt boxes.
  if (HasMainBox()) BuildBoxes(1);
  CDev* back = GetBackNeighbour();
  if (back != nullptr) PlaceNextTo(back);
  if ((flags & 0x800) != 0) {
    // Fire barriers keep their colour while the run's parts are built.
    const std::uint32_t barrier = ColorOfIndex(13) + 0x8000000u;
    if (CBox* box = GetBox(GetBackFace())) box->SetColor(barrier);
    if (back != nullptr && back->GetBox(m_direction) != nullptr)
      back->GetBox(m_direction)->SetColor(barrier);
    if (m_kind >= kElbow && m_kind <= kJunction5 && HasMainBox())
      GetBox(kBodySlot)->SetColor(barrier);
  }
  dev_placement::FollowCurrent(*this);
}

// Modes 1 and 4 clear the most options, and mode 2 clears only EH44 and ED31. Mode 4 also clears
// ENTRAX and BARS on an end element, while any other mode clears nothing. CAPOT is cleared only
// when its value is 16 or more.
void CDev::RemoveOptionsByMode(int mode) {
  if (mode == 1 || mode == 4) {
    SetPropValue("DISJ", "");
    SetPropValue("QWA", "");
    if (m_kind == kInLine) SetPropValue("PLUG1", "");
    if (TextToInt(GetPropValue("CAPOT")) >= 16) SetPropValue("CAPOT", "");
  }
  if (mode == 1 || mode == 2 || mode == 4) {
    SetPropValue("EH44", "");
    SetPropValue("ED31", "");
  }
  if (mode == 4 && m_kind == kEnd) {
    SetPropValue("ENTRAX", "");
    SetPropValue("BARS", "");
  }
}

void CDev::ResetOptionsAlongChain(std::int32_t a, std::int32_t b, int first, int flags) {
  // The kind that ends the walk is the call's own: -first, or the start-up kind 0. Kept
  // from one call to the next it would let an earlier, unrelated edit steer this one.
  const int stopKind = first < 0 ? -first : 0;
  CDev* start = this;
  // Without the 0x400 bit, the start is the nearest element of the stop kind found by walking
  // backward. The `walked` set ends the walk if the back links form a circle.
  if ((flags & 0x400) == 0) {
    CDev* element = first < 0 ? GetBackNeighbour() : this;
    // A walk that finds no element of the stop kind has no start: nothing changes.
    std::unordered_set<const CDev*> walked;
    while (element != nullptr && element->m_kind != stopKind && walked.insert(element).second) {
      element = element->GetBackNeighbour();
    }
    if (element == nullptr || element->m_kind != stopKind) return;
    start = element;
  }
  // Only the start receives the values directly. Every later element takes its triple from its
  // back neighbour, in the order the walk reaches them.
  start->SetConnectionOffsets(a, b);
  start->m_edited = 1;
  std::vector<CDev*> pending;
  std::unordered_set<const CDev*> seen{start};
  const std::vector<int> startFaces = start->ForwardFaces();
  // Forward faces are pushed in reverse, so the depth-first walk visits them in ForwardFaces
  // order.
  for (auto it = startFaces.rbegin(); it != startFaces.rend(); ++it)
    pending.push_back(start->GetNeighbour(*it));
  while (!pending.empty()) {
    CDev* element = pending.back();
    pending.pop_back();
    // The `seen` set ensures each element is handled once, even when links lead back to it.
    if (!seen.insert(element).second) continue;
    element->TakeOffsetsFromBackNeighbour();
    element->FollowNewOffsets(flags);
    element->RemoveOptionsByMode(flags & 0xFF);
    // An element of the stop kind is updated, but the walk does not go past it.
    if (element->m_kind == stopKind) continue;
    const std::vector<int> faces = element->ForwardFaces();
    for (auto it = faces.rbegin(); it != faces.rend(); ++it)
      pending.push_back(element->GetNeighbour(*it));
  }
}
