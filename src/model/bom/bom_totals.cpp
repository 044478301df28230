#include "model/bom/bom_totals.h"

#include <charconv>
#include <cmath>
#include <algorithm>

#include "platform/text_conversions.h"
#include "model/bom/bom_column_kind.h"
#include "model/bom/bom_grid.h"
#include "model/bom/bom_group.h"
#include "model/bom/bom_line.h"
#include "model/bom/bom_source.h"
#include "geometry/parallel_chunks.h"

namespace {

// The column kinds that show the summed fields, in the order of CBOMTotals::kFields.
constexpr std::array<int, CBOMTotals::kFields.size()> kFieldKinds = {
    kBOMKindUnitPrice,  kBOMKindSalesCoefficient, kBOMKindUnitWeight, kBOMKindTotalPrice,
    kBOMKindSalesPrice, kBOMKindTotalWeight,      kBOMKindTotalTime,  kBOMKindUnitTime,
    kBOMKindDiscount,   kBOMKindUnitSalesPrice,   kBOMKindComment,    kBOMKindDesignation};
// The kinds read from each run line, in the order of the addends.
constexpr std::array<int, CBOMTotals::kAddendCount> kAddendKinds = {
    kBOMKindUnitPrice,  kBOMKindSalesCoefficient, kBOMKindUnitWeight, kBOMKindTotalPrice,
    kBOMKindSalesPrice, kBOMKindTotalWeight,      kBOMKindTotalTime};
// The kinds whose text a total line takes from the last run that has it.
constexpr std::array<int, 2> kTextKinds = {kBOMKindComment, kBOMKindDesignation};
// Decimals of the numeric fields as the total page shows them (the discount is written
// as a run line writes it).
constexpr std::array<int, CBOMTotals::kNumberCount> kDecimals = {2, 3, 3, 2, 2, 3, 2, 2, 0, 2};
constexpr std::size_t kDiscountField = 8;

std::string FixedText(double value, int decimals) {
  char text[64];
  const auto result =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return std::string(text, result.ptr);
}

// A discount as a run line shows it: "%.4g%%", with no sign left on a rounded zero.
std::string DiscountText(double percent) {
  const double rounded = std::round(percent * 1e4) / 1e4;
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, rounded == 0 ? 0.0 : rounded,
                                    std::chars_format::general, 4);
  return std::string(text, result.ptr) + "%";
}

}  // namespace

CBOMTotals::CResult CBOMTotals::Compute(CBOMGrid& total, std::span<const CBOMTotalsPage> pages,
                                        bool values, bool packaging) {
  m_merged.clear();
  m_lines.assign(1, CLineSums{});
  m_lastLines.clear();
  m_keys.clear();
  // The values are read first, the pages side by side (a page reads its own run only);
  // the lines are then merged in page order, so that the sums add up in the same order.
  // Kept from one computation to the next: the pages' values freed on this thread, after
  // the reading threads made them, cost more than the whole reading.
  std::vector<std::vector<CLineValues>>& read = m_read;
  read.resize(values ? pages.size() : 0);
  constexpr std::size_t kMinPagesPerPiece = 4;
  constexpr std::size_t kPiecesPerThread = 4;
  CParallelChunks::RunFirstFree(
      read.size(), CParallelChunks::PieceCount(read.size(), kMinPagesPerPiece, kPiecesPerThread),
      [&](std::size_t, std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
          if (pages[i].grid != nullptr) ReadValues(*pages[i].grid, read[i]);
      });
  CResult result;
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i].grid == nullptr) continue;
    if (!pages[i].complete) result.allComplete = false;
    MergePage(*pages[i].grid, values ? &read[i] : nullptr);
  }
  if (values) ReadLastTexts();
  FillGrid(total, values);
  if (values) {
    result.packaging = result.allComplete && packaging;
    for (int row = total.GetLineCount() - 1; row >= 1; --row)
      FinishLine(total, row, result.packaging);
  }
  // Every line added or changed above was refreshed then: numbering is what is left.
  total.NumberLines(2);
  return result;
}

void CBOMTotals::MergePage(const CBOMGrid& page, std::vector<CLineValues>* values) {
  for (int row = 1; row < page.GetLineCount(); ++row) {
    const CBOMLine* line = page.GetLine(row);
    const std::int64_t quantity = page.GetLineQuantity(row);
    if (line == nullptr || quantity < 1) continue;
    const std::string key = m_keyMaker.KeyOf(line->reference);
    // Lines without price are counted where their priced line is.
    if (key.empty() || ParseBOMGroup(line->reference).flag == '!') continue;
    const auto [found, added] = m_keys.try_emplace(key, m_merged.size());
    if (added) {
      m_merged.push_back({line->reference, 0});
      m_lines.emplace_back();
      if (values) m_lastLines.emplace_back();
    }
    CMerged& merged = m_merged[found->second];
    merged.quantity = std::min(merged.quantity + quantity, CBOMGrid::kMaxQuantity);
    if (!values) continue;
    AddLineValues((*values)[static_cast<std::size_t>(row)], m_lines[found->second + 1]);
    m_lastLines[found->second] = {&page, row};
  }
}

void CBOMTotals::ReadLastTexts() {
  for (std::size_t i = 0; i < m_lastLines.size(); ++i) {
    const CLastLine& last = m_lastLines[i];
    std::array<std::optional<std::string>, kTextKinds.size()> texts;
    last.page->GetLineFieldTexts(last.row, kTextKinds, texts);
    for (std::size_t k = 0; k < texts.size(); ++k)
      m_lines[i + 1].texts[k] = std::move(texts[k]).value_or(std::string());
  }
}

