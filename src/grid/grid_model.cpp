/*
 * Implements the grid model on top of a cell store, keeping per-axis size vectors and running
 * totals in step with every row or column the store gains or loses. Insertions and deletions
 * change the store first, then sizes and totals, then the selection, and end with one layout
 * notice. Cell edits call OnCellsChanged and, when asked, a repaint. Auto-sizing needs the text
 * measurer and writes through PutSize. Layout notices pass through NotifyLayoutChanged, which
 * holds them back while any CLayoutBatch lives.
 */
#include "grid/grid_model.h"

#include <algorithm>
#include <utility>

#include "grid/grid_bitmap.h"
#include "grid/grid_cell_format.h"

namespace {

// The classic system font, for grids built without a measurer.
constexpr CGridFontMetrics kFallbackMetrics{16, 7};

}  // namespace

CGridModel::CGridModel(int rows, int columns, int fixedRows, int fixedColumns,
                       const CGridTextMeasurer* measurer)
    : m_store(rows, columns), m_measurer(measurer) {
  // The store has already turned negative counts into 0, so clamping to its counts keeps the fixed
  // headers within the grid.
  m_fixedRows = std::clamp(fixedRows, 0, m_store.GetRowCount());
  m_fixedColumns = std::clamp(fixedColumns, 0, m_store.GetColumnCount());
  m_measureStyle.font.faceName = "System";
  CGridFontMetrics metrics =
      measurer ? measurer->MeasureFont(m_measureStyle.font) : kFallbackMetrics;
  // A measurer answering 0 or less would otherwise leave rows without text height and columns
  // without character width.
  metrics.height = std::clamp(metrics.height, 1, 1000);
  metrics.averageCharWidth = std::clamp(metrics.averageCharWidth, 1, 1000);
  m_measureStyle.font.height = metrics.height;
  // With the fallback metrics (16 high, 7 wide), the default row height is 16 + 2*2 = 20 and the
  // default column width is 2*(2 + 6*7) = 88 pixels.
  m_defaultRowHeight = metrics.height + 2 * kMargin;
  m_defaultColumnWidth = 2 * (kMargin + 6 * metrics.averageCharWidth);
  m_rowHeights.assign(m_store.GetRowCount(), m_defaultRowHeight);
  m_columnWidths.assign(m_store.GetColumnCount(), m_defaultColumnWidth);
  // Multiplied in 64 bits, because up to 1004 pixels per row times a large row count can pass the
  // range of int.
  m_totalHeight = static_cast<std::int64_t>(m_defaultRowHeight) * m_store.GetRowCount();
  m_totalWidth = static_cast<std::int64_t>(m_defaultColumnWidth) * m_store.GetColumnCount();
  // Needs the final counts, so it comes last.
  m_selection.SetRange(CGridSelection::FirstCell(GetCounts()));
}

CGridModel::~CGridModel() = default;

int CGridModel::GetCount(EGridAxis axis) const {
  return axis == EGridAxis::Rows ? GetRowCount() : GetColumnCount();
}

int CGridModel::GetFixedCount(EGridAxis axis) const {
  return axis == EGridAxis::Rows ? m_fixedRows : m_fixedColumns;
}

CGridCounts CGridModel::GetCounts() const {
  return {GetRowCount(), GetColumnCount(), m_fixedRows, m_fixedColumns};
}

int CGridModel::GetSize(EGridAxis axis, int index) const {
  const CGapVector<int>& sizes = Sizes(axis);
  if (index < 0 || index >= static_cast<int>(sizes.size())) return 0;
  return sizes[index];
}

std::int64_t CGridModel::GetTotalSize(EGridAxis axis) const {
  return axis == EGridAxis::Rows ? m_totalHeight : m_totalWidth;
}

std::int64_t CGridModel::GetFixedSize(EGridAxis axis) const {
  const CGapVector<int>& sizes = Sizes(axis);
  std::int64_t total = 0;
  // Summed from the fixed sizes on each call; only the full totals are kept up to date.
  for (int i = 0; i < GetFixedCount(axis); ++i) total += sizes[i];
  return total;
}

bool CGridModel::PutSize(EGridAxis axis, int index, int size) {
  CGapVector<int>& sizes = Sizes(axis);
  if (index < 0 || index >= static_cast<int>(sizes.size())) return false;
  if (size < 0 || size > kMaxSize) return false;
  // The total moves by the difference: a row going from 20 to 35 adds 15. Both checks come first,
  // so a refused size changes neither the total nor the size.
  Total(axis) += size - sizes[index];
  sizes[index] = size;
  return true;
}

