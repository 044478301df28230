/*
 * Builds the exchange file that the spreadsheet helper reads for a layout quotation. It writes the
 * project's fields (WriteHeader), then the job's totals and switches (WriteTotals), then a line
 * with the number of runs, then a block for each chosen run (WriteRun) that ends in the run's grid
 * table. When one run is asked for, the bill shows page 0 and the current run has a totals page,
 * that page alone is written as a compilation, with statistics and supports summed over every run.
 * Every field goes through WriteXlExportField, so each value stays on one line.
 */
#include "export/layout_xl_export.h"
#include "platform/number_format.h"

#include "app/message_text.h"
#include "app/profile.h"
#include "app/unit_entry.h"
#include "export/csv_export.h"
#include "export/layout_xl_grid.h"
#include "model/bom/bom_grid.h"
#include "model/document/dorne_doc.h"
#include "model/run/run.h"
#include "platform/text_conversions.h"
#include "ranges/qd/qd_rules.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace {

constexpr int kMsgCompilation = 30043;
constexpr int kMaxPictures = 99;

// The exchange's amounts carry a point whatever the user's locale: its cells are
// separated by commas.
std::string Format(const char* format, double value) {
  // A format that CNumberFormat cannot parse gives an empty value, which is then written as an
  // empty field.
  const std::optional<CNumberFormat> parsed = CNumberFormat::Parse(format);
  return parsed ? parsed->Apply(value) : std::string();
}

// The label of the document's length unit, as the project dialog's unit list shows it
// chosen; empty for the built-in unit, which the list does not hold.
std::string UnitLabel(const CDorneDoc& document) {
  if (const std::vector<CUnitEntry>* units = document.GetUnitEntries()) {
    // Each entry's idd text is compared as a whole number with the document's unit id, and the
    // first match wins. A missing list or no match gives the empty label.
    for (const CUnitEntry& unit : *units)
      if (TextToInt(unit.idd) == document.GetLengthUnitId()) return unit.label;
  }
  return {};
}

void WriteHeader(CXlExportFile& file, const CDorneDoc& document, const CLayoutXlContext& context) {
  // doc writes a document property and user writes a setting from the profile's "User" section.
  // Without a profile, the user fields are still written, with empty values.
  auto doc = [&](const char* key, const char* property) {
    WriteXlExportField(file, key, document.GetDocProperty(property), kXlProjectText);
  };
  auto user = [&](const char* key, const char* setting) {
    const std::string value =
        context.profile != nullptr ? context.profile->ReadProfileText("User", setting, "") : "";
    WriteXlExportField(file, key, value, kXlProjectText);
  };
  doc("FolderNo", "NumAff");
  doc("FollowedBy", "Creator");
  user("UserName", "Name");
  user("UserDept", "Dept");
  user("UserPhone", "Phone");
  user("UserFax", "Fax");
  user("UserMail", "Email");
  doc("CreationDate", "CreationDate");
  doc("Title", "Name");
  // CommentLines always returns three pieces, so Comment1 to Comment3 are always written, " "
  // standing for a missing piece.
  const std::vector<std::string> comment = CommentLines(document.GetDocProperty("Comment"));
  for (std::size_t i = 0; i < comment.size(); ++i)
    WriteXlExportField(file, "Comment" + std::to_string(i + 1), comment[i], kXlProjectText);
  doc("Modification", "ModificationDate");
  WriteXlExportField(file, "Unit", UnitLabel(document), kXlProjectText);
  for (const auto& [key, property] : kXlCustomerKeys) doc(key, property);
  doc("PriceList", "BaseDate");
  doc("PriceListMoney", "BaseMoney");
  WriteXlExportField(file, "ProductLine", "", kXlProjectText);
}

void WriteTotals(CXlExportFile& file, CDorneDoc& document, int record, bool compilation,
                 const CLayoutXlContext& context) {
  document.ComputeRunTotals(false);
  const CDorneDoc::CTotals* totals = document.GetTotals(record);
  // Total 4 is written as the price, 2 as the weight and 3 as the labour time. A record with no
  // totals gives empty values.
  const std::string price = totals != nullptr ? Format("%.2f", (*totals)[4]) : "";
  const std::string weight = totals != nullptr ? Format("%.2f", (*totals)[2]) : "";
  WriteXlExportField(file, "TotalPrice", price, kXlNumber);
  // The one coefficient, with three decimals, goes to both Discount and SellingRate.
  const std::string rate = Format("%.3f", document.GetSalesCoefficient());
  WriteXlExportField(file, "Discount", rate, kXlNumber);
  WriteXlExportField(file, "SellingRate", rate, kXlNumber);
  // The installation time the screen shows, where the original wrote a fixed 0.
  const std::string labour = totals != nullptr ? Format("%.2f", (*totals)[3]) : "";
  WriteXlExportField(file, "TotalLabourTime", labour, kXlNumber);
  WriteXlExportField(file, "Compil", compilation ? "#TRUE#" : "#FALSE#", kXlSwitch);
  WriteXlExportField(file, "Packaging", "#FALSE#", kXlSwitch);
  WriteXlExportField(file, "TotalWeight", weight, kXlNumber);
  // At most kMaxPictures pictures are written, keyed IMG1 to IMG99.
  for (std::size_t i = 0; i < context.documentPictures.size() && i < kMaxPictures; ++i)
    WriteXlExportField(file, "IMG" + std::to_string(i + 1), context.documentPictures[i],
                       kXlProjectText);
  // This fixed line follows the project's fields, and the run count comes after it.
  file.AddLine("-,-,-");
}

