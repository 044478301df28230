/*
 * Keeps grid cells as a gap vector of rows, each row a vector of owned cell pointers as long as
 * the column count. Row changes go through the gap vector, while column changes walk every row.
 * The row and column counts are kept beside the vectors and must match their sizes.
 */
#include "grid/grid_cell_store.h"

#include <algorithm>

CGridCellStore::CGridCellStore(int rows, int columns) {
  // Columns are set first. With no rows yet, this only sets the count, so SetRowCount then makes
  // each row at full width in one step.
  SetColumnCount(columns);
  SetRowCount(rows);
}

bool CGridCellStore::SetCell(int row, int column, std::unique_ptr<CGridCell> cell) {
  if (!IsInRange(row, column)) return false;
  // Assigning over the slot deletes the cell it held.
  m_rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = std::move(cell);
  return true;
}

bool CGridCellStore::InsertRow(int at) {
  if (at < 0 || at > m_rowCount) return false;
  m_rows.insert(static_cast<std::size_t>(at), Row(static_cast<std::size_t>(m_columnCount)));
  ++m_rowCount;
  return true;
}

bool CGridCellStore::InsertColumn(int at) {
  if (at < 0 || at > m_columnCount) return false;
  // Each row grows by one slot exactly: grown by doubling, the rows of a bill read with its
  // columns laid out afterwards would keep as many slots again unused.
  for (std::size_t row = 0; row < m_rows.size(); ++row) {
    Row& cells = m_rows[row];
    cells.reserve(cells.size() + 1);
    cells.emplace(cells.begin() + at);
  }
  ++m_columnCount;
  return true;
}

bool CGridCellStore::RemoveRow(int row) {
  if (row < 0 || row >= m_rowCount) return false;
  m_rows.erase(static_cast<std::size_t>(row));
  --m_rowCount;
  return true;
}

bool CGridCellStore::RemoveColumn(int column) {
  if (column < 0 || column >= m_columnCount) return false;
  for (std::size_t row = 0; row < m_rows.size(); ++row)
    m_rows[row].erase(m_rows[row].begin() + column);
  --m_columnCount;
  return true;
}

void CGridCellStore::SetRowCount(int rows) {
  // Rows that already exist keep their width, and only rows added from old on are sized. For
  // example, going from 3 rows to 5 sizes rows 3 and 4, and shrinking runs no loop.
  const auto old = static_cast<std::size_t>(m_rowCount);
  m_rowCount = std::max(rows, 0);
  m_rows.resize(static_cast<std::size_t>(m_rowCount));
  for (std::size_t row = old; row < m_rows.size(); ++row)
    m_rows[row].resize(static_cast<std::size_t>(m_columnCount));
}

void CGridCellStore::SetColumnCount(int columns) {
  // A negative count becomes 0, which empties every row.
  m_columnCount = std::max(columns, 0);
  for (std::size_t row = 0; row < m_rows.size(); ++row)
    m_rows[row].resize(static_cast<std::size_t>(m_columnCount));
}
