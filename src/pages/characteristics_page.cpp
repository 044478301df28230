/*
 * Decides what the characteristics page offers for one element: the variant list drawn from its
 * run's code table, and the note, option box, buttons, polarity list and kit that its catalogue,
 * kind and variant call for. DoLoad clears every field and reads the run once into a CContext. It
 * may then reset a variant the range refuses, fill the list through Offers and SuffixOf, and set
 * the options through the face or whole-element loaders. A selected face and the whole element
 * follow separate rules throughout, switched by m_face. When no entry matches the current variant,
 * some faces get an unknown-variant entry and anything else falls back to a pending default.
 */
#include "pages/characteristics_page.h"

#include "app/dorne_app.h"
#include "model/element/dev.h"
#include "model/element/element_selection.h"
#include "model/props/page_kinds.h"
#include "model/run/range_rules.h"
#include "model/run/run.h"
#include "model/run/run_environment.h"
#include "pages/characteristics_context.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kMsgCharacteristicsCaption = 2533;
constexpr int kMsgInLineNote = 31534;
constexpr int kMsgEndNote = 31537;
constexpr int kMsgRedNote = 30193;
constexpr int kMsgNoTextBox = 30058;
constexpr int kMsgQMNoTextBox = 30184;
constexpr int kMsgSpkBox = 32411;
constexpr int kMsgOtherBitButton = 30070;
constexpr int kMsgPolarityCaption = 32049;
constexpr int kMsgLowerSuffix = 30032;
constexpr int kMsgUpperSuffix = 30033;

int Whole(std::string_view text) {
  return static_cast<int>(ReadBoundedInt(text, INT_MIN, INT_MAX, 0));
}

}  // namespace

int CCharacteristicsPage::GetPageKind() const { return kPageCharacteristics; }

int CCharacteristicsPage::GetCaptionMessage() const { return kMsgCharacteristicsCaption; }

// Every text the load needs from the run is read here once. built is true for any nonzero parts
// state, and edStep is false only when QM_ED_STEP reads exactly "0".
CCharacteristicsPage::CContext CCharacteristicsPage::Context(const CDev& element) const {
  CContext context;
  const CRun& run = *element.GetRun();
  context.catalog = run.GetPropText("Catalog");
  context.rating = Whole(run.GetPropText("Calibre"));
  context.neutral = Whole(run.GetPropText("Neutral"));
  context.built = run.GetPartsState() != 0;
  context.edStep = run.GetPropText("QM_ED_STEP") != "0";
  return context;
}

// A face shows the element's variant index rather than its variant. An in-line element of variant
// 0 whose active state is 2 is listed as variant 1; any other element shows GetVariant as it is.
int CCharacteristicsPage::CurrentVariant(const CDev& element) const {
  if (m_face) return element.GetVariantIndex();
  if (element.GetKind() == CDev::kInLine && element.GetVariant() == 0 && element.GetActive() == 2)
    return 1;
  return element.GetVariant();
}

void CCharacteristicsPage::DoLoad() {
  CDev& element = *GetElement();
  // Every field is reset first, so an element without a run leaves an empty list, no choice and no
  // options.
  m_entries.clear();
  m_references.clear();
  m_choice = -1;
  m_pending = false;
  m_note = 0;
  m_noteRed = false;
  m_optionBox = EOptionBox::kNone;
  m_optionEnabled = true;
  m_polarityShown = m_polarityEnabled = false;
  m_bitButton = m_faceButton = false;
  m_bitButtonMessage = 0;
  m_kitShown = m_kitEnabled = false;
  m_kitPosition = m_kitLimit = m_kitLength = 0;
  if (element.GetRun() == nullptr) return;
  const CElementSelection& selection = CElementSelection::Of(element);
  // The element counts as a face only when the selection holds this very element and a face index
  // from 0 to kFaceCount - 1.
  m_face = selection.Element() == &element && selection.Face() >= 0 &&
           selection.Face() < CDev::kFaceCount;
  const CContext context = Context(element);
  // A built run's elements keep their variants; only a face with two references of its
  // own may choose between them (FillEntries).
  m_listEnabled = GetVariant() == 0 && !context.built;
  // Runs before CurrentVariant, so a variant reset here is the one the list then looks for.
  ResetRefusedVariant(element, context);
  m_variant = CurrentVariant(element);
  FillEntries(element, context);
  // FillEntries found no entry for the variant. A face on a built run, or with a nonzero
  // GetVariant() of the page, gets an extra entry with code -1 that shows only kMsgUnknownVariant.
  // That entry becomes the choice, which keeps ChooseDefault from replacing it.
  if (m_choice < 0 && (GetVariant() != 0 || context.built) && m_face) {
    m_entries.push_back({-1, {}, kMsgUnknownVariant});
    m_choice = static_cast<int>(m_entries.size()) - 1;
  }
  if (m_face) {
    LoadFaceOptions(element, context);
    LoadQMFaceOptions(element, context);
  } else {
    LoadWholeOptions(element, context);
  }
  // New ends, feeds and units take a listed variant when they are made, so that opening
  // their page changes nothing; an element whose variant the list lacks gets the default.
  if (m_choice < 0) ChooseDefault(element);
  // With a pending default, -1 is kept as the loaded choice; no entry index is negative, so the
  // default always differs from it.
  m_loadedChoice = m_pending ? -1 : m_choice;
}

