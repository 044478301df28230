/*
 * Default CBoxOwner behaviour built only on its pure virtuals: slot lookups through GetBox, three
 * walks along neighbour links and two static number tables. The three walks share one
 * CNeighbourWalk loop and differ only in the callback that decides when to stop.
 */
#include "geometry/box_owner.h"

#include "geometry/neighbour_walk.h"

CBoxOwner::CJointBoxes CBoxOwner::GetJointBoxes() const {
  CJointBoxes boxes{};
  // Slots 0 to kBodySlot inclusive are seven entries, so every element of CJointBoxes is filled.
  for (int slot = 0; slot <= kBodySlot; ++slot)
    boxes[static_cast<std::size_t>(slot)] = GetBox(slot);
  return boxes;
}

int CBoxOwner::GetBoxSlot(const CBox& box) const {
  for (int slot = 0; slot < kSlotCount; ++slot) {
    // Boxes are matched by address, so an equal box held elsewhere gives kSlotCount.
    if (GetBox(slot) == &box) return slot;
  }
  return kSlotCount;
}

namespace {

// Follows the neighbours in a direction, calling visit(element) for each element after
// the first until visit returns true or the walk ends; the last element met.
template <class Visit>
const CBoxOwner* Walk(const CBoxOwner* start, int direction, Visit&& visit) {
  CNeighbourWalk walk(start, direction);
  while (const CBoxOwner* next = walk.Next()) {
    if (visit(next)) break;
  }
  // Last() gives the element reached even when visit stopped the walk early.
  return walk.Last();
}

}  // namespace

const CBoxOwner* CBoxOwner::LastToward(int direction) const {
  // With no valid direction there is no walk, so the element is its own last.
  if (direction < 0 || direction > 5) return this;
  return Walk(this, direction, [](const CBoxOwner*) { return false; });
}

bool CBoxOwner::MeetsToward(int direction, const CBoxOwner* target) const {
  if (direction < 0 || direction > 5 || target == nullptr) return false;
  bool met = false;
  Walk(this, direction, [&](const CBoxOwner* element) {
    met = element == target;
    return met;
  });
  return met;
}

const CBoxOwner* CBoxOwner::FindKindToward(int direction, int kind) const {
  if (direction < 0 || direction > 5) return nullptr;
  const CBoxOwner* found = nullptr;
  Walk(this, direction, [&](const CBoxOwner* element) {
    // Returning true at the first match stops the walk, so later elements of the same kind are
    // never seen.
    if (element->GetKind() == kind) found = element;
    return found != nullptr;
  });
  return found;
}

C3DPoint CBoxOwner::GetConnectionCode(const CBox&, int, int) const { return {}; }

C3DPoint CBoxOwner::GetSupportPoint(const CBox&, int, int) const { return {}; }

int CBoxOwner::OppositeDirection(int direction) {
  switch (direction) {
    // For example, 1 gives 5 and 5 gives 1.
    case 0: return 4;
    case 4: return 0;
    case 1: return 5;
    case 5: return 1;
    case 2: return 3;
    case 3: return 2;
    default: return -1;
  }
}

int CBoxOwner::RotationIndex(int rotation) {
  switch (rotation) {
    // For example, 64 gives 2, while 16 and any unknown value fall through to 0.
    case 32: return 1;
    case 64: return 2;
    case 128: return 3;
    default: return 0;
  }
}
