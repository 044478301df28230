/*
 * Moves, lengthens and grows CDev elements and keeps their boxes and neighbours in step. Length
 * changes either hand the difference to the front element or shift the whole chain from this
 * element onward through Translate. AddStraightToward grows a node's kind and links a new straight
 * through a free face. ChangeKind and MakeEnd turn an element into a straight, joint or end, and
 * re-register it with the run around the change of kind. After moves and box rebuilds, PlaceNextTo
 * and FollowCurrent bring the neighbours and the current-element display up to date.
 */
#include "model/element/dev.h"

#include "geometry/3d_projection.h"
#include "model/element/dev_placement_support.h"
#include "model/run/run.h"
#include "model/document/run_document.h"

#include <limits>

using namespace dev_placement;

namespace {

// The placement tool mode that allows turning, and two colour indices for joints and end elements.
constexpr int kToolTurn = 3;
constexpr int kColorJoint = 9;
constexpr int kColorEnding = 5;

// The kind a node becomes when it gains a branch at a side face.
int GrownKind(int kind) {
  switch (kind) {
    case CDev::kStraight: return CDev::kElbow;
    case CDev::kElbow:
    case CDev::kBend: return CDev::kJunction2;
    case CDev::kJunction2: return CDev::kJunction3;
    case CDev::kJunction3: return CDev::kJunction4;
    case CDev::kJunction4: return CDev::kJunction5;
    default: return kind;
  }
}

}  // namespace

// For example, 13 gives 16, and 16 stays 16.
std::int64_t RoundUpToFour(std::int64_t value) {
  const std::int64_t remainder = value % 4;
  if (remainder == 0) return value;
  // A negative value goes to the multiple of 4 just above it, not past zero.
  return remainder > 0 ? value + (4 - remainder) : value - remainder;
}

// A face counts as open when its free value is positive. Face 4 also counts when its value is
// negative.
int CDev::GetOpenFaceMask() const {
  int mask = 0;
  for (int face = 0; face < kFaceCount; ++face) {
    if (m_freeFaces[static_cast<std::size_t>(face)] > 0 || (face == 4 && m_freeFaces[4] != 0)) {
      mask |= FaceIndexToBit(face);
    }
  }
  return mask;
}

bool CDev::TakesElementAt(int face) const {
  // Tap-off units and accessories are stored apart from the chain, and the back face is
  // where the chain comes in (at the first element, an element there would start the
  // chain in its place): an element added at either would not be saved.
  return CRun::IsChainKind(m_kind) && face != GetBackFace();
}

// Outside the turning tool, an elbow offers no faces and any other element offers its open faces.
// In the turning tool, nothing is offered once parts are built. A bend offers all its open faces,
// and an elbow offers all but the face opposite its first branch.
int CDev::GetFreeFaceMask() const {
  const int mask = GetOpenFaceMask();
  CRunDocument* document = GetDocument();
  if (document == nullptr || document->GetPlacementToolMode() != kToolTurn)
    return m_kind == kElbow ? 0 : mask;
  if (m_run != nullptr && m_run->GetPartsState() != 0) return 0;
  if (m_kind == kBend) return mask;
  if (m_kind != kElbow) return 0;
  const std::vector<int> branches = ForwardFaces();
  if (branches.empty()) return mask;
  return mask & ~FaceIndexToBit(OppositeDirection(branches.front()));
}

// The new position is the back neighbour's position, or this element's own when it has none. Its
// axis coordinate is truncated to a whole number and moved `distance` in the direction's sense: a
// back element at x 100.7, with a positive direction and a distance of 500, gives 600.
void CDev::MoveAlongDirection(std::int32_t distance) {
  const CDev* back = GetBackNeighbour();
  C3DPoint position = back != nullptr ? back->GetPosition() : m_position;
  const int axis = AxisOf(m_direction);
  const double base = static_cast<double>(static_cast<std::int64_t>(Coordinate(position, axis)));
  SetCoordinate(position, axis, Positive(m_direction) ? base + distance : base - distance);
  m_position = position;
  m_edited = 1;
}

// The booked length keeps its ratio to the drawn length: old values of 1000 drawn and 1200 booked,
// set to 500, give 600 booked.
void CDev::SetLength(std::int32_t length, bool keepTotal) {
  const std::int32_t oldDrawn = m_drawnLength;
  const std::int32_t oldBooked = m_bookedLength;
  // A start or end element has no drawn length: the new length is booked as it is.
  m_bookedLength = oldDrawn == 0
                       ? length
                       : ClampLength(static_cast<std::int64_t>(oldBooked) * length / oldDrawn);
  m_drawnLength = length;
  m_edited = 1;
  CDev* front = GetNeighbour(m_direction);
  // For in-line through Joint2 kinds with a front element, the total is kept: the front element
  // gains what this one lost (2000 becomes 2500 when 1000 shrinks to 500), and only these elements
  // are moved.
  if (keepTotal && m_kind >= kInLine && m_kind <= kJoint2 && front != nullptr) {
    front->m_drawnLength =
        ClampLength(static_cast<std::int64_t>(front->m_drawnLength) + oldDrawn - length);
    front->m_bookedLength =
        ClampLength(static_cast<std::int64_t>(front->m_bookedLength) + oldBooked - m_bookedLength);
    front->m_edited = 1;
    MoveAlongDirection(length);
    BuildBoxes(0);
    if (CDev* back = GetBackNeighbour()) PlaceNextTo(back);
    front->PlaceNextTo(this);
    FollowCurrent(*this);
    return;
  }
  // Otherwise the whole chain from this element shifts by the change in length, along the
  // element's direction.
  Translate(Along(m_direction, static_cast<double>(length) - oldDrawn), true);
}

