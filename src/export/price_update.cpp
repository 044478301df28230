/*
 * Prices every bill-of-materials line of a document from an article table read through a
 * part-number link. UpdatePrices clears each run's kept totals, rebuilding runs with no parts or
 * an unknown catalogue, then collects one record per referenced line, sends the distinct article
 * names to the link and reads back tab-separated article lines. Each formula line becomes an
 * article of its own, its formula evaluated over the returned articles' fields. Each record then
 * takes its matching article's values as HBv2_ device properties. Weights are recomputed, rebuilt
 * runs get fresh totals, and what could not be priced is gathered in the report.
 */
#include "export/price_update.h"

#include "app/command_line.h"
#include "app/expression.h"
#include "export/cost_summary.h"
#include "export/part_number_link.h"
#include "model/bom/bom_column_kind.h"
#include "model/bom/bom_grid.h"
#include "model/bom/bom_group.h"
#include "model/document/dorne_doc.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "platform/number_format.h"
#include "platform/text_conversions.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <unordered_set>

namespace {

// The tab-separated columns of one article line, in order: a field's index is its column, and
// ApplyArticle stores most columns under "HBv2_" followed by the name.
constexpr std::array<std::string_view, 18> kFieldNames = {
    "Part_#",       "Qty",          "Designation", "Std_Cost",    "List_Qty",  "Single_Qty",
    "Std_Discount", "Spc_Discount", "VAT",         "Std_Labor",   "Spc_Labor", "PN_Type",
    "Std_Fam_Dis",  "Spc_Fam_Dis",  "Std_Fam_Lbr", "Spc_Fam_Lbr", "Weight",    "ENumber"};
// Column indexes that the code reads by name; List_Qty, Single_Qty and ENumber have none and are
// written through the default branch of ApplyArticle.
enum Field : std::size_t {
  kPart = 0,
  kQty = 1,
  kDesignation = 2,
  kCost = 3,
  kDiscount = 6,
  kSpcDiscount = 7,
  kVat = 8,
  kLabor = 9,
  kSpcLabor = 10,
  kType = 11,
  kFamDiscount = 12,
  kSpcFamDiscount = 13,
  kFamLabor = 14,
  kSpcFamLabor = 15,
  kWeight = 16
};
// An article line needs columns up to and including Weight to be kept; ENumber may be absent.
constexpr std::size_t kMinFields = 17;

using CArticle = std::vector<std::string>;

// One priced BOM line: its reference, the text looked up in the article table (a part name or a
// formula), the run and row it came from, and whether lookup is the run's price formula.
struct CReferenceRecord {
  std::string reference;
  std::string lookup;
  CRun* run;
  int line;
  bool formula;
};

// Strips spaces only, not tabs; "  AB C " gives "AB C", and an all-space text gives an empty
// string.
std::string Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Stored texts are read back with a point whatever the user's locale.
std::string Printf(const char* format, double value) {
  // A format that CNumberFormat cannot parse yields an empty text rather than a number.
  const std::optional<CNumberFormat> parsed = CNumberFormat::Parse(format);
  return parsed ? parsed->Apply(value) : std::string();
}

// Cuts at each TAB into at most 18 fields; the start <= size test lets a trailing empty field
// through, so "a\t" first gives "a" and "", and the pop below leaves just "a".
CArticle SplitArticle(const std::string& line) {
  CArticle fields;
  std::size_t start = 0;
  // The field cap drops any columns past ENumber.
  while (start <= line.size() && fields.size() < kFieldNames.size()) {
    std::size_t tab = line.find('\t', start);
    if (tab == std::string::npos) tab = line.size();
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  // A line that ends with its TAB leaves no empty field behind it.
  if (!line.empty() && line.back() == '\t' && fields.size() > 1 && fields.back().empty() &&
      start > line.size())
    fields.pop_back();
  return fields;
}

// A lookup that equals its own reference is taken as an article name even when it contains a '-'
// or another sign.
bool IsFormulaText(const CReferenceRecord& record) {
  return record.lookup.find_first_of("+-*/") != std::string::npos &&
         record.lookup != record.reference;
}

// True for a lone + - * / or a word that from_chars reads whole as a double: "2.5" passes, while
// "2.5x" and an empty word do not.
bool IsOperatorOrNumber(const std::string& word) {
  if (word == "+" || word == "-" || word == "*" || word == "/") return true;
  double value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  return error == std::errc{} && end == word.data() + word.size();
}

std::vector<CReferenceRecord> CollectRecords(CRun& run) {
  std::vector<CReferenceRecord> records;
  CBOMGrid& grid = run.GetBOM();
  // Walks from the last line up to row 1, so row 0 is never read; callers reverse this order
  // again.
  for (int row = grid.GetLineCount() - 1; row >= 1; --row) {
    const CBOMLine* line = grid.GetLine(row);
    if (line == nullptr || Trim(line->reference).empty()) continue;
    CReferenceRecord record{line->reference, {}, &run, row, false};
    // NEEDREF, when set, is looked up instead of the reference; the run's price formula, when
    // present, replaces both.
    record.lookup = PriceLookupText(
        line->reference, run.GetDevicePropByRef(line->reference, "NEEDREF").value_or(""));
    if (std::optional<std::string> formula = run.GetPriceFormula(line->reference)) {
      record.lookup = *formula;
      record.formula = true;
    }
    records.push_back(std::move(record));
  }
  return records;
}

// Lists each lookup name once, in first-seen order; a formula record contributes its words except
// operators and numbers.
std::vector<std::string> ArticleList(const std::vector<CReferenceRecord>& records) {
  std::vector<std::string> list;
  std::unordered_set<std::string> seen;
  auto add = [&](const std::string& text) {
    if (seen.insert(text).second) list.push_back(text);
  };
  // Both CollectRecords and UpdatePrices gather backwards, so reversing restores first-run,
  // top-down order.
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if (!IsFormulaText(*record)) {
      add(record->lookup);
      continue;
    }
    for (const std::string& word : SplitCommandLine(record->lookup)) {
      if (!IsOperatorOrNumber(word)) add(word);
    }
  }
  return list;
}

// The designations of the option suffix's parts, one line each, then a blank.
std::string SuffixDesignation(CRun& run, const std::string& reference,
                              const std::vector<CArticle>& articles) {
  // A reference without an option suffix gives a single space.
  const std::optional<std::string> suffix = run.GetReferenceOptionSuffix(reference);
  if (!suffix) return " ";
  std::string text;
  std::size_t start = 0;
  // The suffix is split at '+': "A+B" looks up "A" then "B", and each part adds the designation of
  // every article with that part number, separated by CRLF.
  while (start <= suffix->size()) {
    std::size_t plus = suffix->find('+', start);
    if (plus == std::string::npos) plus = suffix->size();
    const std::string part = suffix->substr(start, plus - start);
    for (const CArticle& article : articles) {
      if (article[kPart] != part) continue;
      if (!text.empty()) text += "\r\n";
      text += article[kDesignation];
    }
    start = plus + 1;
  }
  // The trailing space is always added, so a suffix that matches nothing also returns " ".
  return text + " ";
}

// The formula line in the form of an article: every value the formula evaluated with the
// articles' values of the same field. Nothing when a word is neither article nor number.
std::optional<CArticle> FormulaArticle(const CReferenceRecord& record,
                                       const std::vector<CArticle>& articles) {
  // Every word that is neither operator nor number must name a returned article; otherwise the
  // caller lists the formula as failed.
  std::unordered_set<std::string> names;
  for (const CArticle& article : articles) names.insert(article[kPart]);
  for (const std::string& word : SplitCommandLine(record.lookup)) {
    if (!IsOperatorOrNumber(word) && names.count(word) == 0) return std::nullopt;
  }
  // The part field holds the formula text itself, so FindArticle can match it against
  // record.lookup.
  CArticle line(kFieldNames.size());
  line[kPart] = record.lookup;
  line[kQty] = "1";
  line[kDesignation] = SuffixDesignation(*record.run, record.reference, articles);
  line[kType] = " ";
  std::vector<std::string> variables;
  // Each numeric column is evaluated on its own: for Std_Cost with articles A at 10 and B at 4,
  // "A+B" is evaluated with the variables "A=10" and "B=4"; an article without the column gives no
  // variable for it.
  for (std::size_t field = 0; field < line.size(); ++field) {
    if (field == kPart || field == kQty || field == kDesignation || field == kType) continue;
    variables.clear();
    for (const CArticle& article : articles) {
      if (field < article.size()) variables.push_back(article[kPart] + "=" + article[field]);
    }
    line[field] = Printf("%g", EvaluateExpression(record.lookup, variables));
  }
  return line;
}

// Discount columns are gathered and combined after the loop, labour columns summed, and every
// other column except part and quantity stored under HBv2_ plus its name.
void ApplyArticle(const CReferenceRecord& record, const CArticle& article) {
  CRun& run = *record.run;
  const std::string flag =
      run.GetBOM().GetLineFieldText(record.line, kBOMFieldGroupFlag).value_or("");
  // A group flag starting with '!' stores empty cost, VAT and weight.
  const bool unpriced = Trim(flag).starts_with('!');
  std::vector<long long> discounts;
  long long labour = 0;
  for (std::size_t field = 0; field < article.size(); ++field) {
    const std::string& text = article[field];
    switch (field) {
      case kPart:
      case kQty: break;
      case kDiscount:
      case kSpcDiscount:
      case kFamDiscount:
      case kSpcFamDiscount: discounts.push_back(TextToInt(text)); break;
      case kLabor:
      case kSpcLabor:
      case kFamLabor:
      case kSpcFamLabor: labour += TextToInt(text); break;
      default: {
        const bool drop = unpriced && (field == kCost || field == kVat || field == kWeight);
        run.SetDevicePropByRef(record.reference, "HBv2_" + std::string(kFieldNames[field]),
                               drop ? std::string() : text);
      }
    }
  }
  // The combined factor is stored as a fraction: a factor of 7200 becomes 0.72.
  run.SetDevicePropByRef(record.reference, "HBv2_Std_Discount",
                         Printf("%.4g", static_cast<double>(DiscountFactor(discounts)) * 0.0001));
  run.SetDevicePropByRef(record.reference, "HBv2_Std_Labor", std::to_string(labour));
}

// Searches from the end, so among equal part numbers the last line wins; null when nothing
// matches.
const CArticle* FindArticle(const std::vector<CArticle>& lines, const std::string& lookup) {
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    if ((*line)[kPart] == lookup) return &*line;
  }
  return nullptr;
}

