/*
 * Tests CGridModel without a window: how counts are sanitised, how out-of-range indexes are
 * refused, and how row and column inserts and deletes carry heights, widths and the selection
 * along. It also covers text and bitmap cells, auto-sizing through a fake measurer, and listener
 * notifications, including those held back by nested layout batches. Most tests build a small
 * model, run Label so each row's first cell and height reveal its original index, apply one
 * operation, and compare texts, sizes and selection with hand-traced values. Table-driven tests
 * repeat one check per case and attach the case name to each failure.
 */
#include "grid/grid_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "grid_fakes.h"
#include "support/case_table.h"

namespace {

// Only counts each callback, so a test can assert how many repaints and layout notifications an
// operation caused; the counts never reset.
class CCountingListener : public CGridListener {
 public:
  void GridInvalidated() override { ++invalidated; }
  void GridLayoutChanged() override { ++layoutChanged; }
  int invalidated = 0;
  int layoutChanged = 0;
};

// Returns "-" whenever GetTextCell gives null, so a comparison with a row label fails visibly
// instead of dereferencing null.
std::string TextAt(const CGridModel& model, int row, int column) {
  const CGridCellFormat* cell = model.GetTextCell(row, column);
  return cell ? std::string(cell->GetText()) : std::string("-");
}

// Cell (r, 0) of each row reads "r"; row r is 10 + r pixels high.
void Label(CGridModel& model) {
  for (int row = 0; row < model.GetRowCount(); ++row) {
    model.SetCellText(row, 0, std::to_string(row), 0, false);
    // Distinct heights let a position's height tell which original row now sits there; five rows
    // total 10+11+12+13+14 = 60.
    model.PutRowHeight(row, 10 + row);
  }
}

TEST(GridModelTest, NewGridSelectsFirstNonFixedCellAndTakesDefaultSizes) {
  // Two rows, three columns, one fixed row and two fixed columns: the first non-fixed cell is (1,
  // 2), selected as a one-cell range.
  const CGridModel bom(2, 3, 1, 2);
  EXPECT_EQ(bom.GetSelection(), (CCellRange{1, 2, 1, 2}));
  EXPECT_EQ(bom.GetSelectionKind(), 1);
  EXPECT_EQ(bom.GetCell(1, 2), nullptr) << "slots start missing";
  EXPECT_EQ(bom.GetDefaultRowHeight(), 16 + 4);
  // Traced: 2 * (2 + 6 * 7) = 88, so three columns total 264, as the next check expects.
  EXPECT_EQ(bom.GetDefaultColumnWidth(), 2 * (2 + 6 * 7));
  EXPECT_EQ(bom.GetTotalWidth(), 3 * 88);

  // With no fixed rows or columns the first non-fixed cell is the top-left one.
  const CGridModel plain(3, 3, 0, 0);
  EXPECT_EQ(plain.GetSelection(), (CCellRange{0, 0, 0, 0}));

  CFakeMeasurer measurer;
  CLogFont probe;
  // With a measurer, the default row height is a default CLogFont measured by it plus 4, not the
  // fixed 16 + 4.
  const CGridModel measured(1, 1, 0, 0, &measurer);
  EXPECT_EQ(measured.GetDefaultRowHeight(), CFakeMeasurer::Height(probe) + 4);
}

TEST(GridModelTest, CountsAreSanitised) {
  // The negative row count becomes 0, the fixed rows are clamped to that 0, and the 7 fixed
  // columns are clamped to the 2 columns; with no rows the selection is invalid.
  const CGridModel model(-3, 2, 5, 7);
  EXPECT_EQ(model.GetRowCount(), 0);
  EXPECT_EQ(model.GetFixedRowCount(), 0);
  EXPECT_EQ(model.GetFixedColumnCount(), 2);
  EXPECT_FALSE(model.GetSelection().IsValid());
}

TEST(GridModelTest, OutOfRangeIndexesAreRefusedAndChangeNothing) {
  struct Case {
    const char* name;
    int row, column;
  };
  // 5 rows, 4 columns, 1 fixed row, 1 fixed column.
  const Case cases[] = {
      {"negative row", -1, 1},   {"negative column", 1, -1}, {"row past end", 5, 1},
      {"column past end", 1, 4}, {"both far", 1000, -1000},
  };
  // Valid rows are 0..4 and valid columns 0..3, so 5 and 4 are the first indexes past the end.
  CGridModel model(5, 4, 1, 1);
  Label(model);
  for (const Case& c : cases) {
    EXPECT_FALSE(model.SetCellText(c.row, c.column, "x", 0, true)) << c.name;
    EXPECT_FALSE(model.SetCell(c.row, c.column, nullptr, true)) << c.name;
    EXPECT_FALSE(model.SetCellBitmap(c.row, c.column, MakeBitmap(2, 2), true)) << c.name;
    EXPECT_EQ(model.GetCell(c.row, c.column), nullptr) << c.name;
    // Only cases whose row itself is out of range test PutRowHeight, since "negative column" has
    // the valid row 1, whose height may change.
    if (c.row < 0 || c.row >= 5) {
      EXPECT_FALSE(model.PutRowHeight(c.row, 30)) << c.name;
    }
    if (c.column < 0 || c.column >= 4) {
      EXPECT_FALSE(model.PutColumnWidth(c.column, 30)) << c.name;
    }
    EXPECT_FALSE(model.SelectCell({c.row, c.column})) << c.name;
    // A range with a valid anchor (1, 1) but an out-of-range corner is refused as a whole.
    EXPECT_FALSE(model.SetSelection({1, 1, c.row, c.column}, false)) << c.name;
  }
  EXPECT_EQ(model.GetRowHeight(-1), 0);
  EXPECT_EQ(model.GetColumnWidth(4), 0);
  // Widths must lie in 0..kMaxSize; -1 and kMaxSize + 1 fall just outside.
  EXPECT_FALSE(model.PutColumnWidth(1, -1)) << "negative width";
  EXPECT_FALSE(model.PutColumnWidth(1, CGridModel::kMaxSize + 1)) << "width beyond 16 bits";
  // After every refused call the model is as Label left it: five rows, each label in place,
  // selection on the first non-fixed cell, height 60.
  EXPECT_EQ(model.GetRowCount(), 5);
  EXPECT_EQ(TextAt(model, 4, 0), "4");
  EXPECT_EQ(model.GetSelection(), (CCellRange{1, 1, 1, 1}));
  EXPECT_EQ(model.GetTotalHeight(), 10 + 11 + 12 + 13 + 14);
}

TEST(GridModelTest, InsertAndDeleteRefuseIndexesOutOfRange) {
  // Columns used: 0 labels the trace, 1 is the fixed row count, 2 is "insert" or another word for
  // delete, 3 is the index, and 4 is whether the call must be accepted.
  for (const CCaseRow& row : ReadCaseTable("grid/row_insert_delete.tsv", 5)) {
    SCOPED_TRACE(row.where + " " + row[0]);
    CGridModel model(5, 2, static_cast<int>(row.Int(1)), 0);
    Label(model);
    const std::int64_t height = model.GetTotalHeight();
    const int index = static_cast<int>(row.Int(3));
    const bool accepted = row[2] == "insert" ? model.InsertRowAfter(index) : model.DeleteRow(index);
    EXPECT_EQ(accepted, row.Flag(4));
    // A refused call must leave the row count, total height and every label where it was.
    if (!row.Flag(4)) {
      EXPECT_EQ(model.GetRowCount(), 5);
      EXPECT_EQ(model.GetTotalHeight(), height);
      for (int kept = 0; kept < 5; ++kept) EXPECT_EQ(TextAt(model, kept, 0), std::to_string(kept));
    }
  }
}

TEST(GridModelTest, ColumnsFollowTheSameRules) {
  // With two fixed columns, inserting after column 0 or deleting column 1 would touch the fixed
  // block and is refused, as are -1 and 4, which lie outside 0..3.
  CGridModel model(2, 4, 1, 2);
  EXPECT_FALSE(model.InsertColumnAfter(0));
  EXPECT_FALSE(model.DeleteColumn(1));
  EXPECT_FALSE(model.DeleteColumn(-1));
  EXPECT_FALSE(model.DeleteColumn(4));
  model.PutColumnWidth(2, 50);
  // The new column lands at 2 and copies the width of the old column 2, which moves to 3, so both
  // read 50.
  ASSERT_TRUE(model.InsertColumnAfter(1));
  EXPECT_EQ(model.GetColumnCount(), 5);
  EXPECT_EQ(model.GetColumnWidth(2), 50) << "takes the width of the column that moved right";
  EXPECT_EQ(model.GetColumnWidth(3), 50);
  // After the last column nothing moves, so the new column takes the default width.
  ASSERT_TRUE(model.InsertColumnAfter(4));
  EXPECT_EQ(model.GetColumnWidth(5), model.GetDefaultColumnWidth());
  ASSERT_TRUE(model.DeleteColumn(2));
  // Traced: the widths 88, 88, 50, 50, 88, 88 lose column 2, leaving 88 + 88 + 50 + 88 + 88 = 402
  // = 3 * 88 + 50 + 88.
  EXPECT_EQ(model.GetTotalWidth(), 3 * 88 + 50 + 88);
}

TEST(GridModelTest, InsertedRowHoldsEmptyCellsAndTakesTheMovedRowsHeight) {
  struct Case {
    const char* name;
    int after;
    int newHeight;
  };
  // The new row copies the height of the row it pushes down; after the last row none is pushed, so
  // it gets the default 20.
  const Case cases[] = {
      {"after the fixed row", 0, 11},  // row 1 (11 px) moved down
      {"in the middle", 2, 13},
      {"after the last row", 4, 20},  // the default height
  };
  for (const Case& c : cases) {
    CGridModel model(5, 2, 1, 0);
    Label(model);
    ASSERT_TRUE(model.InsertRowAfter(c.after)) << c.name;
    const int added = c.after + 1;
    EXPECT_EQ(model.GetRowHeight(added), c.newHeight) << c.name;
    ASSERT_NE(model.GetCell(added, 0), nullptr) << c.name;
    EXPECT_EQ(model.GetCell(added, 0)->GetKind(), CGridCell::kEmpty) << c.name;
    for (int row = 0; row < 6; ++row) {
      if (row == added) continue;
      // Rows above the new one keep their index; rows below it hold the original row one index
      // higher.
      const int old = row < added ? row : row - 1;
      EXPECT_EQ(TextAt(model, row, 0), std::to_string(old)) << c.name << " row " << row;
      EXPECT_EQ(model.GetRowHeight(row), 10 + old) << c.name << " row " << row;
    }
    // The five original heights sum to 60, and the new row adds its own.
    EXPECT_EQ(model.GetTotalHeight(), 60 + c.newHeight) << c.name;
  }
}

// A row of text cells made at once holds what a row of empty cells then given empty texts
// holds: the same kinds, item data, heights, selection and cells around it.
TEST(GridModelTest, ARowOfTextCellsIsTheEmptyRowWithItsTextsSet) {
  struct Case {
    const char* name;
    int after;
    int firstText;
  };
  // firstText 4 or 9 reaches no column, so no texts are set; after -1 would place a row before the
  // fixed row, and 5 names no row.
  const Case cases[] = {
      {"texts from the third column", 2, 2},
      {"all texts", 0, 0},
      {"no texts", 4, 4},
      {"texts from past the end", 1, 9},
      {"at the end", 4, 1},
      {"before the fixed row: refused", -1, 0},
      {"past the end: refused", 5, 0},
  };
  // Distinct item data per column, e.g. column 2 gets 21, so a shifted or swapped cell shows up.
  const auto itemData = [](int column) { return static_cast<unsigned>(10 * column + 1); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGridModel expected(5, 4, 1, 0), made(5, 4, 1, 0);
    Label(expected);
    Label(made);
    // The expected grid is built the long way: insert an empty row, then give each column from
    // firstText on an empty text with its item data; a refused insert sets nothing.
    const bool inserted = expected.InsertRowAfter(c.after);
    for (int column = c.firstText; inserted && column < expected.GetColumnCount(); ++column)
      expected.SetCellText(c.after + 1, column, "", itemData(column), false);
    EXPECT_EQ(made.InsertRowOfTextCells(c.after, c.firstText, itemData), inserted);
    ASSERT_EQ(made.GetRowCount(), expected.GetRowCount());
    EXPECT_EQ(made.GetTotalHeight(), expected.GetTotalHeight());
    EXPECT_EQ(made.GetSelection(), expected.GetSelection());
    for (int row = 0; row < made.GetRowCount(); ++row) {
      EXPECT_EQ(made.GetRowHeight(row), expected.GetRowHeight(row)) << "row " << row;
      for (int column = 0; column < made.GetColumnCount(); ++column) {
        const CGridCell* want = expected.GetCell(row, column);
        const CGridCell* got = made.GetCell(row, column);
        // Both grids must lack cells in the same slots, and a present cell must match in kind,
        // item data and text.
        ASSERT_EQ(got == nullptr, want == nullptr) << row << "," << column;
        if (got == nullptr) continue;
        EXPECT_EQ(got->GetKind(), want->GetKind()) << row << "," << column;
        EXPECT_EQ(got->GetItemData(), want->GetItemData()) << row << "," << column;
        EXPECT_EQ(TextAt(made, row, column), TextAt(expected, row, column)) << row << "," << column;
      }
    }
  }
}

// The same for a column of text cells between two rows.
TEST(GridModelTest, AColumnOfTextCellsIsTheEmptyColumnWithItsTextsSet) {
  struct Case {
    const char* name;
    int after;
    int firstText;
    int lastText;
  };
  // Texts go in rows firstText..lastText clipped to the grid: "no texts" has lastText below
  // firstText, and lastText 9 stops at row 4.
  const Case cases[] = {
      {"texts between the fixed row and the last", 1, 1, 3},
      {"all texts", 0, 0, 4},
      {"no texts", 3, 3, 2},
      {"at the end", 3, 2, 9},
      {"past the end: refused", 4, 0, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CGridModel expected(5, 4, 1, 0), made(5, 4, 1, 0);
    Label(expected);
    Label(made);
    const bool inserted = expected.InsertColumnAfter(c.after);
    // The loop starts no lower than row 0 and stops at the last row, the clipping the made grid
    // must match.
    for (int row = std::max(c.firstText, 0); inserted && row <= c.lastText && row < 5; ++row)
      expected.SetCellText(row, c.after + 1, "", 7, false);
    // Here one item data value, 7, serves every cell, unlike the per-column function for rows.
    EXPECT_EQ(made.InsertColumnOfTextCells(c.after, c.firstText, c.lastText, 7), inserted);
    ASSERT_EQ(made.GetColumnCount(), expected.GetColumnCount());
    EXPECT_EQ(made.GetTotalWidth(), expected.GetTotalWidth());
    for (int row = 0; row < made.GetRowCount(); ++row) {
      for (int column = 0; column < made.GetColumnCount(); ++column) {
        const CGridCell* want = expected.GetCell(row, column);
        const CGridCell* got = made.GetCell(row, column);
        ASSERT_EQ(got == nullptr, want == nullptr) << row << "," << column;
        if (got == nullptr) continue;
        EXPECT_EQ(got->GetKind(), want->GetKind()) << row << "," << column;
        EXPECT_EQ(got->GetItemData(), want->GetItemData()) << row << "," << column;
        EXPECT_EQ(TextAt(made, row, column), TextAt(expected, row, column)) << row << "," << column;
      }
    }
  }
}

TEST(GridModelTest, DeletingRowsKeepsTheSelectionInTheGrid) {
  struct Case {
    const char* name;
    CCellRange selection;
    int deleted;
    CCellRange after;
  };
  // 5 rows, 3 columns, 1 fixed row and column.
  const Case cases[] = {
      {"the last data row was selected", {4, 1, 4, 1}, 4, {3, 1, 3, 1}},
      {"a range over the end is cut", {2, 1, 4, 2}, 3, {2, 1, 3, 2}},
      {"a selection above stays", {1, 1, 1, 1}, 3, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    CGridModel model(5, 3, 1, 1);
    ASSERT_TRUE(model.SetSelection(c.selection, false)) << c.name;
    ASSERT_TRUE(model.DeleteRow(c.deleted)) << c.name;
    EXPECT_EQ(model.GetSelection(), c.after) << c.name;
  }
  // Deleting the only data row leaves just the fixed row, and the selection falls back to (0, 1),
  // past the fixed column in that row.
  CGridModel model(2, 3, 1, 1);
  ASSERT_TRUE(model.DeleteRow(1));
  EXPECT_EQ(model.GetSelection(), (CCellRange{0, 1, 0, 1})) << "only the fixed row remains";
}

TEST(GridModelTest, AGridWithoutDataSelectsItsFirstCellWhenOneArrives) {
  // A grid whose one row is fixed has no data cell and so no valid selection until a data row is
  // inserted, which selects (1, 1).
  CGridModel model(1, 3, 1, 1);
  EXPECT_FALSE(model.GetSelection().IsValid());
  ASSERT_TRUE(model.InsertRowAfter(0));
  EXPECT_EQ(model.GetSelection(), (CCellRange{1, 1, 1, 1}));
  // A 0 x 0 grid accepts inserts after -1, and once both a row and a column exist it selects (0,
  // 0).
  CGridModel empty(0, 0, 0, 0);
  ASSERT_TRUE(empty.InsertColumnAfter(-1));
  ASSERT_TRUE(empty.InsertRowAfter(-1));
  EXPECT_EQ(empty.GetSelection(), (CCellRange{0, 0, 0, 0}));
}

TEST(GridModelTest, SetCellTextKeepsAnExistingTextCellsFontAndColour) {
  CGridModel model(3, 3, 0, 0);
  CGridCellFormat styled("old");
  styled.SetTextColor({255, 0, 0});
  CLogFont font;
  font.faceName = "Arial";
  styled.SetFont(font);
  ASSERT_TRUE(model.SetCell(1, 1, &styled, false));
  // Replacing the text of an existing text cell keeps its font and colour; only the text and item
  // data change.
  ASSERT_TRUE(model.SetCellText(1, 1, "new", 2, false));
  const CGridCellFormat* cell = model.GetTextCell(1, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->GetText(), "new");
  EXPECT_EQ(cell->GetItemData(), 2u);
  EXPECT_TRUE(cell->HasTextColor());
  EXPECT_EQ(model.GetCellLogFont(1, 1).faceName, "Arial");
  // The slot (0, 0) holds no cell, and its font reads face "System".
  EXPECT_EQ(model.GetCellLogFont(0, 0).faceName, "System");
  EXPECT_EQ(model.GetCellTextColor(1, 1), (CColor{255, 0, 0}));

  // With widthBytes set to 1 the bitmap is refused, and the text cell stays.
  CBitmapDesc broken = MakeBitmap(4, 4);
  broken.widthBytes = 1;
  EXPECT_FALSE(model.SetCellBitmap(1, 1, broken, true))
      << "an invalid bitmap leaves the cell alone";
  EXPECT_EQ(TextAt(model, 1, 1), "new");
  ASSERT_TRUE(model.SetCellBitmap(2, 2, MakeBitmap(4, 4), false));
  // A text set over a bitmap cell replaces it, and SetCell with null leaves an empty cell, not a
  // missing slot.
  ASSERT_TRUE(model.SetCellText(2, 2, "was a picture", 0, false));
  EXPECT_EQ(TextAt(model, 2, 2), "was a picture");
  ASSERT_TRUE(model.SetCell(2, 2, nullptr, false));
  EXPECT_EQ(model.GetCell(2, 2)->GetKind(), CGridCell::kEmpty);
}

TEST(GridModelTest, AutoSizeFitsTheLargestExtentPlusMargins) {
  CFakeMeasurer measurer;
  CGridModel model(4, 3, 1, 0, &measurer);
  model.SetCellText(0, 1, "Title", 0, false);
  model.SetCellText(2, 1, "a much longer text", 0, false);
  model.SetCellText(3, 1, "two\nlines", 0, false);
  model.SetCellBitmap(1, 2, MakeBitmap(30, 50), false);
  ASSERT_TRUE(model.AutoSizeColumn(1));
  // The widest text in column 1 is the 18-character "a much longer text", expected at 18 * 7 plus
  // 4.
  EXPECT_EQ(model.GetColumnWidth(1), 18 * 7 + 4);
  ASSERT_TRUE(model.AutoSizeRow(3));
  // "two\nlines" counts as two lines: 2 * 16 + 4.
  EXPECT_EQ(model.GetRowHeight(3), 2 * 16 + 4);
  ASSERT_TRUE(model.AutoSizeRow(1));
  // Row 1 holds only the 30 x 50 bitmap, so its height is 50 + 4.
  EXPECT_EQ(model.GetRowHeight(1), 50 + 4);
  ASSERT_TRUE(model.AutoSizeColumns());
  // AutoSizeColumns resizes every column, including column 0, which holds no cells.
  EXPECT_EQ(model.GetColumnWidth(0), 4) << "a column of missing cells shrinks to its margins";
  EXPECT_EQ(model.GetColumnWidth(2), 30 + 4);
  // Traced: 4 + (18 * 7 + 4 = 130) + (30 + 4 = 34) = 168.
  EXPECT_EQ(model.GetTotalWidth(), 4 + 130 + 34);
  // Column 3 and row -1 do not exist, so both calls are refused.
  EXPECT_FALSE(model.AutoSizeColumn(3));
  EXPECT_FALSE(model.AutoSizeRow(-1));

  CGridModel unmeasured(2, 2, 0, 0);  // without a measurer nothing is sized
  unmeasured.SetCellText(0, 0, "text", 0, false);
  EXPECT_FALSE(unmeasured.AutoSizeColumn(0));
  EXPECT_FALSE(unmeasured.AutoSizeColumns());
  EXPECT_EQ(unmeasured.GetColumnWidth(0), unmeasured.GetDefaultColumnWidth());
  // Without a measurer a text's extent is zero.
  EXPECT_EQ(unmeasured.GetCellTextExtent(0, 0), (CSize{0, 0}));
}

// The extents are measured in the grid's font as it stands, changed or not since the grid
// was made, and in a cell's own font unless the grid ignores own fonts.
TEST(GridModelTest, ExtentsFollowTheGridFontAndTheOwnFontsSetting) {
  struct Case {
    const char* fault;
    int gridWeight;
    int ownWeight;  // 0: the cell has no font of its own
    bool ignoreOwnFonts;
    int width;
  };
  // Each case names the mistake it would catch; the expected widths give each of the four
  // characters 8 pixels when the font in effect has weight 700 and 7 pixels at 400.
  const Case cases[] = {
      {"the grid's first font measured after a change", 700, 0, false, 4 * 8},
      {"a cell's own font ignored", 400, 700, false, 4 * 8},
      {"the grid's font taken over the cell's own", 700, 400, false, 4 * 7},
      {"a cell's own font used while the grid ignores them", 400, 700, true, 4 * 7},
  };
  for (const Case& row : cases) {
    CFakeMeasurer measurer;
    CGridModel model(2, 2, 0, 0, &measurer);
    // The cell's own font derives from the grid's, so only the weight differs between them.
    CLogFont font = model.GetLogFont();
    CGridCellFormat cell("text");
    if (row.ownWeight != 0) {
      CLogFont own = font;
      own.weight = row.ownWeight;
      cell.SetFont(own);
    }
    ASSERT_TRUE(model.SetCell(1, 1, &cell, false));
    // The grid font changes after the cell is placed, so measuring in the font the grid was made
    // with fails the first case.
    font.weight = row.gridWeight;
    model.SetLogFont(font);
    model.SetIgnoreOwnFonts(row.ignoreOwnFonts);
    // Only the weight varies, so the extent's height is always the grid font's height.
    EXPECT_EQ(model.GetCellTextExtent(1, 1), (CSize{row.width, font.height})) << row.fault;
  }
}

TEST(GridModelTest, ListenerHearsOfRepaintsAndLayoutChanges) {
  CGridModel model(3, 3, 1, 1);
  CCountingListener listener;
  model.SetListener(&listener);
  // Calls whose repaint flag is false must notify nothing, even though they change the model.
  model.SetCellText(1, 1, "quiet", 0, false);
  model.PutRowHeight(1, 40);
  EXPECT_EQ(listener.invalidated + listener.layoutChanged, 0) << "no repaint asked";
  model.SetCellText(1, 1, "loud", 0, true);
  model.SetSelection({1, 1, 2, 2}, true);
  // One text change and one selection change, each with repaint asked, give two invalidations.
  EXPECT_EQ(listener.invalidated, 2);
  model.InsertRowAfter(2);
  model.DeleteColumn(2);
  // One insert and one accepted delete give two layout changes; column 2 is not fixed, so its
  // delete is accepted.
  EXPECT_EQ(listener.layoutChanged, 2);
  model.DeleteColumn(0);
  EXPECT_EQ(listener.layoutChanged, 2) << "a refused delete tells nothing";
  // After the listener is detached, notifications reach nothing and the counts stay.
  model.SetListener(nullptr);
  model.SetCellText(1, 1, "alone", 0, true);
  EXPECT_EQ(listener.invalidated, 2);
}

TEST(GridModelTest, LayoutBatchesTellTheirChangesOnceAsTheLastEnds) {
  CFakeMeasurer measurer;
  CGridModel model(3, 3, 1, 1, &measurer);
  model.SetCellText(1, 1, "wide text", 0, false);
  CCountingListener listener;
  model.SetListener(&listener);
  { const CGridModel::CLayoutBatch quiet(model); }
  EXPECT_EQ(listener.layoutChanged, 0) << "a batch without a change tells nothing";
  {
    const CGridModel::CLayoutBatch outer(model);
    // Changes both in the outer batch and in the nested inner one are held until the outer batch
    // ends, then told once.
    model.AutoSizeColumn(1);
    {
      const CGridModel::CLayoutBatch inner(model);
      model.AutoSizeRow(1);
      model.InsertRowAfter(2);
    }
    EXPECT_EQ(listener.layoutChanged, 0) << "an inner batch ends within the outer one";
    model.AutoSizeColumn(2);
  }
  EXPECT_EQ(listener.layoutChanged, 1);
  // The width was already applied even though its notification was held.
  EXPECT_EQ(model.GetColumnWidth(1), model.GetCellTextExtent(1, 1).cx + 2 * CGridModel::kMargin)
      << "the changes themselves are made at once";
  model.AutoSizeRow(1);
  // Once no batch is open, each change notifies at once.
  EXPECT_EQ(listener.layoutChanged, 2) << "outside a batch a change is told at once";
}

}  // namespace
