/*
 * Tests a row-and-column store of owned cells and the gap vector it includes. A labelled store,
 * whose cell at (r, c) holds the text "r,c", lets each test read back through TextAt where cells
 * went after rows or columns were inserted, removed or counted anew. The store tests check three
 * things: that indexes outside the store are refused without change, that inserts and removals
 * shift the cells behind them, and that setting counts adds or drops slots at the end. The last
 * test runs random bursts on a gap vector side by side with a plain vector.
 */
#include "grid/grid_cell_store.h"
#include "grid/gap_vector.h"
#include "grid/grid_cell_format.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// A slot with no cell and a slot with a cell that is not a text cell both read "-", since the
// dynamic_cast gives null for either.
std::string TextAt(const CGridCellStore& store, int row, int column) {
  const auto* cell = dynamic_cast<const CGridCellFormat*>(store.GetCell(row, column));
  return cell ? std::string(cell->GetText()) : std::string("-");
}

// A store whose cell (r, c) reads "r,c".
CGridCellStore Labelled(int rows, int columns) {
  CGridCellStore store(rows, columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      store.SetCell(r, c,
                    std::make_unique<CGridCellFormat>(std::to_string(r) + "," + std::to_string(c)));
    }
  }
  return store;
}

// In a 3 by 2 store an insert may take the count itself as its place (see InsertRow(4) in the next
// test), so for inserts only row 4 and column 3 are past the end, while for gets, sets and
// removals row 3 and column 2 already are.
TEST(GridCellStoreTest, OutOfRangeIndexesAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    int row, column;
  };
  const Case cases[] = {
      {"negative row", -1, 0},   {"negative column", 0, -1},    {"row past end", 3, 0},
      {"column past end", 0, 2}, {"far negative", -100000, -5},
  };
  CGridCellStore store = Labelled(3, 2);
  for (const Case& c : cases) {
    EXPECT_EQ(store.GetCell(c.row, c.column), nullptr) << c.name;
    EXPECT_FALSE(store.SetCell(c.row, c.column, std::make_unique<CGridCell>())) << c.name;
  }
  EXPECT_FALSE(store.InsertRow(-1));
  EXPECT_FALSE(store.InsertRow(4));
  EXPECT_FALSE(store.InsertColumn(3));
  EXPECT_FALSE(store.RemoveRow(3));
  EXPECT_FALSE(store.RemoveRow(-1));
  EXPECT_FALSE(store.RemoveColumn(-1));
  EXPECT_FALSE(store.RemoveColumn(2));
  EXPECT_EQ(store.GetRowCount(), 3);
  EXPECT_EQ(store.GetColumnCount(), 2);
  EXPECT_EQ(TextAt(store, 2, 1), "2,1");
}

TEST(GridCellStoreTest, InsertAndRemoveMoveTheCells) {
  CGridCellStore store = Labelled(3, 2);
  // The new row 1 holds no cells, so the old rows 1 and 2 are read at 2 and 3.
  ASSERT_TRUE(store.InsertRow(1));
  EXPECT_EQ(TextAt(store, 0, 0), "0,0");
  EXPECT_EQ(TextAt(store, 1, 0), "-");
  EXPECT_EQ(TextAt(store, 2, 1), "1,1");
  EXPECT_EQ(TextAt(store, 3, 1), "2,1");
  // The store now has 4 rows, so 4 is the count and the new row goes after the last.
  ASSERT_TRUE(store.InsertRow(4)) << "the count appends";
  EXPECT_EQ(store.GetRowCount(), 5);
  // Every cell moves one column right, leaving column 0 empty in every row.
  ASSERT_TRUE(store.InsertColumn(0));
  EXPECT_EQ(TextAt(store, 0, 1), "0,0");
  EXPECT_EQ(store.GetCell(0, 0), nullptr);
  // Rows are now [0, new, 1, 2, new]; dropping row 0 puts the empty row at 0 and the old row 1 at
  // 1, whose column 1 holds "1,0" after the column insert.
  ASSERT_TRUE(store.RemoveRow(0));
  EXPECT_EQ(TextAt(store, 0, 1), "-");
  EXPECT_EQ(TextAt(store, 1, 1), "1,0");
  // Columns are [empty, old 0, old 1], so removing column 1 brings "1,1" into column 1.
  ASSERT_TRUE(store.RemoveColumn(1));
  EXPECT_EQ(TextAt(store, 1, 1), "1,1");
}

TEST(GridCellStoreTest, SettingCountsAddsAndRemovesAtTheEnd) {
  CGridCellStore store = Labelled(3, 3);
  // Shrinking to 2 rows drops row 2, so (2, 0) below is past the end and reads no cell.
  store.SetRowCount(2);
  store.SetColumnCount(4);
  EXPECT_EQ(TextAt(store, 1, 2), "1,2");
  EXPECT_EQ(store.GetCell(1, 3), nullptr) << "new slots hold no cell";
  EXPECT_EQ(store.GetCell(2, 0), nullptr);
  // A negative count empties the rows but keeps the column count at 4.
  store.SetRowCount(-4);
  EXPECT_EQ(store.GetRowCount(), 0);
  EXPECT_EQ(store.GetColumnCount(), 4);
}

// Random bursts of inserts and removals at random places, resizes and room reserved, on
// owning elements: every step must leave the same sequence as a plain vector, nothing lost and
// nothing left owned in the gap.
TEST(GapVectorTest, BurstsAnywhereKeepTheSequenceOfAPlainVector) {
  // A fixed seed makes every burst repeat from run to run.
  std::mt19937 random(11);
  CGapVector<std::vector<int>> gapped;  // owning, and emptied by a move onto itself
  std::vector<int> plain;
  int next = 0;
  for (int burst = 0; burst < 400; ++burst) {
    // Kinds 0 and 1 insert, so two bursts in five add values; 2 erases, 3 resizes and 4 reserves.
    const int kind = static_cast<int>(random() % 5);
    // The place is drawn once per burst, from 0 up to one past the last value, so a burst works
    // around one spot.
    const std::size_t at = plain.empty() ? 0 : random() % (plain.size() + 1);
    // The step counts down from the drawn number to 0, so a burst holds 1 to 40 steps.
    for (int step = static_cast<int>(random() % 40); step >= 0; --step) {
      if (kind <= 1) {
        const std::size_t place = std::min(at, plain.size());
        gapped.insert(place, std::vector<int>{next});
        plain.insert(plain.begin() + static_cast<std::ptrdiff_t>(place), next++);
      } else if (kind == 2 && !plain.empty()) {
        // The place is clamped to the last value, so a burst drawn at the end eats back from it:
        // with 5 values and a place of 5 it removes index 4, then 3, and so on.
        const std::size_t place = std::min(at, plain.size() - 1);
        gapped.erase(place);
        plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(place));
      }
    }
    if (kind == 3) {
      // The new count ranges up to 7 past the present size, so resizes both grow and shrink.
      const std::size_t count = random() % (plain.size() + 8);
      gapped.resize(count);
      // New elements of the gap vector are empty vectors, which the check below reads as -1, the
      // value the plain vector is filled with.
      plain.resize(count, -1);
    }
    if (kind == 4) gapped.reserve(plain.size() + random() % 64);
    ASSERT_EQ(gapped.size(), plain.size());
    for (std::size_t i = 0; i < plain.size(); ++i) {
      ASSERT_EQ(gapped[i].empty() ? -1 : gapped[i][0], plain[i])
          << "burst " << burst << " at " << i;
    }
  }
}

}  // namespace
