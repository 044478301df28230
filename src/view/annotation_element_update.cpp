/*
 * Brings the automatic annotations an element owns up to date with the element: a branch
 * dimension, a length dimension, up to three item-number marks and an automatic text. For each
 * element, CUpdate works out what is wanted, sorts the element's current annotations into one slot
 * per kind, and then makes, refreshes or drops each slot. Made and deleted annotations go into a
 * CRunPass and not into the list, so runs can be refreshed on several threads at once. Take then
 * appends each pass's made annotations on the calling thread, and Finish removes every deleted one
 * in one call, so Finish must come after every Update or UpdateRuns.
 */
#include "view/annotation_element_update.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "app/message_text.h"
#include "geometry/3d_projection.h"
#include "geometry/box.h"
#include "model/annotation/annotation_label.h"
#include "model/annotation/annotation_list.h"
#include "model/bom/bom_grid.h"
#include "model/element/dev.h"
#include "model/document/dorne_doc.h"
#include "model/run/phase_order.h"
#include "model/run/run.h"
#include "view/annotation_geometry.h"
#include "geometry/parallel_chunks.h"

namespace {

constexpr int kMsgAutomaticText = 30059;
constexpr int kItemNumberField = 23;
constexpr int kSideTurnIgnored = 1000;
constexpr double kBranchDistance = 650.0;
constexpr std::int32_t kLengthClearance = 200;
constexpr std::uint32_t kFlagRunsOn = 0x002;
constexpr std::uint32_t kFlagEllipse = 0x004;
constexpr std::uint32_t kFlagSide = 0x008;
constexpr std::uint32_t kFlagAutomaticText = 0x110;
// The automatic text shows the values of the element's connection box.
constexpr std::uint32_t kFlagConnectionText = 0x800;
constexpr int kConnectionTextMode = 3;
constexpr int kMarkShift = 24;
constexpr int kMarkBoxShift = 28;
constexpr int kSlotCount = 6;  // branch, length, marks 0..2, text
constexpr int kTextSlot = 5;

// The four bits at kMarkShift number the mark: 0 for the element's first mark, 1 and 2 for those
// found through POS1 and POS2.
int MarkNumber(const CAnnotation& a) {
  return static_cast<int>((a.GetFlags() >> kMarkShift) & 0xF);
}

// The slot of an element's own annotation; -1 for one the update leaves alone, kSlotCount
// for a mark numbered 3 or more (deleted).
int SlotOf(const CAnnotation& a) {
  switch (a.GetKind()) {
    case CAnnotation::kBranch: return 0;
    case CAnnotation::kDimension: return 1;
    // Marks numbered 0, 1 and 2 take slots 2, 3 and 4.
    case CAnnotation::kPosition: return std::min(2 + MarkNumber(a), kSlotCount);
    case CAnnotation::kText:
      // Only a text that is attached but not attached by the user counts as the automatic one;
      // texts the user attached are left alone.
      return (a.GetFlags() & (CAnnotation::kFlagAttached | CAnnotation::kFlagUserAttached)) ==
                     CAnnotation::kFlagAttached
                 ? kTextSlot
                 : -1;
    default: return -1;
  }
}

// markLine holds BOM line numbers, with 0 meaning no mark; markBox holds the box numbers read for
// marks 1 and 2; textMode 0 means no automatic text.
struct CWanted {
  bool branch = false;
  bool length = false;
  std::array<int, 3> markLine{};  // 0: no mark
  std::array<int, 3> markBox{};
  int textMode = 0;
  std::array<int, 3> connection{};  // A, B, C of text mode 3
};

// True when any of style bits 8 to 11 is set.
bool StyleMarked(const CDev& e) { return ((e.GetStyle() >> 8) & 0xFu) != 0; }
bool PhaseElement(const CDev& e) {
  return e.GetKind() == CDev::kInLineVariant && (e.GetVariant() == 7 || e.GetVariant() == 8);
}

// The values of the element's connection box that the automatic text shows; none when
// the element has no box set.
std::optional<std::array<int, 3>> ConnectionValues(const CDev& e) {
  // The six equipment values are read through the element's run document. The second argument is
  // true when style bits 26 and 27 are exactly 0 and 1.
  const CRunDocument* document = e.GetDocument();
  const auto values = document != nullptr ? document->GetEquipmentValues(e) : std::nullopt;
  if (!values) return std::nullopt;
  const CConnectionBoxValues box{(*values)[0], (*values)[1], (*values)[2],
                                 (*values)[3], (*values)[4], (*values)[5]};
  return ConnectionTextValues(box, (e.GetStyle() & 0x0C000000u) == 0x04000000u);
}

// marks(): whether the run's active elements include marked ones and phase ones.
template <typename Marks>
int TextMode(const CDev& e, const CRun& run, const Marks& marks, std::array<int, 3>& connection) {
  // Later tests override earlier ones: a phase element gives 1, an end with a neighbour on its
  // direction and a positive phase order gives 2, and an end of variant 4 in a run whose Catalog
  // starts with "QM" gives 3. marks is a callable, so the run is scanned only when mode 1 or 2
  // needs it.
  int mode = 0;
  if (PhaseElement(e)) mode = 1;
  if (e.GetKind() == CDev::kEnd && e.GetNeighbour(e.GetDirection()) != nullptr &&
      GetPhaseOrderAt(e, 0) > 0)
    mode = 2;
  if (e.GetKind() == CDev::kEnd && e.GetVariant() == 4 &&
      run.GetPropText("Catalog").rfind("QM", 0) == 0)
    mode = kConnectionTextMode;
  if (mode == 1 && !marks().marked) mode = 0;
  // Mode 2 falls back to 1 when the run has marked elements and no phase elements; otherwise it is
  // cleared.
  if (mode == 2) mode = marks().marked && !marks().phases ? 1 : 0;
  if (mode == kConnectionTextMode) {
    const std::optional<std::array<int, 3>> values = ConnectionValues(e);
    if (values) connection = *values;
    else mode = 0;
  }
  // Any non-empty NOTEXT field suppresses the text whatever the mode.
  if (mode != 0 && !e.GetFieldText("NOTEXT").value_or("").empty()) mode = 0;
  return mode;
}

template <typename Marks>
CWanted Wanted(const CDev& e, const CRun& run, const CLabelStyleSlots& slots, const Marks& marks) {
  CWanted wanted;
  // An accessory record (a run's fixings, brackets, pads) is no piece of the drawing: it
  // has no place of its own to be marked at, and a mark made for it is taken away.
  if (e.GetKind() == CDev::kAccessory) return wanted;
  const CBOMGrid& grid = run.GetBOM();
  const bool built = run.GetPartsState() != 0;
  // Depends on the enum order: kinds up to kInLineVariant that have a back neighbour.
  wanted.branch = e.GetKind() <= CDev::kInLineVariant && e.GetBackNeighbour() != nullptr;
  // A length dimension needs a booked length of at least 1, and either bit 0 of the dimension
  // style or parts already built.
  wanted.length = e.GetKind() != CDev::kTapOff && e.GetBookedLength() >= 1 &&
                  ((slots[kLabelDimension].flags & 1) != 0 || built);
  // The automatic text depends neither on the element's line nor on the label styles.
  wanted.textMode = e.GetKind() == CDev::kTapOff ? 0 : TextMode(e, run, marks, wanted.connection);
  const int line = grid.FindLine(e.GetReference());
  // Without a BOM line for the element's own reference, no mark is wanted, not even those from
  // POS1 and POS2.
  if (line < 1 || ((slots[kLabelPosition].flags & 1) == 0 && !built)) return wanted;
  wanted.markLine[0] = line;
  for (int n = 1; n <= 2; ++n) {
    // The field's first two characters are the box number and the rest is a reference looked up in
    // the BOM. For example, "03ABC" gives box 3 and the line of "ABC". If from_chars fails, box
    // stays 0 and the mark is skipped.
    const std::string field = e.GetFieldText(n == 1 ? "POS1" : "POS2").value_or("");
    if (field.size() < 2) continue;
    const int found = grid.FindLine(std::string_view(field).substr(2));
    int box = 0;
    std::from_chars(field.data(), field.data() + 2, box);
    if (found >= 1 && box > 0 && box < CDev::kSlotCount) {
      wanted.markLine[static_cast<std::size_t>(n)] = found;
      wanted.markBox[static_cast<std::size_t>(n)] = box;
    }
  }
  return wanted;
}

// The side of a new length dimension: away from the first elbow or junction around E.
int LengthSide(const CDev& e) {
  // The first pass walks from e through e's back face; the second walks forward through each
  // device's own direction.
  const CDev* reference = nullptr;
  // Caps each walk at one step more than the run's device count, so a looped chain still ends.
  const std::size_t bound = e.GetRun() != nullptr ? e.GetRun()->GetDevices().size() + 1 : 1;
  const auto isCorner = [](const CDev* d) {
    return d != nullptr && (d->GetKind() == CDev::kElbow || d->GetKind() == CDev::kJunction2);
  };
  for (int pass = 0; pass < 2 && reference == nullptr; ++pass) {
    const CDev* current = &e;
    for (std::size_t step = 0; current != nullptr && step <= bound; ++step) {
      if (isCorner(current)) {
        reference = current;
        break;
      }
      current = pass == 0 ? current->GetNeighbour(e.GetBackFace())
                          : current->GetNeighbour(current->GetDirection());
    }
  }
  // Takes the corner's first connected face that is neither e's direction nor its back face, and
  // puts the dimension on the opposite side. With no corner found, 0 is used unless e points along
  // 1 or 5.
  if (reference != nullptr)
    for (int i = 0; i < 6; ++i)
      if (reference->GetNeighbour(i) != nullptr && i != e.GetDirection() && i != e.GetBackFace())
        return CBoxOwner::OppositeDirection(i);
  return e.GetDirection() == 1 || e.GetDirection() == 5 ? 0 : 5;
}

// Directions 0 and 4 map to axis 0, directions 1 and 5 to axis 2, and every other direction to
// axis 1.
int AxisOfDirection(int direction) {
  if (direction == 0 || direction == 4) return 0;
  if (direction == 1 || direction == 5) return 2;
  return 1;
}

}  // namespace

