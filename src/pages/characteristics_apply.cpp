// The characteristics page's edits: the chosen variant and the element options.

#include "model/element/dev.h"
#include "model/element/element_selection.h"
#include "model/props/prop_window_notifier.h"
#include "model/run/run.h"
#include "model/document/run_document.h"
#include "pages/characteristics_context.h"
#include "pages/characteristics_page.h"
#include "ranges/qm/run_qm.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

namespace {

// The low byte holds the variant and the top byte the option, so clearing with this mask and then
// ORing both in replaces the two fields and keeps every bit between them.
constexpr std::uint32_t kVariantAndOptionBits = 0xFF0000FFu;
constexpr std::uint32_t kOptionBits = 0xF000u;
constexpr std::uint32_t kShapeBits = 0xF0000u;
constexpr int kOptionShift = 24;
// The property fields that RewriteWhole empties when an end or an in-line variant changes variant,
// so that none of the old variant's values stays behind.
constexpr std::array<const char*, 7> kEndAndUnitFields = {"ENTRAX", "BARS",    "QWA",  "CAPOT",
                                                          "DISJ",   "QMBPACK", "CLINQ"};

bool KeepsReference(int kind) {
  return kind == CDev::kStraight || kind == CDev::kJoint || kind == CDev::kAccessory;
}

bool IsSevenOrEight(int variant) { return variant == 7 || variant == 8; }

}  // namespace

// A typed kit distance goes first, before then after, and only one is applied per call: the first
// that differs from the shown text is cleared from the page and set, and the call returns with its
// outcome. A typed text equal to the shown one is skipped and left as it is.
CApplyOutcome CCharacteristicsPage::DoApply() {
  CDev& element = *GetElement();
  for (bool after : {false, true}) {
    std::string& typed = m_typedKit[after ? 1 : 0];
    if (typed.empty() || typed == GetKitDistanceText(after)) continue;
    const std::string text = std::exchange(typed, std::string());
    return SetKitDistance(after, text);
  }
  if ((!m_face && element.GetKind() == CDev::kJoint) || (!m_listEnabled && !m_pending))
    return Unchanged();
  // The pending request is cleared before the choice is checked, so an invalid choice still ends
  // it.
  m_pending = false;
  if (m_choice < 0 || m_choice >= static_cast<int>(m_entries.size())) return Unchanged();
  const CEntry entry = m_entries[static_cast<std::size_t>(m_choice)];
  if (entry.code < 0 || entry.Variant() == m_variant) return Unchanged();
  // ApplyWhole returns nothing, so the whole-element path always counts as applied.
  CApplyOutcome outcome = Applied();
  if (m_face) {
    outcome = ApplyFace(element, entry);
  } else {
    ApplyWhole(element, entry);
  }
  // Only an applied change moves the page's variant and loaded choice. A refused face reference
  // leaves them as they were, so the same choice can be applied again.
  if (outcome.result == EApplyResult::kApplied) {
    m_variant = entry.Variant();
    m_loadedChoice = m_choice;
  }
  return outcome;
}

CApplyOutcome CCharacteristicsPage::ApplyFace(CDev& element, const CEntry& entry) {
  CRun& run = *element.GetRun();
  // A run whose parts state is non-zero changes a face by moving its reference instead of setting
  // the variant.
  if (run.GetPartsState() != 0) return ApplyFaceReference(element, entry);
  Edit(
      kActionElementEdit,
      [&] {
        element.SetVariantIndex(entry.Variant());
        // The geometry is rebuilt right after the variant changes, before the ED31 option and the
        // box colours are set.
        run.RebuildGeometry();
        // The stepped straight of a QM run comes with its ED31 option.
        const auto* qm = dynamic_cast<const CRunQM*>(&run);
        if (qm != nullptr && entry.Variant() == 3 && run.GetPropText("QM_ED_STEP") != "0")
          qm->AccessED31Option(element, 1);
        element.UpdateBoxColors(false);
      },
      true);
  // The options the page offers follow the variant.
  element.NotifyPropDialog(kPropMsgRefresh);
  return Applied();
}