void CDev::ChangeOffset(std::int32_t offset) {
  SetOffset(offset);
  BuildBoxes(0);
  if (CDev* back = GetBackNeighbour()) PlaceNextTo(back);
  if (CDev* front = GetNeighbour(m_direction)) front->PlaceNextTo(this);
}

// Each box is taken out before its origin moves and put back afterwards.
void CDev::Translate(const C3DPoint& vector, bool recursive) {
  const std::vector<CDev*> elements = recursive ? ChainFrom(*this) : std::vector<CDev*>{this};
  for (CDev* element : elements) {
    element->m_position = element->m_position + vector;
    for (auto& box : element->m_boxes) {
      if (!box) continue;
      TakeOut(*element, box.get());
      box->SetOrigin(box->GetOrigin() + vector);
      PutBack(*element, box.get());
    }
    element->m_edited = 1;
    FollowCurrent(*element);
  }
}

// Rebuilds every element in the chain from this one that has a main box. Each element with a back
// face box is then placed next to its back neighbour.
void CDev::RebuildChain() {
  for (CDev* element : ChainFrom(*this)) {
    if (element->HasMainBox()) element->BuildBoxes(1);
    CDev* back = element->GetBackNeighbour();
    if (back != nullptr && element->GetBox(element->GetBackFace()) != nullptr)
      element->PlaceNextTo(back);
  }
}

// The axis toward the click must be a single face bit allowed by the document's placement face
// mask. The length along it is measured from the placement cursor, and a negative length counts as
// 0.
int CDev::AddStraightAt(CPoint point, C3DPoint* position) {
  CRunDocument* document = GetDocument();
  const C3DProjection* projection = GetProjection();
  if (document == nullptr || projection == nullptr) return 0;
  const C3DPoint cursor = document->GetPlacementCursor();
  const int bit = projection->FindAxisTowardPoint(cursor, point);
  if (bit <= 0 || (bit & document->GetPlacementFaceMask()) != bit) return 0;
  const int face = FaceBitToIndex(bit);
  const int length = projection->LengthTowardPoint(cursor, point, face);
  CDev* added = AddStraightToward(face, length < 0 ? 0 : length);
  if (added == nullptr) return 0;
  if (position != nullptr) *position = added->GetPosition();
  return 1;
}

// The face must be empty, free and allowed by TakesElementAt; otherwise null is returned. The raw
// length is rounded up to a multiple of 4 and clamped: 1001 becomes 1004.
CDev* CDev::AddStraightToward(int face, std::int64_t rawLength) {
  if (m_run == nullptr || face < 0 || face >= kFaceCount || GetNeighbour(face) != nullptr)
    return nullptr;
  if (GetFreeFace(face) == 0 || !TakesElementAt(face)) return nullptr;
  const std::int32_t length = ClampLength(RoundUpToFour(rawLength));
  // A straight extended along its own direction becomes an inactive joint. Any other node grows
  // one kind, with the change made between RemoveDevice and AddDevice.
  if (m_kind == kStraight && face == m_direction) {
    ChangeKind(kJoint);
    SetActive(0);
    SetReference(m_run->GetKindText(kJoint, 0));
  } else if (GrownKind(m_kind) != m_kind) {
    m_run->RemoveDevice(this);
    m_kind = GrownKind(m_kind);
    SetReference(m_run->GetKindText(m_kind, 0));
    m_run->AddDevice(this);
  }
  CDev* added = m_run->NewElement();
  added->m_kind = kStraight;
  // The new straight inherits only the high byte of this element's style.
  added->m_style = m_style & 0xFF00u;
  added->m_style2 = m_style & 0xFF00u;
  added->SetReference(m_run->GetKindText(kStraight, 0));
  added->m_drawnLength = length;
  added->m_bookedLength = length;
  added->m_active = 1;
  added->m_edited = 1;
  added->m_extras.SetCalibre(GetCalibre());
  added->m_direction = face;
  const int back = OppositeDirection(face);
  added->SetNeighbour(back, this);
  added->SetFreeFace(back, 0);
  SetNeighbour(face, added);
  SetFreeFace(face, 0);
  m_edited = 1;
  added->TakeOffsetsFromBackNeighbour();
  const std::uint32_t colour = ColorOfIndex(added->GetVariantIndex());
  added->MakeBox(kBodySlot)->SetColor(colour);
  added->MakeBox(back)->SetColor(colour);
  // An existing face box is reused and taken out; a missing one is made in the new colour.
  if (GetBox(face) == nullptr) MakeBox(face)->SetColor(colour);
  else TakeOut(*this, GetBox(face));
  // MoveAlongDirection starts from this element, now the new straight's back neighbour, so the
  // straight lands `length` beyond it.
  added->MoveAlongDirection(length);
  added->BuildBoxes(0);
  added->PlaceNextTo(this);
  m_run->AddDevice(added);
  // The new straight's booked length is added to the run's bill under its calibre and variant.
  m_run->AddLengthToBOM(added->GetCalibre(), added->m_bookedLength, added->GetVariantIndex());
  m_run->SetCurrentElement(added);
  if (CDev* behind = GetBackNeighbour(); behind != nullptr && GetBox(GetBackFace()) != nullptr)
    PlaceNextTo(behind);
  if (CRunDocument* document = GetDocument()) {
    document->SetCurrentRun(m_run);
    FollowCurrent(*added);
    document->RecomputeRunTotals(*m_run);
  }
  return added;
}