class CElementRefresh::CUpdate {
 public:
  // m_owned refers to state.owned, so every Remove and Append edits the list that UpdateInPass
  // stores in changedOwners.
  CUpdate(const CElementRefresh& refresh, CThreadState& state, CRunPass& pass, CDev& element)
      : m_refresh(refresh),
        m_document(refresh.m_document),
        m_state(state),
        m_pass(pass),
        m_e(element),
        m_slots(refresh.m_slots),
        m_owned(state.owned) {}

  // Whether the element's annotations are others than before (one made or deleted).
  bool Run() {
    // Sweep must come first, because every Update step works on the slots it fills.
    const CRun* run = m_e.GetRun();
    if (run == nullptr) return false;
    // MarksOf keeps the result for the last run it saw, so elements of one run share a single
    // scan.
    const auto marks = [this, run]() -> const CRunMarks& { return m_state.MarksOf(*run); };
    const CWanted wanted = Wanted(m_e, *run, m_slots, marks);
    Sweep();
    UpdateBranch(wanted.branch);
    UpdateLength(wanted.length);
    for (std::size_t n = 0; n < 3; ++n) UpdateMark(static_cast<int>(n), wanted);
    UpdateText(wanted.textMode, wanted.connection);
    return m_ownersChanged;
  }

 private:
  void Sweep() {
    // Walking from the back means erasing at i only shifts entries already visited. The annotation
    // kept for a slot is the one nearest the end of owned, and earlier duplicates are deleted.
    for (std::size_t i = m_owned.size(); i-- > 0;) {
      CAnnotation* a = m_owned[i];
      const int slot = SlotOf(*a);
      if (slot < 0) continue;
      if (slot < kSlotCount && m_kept[static_cast<std::size_t>(slot)] == nullptr) {
        m_kept[static_cast<std::size_t>(slot)] = a;
      } else {
        Remove(a);
      }
    }
  }