void CCharacteristicsPage::FillEntries(const CDev& element, const CContext& context) {
  // A run without a code table leaves the list empty. Column 0 of a row is its group, column 1 its
  // code and column 2 its text.
  const std::vector<CCodeRow>* rows = element.GetRun()->GetCodeTable();
  if (rows == nullptr) return;
  for (const CCodeRow& row : *rows) {
    const int code = Whole(row.texts[1]);
    if (!Offers(element, context, row, code)) continue;
    CEntry entry{code, row.texts[2], SuffixOf(element, context, code % 100)};
    // Only the first offered row whose variant matches becomes the choice; code 305, for example,
    // matches variant 5. Later rows with the same variant are listed but not chosen here.
    if (entry.Variant() == m_variant && m_choice < 0) m_choice = static_cast<int>(m_entries.size());
    m_entries.push_back(std::move(entry));
  }
}

bool CCharacteristicsPage::Offers(const CDev& element, const CContext& context, const CCodeRow& row,
                                  int code) {
  const int group = Whole(row.texts[0]);
  const int variant = code % 100;
  if (m_face) {
    if (group != 1) return false;
    // Two exclusions for faces: code 2 on a QPA of rating 99, and code 4 on a QD range of rating
    // 16 or on QDT.
    if (context.catalog == "QPA" && context.rating == 99 && code == 2) return false;
    if (context.catalog.starts_with("QD") && code == 4 &&
        (context.rating == 16 || context.catalog == "QDT"))
      return false;
    // On a built run a face row is offered only when the run has a reference text for that side
    // and variant.
    if (!context.built) return true;
    const std::string reference = element.GetRun()->GetDeviceTextForSide(element, variant);
    if (reference.empty()) return false;
    // Sized one past the current entries, so the reference lands at the index the entry takes when
    // FillEntries pushes it right after this returns true.
    m_references.resize(static_cast<std::size_t>(m_entries.size()) + 1);
    m_references.back() = reference;
    // A choice needs a second reference to choose from.
    if (std::count_if(m_references.begin(), m_references.end(),
                      [](const std::string& text) { return !text.empty(); }) >= 2)
      m_listEnabled = true;
    return true;
  }
  const int kind = element.GetKind();
  if (group != GetKindGroup(kind)) return false;
  if (context.RefusesVariant(*element.GetRun(), kind, variant)) return false;
  if (row.texts[3].starts_with("QMPackage") && !OffersPackage(element, row.texts[3])) return false;
  // A QM end offers variant 10 only with direction 2 or 3.
  if (context.catalog.starts_with("QM") && kind == CDev::kEnd && variant == 10 &&
      element.GetDirection() != 2 && element.GetDirection() != 3)
    return false;
  // Group 7 rows with a code of 2 or more wait for a built run; the test is on the whole code, not
  // its variant.
  return !(group == 7 && code >= 2 && !context.built);
}

bool CCharacteristicsPage::OffersPackage(const CDev& element, std::string_view tag) const {
  (void)tag;
  const int direction = element.GetDirection();
  // Only directions 2 and 3 get a package. The Design setting QMpackAbove offers it for both.
  // Otherwise direction 2 needs a neighbour on that side and direction 3 needs none, and without
  // an app the neighbour test decides.
  if (direction != 2 && direction != 3) return false;
  const CDorneApp* app = CRunEnvironment::Instance().App();
  if (app != nullptr && app->ReadProfileInt("Design", "QMpackAbove", 0) != 0) return true;
  const bool neighbour = element.GetNeighbour(direction) != nullptr;
  return direction == 2 ? neighbour : !neighbour;
}

int CCharacteristicsPage::SuffixOf(const CDev& element, const CContext& context,
                                   int variant) const {
  const int kind = element.GetKind();
  if (!m_face && kind == CDev::kEnd) {
    // Suffixes go to whole ends only: QM marks variants 2 and 3, QJ marks 3 and 5, as lower and
    // upper.
    if (context.catalog.starts_with("QM") && (variant == 2 || variant == 3))
      return variant == 2 ? kMsgLowerSuffix : kMsgUpperSuffix;
    if (context.catalog.starts_with("QJ") && (variant == 3 || variant == 5))
      return variant == 3 ? kMsgLowerSuffix : kMsgUpperSuffix;
  }
  // This test reads the element, not the entry, so every entry of such an in-line unit carries the
  // unit suffix.
  if (!m_face && kind == CDev::kInLine && element.GetVariant() == 0 &&
      element.GetVariantIndex() == 3)
    return kMsgUnitSuffix;
  return 0;
}