// A straight with nothing beyond it: a line that stops without an end piece. No range
// makes a part for it, so the piece that ends there stays out of the bill.
bool IsOpenStraightEnd(const CDev& element) {
  return element.GetKind() == CDev::kStraight &&
         element.GetNeighbour(element.GetDirection()) == nullptr;
}

// What a run misses a piece for: what its last build found, and the open straight ends
// of a built run, which a run read from a file or brought back by an undo step keeps
// from a build it no longer remembers. The working copies of the cost comparison are not
// the user's: their faults go unnamed.
void AddUnbuiltElements(const CRun& run, std::vector<std::string>& names) {
  // A run whose catalogue is unknown (negative) reports nothing.
  if (run.GetCatalogueKnown() < 0) return;
  const std::vector<CDev*>& devices = run.GetDevices();
  std::vector<const CDev*> unbuilt = run.GetUnbuiltElements();
  // A run with parts adds its open straight ends that have no BOM line, each only once.
  if (run.GetPartsState() != 0)
    for (const CDev* element : devices)
      if (IsOpenStraightEnd(*element) && run.GetBOM().FindLine(element->GetReference()) < 1 &&
          std::find(unbuilt.begin(), unbuilt.end(), element) == unbuilt.end())
        unbuilt.push_back(element);
  // Orders by position in the run's device list, the same index that appears in the name.
  std::sort(unbuilt.begin(), unbuilt.end(), [&](const CDev* a, const CDev* b) {
    return std::find(devices.begin(), devices.end(), a) <
           std::find(devices.begin(), devices.end(), b);
  });
  for (const CDev* element : unbuilt) {
    const auto at = std::find(devices.begin(), devices.end(), element);
    // The third device of run "R1" with reference "ST 40 " and booked length 500 gives "R1.2 ST 40
    // l=500".
    std::string name = run.GetPropText("Name") + "." + std::to_string(at - devices.begin());
    std::string text = element->GetReference();
    // For an all-space reference find_last_not_of returns npos, and npos + 1 wraps to 0, erasing
    // everything.
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) name += " " + text;
    if (element->GetBookedLength() > 0) name += " l=" + std::to_string(element->GetBookedLength());
    names.push_back(std::move(name));
  }
}

}  // namespace

