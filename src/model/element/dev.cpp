/*
 * Implements a run element's construction, teardown and simple edits: the variant bits of its two
 * style words, its reference, its box slots, its face flags and its neighbour links. Most lookups
 * go from the owning run to its document and then to the projection, and return null or empty at
 * the first missing link. An element with no run still works but sees no scene, bill or
 * properties. Teardown takes the boxes out of the projection's display list before telling the
 * document and the selection. Free helpers map kinds to groups and face bits to face indexes, and
 * trim blanks.
 */
#include "model/element/dev.h"

#include "model/element/box_point_source.h"
#include "model/element/element_selection.h"
#include "model/element/part_record.h"
#include "model/run/run.h"
#include "model/run/run_range_rules.h"
#include "model/document/run_document.h"
#include "model/run/run_environment.h"
#include "geometry/3d_projection.h"

// A document holds tens of thousands of elements: at 184 bytes an element takes a heap
// block of 192, a few bytes more one of 208.
static_assert(sizeof(CDev) <= 184);

CDev::CDev() = default;

CDev::CDev(CRun* run) : m_run(run) {}

// Members missing from the list take their defaults, so the copy has no boxes, no neighbour links,
// all faces free, m_listed 0 and no list stamp or index key.
CDev::CDev(const CDev& other)
    : CObjWithProp(other),
      CBoxOwner(other),
      m_run(other.m_run),
      m_reference(other.m_reference),
      m_extras(other.m_extras),
      m_offsets(other.m_offsets),
      m_position(other.m_position),
      m_style(other.m_style),
      m_style2(other.m_style2),
      m_bookedLength(other.m_bookedLength),
      m_drawnLength(other.m_drawnLength),
      m_direction(other.m_direction),
      m_kind(other.m_kind),
      m_edited(other.m_edited),
      m_booked(other.m_booked),
      m_rotation(other.m_rotation),
      m_active(other.m_active) {}

CDev::~CDev() {
  // The boxes are still alive here, because m_boxes is destroyed only after the body runs. Without
  // a document or projection they are simply freed with the slots.
  C3DProjection* projection = GetProjection();
  for (auto& box : m_boxes) {
    if (box && projection != nullptr) projection->ForgetInDisplayList(*box);
  }
  if (CRunDocument* document = GetDocument()) document->OnElementDestroyed(*this);
  CElementSelection::Of(*this).Forget(this);
}

CRunDocument* CDev::GetDocument() const {
  return m_run != nullptr ? m_run->GetDocument() : nullptr;
}

void CDev::SetVariantBoth(int variant) {
  // Only the low byte is kept, so variant 300 stores 44. The other bits of both words stay as they
  // were.
  const auto bits = static_cast<std::uint32_t>(variant) & 0xFFu;
  m_style = (m_style & ~0xFFu) | bits;
  m_style2 = (m_style2 & ~0xFFu) | bits;
}

void CDev::SetVariantIndexBoth(int index) {
  // The index is masked to four bits before the shift, so index 3 gives 0x300 and index 17 gives
  // 0x100.
  const auto bits = (static_cast<std::uint32_t>(index) & 0xFu) << 8;
  m_style = (m_style & ~0xF00u) | bits;
  m_style2 = (m_style2 & ~0xF00u) | bits;
}

void CDev::NoteRecordChanged() {
  if (m_run != nullptr) m_run->MarkRecordStale(*this);
}

const CSharedText& CDev::NoReference() {
  static const CSharedText kVoid = CSharedText::Lasting("Void");
  return kVoid;
}

void CDev::SetReference(std::string reference) {
  // An unchanged reference skips both the store and the run's notification.
  if (m_reference == reference) return;
  m_reference = CSharedText(std::move(reference));
  if (m_run != nullptr) m_run->OnReferenceChanged(*this);
}

CBox* CDev::MakeBox(int slot) {
  if (slot < 0 || slot >= kSlotCount) return nullptr;
  // Asking again for a filled slot returns the existing box, so repeated calls never replace a
  // box.
  if (CBox* box = m_boxes.Get(slot)) return box;
  auto box = std::make_unique<CBox>(this);
  CBox* made = box.get();
  m_boxes.Put(slot, std::move(box));
  return made;
}