std::string Heading(const CRun& run) {
  // Example: Name "R1", Catalog "QM" and Calibre "16" give "R1 - QM 1600 A".
  std::string text = run.GetPropText("Name") + " - " + run.GetPropText("Catalog") + " " +
                     RatingText(run.GetPropText("Catalog"), run.GetPropText("Calibre")) + " A";
  if (const std::vector<CCodeLabelRow>* neutrals = run.GetNeutralList()) {
    const std::string neutral = run.GetPropText("Neutral");
    for (const CCodeLabelRow& row : *neutrals) {
      // The neutral's label is added only when the run's Neutral code is found in the list.
      if (row.code == neutral) return text + " - " + row.label;
    }
  }
  return text;
}

// The support count is the whole number that "SUPP" begins with.
long long SupportCount(const CRun& run) { return TextToInt(run.GetPropText("SUPP")); }

// The totals page stands for the whole job: its statistics are those of every run.
CQuotationStats JobStats(CDorneDoc& document) {
  CQuotationStats job;
  for (CRun* run : document.GetRuns()) {
    const CQuotationStats stats = run->GetQuotationStats(false);
    // One run with a special straight marks the whole job; the other figures are summed.
    job.specialStraight |= stats.specialStraight;
    job.bookedLength += stats.bookedLength;
    job.junctions += stats.junctions;
    job.pathDevices += stats.pathDevices;
  }
  return job;
}

long long JobSupports(const CDorneDoc& document) {
  long long count = 0;
  for (const CRun* run : document.GetRuns()) count += SupportCount(*run);
  return count;
}

void WriteRun(CXlExportFile& file, CDorneDoc& document, CRun& run, int number, CBOMGrid& grid,
              bool compilation, const CLayoutXlContext& context) {
  // Rows are numbered from 1 before the grid table at the end is written.
  grid.NumberLines(1);
  const std::string name = compilation ? StringText(kMsgCompilation) : run.GetPropText("Name");
  file.AddLine(XlQuote(name));
  WriteXlExportField(file, "Line", compilation ? name : Heading(run), kXlLineText);
  // The compilation reads record 0, the job's totals; a run reads the record of its number.
  const CDorneDoc::CTotals* totals = document.GetTotals(compilation ? 0 : number);
  WriteXlExportField(file, "LineTotal", totals != nullptr ? Format("%.2f", (*totals)[4]) : "",
                     kXlLineValue);
  const std::vector<std::string> remark =
      CommentLines(compilation ? "" : run.GetPropText("Comment"));
  // "Remark" repeats the first piece before Remark1 to Remark3; front() is valid because there are
  // always three pieces.
  WriteXlExportField(file, "Remark", remark.front(), kXlLineText);
  for (std::size_t i = 0; i < remark.size(); ++i)
    WriteXlExportField(file, "Remark" + std::to_string(i + 1), remark[i], kXlLineText);
  // Bit 1 is always set. Bit 2 is set when the price is above zero and the parts state is 0, and
  // bit 4 when the first two totals are equal. Example: price 12.5, state 0 and unequal first
  // totals give 3.
  int flags = 1;
  if (totals != nullptr && run.GetPartsState() == 0 && (*totals)[4] > 0) flags |= 2;
  if (totals != nullptr && (*totals)[0] == (*totals)[1]) flags |= 4;
  WriteXlExportField(file, "flgs", std::to_string(flags), kXlLineValue);
  const CQuotationStats stats = compilation ? JobStats(document) : run.GetQuotationStats(false);
  WriteXlExportField(file, "Rising", stats.specialStraight != 0 ? "#TRUE#" : "#FALSE#",
                     kXlLineValue);
  WriteXlExportField(file, "Length", std::to_string(stats.bookedLength), kXlLineValue);
  WriteXlExportField(file, "Elbow", std::to_string(stats.junctions), kXlLineValue);
  WriteXlExportField(file, "Tapoff", std::to_string(stats.pathDevices), kXlLineValue);
  const double weight = totals != nullptr ? (*totals)[2] : 0.0;
  // A zero weight, or missing totals, is written as an empty value, not as 0.00.
  WriteXlExportField(file, "LineWeight", weight == 0.0 ? "" : Format("%.2f", weight), kXlLineValue);
  WriteXlExportField(file, "Support",
                     std::to_string(compilation ? JobSupports(document) : SupportCount(run)),
                     kXlLineValue);
  // runPictures is indexed by run position (number 1 reads entry 0). The compilation and runs
  // beyond the list write no picture keys.
  if (!compilation && number - 1 < static_cast<int>(context.runPictures.size())) {
    const std::vector<std::string>& pictures = context.runPictures[number - 1];
    for (std::size_t i = 0; i < pictures.size() && i < kMaxPictures; ++i)
      WriteXlExportField(file, "IMG" + std::to_string(i + 1), pictures[i], kXlLineText);
  }
  // "-,-" separates the run's fields from its table. The compilation passes no run to the table.
  file.AddLine("-,-");
  WriteGridTable(file, grid, compilation ? nullptr : &run);
}

}  // namespace

