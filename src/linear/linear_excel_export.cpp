/*
 * Builds the spreadsheet exchange file of a linear project as text lines in a CXlExportFile.
 * WriteExcelExchangeFile first runs SumLineTotals, which prices each line's weight column again
 * and sets its LineWeight. It then writes the project keys with the all-lines totals, and for each
 * line of the enabled groups its keys and its item table. The line fields print LineWeight, so
 * they must come after SumLineTotals. Every cell is taken from
 * CLinearPriceTable::FormatDesignation, the same source the window uses.
 */
#include "linear/linear_excel_export.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "app/external_process.h"
#include "app/message_text.h"
#include "app/profile.h"
#include "linear/linear_price_table.h"
#include "linear/linear_pricing.h"
#include "linear/linear_slots.h"
#include "linear/linear_tables.h"
#include "platform/number_text.h"

namespace {

constexpr int kMsgGroup0 = 31001, kMsgGroup1 = 31002, kMsgGroup2 = 31003, kMsgGroup3 = 31123;
// Indexed by line.Group; LineDesignation checks the group is 0..3 before it reads.
constexpr int kMsgGroupCaptions[kLinearGroupCount] = {kMsgGroup0, kMsgGroup1, kMsgGroup2,
                                                      kMsgGroup3};

std::string FormatFixed(double value, int decimals) { return FixedDecimalText(value, decimals); }

// Conductor counts 12..17 map to entries 0..5, so 14 gives "3L+N+PER", or "L+N+PE/L+N+PE" in group
// 3. Any other count gives an empty text, and the designation then ends without a conductor part.
std::string ConductorText(int conductors, int group) {
  static constexpr const char* kTexts[6] = {"3L+PE",     "3L+N+PE",  "3L+N+PER",
                                            "3L+N/2+PE", "3L+2N+PE", "3L+2N+PER"};
  static constexpr const char* kGroup3[6] = {"L+N+PE",         "3L+N+PE",         "L+N+PE/L+N+PE",
                                             "3L+N+PE/L+N+PE", "3L+N+PE/3L+N+PE", "3L+2N+PER"};
  if (conductors < 12 || conductors > 17) return {};
  return (group == 3 ? kGroup3 : kTexts)[conductors - 12];
}

std::string LineDesignation(const CLinearLine& line, bool apod) {
  std::string code = LinearProductCode(line.Product, apod);
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The group caption is empty for a group outside 0..3, so the text then starts with " - ".
  std::string text =
      (line.Group >= 0 && line.Group < 4 ? LookupText(kMsgGroupCaptions[line.Group]) : "") + " - " +
      line.Name + " - " + code + " " + std::to_string(line.Rating) + " A";
  const std::string conductors = ConductorText(line.Conductors, line.Group);
  return conductors.empty() ? text : text + " - " + conductors;
}

std::string LineLength(const CLinearLine& line) {
  const auto& s = line.Slots;
  // The lengths are in centimetres and negative slots count as 0. Example: slots 5 and 6 of 1200
  // and 350, plus 3 floors (slot 9) of 400 (slot 10), gives 1550 + 1200 = 2750, written with two
  // decimals as 27.5 m. A sum of 3000 is written as "30". The int64 keeps the product and sum from
  // overflowing int.
  std::int64_t centimetres = std::int64_t{std::max(s[5], 0)} + std::max(s[6], 0);
  if (s[10] > 0 && s[9] > 0) centimetres += static_cast<std::int64_t>(s[10]) * s[9];
  return centimetres % 100 == 0 ? std::to_string(centimetres / 100)
                                : FormatFixed(centimetres / 100.0, 2);
}

int TapOffCount(const CLinearLine& line) {
  int count = 0;
  // The tap-off count is the total of the box quantities packed in every box slot, not the number
  // of filled slots.
  for (int s = kLinearFirstBoxSlot; s < kLinearSlotCount; ++s) count += BoxQuantity(line.Slots[s]);
  return count;
}

std::string Cell(const CLinearPriceTable& table, int row, int column) {
  std::string text;
  table.FormatDesignation(row, column, text);
  return text;
}

void WriteProjectFields(CXlExportFile& file, const CLinearProject& project,
                        const CLinearPriceTable& totals, double weight,
                        const CLinearExportContext& context) {
  WriteXlProjectKeys(file, project, context.profile, project.settings.listTitle,
                     project.settings.listCurrency);
  const auto& p = project;
  // The clamp keeps the index inside listCoefs whatever price list the settings hold.
  const int list = std::clamp(p.settings.priceList, 0, kPriceListCount15 - 1);
  // Row -2 is the total over all lines. Column 3 is the sale price and column 4 the labour time.
  WriteXlExportField(file, "TotalPrice", Cell(totals, -2, 3), kXlNumber);
  WriteXlExportField(file, "Discount", FormatFixed(p.settings.listCoefs[list], 3), kXlNumber);
  WriteXlExportField(file, "TotalLabourTime", Cell(totals, -2, 4), kXlNumber);
  WriteXlExportField(file, "Compil", "#FALSE#", kXlSwitch);
  WriteXlExportField(file, "Packaging", "#FALSE#", kXlSwitch);
  WriteXlExportField(file, "TotalWeight", weight == 0.0 ? "0" : FormatFixed(weight, 2), kXlNumber);
}

// A table with 5 item rows and one identical line has sources 1..5 and -1. Its size line is then
// "5,n", where n is the number of shown columns. Then come four format rows (widths, titles,
// alignment, number formats), one row per source and a closing row of switches. Each row holds
// only the shown columns, in order.
void WriteItemTable(CXlExportFile& file, const CLinearPriceTable& table, int variant,
                    const std::array<bool, 8>& shown) {
  static constexpr const char* kWidths[8] = {"c14", "c1", "c3", "c17", "c11", "c", "c", "c"};
  // The rows and totals the screen shows, but the header, which the titles row gives.
  std::vector<int> sources = table.ShownRows(false);
  sources.erase(sources.begin());
  // The table's size counts every row but the last, which the reader takes as its total.
  file.AddLine(std::to_string(sources.size() - 1) + "," +
               std::to_string(std::count(shown.begin(), shown.end(), true)));
  auto row = [&](const std::function<std::string(int)>& cell) {
    std::string line;
    bool first = true;
    for (int c = 0; c < 8; ++c) {
      if (!shown[c]) continue;
      line += (first ? "" : ",") + cell(c);
      first = false;
    }
    file.AddLine(line);
  };
  row([](int c) { return std::string(kWidths[c]); });
  // Only column 1's title is padded with four blanks.
  row([&](int c) { return XlQuote(Cell(table, 0, c) + (c == 1 ? "    " : "")); });
  row([](int c) { return std::string(c == 0 ? "l" : "r"); });
  row([](int c) { return std::string(c <= 1 ? "\"@\"" : "\" # ##0.00 \""); });
  for (int source : sources) {
    row([&](int c) {
      // Variant 1 blanks the sale price only on item rows. Total rows (negative sources) keep it.
      if (variant == 1 && c == 3 && source > 0) return std::string();
      std::string cell = Cell(table, source, c);
      // A non-empty designation is indented with " - " and padded with 20 blanks. An empty one
      // stays empty, so heading and empty rows show nothing.
      if (c == 0) return XlQuote(cell.empty() ? cell : " - " + cell + std::string(20, ' '));
      return c == 1 ? XlQuote(cell) : cell;
    });
  }
  // Variant 0 switches on columns 2..4. Variant 1 switches off every column.
  row([&](int c) { return std::string(variant == 0 && c >= 2 && c <= 4 ? "#TRUE#" : "#FALSE#"); });
}

void WriteLineFields(CXlExportFile& file, const CLinearLine& line, const CLinearPriceTable& table,
                     bool apod) {
  file.AddLine(XlQuote(line.Name));
  WriteXlExportField(file, "Line", LineDesignation(line, apod), kXlLineText);
  // Row -3 is the line's total times its number of identical lines, so these keys hold the
  // multiplied totals. An empty cell (a negative value) is written as a quoted empty text.
  for (const auto& [key, column] : {std::pair{"LineTotal", 3}, {"LineLabourTime", 4}}) {
    const std::string cell = Cell(table, -3, column);
    WriteXlExportField(file, key, cell.empty() ? "\"\"" : cell, kXlLineValue);
  }
  const std::vector<std::string> remarks = XlTextPieces(line.Comment, 4);
  // The first piece of the comment is written both as Remark and as Remark1.
  WriteXlExportField(file, "Remark", remarks[0], kXlLineText);
  for (int i = 0; i < 4; ++i)
    WriteXlExportField(file, "Remark" + std::to_string(i + 1), remarks[i], kXlLineText);
  WriteXlExportField(file, "Rising", line.Group == 1 ? "#TRUE#" : "#FALSE#", kXlLineValue);
  WriteXlExportField(file, "Length", LineLength(line), kXlLineValue);
  // Slots 7 and 8 are summed as elbows, with negatives as 0.
  WriteXlExportField(
      file, "Elbow",
      std::to_string(std::int64_t{std::max(line.Slots[7], 0)} + std::max(line.Slots[8], 0)),
      kXlLineValue);
  WriteXlExportField(file, "Tapoff", std::to_string(TapOffCount(line)), kXlLineValue);
  // A zero weight, which is the value whenever no tables were open, is left blank here. The
  // project's TotalWeight writes "0" instead.
  WriteXlExportField(file, "LineWeight",
                     line.LineWeight == 0.0 ? "" : FormatFixed(line.LineWeight, 2), kXlLineValue);
}

}  // namespace