CApplyOutcome CCharacteristicsPage::ApplyFaceReference(CDev& element, const CEntry& entry) {
  const auto filled = std::count_if(m_references.begin(), m_references.end(),
                                    [](const std::string& text) { return !text.empty(); });
  const auto index = static_cast<std::size_t>(m_choice);
  // Needs at least two filled references and a filled one at the chosen index. Otherwise the
  // dialog is refreshed, so it shows the unchanged state again.
  if (filled < 2 || index >= m_references.size() || m_references[index].empty()) {
    element.NotifyPropDialog(kPropMsgRefresh);
    return Refused();
  }
  CRun& run = *element.GetRun();
  Edit(
      kActionElementEdit,
      [&] {
        MoveOneQuantity(element, m_references[index]);
        run.Validate();
        element.SelectLineInBOM(true);
        // The variant's low four bits go into bits 8 to 11 of the style. For example, variant 5
        // gives 0x500.
        const auto bits = static_cast<std::uint32_t>(entry.Variant() & 0xF) << 8;
        element.SetStyle((element.GetStyle() & ~0xF00u) | bits);
        const CElementSelection& selection = CElementSelection::Of(element);
        // The neighbour on the selected face is recoloured as well, since its boxes border this
        // element.
        if (CDev* neighbour = element.GetNeighbour(selection.Face()))
          neighbour->UpdateBoxColors(false);
        run.AdaptDeviceReferences();
      },
      true);
  return Applied();
}

void CCharacteristicsPage::ApplyWhole(CDev& element, const CEntry& entry) {
  // The old variant is taken before the edit, because RewriteWhole needs both ends of the change.
  const int from = m_variant;
  const int to = entry.Variant();
  Edit(
      kActionElementEdit,
      [&] {
        auto option = static_cast<std::uint32_t>(entry.Option() & 0xF) << kOptionShift;
        const std::uint32_t style = element.GetStyle();
        const bool vertical = element.GetDirection() == 2 || element.GetDirection() == 3;
        // An option already stored gets cleared on a vertical element (direction 2 or 3) when bits
        // 26 and 27 read 1. For example, Option() 4 gives 0x04000000; a style holding that reads
        // (style>>26)&3 == 1, so option becomes 0.
        if ((style & (0xFu << kOptionShift)) == option && ((style >> 26) & 3u) == 1 && vertical)
          option = 0;
        const auto variant = static_cast<std::uint32_t>(to & 0xFF);
        // The same option and variant are written into both style words. For example, to = 9 puts
        // 0x09 in their low byte.
        element.SetStyle((style & ~kVariantAndOptionBits) | option | variant);
        element.SetStyle2((element.GetStyle2() & ~kVariantAndOptionBits) | option | variant);
        element.UpdateBoxColors(false);
        RewriteWhole(element, from, to);
        element.SetEdited(1);
        element.GetRun()->SetChangedFlag(1);
      },
      true);
  element.NotifyPropDialog(kPropMsgRefresh);
}

