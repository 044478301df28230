// Item numbers and the fields of a line.

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/bom/bom_grid.h"
#include "model/bom/bom_shown_text.h"
#include "model/bom/bom_source.h"
#include "model/bom/item_numbering.h"

namespace {

// How many characters a number takes written out: its decimal digits, and a sign before
// them when it is below 0.
std::size_t DecimalLength(std::int64_t number) {
  std::uint64_t magnitude =
      number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  std::size_t length = number < 0 ? 2 : 1;
  for (; magnitude >= 10; magnitude /= 10) ++length;
  return length;
}

// Writes a number out (as DecimalLength counts it) just before `end`; returns where it
// begins.
char* PutDecimalBefore(char* end, std::int64_t number) {
  std::uint64_t magnitude =
      number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  do {
    *--end = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (number < 0) *--end = '-';
  return end;
}

// Item texts are written into one text that a numbering reuses: every line of every bill
// refreshed takes one. A sub-number below 0 is left out. Most items are as long as the
// one before, whose prefix they keep: their point and digits are then written over where
// they stand, from the end, with nothing made elsewhere first.
void PutItemText(std::string& item, const std::string& prefix, std::int64_t number,
                 std::int64_t sub = -1) {
  const std::size_t length = 1 + DecimalLength(number) + (sub >= 0 ? 1 + DecimalLength(sub) : 0);
  if (item.size() != prefix.size() + length || !item.starts_with(prefix)) {
    item.assign(prefix);
    item.resize(prefix.size() + length);
  }
  char* end = item.data() + item.size();
  if (sub >= 0) {
    end = PutDecimalBefore(end, sub);
    *--end = '.';
  }
  end = PutDecimalBefore(end, number);
  *--end = '.';
}

}  // namespace

std::int64_t CBOMItemCounter::SlotAfter(const CBOMGroup& group) const {
  const std::int64_t taken = m_slots[static_cast<std::size_t>(group.number)];
  std::int64_t slot = taken == 0 ? m_base : taken + 1;
  // A flagged line shares the number of the line before it in its group.
  if (group.flag != ' ' && slot % 100 > 1) --slot;
  return slot;
}

std::string CBOMItemCounter::Next(const std::string& prefix, const CBOMGroup& group) {
  std::string item;
  Next(prefix, group, item);
  return item;
}

void CBOMItemCounter::Next(const std::string& prefix, const CBOMGroup& group, std::string& item) {
  if (!IsGrouped(group)) {
    PutItemText(item, prefix, m_next);
    Advance();
    return;
  }
  std::int64_t& slot = m_slots[static_cast<std::size_t>(group.number)];
  const bool opens = slot == 0;
  slot = SlotAfter(group);
  m_grouped = true;
  if (opens) Advance();
  PutItemText(item, prefix, slot / 100, slot % 100);
}

void CBOMItemCounter::Peek(const std::string& prefix, const CBOMGroup& group,
                           std::string& item) const {
  if (!IsGrouped(group)) return PutItemText(item, prefix, m_next);
  const std::int64_t slot = SlotAfter(group);
  PutItemText(item, prefix, slot / 100, slot % 100);
}

void CBOMItemCounter::Restart() {
  m_next = 1;
  m_base = 101;
  if (m_grouped) m_slots.fill(0);
  m_grouped = false;
}

namespace {

std::atomic<std::uint64_t> g_everyBillStale{0};
// Shared by every grid, so that no two grids' stamps meet: 0 is never taken.
std::atomic<std::uint64_t> g_nextChangeStamp{1};

}  // namespace

CBOMChangeStamp CBOMGrid::GetChangeStamp() const {
  if (m_changedSinceStamp) {
    m_changeStamp = g_nextChangeStamp.fetch_add(1, std::memory_order_relaxed);
    m_changedSinceStamp = false;
  }
  return {m_changeStamp, g_everyBillStale.load(std::memory_order_relaxed)};
}

void CBOMGrid::MarkEveryBillStale() { g_everyBillStale.fetch_add(1, std::memory_order_relaxed); }

bool CBOMGrid::AreCellsFresh() const {
  return m_cellsFresh && m_linesToRefresh.empty() &&
         m_freshSinceBillsStale == g_everyBillStale.load(std::memory_order_relaxed);
}

void CBOMGrid::MarkLinesToRefresh(std::string_view reference) {
  // Past a few references the lines are looked up one by one for longer than a refresh of
  // the whole bill takes.
  constexpr std::size_t kMostReferences = 16;
  m_changedSinceStamp = true;
  if (!m_cellsFresh) return;  // the whole bill waits for a refresh already
  if (std::find(m_linesToRefresh.begin(), m_linesToRefresh.end(), reference) !=
      m_linesToRefresh.end())
    return;
  if (m_linesToRefresh.size() == kMostReferences) return MarkCellsToRefresh();
  m_linesToRefresh.emplace_back(reference);
}

std::optional<std::string_view> CBOMGrid::GetFreshExportText(std::uint32_t key) const {
  if (key == 0 || m_exportTextKey != key || !AreCellsFresh()) return std::nullopt;
  return m_exportText.View();
}

void CBOMGrid::KeepExportText(std::uint32_t key, std::string_view text) {
  if (key == 0 || !AreCellsFresh()) return;
  m_exportText.Assign(text);
  m_exportTextKey = key;
}

void CBOMGrid::NumberLines(int mode) {
  if (mode < 0) {
    CItemNumbering::Instance().Toggle();
    MarkEveryBillStale();
    return;
  }
  // A page is refreshed when it is laid out and each time it is shown, mostly with nothing
  // changed since it was numbered: its cells would be written as they are.
  if (mode == 0 && AreCellsFresh()) {
    FitRowsToCells();
    NotifyInvalidated();
    return;
  }
  const std::uint64_t billsStale = g_everyBillStale.load(std::memory_order_relaxed);
  // After edits of a few records alone, the lines of their references are all that changes.
  if (mode == 1 && m_cellsFresh && !m_linesToRefresh.empty() &&
      m_freshSinceBillsStale == billsStale) {
    RefreshOwedLines();
    NotifyInvalidated();
    return;
  }
  const bool numberItems = mode == 1 && CItemNumbering::Instance().IsOn();
  if (mode == 2 && CItemNumbering::Instance().IsOn()) NumberNewLines();
  if (numberItems) RestartNumbering();
  if (mode <= 1) RefreshRows(0, GetRowCount(), numberItems);
  if (numberItems) m_numberedLines = GetRowCount() - 2;
  if (mode == 1) {
    m_cellsFresh = true;
    m_linesToRefresh.clear();
    m_freshSinceBillsStale = billsStale;
  }
  NotifyInvalidated();
}

void CBOMGrid::RestartNumbering() {
  ForgetNumbering();
  m_numberedTail.Restart();
}

CBOMGrid::CItemWriting CBOMGrid::StartItemWriting() const {
  CItemWriting writing;
  const int kind = ColumnKind(1);
  writing.plain = GetColumnCount() > 1 && kind != kBOMKindRef && kind != kBOMKindDesignation;
  writing.alignment = ColumnAlignment(1);
  return writing;
}

void CBOMGrid::PutItem(int row, const CBOMGroup& group, CItemWriting& writing) {
  std::string& item = writing.item;
  if (row < EditRow()) m_numberedTail.Next(m_itemPrefix, group, item);
  else m_numberedTail.Peek(m_itemPrefix, group, item);
  if (!writing.plain) {
    SetCell(row, 1, item, writing.alignment);
    return;
  }
  // An item shorter than a group suffix holds none: most items are a few characters.
  const std::string_view shown =
      item.size() < kBOMGroupSuffix.size() ? std::string_view(item) : CutGroupSuffix(item);
  if (!ShowsText(GetTextCell(row, 1), shown, writing.alignment))
    PutShownText(row, 1, shown, writing.alignment);
}

// Numbers the lines after those already numbered, and the edit line. Every line is
// numbered again when the numbers are not known to be current.
void CBOMGrid::NumberNewLines() {
  const int lines = GetRowCount() - 2;
  const bool current = m_numberedLines >= 0 && m_numberedLines <= lines;
  if (current && m_numberedLines == lines) return;  // nothing new: every number stands
  if (!current) {
    m_numberedTail.Restart();
    m_numberedLines = 0;
  }
  CItemWriting writing = StartItemWriting();
  for (int row = m_numberedLines + 1; row <= lines + 1; ++row)
    PutItem(row, ParseBOMGroup(LineAt(row).reference), writing);
  m_numberedLines = lines;
}

void CBOMGrid::SetItemPrefix(std::string_view prefix) {
  m_itemPrefix = std::string(prefix);
  m_cellsFresh = false;
  ForgetNumbering();
  NumberLines(1);
}

std::optional<std::string> CBOMGrid::GetLineFieldText(int row, int kind) const {
  if (!IsLineRow(row) || kind == kBOMKindPicture) return std::nullopt;
  const CBOMLine& line = LineAt(row);
  switch (kind) {
    case kBOMKindRef: return line.reference;
    case kBOMKindQuantity: return std::to_string(line.quantity);
    case kBOMFieldGroup: return std::to_string(ParseBOMGroup(line.reference).number);
    case kBOMFieldBareRef: return std::string(CutGroupSuffix(line.reference));
    case kBOMFieldItem: return GetCellText(row, 1);
    case kBOMFieldGroupFlag: {
      const CBOMGroup group = ParseBOMGroup(line.reference);
      return std::to_string(group.number) + group.flag;
    }
    default: break;
  }
  if (kind < kBOMKindUnitPrice || kind > kBOMKindNone) return std::nullopt;
  if (line.reference.empty()) return std::string();
  if (IsTotalPage()) return TotalPageValue(row, kind);
  return m_source->GetDevicePropByRef(line.reference, ColumnKey(kind)).value_or(std::string());
}

void CBOMGrid::GetLineFieldTexts(int row, std::span<const int> kinds,
                                 std::span<std::optional<std::string>> texts) const {
  // Only the source's own fields are asked together; every other kind is answered alone.
  constexpr std::size_t kMostAskedTogether = 8;
  std::array<std::string_view, kMostAskedTogether> keys;
  std::array<std::size_t, kMostAskedTogether> at{};
  std::size_t asked = 0;
  const bool fromSource = IsLineRow(row) && !IsTotalPage() && !LineAt(row).reference.empty();
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const int kind = kinds[i];
    const bool sourceField =
        kind >= kBOMKindUnitPrice && kind <= kBOMKindNone && kind != kBOMKindPicture;
    if (fromSource && sourceField && asked < kMostAskedTogether) {
      keys[asked] = ColumnKey(kind);
      at[asked++] = i;
    } else {
      texts[i] = GetLineFieldText(row, kind);
    }
  }
  if (asked == 0) return;
  std::array<std::optional<std::string>, kMostAskedTogether> values;
  const CBOMLine& line = LineAt(row);
  m_source->GetDevicePropsByRef(line.reference, line.kept, std::span(keys.data(), asked),
                                std::span(values.data(), asked));
  for (std::size_t k = 0; k < asked; ++k)
    texts[at[k]] = std::move(values[k]).value_or(std::string());
}

std::optional<std::string> CBOMGrid::TotalPageValue(int row, int kind) const {
  // The total page has no records: its values are what the view wrote into its cells.
  for (int column = 2; column < GetColumnCount(); ++column) {
    if (ColumnKind(column) == kind) return GetCellText(row, column);
  }
  return std::string();
}