bool CGridModel::AutoSizeColumn(int column) {
  if (!AutoSize(EGridAxis::Columns, column)) return false;
  NotifyLayoutChanged();
  return true;
}

bool CGridModel::AutoSizeRow(int row) {
  if (!AutoSize(EGridAxis::Rows, row)) return false;
  NotifyLayoutChanged();
  return true;
}

bool CGridModel::AutoSizeColumns() {
  if (!m_measurer) return false;
  // The results for single columns are ignored, and the layout notice is sent once after all
  // columns, even when none changed.
  for (int column = 0; column < GetColumnCount(); ++column) AutoSize(EGridAxis::Columns, column);
  NotifyLayoutChanged();
  return true;
}

bool CGridModel::AutoSize(EGridAxis axis, int index) {
  if (!m_measurer || index < 0 || index >= GetCount(axis)) return false;
  const bool rows = axis == EGridAxis::Rows;
  int largest = 0;
  // A row is fitted over every column and a column over every row, fixed ones included. Missing
  // cells measure (0, 0), so a line of them gets just 2 * kMargin = 4.
  for (int other = 0; other < GetCount(rows ? EGridAxis::Columns : EGridAxis::Rows); ++other) {
    const CSize extent = rows ? GetCellTextExtent(index, other) : GetCellTextExtent(other, index);
    largest = std::max(largest, rows ? extent.cy : extent.cx);
  }
  // The extent plus two margins, capped at kMaxSize: a widest text of 100 pixels gives 104. Sends
  // no notice; the public callers do.
  return PutSize(axis, index, std::min(largest + 2 * kMargin, kMaxSize));
}

CSize CGridModel::GetCellTextExtent(int row, int column) const {
  const CGridCell* cell = GetCell(row, column);
  if (!cell || !m_measurer) return {};
  return cell->Measure(*m_measurer, m_measureStyle);
}

bool CGridModel::SetCell(int row, int column, const CGridCell* cell, bool repaint) {
  if (!m_store.IsInRange(row, column)) return false;
  // A null cell becomes a new empty CGridCell, so a slot set here is never null; the store deletes
  // the previous cell.
  m_store.SetCell(row, column, cell ? cell->Clone() : std::make_unique<CGridCell>());
  OnCellsChanged();
  if (repaint) NotifyInvalidated();
  return true;
}

bool CGridModel::SetCellText(int row, int column, std::string_view text, unsigned itemData,
                             bool repaint) {
  if (!m_store.IsInRange(row, column)) return false;
  // Null both for an empty slot and for a cell of another kind. An existing text cell is kept,
  // along with its font and colour.
  auto* cell = CGridCellFormat::Of(m_store.GetCell(row, column));
  if (!cell) {
    auto created = std::make_unique<CGridCellFormat>();
    // The raw pointer is taken before ownership moves to the store; moving the unique_ptr leaves
    // the object where it is.
    cell = created.get();
    m_store.SetCell(row, column, std::move(created));
  }
  cell->SetText(text);
  cell->SetItemData(itemData);
  OnCellsChanged();
  if (repaint) NotifyInvalidated();
  return true;
}

bool CGridModel::SetCellBitmap(int row, int column, const CBitmapDesc& bitmap, bool repaint) {
  if (!m_store.IsInRange(row, column)) return false;
  std::unique_ptr<CGridBitmap> cell = CGridBitmap::Create(bitmap);
  // Checked before the store is touched, so an invalid description leaves the old cell in place.
  if (!cell) return false;
  m_store.SetCell(row, column, std::move(cell));
  OnCellsChanged();
  if (repaint) NotifyInvalidated();
  return true;
}

CLogFont CGridModel::GetCellLogFont(int row, int column) const {
  const CGridCellFormat* cell = GetTextCell(row, column);
  // Falls back to the grid font for missing cells, cells of other kinds, and text cells without a
  // font of their own.
  return cell && cell->HasFont() ? cell->GetLogFont() : m_measureStyle.font;
}

CColor CGridModel::GetCellTextColor(int row, int column) const {
  const CGridCellFormat* cell = GetTextCell(row, column);
  return cell && cell->HasTextColor() ? cell->GetTextColor() : m_textColor;
}