  // Only recorded; the annotation stays in the document's list until Finish, so pointers held
  // elsewhere during the pass stay valid.
  void Remove(CAnnotation* a) {
    m_owned.erase(std::find(m_owned.begin(), m_owned.end(), a));
    m_pass.deleted.push_back(a);
    m_ownersChanged = true;
  }

  CAnnotation*& Kept(int slot) { return m_kept[static_cast<std::size_t>(slot)]; }

  void Drop(int slot) {
    if (Kept(slot) != nullptr) Remove(Kept(slot));
    Kept(slot) = nullptr;
  }

  CAnnotation& Make(int kind, std::uint32_t flags) {
    auto made = std::make_unique<CAnnotation>(kind);
    made->SetOwnerElement(&m_e);
    made->SetFlags(flags);
    return Append(std::move(made));
  }

  // Appended to the list once the pass is over, in the order made.
  CAnnotation& Append(std::unique_ptr<CAnnotation> made) {
    CAnnotation& appended = *made;
    m_pass.made.push_back(std::move(made));
    m_owned.push_back(&appended);
    m_ownersChanged = true;
    return appended;
  }

  void UpdateBranch(bool wanted) {
    const std::optional<CBranchEnd> end = wanted ? FindBranchEnd(m_e) : std::nullopt;
    if (!end) return Drop(0);
    const bool made = Kept(0) == nullptr;
    CAnnotation& a = made ? Make(CAnnotation::kBranch, kFlagRunsOn) : *Kept(0);
    CLengthText& branchText = m_state.branchText;
    // The text is set on every refresh, but the geometry is placed again only for a new dimension
    // or when the length has changed.
    const std::string& text = branchText.Of(end->length);
    // A kept dimension nearly always shows the text it is given again, which is then read
    // back once for all the dimensions of that length.
    double previous = -1;
    if (!made) {
      // When the kept text equals the cached one, the cached parse is reused instead of parsing
      // again.
      previous = a.GetText() == text ? branchText.Parsed(m_document.GetUnits())
                                     : m_document.GetUnits().Parse(a.GetText());
    }
    a.SetText(text);
    // The old value is rounded and the new one truncated. For example, a parse of 1499.7 and a
    // length of 1500.0 both give 1500, so the placement stays as the user left it.
    if (!made &&
        static_cast<std::int64_t>(previous + 0.5) == static_cast<std::int64_t>(end->length))
      return;
    const CBox* body = m_e.GetBox(CBoxOwner::kBodySlot);
    if (body == nullptr) return;
    // kFlagSide picks the body's side 2 instead of side 0 as the face the branch text stands out
    // from.
    const int face = body->MapSideToFace((a.GetFlags() & kFlagSide) != 0 ? 2 : 0, kSideTurnIgnored);
    const C3DPoint v = body->GetFaceNormal(face) * kBranchDistance;
    const CPoint offset = m_document.Projection().ProjectPoint(v);
    a.SetOffset(offset.x, offset.y);
    // Label points are relative to the element: the midpoint to the branch end, pushed out by v.
    a.SetLabelPoint((m_e.GetPosition() + end->element->GetPosition()) * 0.5 + v -
                    m_e.GetPosition());
  }