// A non-empty NEEDREF is used instead of the reference; the text is trimmed and cut at its first
// space.
std::string PriceLookupText(std::string_view reference, std::string_view needRef) {
  std::string text = Trim(needRef.empty() ? reference : needRef);
  text = text.substr(0, text.find(' '));
  // "QJ012AB3456 X" becomes "QJ012AB3456", then 'A' at index 5 with 'B' at index 6 keeps nine
  // characters: "QJ012AB34"; "BC" at those indexes keeps eight.
  if (text.size() >= 10 && text.starts_with("QJ0")) {
    if (text[5] == 'A' && text[6] >= 'A' && text[6] <= 'L') text.resize(9);
    else if (text[5] == 'B' && text[6] == 'C') text.resize(8);
  }
  return text;
}

// The name shown for an unpriced line: the group suffix is cut off and the text trimmed.
std::string MissingArticleName(std::string_view reference, std::string_view needRef) {
  std::string text = Trim(CutGroupSuffix(needRef.empty() ? reference : needRef));
  const std::size_t blank = text.find(' ');
  // The text is cut at its first blank only when an '=' follows: "AB 12" stays whole, "AB X=3"
  // gives "AB".
  if (blank != std::string::npos && text.find('=', blank) != std::string::npos) text.resize(blank);
  return text;
}

// Discounts are in hundredths of a percent and compound, each step truncated by integer division:
// 1000 then 2000 give 10000*9000/10000 = 9000, then 9000*8000/10000 = 7200. An empty list gives
// 10000.
long long DiscountFactor(const std::vector<long long>& discounts) {
  long long factor = 10000;
  for (long long discount : discounts) factor = factor * (10000 - discount) / 10000;
  return factor;
}

