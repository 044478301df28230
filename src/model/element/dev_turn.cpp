/*
 * Turns an elbow's branch toward a free face, or changes an elbow into a bend and back, and
 * carries the turn down the chain beyond it. TurnAtFace checks the face and handles the kind
 * change with its bill updates, then calls TurnBranch. TurnBranch maps the from and to faces to a
 * turn code and applies that code's face permutation to every element reached forward, moving
 * links and face boxes together. Only the outermost call then applies the rating, rebuilds the
 * chain and refits the joint with the back neighbour.
 */
#include "model/element/dev.h"

#include "model/bom/bom_grid.h"
#include "model/element/dev_placement_support.h"
#include "model/run/run.h"
#include "model/document/run_document.h"

#include <array>
#include <unordered_set>

using namespace dev_placement;

namespace {

// Turn code by the face the branch leaves (row) and the face it goes to (column).
constexpr int kTurnCodes[6][6] = {
    {0, 1, 4, 5, 2, 3}, {3, 0, 7, 9, 1, 8}, {5, 9, 0, 6, 4, 7},
    {4, 7, 6, 0, 5, 9}, {2, 3, 5, 4, 0, 1}, {1, 8, 9, 7, 3, 0},
};

// Face permutation of each turn code; -1 where a code gives no target. Codes 2, 6 and 8
// (a turn toward the face opposite the branch) leave the other four faces where they
// are: a half turn about the branch's axis is no turn of the cross faces.
constexpr int kPermutations[10][6] = {
    {0, 1, 2, 3, 4, 5}, {1, 4, 2, 3, 5, 0}, {4, 1, 2, 3, 0, 5}, {5, 0, 2, 3, 1, 4},
    {2, 1, 4, 0, 3, 5}, {3, 1, 0, 4, 2, 5}, {0, 1, 3, 2, 4, 5}, {0, 2, 5, 1, 4, 3},
    {0, 5, 2, 3, 4, 1}, {0, 3, 1, 5, 4, 2},
};

// A turn to or from faces 2 or 3 clears the high style bytes and the listed properties in
// TurnDirection.
bool IsVertical(int direction) { return direction == 2 || direction == 3; }

}  // namespace

int CDev::TurnAtFace(int face) {
  // The target face must be free; a linked face returns 0 and changes nothing.
  if (m_run == nullptr || face < 0 || face >= kFaceCount || GetNeighbour(face) != nullptr) return 0;
  const std::vector<int> branches = ForwardFaces();
  // The elbow's branch is its first forward face; an elbow with none cannot turn.
  if (m_kind == kElbow) {
    if (branches.empty()) return 0;
    const int branch = branches.front();
    // Turning toward its own direction makes the elbow a bend: one elbow quantity leaves the bill
    // and placement is marked pending.
    if (face == m_direction) {
      m_run->GetBOM().RemoveRefQuantity(m_reference.str(), 1);
      m_kind = kBend;
      SetReference(m_run->GetKindText(kBend, GetVariant()));
      if (CRunDocument* document = GetDocument()) document->SetPlacementPending(true);
      CDev* beyond = GetNeighbour(branch);
      // The element beyond the branch moves its booked length to this variant. For example, 500
      // booked at variant 1 next to variant 2 gives -500 at 1 and +500 at 2, both under this
      // calibre.
      if (beyond != nullptr && beyond->GetVariantIndex() != GetVariantIndex()) {
        m_run->AddLengthToBOM(GetCalibre(), -static_cast<std::int64_t>(beyond->m_bookedLength),
                              beyond->GetVariantIndex());
        beyond->SetVariantIndexBoth(GetVariantIndex());
        m_run->AddLengthToBOM(GetCalibre(), beyond->m_bookedLength, GetVariantIndex());
        beyond->UpdateBoxColors(true);
        UpdateBoxColors(true);
      }
    }
    TurnBranch(branch, face, true);
    return 1;
  }
  // A bend goes back to an elbow with the opposite bill and pending steps, and turns its branch
  // from m_direction.
  if (m_kind == kBend) {
    m_kind = kElbow;
    if (CRunDocument* document = GetDocument()) document->SetPlacementPending(false);
    SetReference(m_run->GetKindText(kElbow, GetVariant()));
    m_run->GetBOM().AddRefQuantity(m_reference.str(), 1);
    TurnBranch(m_direction, face, true);
    return 1;
  }
  return 0;
}