// Each key is written as project text. The user keys come from the profile's [User] section and
// are empty texts without a profile.
void WriteXlProjectHeadKeys(CXlExportFile& file, const CProjectFields& project,
                            const CProfile* profile) {
  auto field = [&](const char* key, const std::string& value) {
    WriteXlExportField(file, key, value, kXlProjectText);
  };
  auto user = [&](const char* key) {
    return profile ? profile->ReadProfileText("User", key, "") : std::string();
  };
  const auto& p = project;
  field("FolderNo", p.Property("NumAff"));
  field("FollowedBy", p.Property("Creator"));
  field("UserName", user("Name"));
  field("UserDept", user("Dept"));
  field("UserPhone", user("Phone"));
  field("UserFax", user("Fax"));
  field("UserMail", user("Email"));
  field("CreationDate", p.Property("CreationDate"));
  field("Title", p.Property("Name"));
  const std::vector<std::string> comment = XlTextPieces(p.Property("Comment"), 3);
  for (int i = 0; i < 3; ++i) field(("Comment" + std::to_string(i + 1)).c_str(), comment[i]);
  field("Modification", p.Property("ModificationDate"));
}

// The head keys come first, then the customer keys and the price list. The reader gets them in
// this order.
void WriteXlProjectKeys(CXlExportFile& file, const CProjectFields& project, const CProfile* profile,
                        const std::string& listName, const std::string& currency) {
  auto field = [&](const char* key, const std::string& value) {
    WriteXlExportField(file, key, value, kXlProjectText);
  };
  WriteXlProjectHeadKeys(file, project, profile);
  field("Unit", " ");
  for (const auto& [key, property] : kXlCustomerKeys) field(key, project.Property(property));
  field("PriceList", listName);
  field("PriceListMoney", currency);
  field("ProductLine", "");
}