bool CGridModel::InsertAfter(EGridAxis axis, int index) {
  return Insert(axis, index, [](int) { return std::make_unique<CGridCell>(); });
}

bool CGridModel::InsertRowOfTextCells(int row, int firstText,
                                      const std::function<unsigned(int)>& itemData) {
  // itemData is captured by reference; Insert calls the maker only before it returns.
  return Insert(EGridAxis::Rows, row, [&itemData, firstText](int column) {
    // Columns before firstText get plain empty cells, and the item data is asked only for text
    // columns.
    if (column < firstText) return std::make_unique<CGridCell>();
    std::unique_ptr<CGridCell> cell = std::make_unique<CGridCellFormat>();
    cell->SetItemData(itemData(column));
    return cell;
  });
}

bool CGridModel::InsertColumnOfTextCells(int column, int firstText, int lastText,
                                         unsigned itemData) {
  return Insert(EGridAxis::Columns, column, [firstText, lastText, itemData](int row) {
    // Rows firstText..lastText, both included, become text cells that all share the same item
    // data.
    if (row < firstText || row > lastText) return std::make_unique<CGridCell>();
    std::unique_ptr<CGridCell> cell = std::make_unique<CGridCellFormat>();
    cell->SetItemData(itemData);
    return cell;
  });
}

bool CGridModel::AppendRowsOfTextCells(int count, int firstText,
                                       const std::function<unsigned(int)>& itemData) {
  const int last = GetRowCount() - 1;
  // Applies the same test Insert applies to index last, refusing a grid with fewer rows than fixed
  // rows. Because last is always below the row count, that bound needs no check.
  if (count < 1 || last < GetFixedRowCount() - 1 || last < -1) return false;
  const int columns = GetColumnCount();
  // Item data is asked once per text column before the loop and reused for every new row. A
  // firstText below 0 makes every column a text column.
  std::vector<unsigned> items(static_cast<std::size_t>(std::max(columns, 0)));
  for (int column = std::max(firstText, 0); column < columns; ++column)
    items[static_cast<std::size_t>(column)] = itemData(column);
  // Room for all new rows and heights is made once, instead of growing as each row is inserted.
  m_store.ReserveRows(GetRowCount() + count);
  m_rowHeights.reserve(static_cast<std::size_t>(GetRowCount() + count));
  for (int i = 0; i < count; ++i) {
    const int row = GetRowCount();
    if (!m_store.InsertRow(row)) return false;
    for (int column = 0; column < columns; ++column) {
      std::unique_ptr<CGridCell> cell;
      if (column < firstText) {
        cell = std::make_unique<CGridCell>();
      } else {
        cell = std::make_unique<CGridCellFormat>();
        cell->SetItemData(items[static_cast<std::size_t>(column)]);
      }
      m_store.SetCell(row, column, std::move(cell));
    }
    m_rowHeights.insert(static_cast<std::size_t>(row), m_defaultRowHeight);
    m_totalHeight += m_defaultRowHeight;
    // Called once per row, as separate insertions would be; only the layout notice is merged.
    OnCellsChanged();
  }
  // A grid whose selection was invalid selects its first cell once the rows exist.
  if (!m_selection.GetRange().IsValid())
    m_selection.SetRange(CGridSelection::FirstCell(GetCounts()));
  NotifyLayoutChanged();
  return true;
}

bool CGridModel::Insert(EGridAxis axis, int index, const CCellMaker& make) {
  const int count = GetCount(axis);
  const int fixed = GetFixedCount(axis);
  // index names the row (column) the new one follows, from fixed - 1 up to count - 1. With one
  // fixed row, index 0 inserts at 1, the first non-fixed place; -1 passes only when fixed is 0.
  if (index < fixed - 1 || index < -1 || index >= count) return false;
  const int at = index + 1;
  // The store goes first, so a refusal leaves the sizes and totals untouched.
  const bool inserted = axis == EGridAxis::Rows ? m_store.InsertRow(at) : m_store.InsertColumn(at);
  if (!inserted) return false;
  FillWithCells(axis, at, make);
  OnCellsChanged();
  CGapVector<int>& sizes = Sizes(axis);
  // Read before the size vector grows, while sizes[at] is still the row that moves down. Inserting
  // after the last one (at == count) takes the default size.
  const int size = at < count
                       ? sizes[at]
                       : (axis == EGridAxis::Rows ? m_defaultRowHeight : m_defaultColumnWidth);
  sizes.insert(static_cast<std::size_t>(at), size);
  Total(axis) += size;
  // A grid that had no non-fixed cell selects its first one as soon as it has one.
  if (!m_selection.GetRange().IsValid())
    m_selection.SetRange(CGridSelection::FirstCell(GetCounts()));
  NotifyLayoutChanged();
  return true;
}