void CDev::TurnBranch(int fromFace, int toFace, bool top) {
  if (fromFace < 0 || fromFace >= kFaceCount || toFace < 0 || toFace >= kFaceCount) return;
  // Example: from face 1 to face 4 gives code 1, whose permutation sends 1 to 4, 4 to 5, 5 to 0
  // and 0 to 1, and leaves 2 and 3 as they are. Equal faces give code 0 and no turn.
  const int code = kTurnCodes[fromFace][toFace];
  if (code == 0) return;
  const int(&permutation)[6] = kPermutations[code];
  // Each element is turned once, after its back neighbour: a damaged chain that links
  // back into itself ends the turn.
  std::unordered_set<const CDev*> turned;
  // Uses an explicit stack of elements, each flagged as the top or not, instead of recursion.
  std::vector<std::pair<CDev*, bool>> pending{{this, top}};
  while (!pending.empty()) {
    auto [element, isTop] = pending.back();
    pending.pop_back();
    if (!turned.insert(element).second) continue;
    const int oldBack = element->GetBackFace();
    // Only elements beyond the top turn their own direction; the top keeps it.
    if (!isTop) element->TurnDirection(permutation[element->m_direction]);
    std::array<CDev*, kFaceCount> links{};
    std::array<std::unique_ptr<CBox>, kFaceCount> boxes;
    for (int face = 0; face < kFaceCount; ++face) {
      CDev* neighbour = element->GetNeighbour(face);
      if (neighbour == nullptr) {
        // A face box without a neighbour has nothing to join: it goes.
        element->DeleteBox(face);
        continue;
      }
      // The top's back link stays on its face, and every other link moves to its permuted face.
      const int target = isTop && face == oldBack ? face : permutation[face];
      links[static_cast<std::size_t>(target)] = neighbour;
      // Each face box moves with its link; faces that receive no link stay empty and are marked
      // free below.
      boxes[static_cast<std::size_t>(target)] = element->m_boxes.Take(face);
    }
    element->m_neighbours.Assign(links);
    for (int face = 0; face < kFaceCount; ++face) {
      element->m_boxes.Put(face, std::move(boxes[static_cast<std::size_t>(face)]));
      element->SetFreeFace(face, links[static_cast<std::size_t>(face)] == nullptr ? 1 : 0);
    }
    if (element->m_kind == kElbow) {
      element->SetPropValue("ELBOW_ANGL", "");
      element->SetPropValue("ELBOW_LENG", "");
      element->UpdateBoxColors(true);
    }
    const std::vector<int> faces = element->ForwardFaces();
    // Pushed in reverse so that the first forward face is popped and turned first.
    for (auto it = faces.rbegin(); it != faces.rend(); ++it)
      pending.push_back({element->GetNeighbour(*it), false});
  }
  // Nested calls with top false stop here; only the top call finishes the chain.
  if (!top || m_run == nullptr) return;
  m_run->ApplyRating(this, false);
  RebuildChain();
  if (CDev* back = GetBackNeighbour()) PlaceNextTo(back);
}

// Also repositions the element from its back neighbour. For example, with the back at x 100.7, a
// positive x direction and a drawn length of 50, x becomes 150, because the back's coordinate is
// truncated first.
void CDev::TurnDirection(int direction) {
  CDev* back = GetBackNeighbour();
  const int oldDirection = m_direction;
  if (direction != oldDirection) {
    if (IsVertical(oldDirection) || IsVertical(direction)) {
      m_style &= 0x00FFFFFFu;
      m_style2 &= 0x00FFFFFFu;
      for (const char* name : {"DISJ", "QWA", "QMBPACK", "CAPOT", "CLINQ"}) SetPropValue(name, "");
    }
    m_direction = direction;
    // An end in a catalog whose text starts with QM, at variant 4 or 10, sets its style's low byte
    // to 1, copies it to the second style and moves its bill quantity to the variant-1 end
    // reference.
    if (m_kind == kEnd && m_run != nullptr && m_run->GetPropText("Catalog").starts_with("QM") &&
        (GetVariant() == 4 || GetVariant() == 10)) {
      m_style = (m_style & ~0xFFu) | 1u;
      m_style2 = m_style;
      UpdateBoxColors(true);
      m_run->GetBOM().RemoveRefQuantity(m_reference.str(), 1);
      SetReference(m_run->GetKindText(kEnd, 1));
      m_run->GetBOM().AddRefQuantity(m_reference.str(), 1);
    }
  }
  if (back != nullptr) {
    const int axis = AxisOf(m_direction);
    C3DPoint position = back->GetPosition();
    const double base = static_cast<double>(static_cast<std::int64_t>(Coordinate(position, axis)));
    SetCoordinate(position, axis,
                  Positive(m_direction) ? base + m_drawnLength : base - m_drawnLength);
    m_position = position;
  }
  m_edited = 1;
}