// FindLine(0, ...) is used as the number of lines in the enabled groups, and FindLine(n, ...) as
// the index of the n-th of them.
double SumLineTotals(CLinearProject& project, const CLinearExportContext& context) {
  const CLinearColumnFormulas formulas =
      CLinearColumnFormulas::Parse(project.settings.columnFormulas);
  const bool open = context.tables && context.tables->IsOpen();
  double sum = 0.0;
  const int count = project.lines.FindLine(0, CLinearLineList::kAllLines, context.enabled);
  for (int n = 1; n <= count; ++n) {
    CLinearLine& line =
        project.lines.Line(project.lines.FindLine(n, CLinearLineList::kAllLines, context.enabled));
    // The weight is reset before the tables check, so with closed tables no weight from an earlier
    // export stays.
    line.LineWeight = 0.0;
    if (!open) continue;
    ComputeLinearItem(line, 5, formulas, *context.tables, project.settings);
    // Column 5 is TotalValues[4]. Example: a total of 12500 on a line with 2 identical lines gives
    // 12500 x 0.001 x 2 = 25.
    line.LineWeight = line.TotalValues[4] * 0.001 * line.Multiplier();
    sum += line.LineWeight;
  }
  return sum;
}

CXlExportFile WriteExcelExchangeFile(CLinearProject& project, int variant,
                                     const CLinearExportContext& context) {
  CXlExportFile file;
  // This must run before the line fields are written, because they print the LineWeight it sets.
  const double weight = SumLineTotals(project, context);
  // Numbers keep '.' as decimal character, while the designations (the floor step) use the user's
  // character from the context.
  CLinearPriceTable::Settings settings{project.settings.services, '.', project.settings.apod,
                                       context.enabled, context.decimal};
  const CLinearLine empty;
  // Without lines an empty line stands in, so the totals table still exists. Given the line list,
  // its row -2 sums every enabled line.
  const CLinearPriceTable totals(project.lines.LineCount() > 0 ? project.lines.Line(0) : empty,
                                 settings, &project.lines, CLinearLineList::kAllLines);
  WriteProjectFields(file, project, totals, weight, context);
  file.AddLine("-,-,-");
  const int count = project.lines.FindLine(0, CLinearLineList::kAllLines, context.enabled);
  file.AddLine(std::to_string(count));
  for (int n = 1; n <= count; ++n) {
    const CLinearLine& line =
        project.lines.Line(project.lines.FindLine(n, CLinearLineList::kAllLines, context.enabled));
    const CLinearPriceTable table(line, settings);
    WriteLineFields(file, line, table, project.settings.apod);
    file.AddLine("-,-");
    WriteItemTable(file, table, variant, context.columnsShown);
  }
  return file;
}
