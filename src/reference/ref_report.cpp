/*
 * Builds the cells of the item report of one record of a reference project. WriteLineReport turns
 * a row and a column into text and a value. Item rows come from ReportRows, which puts a group
 * label before the first item of each kind 0 to 5; total rows come from TotalCell, which sums
 * amounts or labour. Money is held in hundredths and unit prices in ten-thousandths, printed by
 * RefHundredthsText and RefUnitPriceText. ComputeLineTotals fills record 0 with the selected
 * lines' items, their kinds complemented, and a view with workingSums reads those for the
 * selection total, so it must run first.
 */
#include "reference/ref_report.h"

#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "app/message_text.h"
#include "platform/number_text.h"
#include "reference/ref_catalogue.h"

namespace {

constexpr int kMsgRefHeadReference = 31446;
constexpr int kMsgRefHeadSecondReference = 31520;
constexpr int kMsgRefHeadDesignation = 61451;
constexpr int kMsgRefHeadUnitPrice = 31533;
constexpr int kMsgRefHeadQuantity = 31456;
constexpr int kMsgRefHeadAmount = 31538;
constexpr int kMsgRefHeadLabour = 31519;
constexpr int kMsgRefLineTotal = 31132;  // %1 the line quantity
constexpr int kMsgRefZoneFeed = 32012;
constexpr int kMsgRefZoneStraight = 32018;
constexpr int kMsgRefZoneSupplementary = 32020;
constexpr int kMsgRefZoneTapOff = 32023;
constexpr int kMsgRefZoneLuminaireConnectors = 32028;
constexpr int kMsgRefZoneLightBoxes = 32268;
constexpr int kMsgRefZoneFixing = 32032;
constexpr int kMsgRefZoneLuminaireFixing = 32039;
constexpr int kMsgRefZoneLuminaireLine = 32087;
constexpr int kMsgRefZoneLuminaireOptions = 32211;

// Indexed by column, so the header row reads its heading straight from the column number; column 7
// has no heading and gives no cell.
constexpr std::array<int, 7> kHeadings = {
    kMsgRefHeadReference, kMsgRefHeadSecondReference, kMsgRefHeadDesignation, kMsgRefHeadUnitPrice,
    kMsgRefHeadQuantity,  kMsgRefHeadAmount,          kMsgRefHeadLabour};

// Marks the start of the second reference inside an item's reference; the report cuts column 0 at
// its leading "\n\r" and column 1 takes the text after the whole mark.
constexpr std::string_view kSecondReferenceMark = "\n\r / ";

// One row of the item part: a group label (item null) or an item.
struct CReportRow {
  int labelKind = -1;
  const CRefItemNode* item = nullptr;
};

// The set lets each kind 0 to 5 get a single label, placed before its first item even when items
// of that kind are not contiguous. For items of kinds 1, 1, 4 the rows are label 1, item, item,
// label 4, item.
std::vector<CReportRow> ReportRows(const CRefLine& line) {
  std::vector<CReportRow> rows;
  std::set<int> labelled;
  for (const CRefItemNode& item : line.Items()) {
    // The merged items of a selection keep complemented kinds, which have no label.
    if (item.kind >= 0 && item.kind <= 5 && labelled.insert(item.kind).second)
      rows.push_back({item.kind, nullptr});
    rows.push_back({-1, &item});
  }
  return rows;
}

// Kinds 1 and 5 read differently for QFP lines, and kind 3 depends on group 3 and line mode 3; any
// kind outside 0 to 4 takes the last caption.
int LabelMessage(const CRefLine& line, int kind) {
  const bool luminaires = line.productKind == kRefProductQFP;
  switch (kind) {
    case 0: return kMsgRefZoneFeed;
    case 1: return luminaires ? kMsgRefZoneLuminaireLine : kMsgRefZoneStraight;
    case 2: return kMsgRefZoneSupplementary;
    case 3:
      if (line.group != 3) return kMsgRefZoneTapOff;
      return line.lineMode == 3 ? kMsgRefZoneLightBoxes : kMsgRefZoneLuminaireConnectors;
    case 4: return kMsgRefZoneFixing;
    default: return luminaires ? kMsgRefZoneLuminaireOptions : kMsgRefZoneLuminaireFixing;
  }
}

// Puts the argument in place of the first "%1"; a message without one gets the argument appended
// after a blank.
std::string WithArgument(int message, const std::string& argument) {
  std::string text = StringText(message);
  const std::size_t at = text.find("%1");
  if (at == std::string::npos) return text + " " + argument;
  return text.replace(at, 2, argument);
}

// Inserts a blank every three digits counting from the right: 1234567 gives "1 234 567", and a
// number of three digits or fewer stays as it is.
std::string GroupedDigits(std::uint64_t value, bool grouped) {
  std::string digits = std::to_string(value);
  if (!grouped) return digits;
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<std::size_t>(at), 1, ' ');
  return digits;
}