// Only two changes are made. Any element can become a straight, but only a straight or an elbow
// can become a joint; any other request, or an element with no run, is ignored.
void CDev::ChangeKind(int kind) {
  if (m_run == nullptr) return;
  const int oldKind = m_kind;
  if (kind == kStraight) {
    m_active = 1;
    m_run->RemoveDevice(this);
    m_kind = kStraight;
    SetVariantBoth(0);
    SetReference(m_run->GetKindText(kStraight, 0));
    m_run->AddDevice(this);
    SetOffset(0);
    m_edited = 1;
    // A new straight has every face free except its back face. Every box except the back face box
    // is taken out, and the body takes the back box's colour.
    for (int face = 0; face < kFaceCount; ++face) SetFreeFace(face, face == GetBackFace() ? 0 : 1);
    const CBox* backBox = GetBox(GetBackFace());
    if (CBox* main = GetBox(kBodySlot); main != nullptr && backBox != nullptr)
      main->SetColor(backBox->GetColor());
    for (int face = 0; face < kFaceCount; ++face) {
      if (face != GetBackFace()) TakeOut(*this, GetBox(face));
    }
    BuildBoxes(0);
    if (CDev* back = GetBackNeighbour()) PlaceNextTo(back);
    return;
  }
  if (kind != kJoint || (oldKind != kStraight && oldKind != kElbow)) return;
  m_edited = 1;
  m_run->RemoveDevice(this);
  m_kind = kJoint;
  // An elbow that becomes a joint turns inactive; a straight keeps its active value.
  if (oldKind == kElbow) m_active = 0;
  SetReference(m_run->GetKindText(kJoint, GetVariant()));
  m_run->AddDevice(this);
  if (CBox* main = GetBox(kBodySlot)) main->SetColor(ColorOfIndex(kColorJoint));
  SetOffset(m_run->GetHousingDims(*this).length);
  // A straight that becomes a joint keeps only its forward face free, so the line can still be
  // extended there.
  for (int face = 0; face < kFaceCount; ++face)
    SetFreeFace(face, oldKind == kStraight && face == m_direction ? 1 : 0);
  const CBox* backBox = GetBox(GetBackFace());
  CBox* frontBox = GetBox(m_direction);
  if (frontBox == nullptr) frontBox = MakeBox(m_direction);
  frontBox->SetColor(backBox != nullptr             ? backBox->GetColor()
                     : GetBox(kBodySlot) != nullptr ? GetBox(kBodySlot)->GetColor()
                                                    : CBox::kNoColor);
  BuildBoxes(0);
  if (CDev* back = GetBackNeighbour()) PlaceNextTo(back);
  if (CDev* front = GetNeighbour(m_direction)) front->PlaceNextTo(this);
}

int CDev::MakeEnd(const CBox* box) {
  (void)box;  // the clicked box only chose the element
  // Only a straight can become an end, and only when every face other than its back face is both
  // empty and free.
  if (m_run == nullptr || m_kind != kStraight) return 0;
  for (int face = 0; face < kFaceCount; ++face) {
    if (face != GetBackFace() && (GetNeighbour(face) != nullptr || GetFreeFace(face) == 0))
      return 0;
  }
  m_run->RemoveDevice(this);
  m_kind = kEnd;
  SetVariantBoth(m_run->GetDefaultEndVariant());
  SetReference(m_run->GetKindText(kEnd, GetVariant()));
  m_edited = 1;
  for (int face = 0; face < kFaceCount; ++face) SetFreeFace(face, 0);
  if (CBox* main = GetBox(kBodySlot)) main->SetColor(ColorOfIndex(kColorEnding));
  BuildBoxes(0);
  if (CDev* back = GetBackNeighbour()) PlaceNextTo(back);
  m_run->AddDevice(this);
  FollowCurrent(*this);
  if (CRunDocument* document = GetDocument()) document->RecomputeRunTotals(*m_run);
  return 1;
}
