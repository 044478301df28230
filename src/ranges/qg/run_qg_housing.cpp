/*
 * Works out the housing size of a QG run's elements and whether joints sit between wall pieces.
 * GetHousingDims starts from the base run's size, takes the housing table's values for the
 * element's completed reference, and widens pieces that wrap the housing by the calibre's own
 * size. Mounted joints then take the calibre's F housing instead. Mounting is the parity of
 * in-line variant 15 pieces behind an element along its back neighbours: IsMountedByWalls walks it
 * on each call, and OnElementsRead stores the same parity in each device's flag word.
 */
#include "model/element/dev.h"
#include "ranges/qg/run_qg.h"
#include "ranges/range_ref_text.h"
#include "ranges/range_table_reader.h"

namespace {

// A mounted joint between elements of no in-line variant stands this much larger.
constexpr int kJointMargin = 40;
// Chains are walked no further than this.
constexpr std::size_t kWalkBound = 65536;

bool IsInLineVariant(const CDev* neighbour) {
  return neighbour != nullptr && neighbour->GetKind() == CDev::kInLineVariant;
}

bool WrapsTheHousing(const CDev& element) {
  const int variant = element.GetVariant();
  return element.GetKind() == CDev::kInLineVariant &&
         (variant == 7 || variant == 8 || variant == 13 || variant == 15);
}

}  // namespace

CHousingDims CRunQG::GetHousingDims(const CDev& element) const {
  CHousingDims dims = CRun::GetHousingDims(element);
  std::string text(kRefWidth, ' ');
  element.OverlayRefCode(text);
  CompleteDeviceRef(element, text);
  if (TakeDevHousingDims(GetHousingTable(), text, dims)) {
    if (WrapsTheHousing(element)) {
      const CReferenceRow own = FindReference(GetPropText("Calibre"));
      // The table values count as a margin on each side: a calibre width of 100 with a table width
      // of 10 gives 120.
      dims.width = own.Width() + 2 * dims.width;
      dims.height = own.Height() + 2 * dims.height;
    }
  }
  // This applies whether or not the table lookup succeeded, so it overrides any size set above.
  if (IsMountedJoint(element)) FitJointToFHousing(element, dims);
  return dims;
}

bool CRunQG::IsMountedJoint(const CDev& element) const {
  return element.GetKind() == CDev::kJoint && GetPartsState() != 0 && element.IsActive() &&
         IsMountedByWalls(element);
}

bool CRunQG::IsMountedByWalls(const CDev& element) {
  // Bounded by steps rather than a set of the elements seen: every joint is asked each
  // time its boxes are built, and a chain that loops only turns the answer over a few
  // more times.
  bool mounted = false;
  const CDev* behind = element.GetBackNeighbour();
  for (std::size_t step = 0; behind != nullptr && behind != &element && step < kWalkBound;
       ++step, behind = behind->GetBackNeighbour()) {
    // Each variant 15 in-line piece behind the joint turns the answer over: one such piece gives
    // true, two give false.
    if (behind->GetKind() == CDev::kInLineVariant && behind->GetVariant() == 15) mounted = !mounted;
  }
  return mounted;
}

void CRunQG::InheritFlagWord(CDev& element, std::unordered_set<const CDev*>& settled) {
  if (settled.contains(&element)) return;
  std::vector<CDev*> unsettled{&element};
  std::unordered_set<const CDev*> listed{&element};
  // Collects the chain behind the element. It stops at the chain's start, at a device already
  // settled, at the bound, or when a device repeats, which ends a loop.
  for (CDev* behind = element.GetBackNeighbour();
       behind != nullptr && !settled.contains(behind) && unsettled.size() < kWalkBound &&
       listed.insert(behind).second;
       behind = behind->GetBackNeighbour()) {
    unsettled.push_back(behind);
  }
  // Works from the farthest device back toward the element, so in a chain without loops each
  // device reads a back neighbour that was set just before or settled earlier. A device with no
  // back neighbour keeps its own flag word but is still settled.
  for (auto at = unsettled.rbegin(); at != unsettled.rend(); ++at) {
    if (const CDev* behind = (*at)->GetBackNeighbour()) {
      const bool wallPiece =
          behind->GetKind() == CDev::kInLineVariant && behind->GetVariant() == 15;
      (*at)->SetFlagWord(behind->GetFlagWord() ^ (wallPiece ? CDev::kMountedBit : 0));
    }
    settled.insert(*at);
  }
}

void CRunQG::OnElementsRead() {
  if (GetPartsState() == 0) return;
  std::unordered_set<const CDev*> settled;
  // One settled set serves all devices, so each chain is walked once however many devices share
  // it.
  for (CDev* device : GetDevices()) InheritFlagWord(*device, settled);
}

void CRunQG::FitJointToFHousing(const CDev& element, CHousingDims& dims) const {
  const CReferenceRow fHousing = FindReference(GetPropText("Calibre") + "F");
  dims.width = fHousing.Width();
  dims.height = fHousing.Height();
  const int direction = element.GetDirection();
  if (!IsInLineVariant(element.GetNeighbour(direction)) &&
      !IsInLineVariant(element.GetNeighbour(CDev::OppositeDirection(direction)))) {
    dims.width += kJointMargin;
    dims.height += kJointMargin;
  }
}

std::string CRunQG::GetDeviceTextForSide(const CDev& device, int side) const {
  const std::string& reference = device.GetReference();
  // Bits 8 to 11 of the style name the device's own side: style 0x0300 returns the reference
  // unchanged for side 3.
  if (static_cast<int>((device.GetStyle() >> 8) & 0xF) == side) return reference;
  const std::int64_t length = device.GetChainLength(-1, false);
  // Other sides get text only when the side is 0, the chain length is 2000 or 4000 and ET stands
  // at position 7; in every other case the text is empty.
  if ((length != 2000 && length != 4000) || RefPairAt(reference, 7) != "ET" || side != 0) return {};
  std::string text = reference;
  const std::string neutral = GetPropText("Neutral");
  SetRefChar(text, 9, neutral.empty() ? ' ' : neutral[0]);
  SetRefChar(text, 8, 'T');
  return text;
}

int CRunQG::ClassifyKind9Element(const CDev* element) const {
  return ClassifyKind9Element(element, element != nullptr && IsMountedByWalls(*element));
}

int CRunQG::ClassifyKind9Element(const CDev* element, bool mounted) const {
  // Returns 0 for anything but an active joint, or for a joint next to an end of variant 0 or 1.
  // An unmounted joint gives 1. A mounted joint gives 2 beside a variant 15 in-line piece, reached
  // directly or through one in-line variant 0 piece, and 6 otherwise.
  if (element == nullptr || element->GetKind() != CDev::kJoint || !element->IsActive()) return 0;
  const int direction = element->GetDirection();
  const int back = CDev::OppositeDirection(direction);
  for (const int side : {direction, back}) {
    const CDev* next = element->GetNeighbour(side);
    if (next != nullptr && next->GetKind() == CDev::kEnd &&
        (next->GetVariant() == 0 || next->GetVariant() == 1))
      return 0;
  }
  if (!mounted) return 1;
  for (const int side : {direction, back}) {
    const CDev* next = element->GetNeighbour(side);
    if (next != nullptr && next->GetKind() == CDev::kInLine && next->GetVariant() == 0)
      next = next->GetNeighbour(side);
    if (next != nullptr && next->GetKind() == CDev::kInLineVariant && next->GetVariant() == 15)
      return 2;
  }
  return 6;
}