void CBOMTotals::FillGrid(CBOMGrid& total, bool values) {
  // The grid is rebuilt only when its lines differ; a change of quantities, the usual
  // case, adjusts the lines in place.
  bool same = !m_valuesShown && total.GetLineCount() - 1 == static_cast<int>(m_merged.size());
  for (std::size_t i = 0; same && i < m_merged.size(); ++i) {
    same = total.GetLine(static_cast<int>(i) + 1)->reference == m_merged[i].reference;
  }
  m_valuesShown = values;
  if (!same) {
    total.ClearLines();
    for (const CMerged& merged : m_merged) total.AddRefQuantity(merged.reference, merged.quantity);
    return;
  }
  for (std::size_t i = 0; i < m_merged.size(); ++i) {
    const int row = static_cast<int>(i) + 1;
    const std::int64_t change = m_merged[i].quantity - total.GetLineQuantity(row);
    if (change > 0) total.AddRefQuantity(m_merged[i].reference, change);
    if (change < 0) total.RemoveRefQuantity(m_merged[i].reference, -change);
  }
}

void CBOMTotals::ReadValues(const CBOMGrid& page, std::vector<CLineValues>& values) {
  values.assign(static_cast<std::size_t>(std::max(page.GetLineCount(), 0)), CLineValues{});
  const CBOMSource* source = page.GetRecordSource();
  for (int row = 1; row < page.GetLineCount(); ++row) {
    const CBOMLine* line = page.GetLine(row);
    const std::int64_t quantity = page.GetLineQuantity(row);
    if (line == nullptr || quantity < 1) continue;
    CLineValues& read = values[static_cast<std::size_t>(row)];
    if (source != nullptr) {
      read.packQuantity =
          TextToInt(source->GetDevicePropByRef(line->reference, kRunPackQuantity).value_or(""));
    }
    // Asked together: the line's record is found once, and its fields read through one
    // reader.
    std::array<std::optional<std::string>, kAddendKinds.size()> texts;
    page.GetLineFieldTexts(row, kAddendKinds, texts);
    for (std::size_t k = 0; k < kAddendKinds.size(); ++k) {
      const double x = texts[k] ? TextToDouble(*texts[k]) : 0.0;
      read.addends[k] = k < 3 ? static_cast<double>(quantity) * x : x;
    }
  }
}

void CBOMTotals::AddLineValues(const CLineValues& read, CLineSums& sums) {
  sums.valued = true;
  if (read.packQuantity > 0) sums.packQuantity = read.packQuantity;
  for (std::size_t k = 0; k < read.addends.size(); ++k) sums.sums[k] += read.addends[k];
}

void CBOMTotals::FinishLine(CBOMGrid& total, int row, bool packaging) {
  CLineSums& sums = m_lines[static_cast<std::size_t>(row)];
  if (!sums.valued) return;
  const std::int64_t quantity = total.GetLineQuantity(row);
  const double totalPrice = sums.sums[3];
  const double salesPrice = sums.sums[4];
  const double totalWeight = sums.sums[5];
  const double totalTime = sums.sums[6];
  const double count = quantity > 0 ? static_cast<double>(quantity) : 1.0;
  const double coefficient = totalPrice > 0 ? salesPrice / totalPrice : 1.0;
  // The discount follows the coefficient as the page writes it (three decimals): the
  // cent-rounded sums of lines at 10 % give 0.900, not 9.999 %.
  const double shownCoefficient = std::round(coefficient * 1e3) / 1e3;
  const std::array<double, kNumberCount> shown = {
      totalPrice / count, coefficient,       totalWeight / count,
      totalPrice,         salesPrice,        totalWeight,
      totalTime,          totalTime / count, (1.0 - shownCoefficient) * 100.0,
      salesPrice / count};
  for (std::size_t k = 0; k < shown.size(); ++k) sums.shown[k] = FixedText(shown[k], kDecimals[k]);
  sums.shown[kDiscountField] = DiscountText(shown[kDiscountField]);
  sums.shown[kNumberCount] = sums.texts[0];
  sums.shown[kNumberCount + 1] = sums.texts[1];
  const std::int64_t pack = sums.packQuantity;
  if (packaging && pack > 1 && quantity % pack != 0) {
    total.AddRefQuantity(total.GetLine(row)->reference, pack - quantity % pack);
    for (std::size_t k : {3u, 4u, 5u, 6u}) sums.shown[k].clear();
  }
  WriteCells(total, row);
}

void CBOMTotals::WriteCells(CBOMGrid& total, int row) const {
  const CLineSums& sums = m_lines[static_cast<std::size_t>(row)];
  for (int column = 2; column < total.GetColumnCount(); ++column) {
    const CBOMColumn* record = total.GetColumn(column);
    for (std::size_t k = 0; k < kFieldKinds.size(); ++k) {
      if (record->kind == kFieldKinds[k])
        total.SetCell(row, column, sums.shown[k], record->alignment);
    }
  }
}

std::optional<std::string> CBOMTotals::GetValue(int row, std::string_view field) const {
  if (row < 1 || static_cast<std::size_t>(row) >= m_lines.size() ||
      !m_lines[static_cast<std::size_t>(row)].valued) {
    return std::nullopt;
  }
  for (std::size_t k = 0; k < kFields.size(); ++k) {
    if (kFields[k] == field) return m_lines[static_cast<std::size_t>(row)].shown[k];
  }
  return std::nullopt;
}

std::int64_t CBOMTotals::GetPackQuantity(int row) const {
  if (row < 1 || static_cast<std::size_t>(row) >= m_lines.size()) return 0;
  return m_lines[static_cast<std::size_t>(row)].packQuantity;
}
