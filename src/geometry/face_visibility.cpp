/*
 * Sets a box's face bits for one view. Every face turned toward the viewer, as FacesToward judges
 * it with kFacingThreshold, is first marked open and visible; then, if the box has an owner and
 * sits in a joint slot, the open bit is cleared where the owner's boxes join. A body-slot box
 * closes its faces toward each listed joint box, and those boxes' opposite faces, while a
 * direction box closes its own faces and possibly the body's. The two entry points differ only in
 * where the joint boxes come from.
 */
#include "geometry/face_visibility.h"

#include "geometry/3d_projection.h"
#include "geometry/box.h"
#include "geometry/box_owner.h"

namespace {

constexpr double kFacingThreshold = 0.01;

bool HasPassBits(const CBox* box) {
  return box != nullptr && (box->GetPassWord() & CBox::kPassBitsMask) != 0;
}

// Whether the slot box is wider than the body in one of the two extents that lie across
// the slot's direction.
bool WiderAcross(const CBox& box, const CBox& main, int slot) {
  // Slots 1 and 5 compare extents 1 and 2, slots 0 and 4 compare extents 0 and 2, and every other
  // slot compares extents 1 and 0.
  int first = 0, second = 0;
  switch (slot) {
    case 1:
    case 5:
      first = 1;
      second = 2;
      break;
    case 0:
    case 4:
      first = 0;
      second = 2;
      break;
    default:
      first = 1;
      second = 0;
      break;
  }
  return box.GetExtent(first) > main.GetExtent(first) ||
         box.GetExtent(second) > main.GetExtent(second);
}

struct ElementTraits {
  bool joinMain = false;
  bool keep = false;
};

ElementTraits TraitsOf(const CBoxOwner& element, const CBoxOwner::CJointBoxes& joints) {
  const int kind = element.GetKind();
  const std::uint32_t style = element.GetStyle();
  const std::uint32_t variant = style & 0xFF;
  const std::uint32_t shape = (style >> 20) & 0xF;
  ElementTraits traits;
  // joinMain is set only with a body box present, so later code that reads joinMain may
  // dereference that box without a null check.
  traits.joinMain =
      ((kind >= 1 && kind <= 6) || kind == 11) && joints[CBoxOwner::kBodySlot] != nullptr;
  traits.keep = kind == 0 && (variant == 7 || (variant == 6 && shape < 3));
  return traits;
}

void CloseBodyJoints(CBox& body, const CBoxOwner::CJointBoxes& joints,
                     const ElementTraits& traits) {
  for (int j = 0; j < CBox::kFaceCount; ++j) {
    CBox* slotBox = joints[static_cast<std::size_t>(j)];
    // Unlisted joint boxes take part in no depth order, so their faces and the body's face toward
    // them are left as they are.
    if (slotBox == nullptr || !slotBox->IsListed()) continue;
    if (traits.joinMain) body.ClearFaceBits(j, CBox::kFaceOpen);
    if (!traits.keep && !HasPassBits(&body)) {
      slotBox->ClearFaceBits(CBoxOwner::OppositeDirection(j), CBox::kFaceOpen);
    }
  }
}

void CloseDirectionJoints(CBox& box, int slot, const CBoxOwner& element,
                          const CBoxOwner::CJointBoxes& joints, ElementTraits traits) {
  CBox* main = joints[CBoxOwner::kBodySlot];
  // traits is a copy here, so raising keep for a wider box changes nothing for the caller.
  if (element.GetKind() == 9 && main != nullptr && WiderAcross(box, *main, slot))
    traits.keep = true;
  box.ClearFaceBits(slot, CBox::kFaceOpen);
  if (!traits.keep && !HasPassBits(main))
    box.ClearFaceBits(CBoxOwner::OppositeDirection(slot), CBox::kFaceOpen);
  if (traits.joinMain) main->ClearFaceBits(slot, CBox::kFaceOpen);
  // The continuation is the element itself when the slot points against its direction, and
  // otherwise its neighbour in that slot.
  const CBoxOwner* next = slot == CBoxOwner::OppositeDirection(element.GetDirection())
                              ? &element
                              : element.GetNeighbour(slot);
  if (next != nullptr && next->GetLength() == 0) {
    // Only the open bit goes, so faces toward the viewer still keep their visible bit.
    for (int f = 0; f < CBox::kFaceCount; ++f) box.ClearFaceBits(f, CBox::kFaceOpen);
  }
}

// The faces toward the viewer, before the joints close any.
void OpenFacesToward(const C3DProjection& projection, CBox& box) {
  box.ClearFaceNibbles();
  const C3DPoint view = projection.GetViewDirection();
  const std::uint32_t toward = box.FacesToward(view, kFacingThreshold);
  for (int f = 0; f < CBox::kFaceCount; ++f) {
    if ((toward >> f) & 1u) box.SetFaceBits(f, CBox::kFaceOpen | CBox::kFaceVisible);
  }
}

// For any slot outside 0 to kBodySlot, the faces keep exactly what OpenFacesToward gave them.
bool ClosesJoints(int slot) { return slot >= 0 && slot <= CBoxOwner::kBodySlot; }

void CloseJoints(CBox& box, int slot, const CBoxOwner& element,
                 const CBoxOwner::CJointBoxes& joints) {
  const ElementTraits traits = TraitsOf(element, joints);
  if (slot == CBoxOwner::kBodySlot) {
    CloseBodyJoints(box, joints, traits);
  } else {
    CloseDirectionJoints(box, slot, element, joints, traits);
  }
}

}  // namespace

void UpdateFaceVisibility(const C3DProjection& projection, CBox& box) {
  OpenFacesToward(projection, box);
  const CBoxOwner* element = box.GetOwner();
  if (element == nullptr) return;
  const int slot = element->GetBoxSlot(box);
  if (ClosesJoints(slot)) CloseJoints(box, slot, *element, element->GetJointBoxes());
}

void UpdateFaceVisibility(const C3DProjection& projection, CBox& box,
                          const CBoxOwner::CJointBoxes& joints) {
  OpenFacesToward(projection, box);
  // The caller must ensure the box has an owner, because it is dereferenced here without a check.
  const CBoxOwner& element = *box.GetOwner();
  const int slot = element.GetBoxSlot(box);
  if (ClosesJoints(slot)) CloseJoints(box, slot, element, joints);
}