std::vector<std::string> CommentLines(std::string_view comment) {
  std::vector<std::string> lines;
  std::string rest(comment);
  // Always three pieces. Example: "a\r\nb" gives "a", "b", " ". A line feed at the very start does
  // not cut: the rest is then taken whole.
  for (int i = 0; i < 3; ++i) {
    const std::size_t feed = rest.find('\n');
    std::string line;
    if (feed != std::string::npos && feed > 0) {
      line = rest.substr(0, feed);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      rest = rest.substr(feed + 1);
    } else {
      line = rest;
      rest = " ";
    }
    lines.push_back(line.empty() ? " " : line);
  }
  return lines;
}

std::string RatingText(std::string_view catalog, std::string_view code) {
  std::string text(code);
  // A QJF code found in the table maps to its rating, and any other QJF code is returned as it is.
  if (catalog == "QJF") {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kRatings = {
        {{"14", "1000"},
         {"16", "1200"},
         {"18", "1450"},
         {"26", "2200"},
         {"28", "2500"},
         {"36", "3000"},
         {"38", "3400"},
         {"46", "4000"},
         {"48", "4500"}}};
    for (const auto& [from, to] : kRatings) {
      if (text == from) return std::string(to);
    }
    return text;
  }
  // QD codes are not hundreds of amperes: the heading says what the run's ratings say.
  if (catalog.starts_with("QD")) {
    int number = 0;
    // Only a text that is wholly a number, with a known positive rating, is taken from the QD
    // rules; anything else falls through to the general rule.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error == std::errc{} && end == text.data() + text.size() && QDRatingAmperes(number) > 0)
      return std::to_string(QDRatingAmperes(number));
  }
  // Codes 12, 13 and 31 end in 5, others in 0, and QM adds one more 0. Examples: "12" gives "125",
  // "99" gives "1000", and "16" under QM gives "1600".
  const bool fifty = text == "12" || text == "13" || text == "31";
  if (text == "99") text = "100";
  text += fifty ? "5" : "0";
  if (catalog.starts_with("QM")) text += "0";
  return text;
}

CXlExportFile WriteLayoutExchangeFile(CDorneDoc& document, bool allRuns,
                                      const CLayoutXlContext& context) {
  CXlExportFile file;
  CRun* current = document.GetCurrentRun();
  // The compilation is written only for one run, on bill page 0, with a current run whose bill has
  // a totals page.
  CBOMGrid* totalsPage = !allRuns && current != nullptr && document.GetBomPage() == 0
                             ? current->GetBOM().GetTotalPage()
                             : nullptr;
  const bool compilation = totalsPage != nullptr;
  const int currentNumber = document.FindRunIndex(current) + 1;
  WriteHeader(file, document, context);
  WriteTotals(file, document, allRuns || compilation ? 0 : currentNumber, compilation, context);
  // The count line says how many blocks follow: every run, or the one.
  file.AddLine(allRuns ? std::to_string(document.GetRunCount()) : "1");
  if (compilation) {
    WriteRun(file, document, *current, 0, *totalsPage, true, context);
    return file;
  }
  const std::vector<CRun*> runs = document.GetRuns();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // With one run asked for, only the current run's block is written, under its position number.
    if (!allRuns && runs[i] != current) continue;
    WriteRun(file, document, *runs[i], static_cast<int>(i) + 1, runs[i]->GetBOM(), false, context);
  }
  return file;
}