CPriceUpdateReport UpdatePrices(CDorneDoc& document, CPartNumberLink& link,
                                const CPriceBaseNames& base) {
  CPriceUpdateReport report;
  // Called with 1 before any run is priced and with 0 once all are.
  BuildCostSummary(document, 1);
  const std::vector<CRun*> runs = document.GetRuns();
  std::vector<bool> rebuilt(runs.size(), false);
  std::vector<CReferenceRecord> records;
  // Runs are visited last first; i-- > 0 stops after index 0 without wrapping.
  for (std::size_t i = runs.size(); i-- > 0;) {
    CRun& run = *runs[i];
    // A rebuilt run is marked so that its totals are recomputed and kept at the end.
    if (run.GetPartsState() == 0 || run.GetCatalogueKnown() < 0) {
      run.RebuildParts(0);
      rebuilt[i] = true;
    }
    std::array<double, 5> totals = run.GetKeptTotals();
    // Only the first four kept totals are zeroed; the fifth is kept as it was.
    for (std::size_t t = 0; t < 4; ++t) totals[t] = 0;
    run.SetKeptTotals(totals);
    for (CReferenceRecord& record : CollectRecords(run)) records.push_back(std::move(record));
  }
  for (const CRun* run : runs) AddUnbuiltElements(*run, report.unbuilt);
  // When the link could not take the list, tableOpened is false and no missing or failed formula
  // names are collected.
  report.tableOpened = link.WriteArticleList(ArticleList(records));
  std::vector<CArticle> articles;
  while (std::optional<std::string> line = link.TakeNextLine()) {
    CArticle fields = SplitArticle(*line);
    // SplitArticle never returns more than 18 fields, so in effect only short lines are dropped.
    if (fields.size() >= kMinFields && fields.size() <= kFieldNames.size())
      articles.push_back(std::move(fields));
  }
  report.problems = link.Problems();
  std::vector<CArticle> lines;
  std::unordered_set<std::string> formulasDone;
  for (const CReferenceRecord& record : records) {
    // Each distinct formula is evaluated once, however many lines share it.
    if (!record.formula || !formulasDone.insert(record.lookup).second) continue;
    if (std::optional<CArticle> line = FormulaArticle(record, articles))
      lines.push_back(std::move(*line));
    else if (report.tableOpened) report.formulas.push_back(record.lookup);
  }
  // Table articles come after formula articles, so FindArticle, searching from the end, prefers a
  // table article of the same name.
  lines.insert(lines.end(), articles.begin(), articles.end());
  std::unordered_set<std::string> missing;
  // Applied in reverse, so missing names are listed in first-run, top-down order; a failed formula
  // is not listed again as missing.
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if (const CArticle* article = FindArticle(lines, record->lookup))
      ApplyArticle(*record, *article);
    else if (report.tableOpened && !record->formula && missing.insert(record->lookup).second)
      report.missing.push_back(MissingArticleName(
          record->reference,
          record->run->GetDevicePropByRef(record->reference, "NEEDREF").value_or("")));
  }
  // The weights of a built run are the range's own (its parts' developed lengths): the
  // price base's figure just applied would hold until the next update, which then
  // changed every weight with nothing else changed. A run built above had them worked
  // out by its build, before the price base wrote over them. All are weighed before any
  // total is made.
  std::vector<bool> weighed(runs.size(), false);
  // A run whose ComputeWeights returns 0.0 counts as unweighed.
  for (std::size_t i = runs.size(); i-- > 0;) weighed[i] = runs[i]->ComputeWeights() != 0.0;
  bool totalsDone = false;
  for (std::size_t i = runs.size(); i-- > 0;) {
    CRun& run = *runs[i];
    if (!rebuilt[i]) {
      // An unweighed run that was not rebuilt has its lines renumbered.
      if (!weighed[i]) run.GetBOM().NumberLines(1);
      continue;
    }
    // Document totals are computed once, at the first rebuilt run, then read per run with a
    // one-based index.
    if (!totalsDone) document.ComputeRunTotals(true);
    totalsDone = true;
    run.GetBOM().NumberLines(1);
    if (const CDorneDoc::CTotals* totals = document.GetTotals(static_cast<int>(i) + 1))
      run.SetKeptTotals(*totals);
  }
  BuildCostSummary(document, 0);
  // The price base's date and money name are recorded before the totals are recomputed and the
  // views refreshed.
  document.SetDocPropertyModified("BaseDate", base.date);
  document.SetDocPropertyModified("BaseMoney", base.money);
  document.RecomputeTotals(1, 1);
  document.SetModifiedFlag(true);
  document.UpdateAllViews();
  return report;
}