void CGridModel::FillWithCells(EGridAxis axis, int index, const CCellMaker& make) {
  const bool row = axis == EGridAxis::Rows;
  const int others = row ? GetColumnCount() : GetRowCount();
  // Every slot of the new line is filled: other runs over the columns for a row and over the rows
  // for a column.
  for (int other = 0; other < others; ++other) {
    m_store.SetCell(row ? index : other, row ? other : index, make(other));
  }
}

bool CGridModel::Delete(EGridAxis axis, int index) {
  // Fixed rows and columns are never deleted.
  if (index < 0 || index < GetFixedCount(axis) || index >= GetCount(axis)) return false;
  const bool removed =
      axis == EGridAxis::Rows ? m_store.RemoveRow(index) : m_store.RemoveColumn(index);
  if (!removed) return false;
  OnCellsChanged();
  CGapVector<int>& sizes = Sizes(axis);
  // Subtracted before the erase, while index still names the removed size.
  Total(axis) -= sizes[index];
  sizes.erase(static_cast<std::size_t>(index));
  // Runs after the counts shrink, so the selection is clamped to the grid as it now is.
  m_selection.Clamp(GetCounts());
  NotifyLayoutChanged();
  return true;
}

bool CGridModel::SetSelection(const CCellRange& range, bool repaint) {
  // Fixed cells may be selected; the counts are checked only against the range's bottom and right.
  if (!range.IsValid() || range.bottom >= GetRowCount() || range.right >= GetColumnCount()) {
    return false;
  }
  m_selection.SetRange(range);
  if (repaint) NotifyInvalidated();
  return true;
}

bool CGridModel::ExtendSelection(int mode, CCellPos pressed, CCellPos current) {
  return m_selection.Extend(GetCounts(), mode, pressed, current);
}

CCellPos CGridModel::MoveSelection(int rowStep, int columnStep) {
  return m_selection.Move(GetCounts(), rowStep, columnStep);
}

bool CGridModel::SelectCell(CCellPos cell) {
  if (!m_store.IsInRange(cell.row, cell.column)) return false;
  m_selection.SelectCell(cell);
  return true;
}

void CGridModel::SetLogFont(const CLogFont& font) {
  // Only a repaint is asked; row heights and column widths keep the sizes made with the former
  // font.
  m_measureStyle.font = font;
  NotifyInvalidated();
}

void CGridModel::SetTextColor(CColor color) {
  m_textColor = color;
  NotifyInvalidated();
}

void CGridModel::SetFittedDrawing(bool fitted) {
  m_fittedDrawing = fitted;
  NotifyInvalidated();
}

// The plain grid refuses every edit; derived grids override this method and OnCellEdited.
bool CGridModel::CanEditCell(int, int) { return false; }

void CGridModel::OnCellEdited(int, int, bool) {}

void CGridModel::NotifyInvalidated() {
  if (m_listener) m_listener->GridInvalidated();
}

CGridModel::CLayoutBatch::~CLayoutBatch() {
  // Only the last batch to end sends the notice, and only when a change was held. std::exchange
  // clears the flag, so the next batch starts without one.
  if (--m_model.m_layoutBatches == 0 && std::exchange(m_model.m_layoutPending, false))
    m_model.NotifyLayoutChanged();
}

void CGridModel::NotifyLayoutChanged() {
  // Inside a batch the change is only recorded. Outside one it goes straight to the listener, or
  // is dropped when none is set.
  if (m_layoutBatches > 0) {
    m_layoutPending = true;
  } else if (m_listener) {
    m_listener->GridLayoutChanged();
  }
}

CGapVector<int>& CGridModel::Sizes(EGridAxis axis) {
  return axis == EGridAxis::Rows ? m_rowHeights : m_columnWidths;
}

const CGapVector<int>& CGridModel::Sizes(EGridAxis axis) const {
  return axis == EGridAxis::Rows ? m_rowHeights : m_columnWidths;
}

// Returns a reference, so callers change the running total in place.
std::int64_t& CGridModel::Total(EGridAxis axis) {
  return axis == EGridAxis::Rows ? m_totalHeight : m_totalWidth;
}