  // Placement happens only when the dimension is made, so a moved one keeps its place; the text
  // follows the booked length each time.
  void UpdateLength(bool wanted) {
    const CDev* back = m_e.GetBackNeighbour();
    if (!wanted || back == nullptr) return Drop(1);
    CAnnotation* a = Kept(1);
    if (a == nullptr) {
      a = &Make(CAnnotation::kDimension, kFlagRunsOn);
      PlaceLength(*a, *back);
    }
    a->SetText(m_state.dimensionText.Of(m_e.GetBookedLength()));
  }

  void PlaceLength(CAnnotation& a, const CDev& back) {
    a.SetLabelPoint((m_e.GetPosition() + back.GetPosition()) * 0.5 - m_e.GetPosition());
    const CBox* body = m_e.GetBox(CBoxOwner::kBodySlot);
    const CBox* backBox = m_e.GetBox(m_e.GetBackFace());
    // With dimension style bit 2 set or a box missing, the label stays at the midpoint with no
    // offset.
    if ((m_slots[kLabelDimension].flags & 4) != 0 || body == nullptr || backBox == nullptr) return;
    const int side = LengthSide(m_e);
    const int axis = AxisOfDirection(m_e.GetBackFace());
    std::int32_t larger = 0;
    // The larger extent of the back box across the back face's axis. For example, extents 300 and
    // 500 give 500 / 2 + 200 = 450 as the distance out.
    for (int i = 0; i < 3; ++i)
      if (i != axis) larger = std::max(larger, std::abs(backBox->GetExtent(i)));
    const int sideFace = body->MapSideToFace(2, kSideTurnIgnored);
    // kFlagSide is set when the body's side face lies on the same axis as the chosen side.
    const bool flip = sideFace == side || sideFace == CBoxOwner::OppositeDirection(side);
    a.SetFlags(flip ? a.GetFlags() | kFlagSide : a.GetFlags() & ~kFlagSide);
    const C3DPoint v = body->GetFaceNormal(side) * (larger / 2 + kLengthClearance);
    a.SetLabelPoint(a.GetLabelPoint() + v);
    const CPoint offset = m_document.Projection().ProjectPoint(v);
    a.SetOffset(offset.x, offset.y);
  }