void CDev::DeleteBox(int slot) {
  CBox* box = m_boxes.Get(slot);
  if (box == nullptr) return;
  C3DProjection* projection = GetProjection();
  // The box leaves the display list while it still exists, before the slot is emptied.
  if (projection != nullptr) projection->ForgetInDisplayList(*box);
  m_boxes.Take(slot);
}

int CDev::GetFreeFace(int face) const {
  // An out-of-range face reads as 0, which means not free.
  if (face < 0 || face >= kFaceCount) return 0;
  return m_freeFaces[static_cast<std::size_t>(face)];
}

void CDev::SetFreeFace(int face, int flag) {
  if (face < 0 || face >= kFaceCount) return;
  m_freeFaces[static_cast<std::size_t>(face)] = static_cast<std::int8_t>(flag);
}

void CDev::SetNeighbour(int face, CDev* neighbour) {
  if (face < 0 || face >= kFaceCount) return;
  m_neighbours.Set(face, neighbour);
}

std::vector<int> CDev::ForwardFaces() const {
  std::vector<int> faces;
  // For a direction outside 0..5 the back face is -1, so no face is left out.
  const int back = GetBackFace();
  for (int face = 0; face < kFaceCount; ++face) {
    if (face != back && GetNeighbour(face) != nullptr) faces.push_back(face);
  }
  return faces;
}

const CBitmapDesc* CDev::GetPartRecordField() const {
  const CPartRecord* record = GetPartRecord();
  return record != nullptr ? record->GetBitmapDesc() : nullptr;
}

C3DProjection* CDev::GetProjection() const {
  CRunDocument* document = GetDocument();
  return document != nullptr ? document->GetProjection() : nullptr;
}

std::vector<const CBox*> CDev::GetExtraBoxes() const {
  CRunDocument* document = GetDocument();
  return document != nullptr ? document->GetExtraBoxes() : std::vector<const CBox*>();
}

std::string CDev::GetRunProperty(std::string_view name) const {
  return m_run != nullptr ? m_run->GetPropText(name) : std::string();
}

C3DPoint CDev::GetConnectionCode(const CBox& box, int point, int mode) const {
  CBoxPointSource* source = CRunEnvironment::Instance().BoxPoints();
  // Without a box point source this gives a default-constructed point.
  return source != nullptr ? source->ConnectionCode(box, point, mode) : C3DPoint();
}

C3DPoint CDev::GetSupportPoint(const CBox& box, int point, int slot) const {
  CBoxPointSource* source = CRunEnvironment::Instance().BoxPoints();
  return source != nullptr ? source->SupportPoint(box, point, slot) : C3DPoint();
}

bool CDev::HasFarConnectionPoint() const {
  // The range rules are asked with the run's "Catalog" property. Without a run the answer is
  // false.
  return m_run != nullptr &&
         m_run->GetRangeRules().HasFarConnectionPoint(*this, m_run->GetPropText("Catalog"));
}

int GetKindGroup(int kind) {
  if (kind == 0) return 0;
  // Kinds 10 to 14 and unknown kinds fall through to -1.
  if ((kind >= 1 && kind <= 6) || kind == 9) return 1;
  if (kind == 7 || kind == 8) return kind;
  return -1;
}

int FaceBitToIndex(int bit) {
  // Only single bits map to a face. A combined mask such as 3 gives -1.
  switch (bit) {
    case 1: return 4;
    case 2: return 0;
    case 4: return 2;
    case 8: return 3;
    case 16: return 1;
    case 32: return 5;
    default: return -1;
  }
}

int FaceIndexToBit(int face) {
  // This is the inverse of FaceBitToIndex: face 4 gives bit 1, and FaceBitToIndex(1) gives 4.
  static constexpr int kBits[6] = {2, 16, 4, 8, 1, 32};
  return face >= 0 && face < 6 ? kBits[face] : 0;
}

std::string_view TrimBlanks(std::string_view text) {
  // Only the space character is trimmed. For "  ab ", first is 2 and last is 3, so substr(2, 2)
  // gives "ab". Empty or all-blank text gives an empty view.
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}
