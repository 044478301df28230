/*
 * Reads and writes the named fields that a CDev shows: fixed texts, its properties, and prices,
 * weights and laying times computed from catalogue properties, the bill line's quantity and the
 * document's sales coefficient. CFieldReader resolves a name by recursion through Text. It caches
 * the line quantity and each row of kComputed, so a batch read through GetFieldTexts works each
 * out at most once. SetFieldText maps some computed names back to the value they come from, and
 * sends the rest to the element's own texts or properties. Formats are applied through
 * CNumberFormat, and a format that fails to parse gives an empty text.
 */
#include "model/bom/bom_grid.h"
#include "model/element/dev.h"
#include "platform/number_format.h"
#include "model/run/run.h"
#include "model/document/run_document.h"

#include "platform/text_conversions.h"

#include <array>
#include <cmath>
#include <iterator>

namespace {

// The formats of the fields below, parsed once: every priced line shows several.
constexpr std::string_view kFormats[] = {"%.1f%%", "%.2f", "%.3f", "%.4f", "%.4g", "%.4g%%"};

// The listed formats are parsed once, on the first call, into a static table; any other format is
// parsed on every call. A format that fails to parse yields an empty string rather than no value.
std::string Format(std::string_view format, double value) {
  static const auto parsed = [] {
    std::array<std::optional<CNumberFormat>, std::size(kFormats)> made;
    for (std::size_t i = 0; i < made.size(); ++i) made[i] = CNumberFormat::Parse(kFormats[i]);
    return made;
  }();
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    if (kFormats[i] == format) return parsed[i] ? parsed[i]->Apply(value) : std::string();
  }
  const std::optional<CNumberFormat> other = CNumberFormat::Parse(format);
  return other ? other->Apply(value) : std::string();
}

// A computed field: its base field, its second value (none, the line's quantity, or
// "CoefVente" with 1 in its place when absent), and how the value is made.
enum class Second { None, Quantity, SalesCoef };

// One row of kComputed. The value is the base field's text, read as a number, times `factor`;
// then, depending on `second`, times the line quantity or CoefVente; then formatted.
struct ComputedField {
  std::string_view name;
  std::string_view base;
  Second second;
  double factor;
  std::string_view format;  // empty: the unit-price format chosen by the base
};

// A row's base can be another computed row, so PrixT reads the already-formatted PrixU text. For
// example, a cost of "12345" gives PrixU 1.2345 as "1.2345"; with quantity 3, PrixT is 3.7035,
// shown as "3.70". A property with a row's name hides that row, because Text checks properties
// first.
constexpr ComputedField kComputed[] = {
    {"PrixU", "HBv2_Std_Cost", Second::None, 0.0001, ""},
    {"PrixT", "PrixU", Second::Quantity, 1.0, "%.2f"},
    {"CoefVente", "HBv2_Std_Discount", Second::None, 1.0, "%.4g"},
    {"PrixV", "PrixT", Second::SalesCoef, 1.0, "%.2f"},
    {"TPoseU", "HBv2_Std_Labor", Second::None, 0.01, "%.2f"},
    {"TPoseT", "TPoseU", Second::Quantity, 1.0, "%.2f"},
    {"PoidsU", "HBv2_Weight", Second::None, 0.001, "%.3f"},
    {"PoidsT", "PoidsU", Second::Quantity, 1.0, "%.3f"},
};

// The number of decimals follows the trailing zeros of the base integer: 12345 gives "%.4f", 12340
// gives "%.3f", and 12300 gives "%.2f". After the factor of 0.0001, each format shows exactly the
// digits that are not zero.
std::string_view UnitPriceFormat(std::string_view baseText) {
  const int value = TextToInt(baseText);
  if (value % 10 != 0) return "%.4f";
  if (value % 100 != 0) return "%.3f";
  return "%.2f";
}

}  // namespace

namespace {

// Returns the document's sales coefficient widened from float, or 1.0 when the element has no
// document.
double SalesCoefficient(const CDev& element) {
  const CRunDocument* document = element.GetDocument();
  return document != nullptr ? static_cast<double>(document->GetSalesCoefficient()) : 1.0;
}

// Reads fields of one element, as GetFieldText gives each: the quantity of the element's
// bill line and each computed field are worked out once for all the fields read through
// one reader, since a priced line's total, sale price, weight and laying time each stand
// on the line's quantity, and the sale price on the total. The element must not change
// while the reader is in use.
class CFieldReader {
 public:
  explicit CFieldReader(const CDev& element) : m_element(element) {}