  void UpdateMark(int n, const CWanted& wanted) {
    const auto index = static_cast<std::size_t>(n);
    if (wanted.markLine[index] == 0) return Drop(2 + n);
    CAnnotation* a = Kept(2 + n);
    if (a == nullptr) {
      // Marks on joints also carry kFlagRunsOn. Marks 1 and 2 store their number and box in the
      // flags, so SlotOf finds them again on the next refresh.
      std::uint32_t flags =
          m_e.GetKind() == CDev::kJoint ? kFlagRunsOn | kFlagEllipse : kFlagEllipse;
      if (n > 0)
        flags |= (static_cast<std::uint32_t>(n) << kMarkShift) |
                 (static_cast<std::uint32_t>(wanted.markBox[index]) << kMarkBoxShift);
      a = &Make(CAnnotation::kPosition, flags);
    }
    const CBOMGrid& grid = m_e.GetRun()->GetBOM();
    // The item number is reread from the BOM line on every refresh.
    a->SetText(grid.GetLineFieldText(wanted.markLine[index], kItemNumberField).value_or(""));
  }

  void UpdateText(int mode, const std::array<int, 3>& connection) {
    if (mode == 0) return Drop(kTextSlot);
    // For modes 1 and 2, the text keeps the message it was made with; only mode 3 rewrites it, for
    // example as "A = 10\nB = 20\nC = 5".
    if (Kept(kTextSlot) == nullptr) MakeText();
    if (mode != kConnectionTextMode) return;
    CAnnotation& text = *Kept(kTextSlot);
    text.SetText("A = " + std::to_string(connection[0]) + "\nB = " + std::to_string(connection[1]) +
                 "\nC = " + std::to_string(connection[2]));
    text.SetFlags(text.GetFlags() | kFlagConnectionText);
  }

  void MakeText() {
    // The text is made as a CAnnotationLabel carrying the text style's font and colours, opaque,
    // and offset by 1000 in y.
    auto label = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
    label->SetFlags(kFlagAutomaticText);
    label->SetOwnerElement(&m_e);
    label->SetText(m_refresh.m_automaticText);
    const CLabelStyle& style = m_slots[kLabelText];
    label->SetFont(style.font);
    label->SetFontColor(style.fontColor.ToColorRef());
    label->SetBackground(style.background.ToColorRef());
    label->SetOpaque(1);
    label->SetOffset(0, 1000);
    Kept(kTextSlot) = &Append(std::move(label));
  }

  const CElementRefresh& m_refresh;
  const CDorneDoc& m_document;
  CThreadState& m_state;
  CRunPass& m_pass;
  CDev& m_e;
  const CLabelStyleSlots& m_slots;
  std::vector<CAnnotation*>& m_owned;
  std::array<CAnnotation*, kSlotCount> m_kept{};
  bool m_ownersChanged = false;
};

namespace {

// Bit 1 of the style's flags sets the suffix flag on a copy of the document's units.
CDimension UnitsOfStyle(const CDorneDoc& document, const CLabelStyle& style) {
  CDimension units = document.GetUnits();
  units.SetSuffixFlag((style.flags & 2) != 0);
  return units;
}

}  // namespace

// The index is built once from the list as it is now. Annotations made later are not in it, which
// is why UpdateInPass prefers changedOwners.
CElementRefresh::CElementRefresh(CDorneDoc& document, const CLabelStyleSlots& slots)
    : m_document(document),
      m_slots(slots),
      m_index(document.Annotations()),
      m_automaticText(StringText(kMsgAutomaticText)) {}

// Each thread gets its own length text caches, made with the branch and dimension styles' units.
CElementRefresh::CThreadState::CThreadState(const CElementRefresh& refresh)
    : branchText(UnitsOfStyle(refresh.m_document, refresh.m_slots[kLabelBranch])),
      dimensionText(UnitsOfStyle(refresh.m_document, refresh.m_slots[kLabelDimension])) {}