// Left-pads with zeros to the width, so 5 at width 2 gives "05". A value already wider is left
// whole.
std::string FractionDigits(std::uint64_t value, int width) {
  std::string digits = std::to_string(value);
  return std::string(static_cast<std::size_t>(width) - std::min<std::size_t>(digits.size(), width),
                     '0') +
         digits;
}

// Matches the complemented kind ~1 as well, so QFP lengths merged into the working record still
// get their metre mark.
bool IsLength(const CRefItemNode& item) {
  return item.reference.starts_with("QFP") && (item.kind == 1 || item.kind == ~1);
}

// The returned value is what exports read instead of the text: the price in hundredths, the bare
// quantity or the amount. Text columns return kRefReportText.
std::int64_t ItemCell(const CRefReportView& view, const CRefItemNode& item, int column,
                      std::string& text) {
  const std::size_t mark = item.reference.find("\n\r");
  switch (column) {
    case 0: text = item.reference.substr(0, mark); return kRefReportText;
    case 1: {
      const std::size_t second = item.reference.find(kSecondReferenceMark);
      text = second == std::string::npos
                 ? ""
                 : item.reference.substr(second + kSecondReferenceMark.size());
      return kRefReportText;
    }
    case 2: text = item.designation; return kRefReportText;
    // The unit price is in ten-thousandths, so dividing by 100 gives hundredths; a price of 12345
    // returns 123.
    case 3:
      text = RefUnitPriceText(item.unitPrice, view.decimal, view.grouped);
      return item.unitPrice / 100;
    case 4:
      text = std::to_string(item.quantity);
      // Shorter quantities carry a blank before "m": 12 prints "12 m", 1500 prints "1500m".
      if (IsLength(item)) text += item.quantity < 1000 ? " m" : "m";
      return item.quantity;
    case 5: {
      const std::int64_t amount = RefItemAmount(item);
      text = RefHundredthsText(amount, view.decimal, view.grouped);
      return amount;
    }
    case 6: {
      // Widened to 64 bits before multiplying, so labour times quantity cannot overflow int.
      const std::int64_t labour = std::int64_t{item.labour} * item.quantity;
      text = RefHundredthsText(labour, view.decimal, view.grouped);
      return labour;
    }
    default: return kRefReportNoCell;
  }
}

// Every sum of amounts stops at the ends of 64 bits: a line of many items at the largest
// price and quantity would wrap to a negative total.
std::int64_t SaturatedSum(std::int64_t a, std::int64_t b) {
  std::int64_t sum = 0;
  // A signed overflow can only happen when both operands share a sign, so b's sign decides which
  // end to stop at.
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<std::int64_t>::max()
               : std::numeric_limits<std::int64_t>::min();
}

// Column 5 sums item amounts; any other column sums labour multiplied by quantity.
std::int64_t SumOver(const CRefLine& line, int column) {
  std::int64_t sum = 0;
  for (const CRefItemNode& item : line.Items())
    sum = SaturatedSum(
        sum, column == 5 ? RefItemAmount(item) : std::int64_t{item.labour} * item.quantity);
  return sum;
}