  std::optional<std::string> Text(std::string_view name);

 private:
  std::optional<std::string> Computed(std::size_t index);
  std::optional<std::string> Compute(const ComputedField& field);
  std::optional<double> LineQuantity();

  const CDev& m_element;
  // The outer optional records whether the lookup has been made. The inner one holds the quantity,
  // or stays empty when none was found.
  std::optional<std::optional<double>> m_lineQuantity;
  // One slot per kComputed row. The outer optional marks the row as worked out; the inner holds
  // its text, or no value.
  std::array<std::optional<std::optional<std::string>>, std::size(kComputed)> m_computed;
};

std::optional<double> CFieldReader::LineQuantity() {
  if (m_lineQuantity) return *m_lineQuantity;
  // The slot is marked before the lookup, so a missing run, bill line or quantity field is
  // remembered as no quantity and is not looked up again.
  m_lineQuantity.emplace();
  const CRun* run = m_element.GetRun();
  if (run == nullptr) return std::nullopt;
  const int row = run->GetBOM().FindLine(m_element.GetReference());
  if (row < 0) return std::nullopt;
  const std::optional<std::string> text =
      run->GetBOM().GetLineFieldText(row, CBOMGrid::kKindQuantity);
  if (text) *m_lineQuantity = TextToDouble(*text);
  return *m_lineQuantity;
}

std::optional<std::string> CFieldReader::Computed(std::size_t index) {
  std::optional<std::optional<std::string>>& kept = m_computed[index];
  // Compute may read other rows through Text, which fills their slots in turn. PrixV, for example,
  // fills PrixT and PrixU.
  if (!kept) kept = Compute(kComputed[index]);
  return *kept;
}

// No value comes back when the base field has none, or when a quantity-based row has no line
// quantity. A missing CoefVente counts as 1.
std::optional<std::string> CFieldReader::Compute(const ComputedField& field) {
  const std::optional<std::string> base = Text(field.base);
  if (!base) return std::nullopt;
  double value = TextToDouble(*base) * field.factor;
  if (field.second == Second::Quantity) {
    const std::optional<double> quantity = LineQuantity();
    if (!quantity) return std::nullopt;
    value *= *quantity;
  } else if (field.second == Second::SalesCoef) {
    const std::optional<std::string> coef = Text("CoefVente");
    value *= coef ? TextToDouble(*coef) : 1.0;
  }
  return Format(field.format.empty() ? UnitPriceFormat(*base) : field.format, value);
}

// Names are tried in a fixed order. The fixed texts and the two global fields come first, then
// PrixVR; then a property of that exact name, which hides any later meaning of the name. Computed
// rows, Remise, PrixVU and the mapped catalogue names are reached only when no such property
// exists.
std::optional<std::string> CFieldReader::Text(std::string_view name) {
  const CDev& element = m_element;
  if (name == "Ref") return element.GetReference();
  if (name == "Comment") return element.GetComment();
  if (name == "Calibre") return element.GetCalibre();
  // With a coefficient of 0.85, CoefGlob reads "0.850" and RemiseGlob reads (1 - 0.85) * 100 = 15,
  // shown as "15.0%".
  if (name == "CoefGlob") return Format("%.3f", SalesCoefficient(element));
  if (name == "RemiseGlob") return Format("%.1f%%", (1.0 - SalesCoefficient(element)) * 100.0);
  if (name == "PrixVR") {
    const std::optional<std::string> price = Text("PrixV");
    if (!price) return std::nullopt;
    // PrixVR is PrixV times the document's coefficient. For example, PrixV "100.00" with a
    // coefficient of 0.85 gives "85.00".
    return Format("%.2f", TextToDouble(*price) * SalesCoefficient(element));
  }
  if (const CProp* prop = element.FindProp(name)) return prop->GetValue();
  for (std::size_t i = 0; i < std::size(kComputed); ++i) {
    if (kComputed[i].name == name) return Computed(i);
  }
  if (name == "Remise") {
    const std::optional<std::string> coef = Text("CoefVente");
    if (!coef) return std::nullopt;
    // A CoefVente of 0.8 gives (1 - 0.8) * 100 = 20, shown as "20%" by %.4g.
    return Format("%.4g%%", (1.0 - TextToDouble(*coef)) * 100.0);
  }
  if (name == "PrixVU") {
    const std::optional<std::string> unit = Text("PrixU");
    if (!unit) return std::nullopt;
    const std::optional<std::string> coef = Text("CoefVente");
    const double sales = coef ? TextToDouble(*coef) : 1.0;
    // The unit sale price applies both the line's CoefVente (1 when absent) and the document-wide
    // coefficient to PrixU.
    return Format("%.2f", TextToDouble(*unit) * sales * SalesCoefficient(element));
  }
  if (name == "ENumber" || name == "Designation") {
    const CProp* prop = element.FindProp(name == "ENumber" ? "HBv2_ENumber" : "HBv2_Designation");
    return prop != nullptr ? std::optional(prop->GetValue()) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

// Each call builds a new reader, so nothing is cached from one call to the next. Use GetFieldTexts
// to read several fields of one element together.
std::optional<std::string> CDev::GetFieldText(std::string_view name) const {
  return CFieldReader(*this).Text(name);
}

// `texts` must hold at least as many entries as `names`. One reader serves the whole batch, so
// shared quantities and computed rows are worked out once.
void CDev::GetFieldTexts(std::span<const std::string_view> names,
                         std::span<std::optional<std::string>> texts) const {
  CFieldReader reader(*this);
  for (std::size_t i = 0; i < names.size(); ++i) texts[i] = reader.Text(names[i]);
}

// Returns whether the element changed. The document is marked modified before any check, so it is
// marked even when the name is refused or the text is unchanged.
bool CDev::SetFieldText(std::string_view name, std::string_view text) {
  CRunDocument* document = GetDocument();
  if (document != nullptr) document->SetModified();
  if (name == "PrixVR") return false;
  if (name == "RemiseGlob" || name == "CoefGlob") {
    const double value = TextToDouble(text);
    // RemiseGlob is a percentage: 15 becomes (100 - 15) * 0.01 = 0.85. CoefGlob is taken as it is.
    // Both set the one coefficient shared by the whole document.
    const double coef = name == "CoefGlob" ? value : (100.0 - value) * 0.01;
    if (document != nullptr) document->SetSalesCoefficient(static_cast<float>(coef));
    // A change to the global coefficient renumbers the run's bill lines from 0.
    if (m_run != nullptr) m_run->GetBOM().NumberLines(0);
    return true;
  }
  if (name == "Remise") {
    // Remise is stored as its CoefVente: 20 becomes "0.8", following the same rule as Text's
    // Remise read.
    SetPropValue("CoefVente", Format("%.4g", (100.0 - TextToDouble(text)) * 0.01));
    return true;
  }
  if (name == "Ref") {
    // The file's placeholder for the default text would come back as that text.
    if (m_reference == text || (text == kGenericRef && !IsManualRecord())) return false;
    SetReference(std::string(text));
    // Any accepted change of reference, comment, calibre or property sets m_edited.
    m_edited = 1;
    return true;
  }
  if (name == "Comment" || name == "Calibre") {
    if ((name == "Comment" ? GetComment() : GetCalibre()) == text) return false;
    if (name == "Comment") m_extras.SetComment(text);
    else m_extras.SetCalibre(text);
    m_edited = 1;
    return true;
  }
  // Any other name is written as a property. The element counts as edited only when SetPropValue
  // reports a change.
  const bool changed = SetPropValue(name, text);
  if (changed) m_edited = 1;
  return changed;
}

// Writes the calibre over the reference starting at index 3, stopping at the end of either string.
// Reference "ABCDEFG" with calibre "12" becomes "ABC12FG"; a reference of 3 characters or fewer is
// left unchanged.
void CDev::OverlayRefCode(std::string& reference) const {
  const std::string& calibre = GetCalibre();
  for (std::size_t i = 0; i < calibre.size() && 3 + i < reference.size(); ++i) {
    reference[3 + i] = calibre[i];
  }
}