void CElementRefresh::UpdateInPass(CDev& element, CThreadState& state, CRunPass& pass) const {
  // An element already changed in this pass reads its edited list, because the index still holds
  // the old one.
  const auto changed = pass.changedOwners.find(&element);
  if (changed != pass.changedOwners.end()) state.owned = changed->second;
  else m_index.Get(element, state.owned);
  if (CUpdate(*this, state, pass, element).Run()) pass.changedOwners[&element] = state.owned;
}

void CElementRefresh::UpdateElementsOf(CRun& run, CThreadState& state, CRunPass& pass) const {
  // Chain order first, then every tap-off among the run's devices. The map is cleared once the run
  // is done.
  for (CDev* element : run.GetChainOrder()) UpdateInPass(*element, state, pass);
  for (CDev* element : run.GetDevices())
    if (element->GetKind() == CDev::kTapOff) UpdateInPass(*element, state, pass);
  pass.changedOwners.clear();
}

void CElementRefresh::Take(CRunPass& pass) {
  CAnnotationList& list = m_document.Annotations();
  // Made annotations are appended in the order the pass made them. Deletions accumulate until
  // Finish.
  for (std::unique_ptr<CAnnotation>& made : pass.made) list.Append(std::move(made));
  m_deleted.insert(m_deleted.end(), pass.deleted.begin(), pass.deleted.end());
  pass.made.clear();
  pass.deleted.clear();
}

void CElementRefresh::Update(CDev& element) {
  CThreadState state(*this);
  // A single element uses m_elementPass and appends at once; its deletions still wait for Finish.
  UpdateInPass(element, state, m_elementPass);
  Take(m_elementPass);
}

void CElementRefresh::UpdateRuns(std::span<CRun* const> runs,
                                 const std::function<void(CRun&)>& after) {
  // One pass per run, so pieces running at once never write to the same pass.
  std::vector<CRunPass> passes(runs.size());
  // About 200 elements make a run of the larger layouts; a piece under that pays no thread.
  constexpr std::size_t kMinRunsPerPiece = 2;
  constexpr std::size_t kPiecesPerThread = 4;
  CParallelChunks::RunFirstFree(
      runs.size(), CParallelChunks::PieceCount(runs.size(), kMinRunsPerPiece, kPiecesPerThread),
      [&](std::size_t, std::size_t from, std::size_t to) {
        // One thread state per piece; its caches carry over between that piece's runs.
        CThreadState state(*this);
        for (std::size_t i = from; i < to; ++i) UpdateElementsOf(*runs[i], state, passes[i]);
      });
  // Appending and after run on the calling thread in the order of runs, so the list order does not
  // depend on how the pieces were scheduled.
  for (std::size_t i = 0; i < runs.size(); ++i) {
    Take(passes[i]);
    after(*runs[i]);
  }
}

void CElementRefresh::Finish() {
  // All deletions gathered across runs are removed in one call.
  m_document.Annotations().RemoveAll(m_deleted);
  m_deleted.clear();
}

const std::string& CElementRefresh::CLengthText::Of(double length) {
  // Formats again only when the length differs from the last one, and drops the parse cached for
  // the old text.
  if (length != value) {
    text = units.FormatLength(length);
    value = length;
    parsed.reset();
  }
  return text;
}

double CElementRefresh::CLengthText::Parsed(const CDimension& in) {
  // Parsed on the first request only, with the units given by the caller.
  if (!parsed) parsed = in.Parse(text);
  return *parsed;
}

const CElementRefresh::CRunMarks& CElementRefresh::CThreadState::MarksOf(const CRun& run) {
  if (marks.run == &run) return marks;
  marks = {&run, false, false};
  for (const CDev* other : run.GetDevices()) {
    // Only active elements of kinds up to kBend are counted.
    if (!other->IsActive() || other->GetKind() > CDev::kBend) continue;
    marks.marked = marks.marked || StyleMarked(*other);
    marks.phases = marks.phases || PhaseElement(*other);
  }
  return marks;
}

// The whole sequence for a single element: build, update, then remove the deleted annotations.
void UpdateElementAnnotations(CDorneDoc& document, CDev& element, const CLabelStyleSlots& slots) {
  CElementRefresh refresh(document, slots);
  refresh.Update(element);
  refresh.Finish();
}