void CCharacteristicsPage::RewriteWhole(CDev& element, int from, int to) {
  CRun& run = *element.GetRun();
  const CContext context = Context(element);
  const int kind = element.GetKind();
  // Straight, joint and accessory elements keep their reference; every other kind moves to the
  // kind text of the new variant.
  if (!KeepsReference(kind)) MoveOneQuantity(element, run.GetKindText(kind, to));
  if (kind == CDev::kEnd || kind == CDev::kInLineVariant) {
    for (const char* field : kEndAndUnitFields) element.SetPropValue(field, "");
    if (kind == CDev::kInLineVariant) element.SetPropValue("LENGTH", "");
  }
  const bool qm = context.catalog.starts_with("QM");
  const bool qg = context.catalog.starts_with("QG");
  if (kind == CDev::kEnd) {
    // For these catalog and variant pairs the end's shape bits are copied from the first style
    // word into the second.
    const bool shaped = (context.catalog.starts_with("QJ") && (to == 3 || to == 5)) ||
                        ((qm || qg) && (to == 2 || to == 3 || to == 6));
    if (shaped)
      element.SetStyle2((element.GetStyle2() & ~kShapeBits) | (element.GetStyle() & kShapeBits));
    // A QM end of variant 8 or above loses its option bits in both words.
    if (qm && to >= 8) {
      element.SetStyle(element.GetStyle() & ~kOptionBits);
      element.SetStyle2(element.GetStyle2() & ~kOptionBits);
    }
  }
  if (kind == CDev::kInLine) {
    element.SetPropValue("KITCF", run.InLineKitPosition(element.GetVariant()));
    element.RebuildChain();
  }
  if (kind == CDev::kInLineVariant) {
    // This holds exactly when the new variant is 7 or 8; NOTEXT is then emptied.
    if ((IsSevenOrEight(from) || IsSevenOrEight(to)) && IsSevenOrEight(to))
      element.SetPropValue("NOTEXT", "");
    // Going into or out of variant 7 resets the run's rotation and rebuilds the scene, when the
    // page has a document.
    if (from == 7 || to == 7) {
      run.SetRotation(0);
      if (CRunDocument* document = GetDocument()) document->RebuildScene();
    }
  }
}

CApplyOutcome CCharacteristicsPage::SetOptionChecked(bool checked) {
  CDev* element = GetElement();
  if (element == nullptr || m_optionBox == EOptionBox::kNone || !m_optionEnabled)
    return Unchanged();
  if (m_optionBox == EOptionBox::kEH44 || m_optionBox == EOptionBox::kED31)
    return SetQMOption(*element, checked);
  if (m_optionBox == EOptionBox::kEdRenumber) {
    // The renumbering applies to the referenced element and its run, not to the one shown. The box
    // state is recorded even when nothing is renumbered.
    CDev* referenced = element->FindReferencedElement();
    const std::optional<std::string> renumbered =
        referenced != nullptr ? RenumberEDReference(referenced->GetReference(), checked)
                              : std::nullopt;
    m_optionChecked = checked;
    if (!renumbered) return Unchanged();
    CRun& run = *referenced->GetRun();
    Edit(
        kActionElementEdit,
        [&] {
          MoveOneQuantity(*referenced, *renumbered);
          run.Validate();
          referenced->SelectLineInBOM(true);
          run.AdaptDeviceReferences();
        },
        true);
    return Applied();
  }
  const char* field = m_optionBox == EOptionBox::kSpk ? "SPK" : "NOTEXT";
  // "NOTEXT" holds the opposite of the box: a checked box shows the text.
  const bool stored = m_optionBox == EOptionBox::kSpk ? checked : !checked;
  // A set flag is stored as "1" and a clear one as an empty text. For example, an unchecked NOTEXT
  // box stores "1".
  const std::string wanted = stored ? "1" : "";
  m_optionChecked = checked;
  // A missing field counts as empty, so clearing a field that is not there makes no edit.
  if (wanted == element->GetFieldText(field).value_or("")) return Unchanged();
  Edit(kActionElementEdit, [&] { element->SetFieldText(field, wanted); });
  return Applied();
}

CApplyOutcome CCharacteristicsPage::ChoosePolarity(int index) {
  CDev* element = GetElement();
  if (element == nullptr || index < 0 || index >= static_cast<int>(kPolarities.size()))
    return Unchanged();
  m_polarityIndex = index;
  const int polarity = kPolarities[static_cast<std::size_t>(index)];
  // The first polarity is stored as an empty field; any other as its number.
  const std::string wanted = polarity == kPolarities[0] ? "" : std::to_string(polarity);
  if (wanted == element->GetFieldText("POL").value_or("")) return Unchanged();
  Edit(kActionElementEdit, [&] { element->SetFieldText("POL", wanted); });
  return Applied();
}