bool ValidLine(int index) { return index >= 0 && index < CRefProject::kLineCount; }

// Only column 4 carries the total's title, either the line quantity or the selection name, and
// only columns 5 and 6 carry sums. Selected indexes outside the project are skipped.
std::int64_t TotalCell(const CRefReportView& view, int row, int column, std::string& text) {
  const CRefProject& project = *view.project;
  const CRefLine& line = project.lines[static_cast<std::size_t>(view.current)];
  if (column == 4) {
    text = row == kRefReportLineTotal
               ? WithArgument(kMsgRefLineTotal, std::to_string(line.lineQuantity))
               : WithArgument(view.selectionTotal, view.selectionName);
    return kRefReportText;
  }
  if (column != 5 && column != 6) return kRefReportNoCell;
  std::int64_t sum = 0;
  if (row == kRefReportLineTotal) sum = SumOver(line, column);
  else if (view.workingSums) sum = SumOver(project.lines[0], column);
  else
    for (int index : view.selection)
      if (ValidLine(index))
        sum = SaturatedSum(sum, SumOver(project.lines[static_cast<std::size_t>(index)], column));
  text = RefHundredthsText(sum, view.decimal, view.grouped);
  return sum;
}

}  // namespace

// An amount set on the item, as ComputeLineTotals does for merged rows, takes precedence over unit
// price times quantity.
std::int64_t RefItemAmount(const CRefItemNode& item) {
  return item.amount.value_or(RefPricedAmount(item.unitPrice, item.quantity));
}

std::string RefHundredthsText(std::int64_t value, char decimal, bool grouped) {
  // Negating through unsigned keeps the magnitude of the smallest int64 defined. -12345 gives
  // magnitude 12345, printed as "-123.45".
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return (value < 0 ? "-" : "") + GroupedDigits(magnitude / 100, grouped) + decimal +
         FractionDigits(magnitude % 100, 2);
}

std::string RefUnitPriceText(std::int64_t value, char decimal, bool grouped) {
  // A price that is a whole number of hundredths prints with two decimals: 12500 prints "1.25".
  if (value % 100 == 0) return RefHundredthsText(value / 100, decimal, grouped);
  const std::uint64_t magnitude =
      value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  const std::uint64_t fraction = magnitude % 10000;
  // One trailing zero is dropped and no more: 12340 prints "1.234", while 12345 prints "1.2345".
  const std::string decimals =
      magnitude % 10 == 0 ? FractionDigits(fraction / 10, 3) : FractionDigits(fraction, 4);
  return (value < 0 ? "-" : "") + GroupedDigits(magnitude / 10000, grouped) + decimal + decimals;
}

std::int64_t WriteLineReport(const CRefReportView& view, int row, int column, std::string& text) {
  text.clear();
  // The text is cleared first, so every code that returns no text leaves it empty.
  if (!view.project || !ValidLine(view.current)) return kRefReportNoCell;
  if (row < kRefReportSelectionTotal || column < 0 || column > 7) return kRefReportNoCell;
  const bool secondReferences = (view.refs & 1) != 0;
  // The second reference and the unit price share one place: bit 0 of refs shows one and hides the
  // other.
  if ((column == 1 && !secondReferences) || (column == 3 && secondReferences))
    return kRefReportHidden;
  if (row == kRefReportHeader) {
    if (column >= static_cast<int>(kHeadings.size())) return kRefReportNoCell;
    text = StringText(kHeadings[static_cast<std::size_t>(column)]);
    return kRefReportHeading;
  }
  if (row < 0) return TotalCell(view, row, column, text);
  const CRefLine& line = view.project->lines[static_cast<std::size_t>(view.current)];
  const std::vector<CReportRow> rows = ReportRows(line);
  // Row 10000 is checked before the range test, so it returns the row count instead of being
  // rejected.
  if (row == kRefReportRowCount) return static_cast<std::int64_t>(rows.size());
  if (row > static_cast<int>(rows.size())) return kRefReportNoCell;
  // Item rows are numbered from 1, so row r reads entry r - 1.
  const CReportRow& cell = rows[static_cast<std::size_t>(row - 1)];
  if (cell.item) return ItemCell(view, *cell.item, column, text);
  if (column != 2) return kRefReportLabelCell;
  text = "** " + StringText(LabelMessage(line, cell.labelKind)) + " **";
  // Only the designation column shows the label; its code encodes the kind, so kind 3 returns -13.
  return kRefReportLabel - cell.labelKind;
}