void CCharacteristicsPage::ResetRefusedVariant(CDev& element, const CContext& context) {
  // Faces are never reset, and neither is an element whose variant the range still offers.
  if (m_face || !context.RefusesVariant(*element.GetRun(), element.GetKind(), element.GetVariant()))
    return;
  // A variant the range no longer offers for this rating goes back to the plain one.
  element.SetStyle(element.GetStyle() & 0x00FFFF00u);
  // The mask clears the lowest and highest byte of both style words.
  element.SetStyle2(element.GetStyle2() & 0x00FFFF00u);
}

void CCharacteristicsPage::LoadWholeOptions(const CDev& element, const CContext& context) {
  if (element.GetKind() == CDev::kInLineVariant) LoadInLineOptions(element, context);
  if (element.GetKind() == CDev::kEnd) LoadEndOptions(element, context);
  if (element.GetKind() == CDev::kInLine) LoadKit(element, context);
}

void CCharacteristicsPage::LoadInLineOptions(const CDev& element, const CContext& context) {
  const int variant = element.GetVariant();
  m_note = kMsgInLineNote;
  if ((variant == 7 || variant == 8) && !context.catalog.starts_with("QG")) {
    m_optionBox = EOptionBox::kNoText;
    m_optionMessage = kMsgNoTextBox;
    // Checked when the element has no NOTEXT field or an empty one.
    m_optionChecked = element.GetFieldText("NOTEXT").value_or("").empty();
  }
  if (variant >= 9 && variant <= 12) {
    m_bitButton = true;
    // Variant 11 on an unbuilt run relabels the button; other variants keep the window's default
    // label.
    if (variant == 11 && !context.built) m_bitButtonMessage = kMsgOtherBitButton;
  }
  if (context.catalog.starts_with("QP") && variant == 4) {
    m_polarityShown = true;
    m_polarityEnabled = !context.built;
    m_polarityCaption = context.built ? 0 : kMsgPolarityCaption;
    // A POL field reading 5 selects the second arrangement, matching kPolarities; anything else, a
    // missing field included, selects the first.
    m_polarityIndex = Whole(element.GetFieldText("POL").value_or("")) == 5 ? 1 : 0;
  }
  if (context.catalog.starts_with("QP") && (variant == 3 || variant == 4) && context.built)
    m_bitButton = true;
}

void CCharacteristicsPage::LoadEndOptions(const CDev& element, const CContext& context) {
  const int variant = element.GetVariant();
  const bool qm = context.catalog.starts_with("QM");
  const bool qg = context.catalog.starts_with("QG");
  // The end note covers QJ variants 3 and 5, QM 2, 3 and 6, and QG 2 and 3.
  if ((context.catalog.starts_with("QJ") && (variant == 3 || variant == 5)) ||
      (qm && (variant == 2 || variant == 3 || variant == 6)) ||
      (qg && (variant == 2 || variant == 3)))
    m_note = kMsgEndNote;
  if (context.catalog == "QMA" && (variant == 8 || variant == 9) && !context.built) {
    m_bitButton = true;
    m_bitButtonMessage = kMsgOtherBitButton;
  }
  if (qm && variant == 4) {
    m_optionBox = EOptionBox::kNoText;
    m_optionMessage = kMsgQMNoTextBox;
    m_optionChecked = element.GetFieldText("NOTEXT").value_or("").empty();
  }
  if (qg && variant == 7) {
    // QG variant 7 shows the note in red with the warning icon.
    m_note = kMsgRedNote;
    m_noteRed = true;
  }
}

void CCharacteristicsPage::LoadFaceOptions(const CDev& element, const CContext& context) {
  if (context.catalog == "QJF" && !context.built) m_faceButton = true;
  const CRun& run = *element.GetRun();
  const int spk = Whole(run.GetPropText("SPK"));
  // The run's SPK steers the box. 0 hides it and 1 shows it checked and locked. Above 1 it is
  // enabled and follows the element's own SPK field, so SPK 2 with a field of 0 shows it enabled
  // and cleared.
  if (context.catalog == "QPA" && !context.built && spk != 0) {
    m_optionBox = EOptionBox::kSpk;
    m_optionMessage = kMsgSpkBox;
    m_optionChecked = spk == 1 || Whole(element.GetFieldText("SPK").value_or("")) != 0;
    m_optionEnabled = spk > 1;
  }
}

void CCharacteristicsPage::ChooseDefault(const CDev& element) {
  if (m_entries.empty()) return;
  // An end listing two or more entries takes the second; any other element takes the first. An
  // empty list leaves no choice and nothing pending.
  m_choice = element.GetKind() == CDev::kEnd && m_entries.size() > 1 ? 1 : 0;
  m_pending = true;
}