CDev* CCharacteristicsPage::OptionBitTarget(CDev& element) const {
  if (!m_face) return &element;
  // A face's option sits on the first joint along the face.
  const int face = CElementSelection::Of(element).Face();
  CDev* current = &element;
  // Walks at most 64 neighbours along the selected face, and gives null when the chain ends first.
  for (int steps = 0; current != nullptr && steps < 64; ++steps) {
    if (current->GetKind() == CDev::kJoint) return current;
    current = current->GetNeighbour(face);
  }
  return nullptr;
}

CApplyOutcome CCharacteristicsPage::ToggleOptionBit() {
  CDev* element = GetElement();
  CDev* target = element != nullptr ? OptionBitTarget(*element) : nullptr;
  if (target == nullptr) return Unchanged();
  const bool built = target->GetRun() != nullptr && target->GetRun()->GetPartsState() != 0;
  const int kind = target->GetKind();
  const int variant = target->GetVariant();
  std::uint32_t toggle = 0x1000u;
  // By default bit 0x1000 flips. An in-line variant 11, or an end of variant 8 or 9 whose run is
  // not built, flips 0x2000 instead. An end of variant 8 that already has 0x2000 also flips
  // 0x4000: toggle 0x6000 clears 0x2000 and flips 0x4000.
  if ((kind == CDev::kInLineVariant && variant == 11) ||
      (kind == CDev::kEnd && (variant == 8 || variant == 9) && !built)) {
    toggle = 0x2000u;
    if (kind == CDev::kEnd && variant == 8 && (target->GetStyle() & 0x2000u) != 0)
      toggle |= 0x4000u;
  }
  Edit(kActionElementEdit, [&] {
    // The flipped option bits of the first style word replace those of both words, so the second
    // word ends up matching the first.
    const std::uint32_t options = (target->GetStyle() ^ toggle) & kOptionBits;
    target->SetStyle((target->GetStyle() & ~kOptionBits) | options);
    target->SetStyle2((target->GetStyle2() & ~kOptionBits) | options);
    // A joint refreshes its run's device references; any other element rebuilds its boxes.
    if (kind == CDev::kJoint && target->GetRun() != nullptr)
      target->GetRun()->AdaptDeviceReferences();
    else target->BuildBoxes(0);
  });
  return Applied();
}

CApplyOutcome CCharacteristicsPage::ToggleFaceOption() {
  CDev* element = GetElement();
  if (element == nullptr || !m_faceButton) return Unchanged();
  const int face = CElementSelection::Of(*element).Face();
  CDev* target = element;
  // Skips junction2 and joint elements along the face, for at most 64 steps, to reach the first
  // element of another kind.
  for (int steps = 0; target != nullptr && steps < 64; ++steps) {
    if (target->GetKind() != CDev::kJunction2 && target->GetKind() != CDev::kJoint) break;
    target = target->GetNeighbour(face);
  }
  if (target == nullptr) return Unchanged();
  Edit(kActionElementEdit, [&] {
    // Each word's 0x1000 bit flips on its own, so the two words can disagree, unlike in
    // ToggleOptionBit.
    target->SetStyle(target->GetStyle() ^ 0x1000u);
    target->SetStyle2(target->GetStyle2() ^ 0x1000u);
    target->UpdateBoxColors(false);
  });
  return Applied();
}

std::optional<std::string> RenumberEDReference(std::string_view reference, bool checked) {
  // Places counted from 1: "ED" at 8-9, the number at 11-13.
  if (reference.size() < 13 || reference.substr(7, 2) != "ED") return std::nullopt;
  const std::string_view number = reference.substr(10, 3);
  static constexpr std::array<std::pair<const char*, const char*>, 3> kToChecked = {
      {{"203", "201"}, {"302", "301"}, {"353", "351"}}};
  static constexpr std::array<std::pair<const char*, const char*>, 3> kToCleared = {
      {{"201", "203"}, {"351", "353"}, {"301", "302"}}};
  // For example, checked turns "203" into "201", and cleared turns "201" back into "203". Any
  // other number gives nullopt.
  for (const auto& [from, to] : checked ? kToChecked : kToCleared) {
    if (number != from) continue;
    std::string renumbered(reference);
    renumbered.replace(10, 3, to);
    return renumbered;
  }
  return std::nullopt;
}