namespace {

// The amount divided by the line's product coefficient (none at 0), held within 64 bits:
// a coefficient near zero gives a quotient beyond them.
std::int64_t DividedAmount(std::int64_t amount, double coefficient) {
  // A coefficient that is zero, negative or NaN leaves the amount undivided.
  if (!(coefficient > 0.0)) return amount;
  const double quotient = std::trunc(static_cast<double>(amount) / coefficient);
  constexpr double kLimit = 9.2e18;  // below 2^63, so the cast is defined
  // Guards the conversion to int64: 1000 at coefficient 0.8 gives 1250, while a quotient beyond
  // the limit stops at the int64 end of its sign.
  if (std::isnan(quotient)) return 0;
  if (quotient >= kLimit) return std::numeric_limits<std::int64_t>::max();
  if (quotient <= -kLimit) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(quotient);
}

}  // namespace

void ComputeLineTotals(CRefProject& project, const std::vector<int>& selection,
                       const CRefArticles* individualQuantities) {
  // Record 0 is cleared and refilled each call; the loop skips index 0, so it never merges into
  // itself.
  CRefLine& working = project.lines[0];
  working.Assign(nullptr);
  std::vector<CRefItemNode> merged;
  // A merged row's amount is the sum of the amounts of the lines' items it merges, so
  // that the totals add up to the lines' to the cent whatever their coefficients.
  std::map<std::pair<std::string, int>, std::int64_t> amounts;
  std::int64_t raw = 0, divided = 0;
  for (int index : selection) {
    if (index <= 0 || index >= CRefProject::kLineCount) continue;
    const CRefLine& line = project.lines[static_cast<std::size_t>(index)];
    std::int64_t amount = 0;
    for (CRefItemNode item : line.Items()) {
      amount = SaturatedSum(amount, RefItemAmount(item));
      // Complementing makes every merged kind negative, so ReportRows adds no labels, and a row of
      // kind 1 is told apart from a line's own row of that kind.
      item.kind = ~item.kind;
      std::int64_t& merging = amounts[{item.reference, item.kind}];
      merging = SaturatedSum(merging, RefItemAmount(item));
      merged.push_back(std::move(item));
    }
    const int kind = line.productKind;
    const double coefficient =
        kind >= 0 && kind < kRefProductCount ? project.priceSettings.productCoefs[kind][0] : 0.0;
    raw = SaturatedSum(raw, amount);
    divided = SaturatedSum(divided, DividedAmount(amount, coefficient));
  }
  working.AddItemNodes(merged);
  for (std::size_t i = 0; i < working.Items().size(); ++i) {
    const CRefItemNode& node = working.Items()[i];
    // Every working node of a given reference and complemented kind gets the amount summed over
    // all selected lines.
    working.SetItemAmount(i, amounts[{node.reference, node.kind}]);
  }
  // raw over divided gives the overall coefficient: 1000 raw at coefficient 2 divides to 500, and
  // the comment reads 2. Nothing divided gives 0.
  const double overall =
      divided == 0 ? 0.0 : static_cast<double>(raw) / static_cast<double>(divided);
  working.comment = PrecisionText(overall, std::chars_format::general, 3);
  if (individualQuantities) ApplyIndividualQuantities(working, *individualQuantities);
}
