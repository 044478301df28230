/*
 * Checks how a bill-of-materials grid handles its columns against a fake record source: the key
 * each column kind reads by, default titles, inserting and deleting columns within range, filling
 * new columns from the source, and how group suffixes, pictures, copied layouts and auto widths
 * are shown. Before each test the fixture binds the grid to the fake source and sets the item
 * prefix "A". A fresh grid has three columns, two of kind None and then Ref. Row 0 is the title
 * row, the part lines follow, and the last row is the edit line.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "grid/grid_fakes.h"
#include "model/bom/bom_test_support.h"
#include "grid/grid_bitmap.h"
#include "grid/grid_cell_format.h"
#include "model/bom/bom_grid.h"
#include "model/bom/bom_texts.h"
#include "model/bom/bom_title_texts.h"
#include "app/message_text.h"

namespace {

// Ten blanks: the indent shown before both the reference and the designation of a line whose group
// suffix carries the flag 'a' in the display cases below.
const std::string kIndent(10, ' ');

class BOMColumnsTest : public BOMTestBase {
 protected:
  // The base fixture is set up first. The source must be bound before any line is booked, so that
  // inserted columns can read their values.
  void SetUp() override {
    BOMTestBase::SetUp();
    grid.SetSource(&source);
    grid.SetItemPrefix("A");
  }

  // Collects each column's kind in order and also checks that each column's position field equals
  // its index. Any test that uses it therefore also checks that positions were renumbered after an
  // insert, a delete or a copy.
  std::vector<int> Kinds(const CBOMGrid& page) const {
    std::vector<int> kinds;
    for (int column = 0; column < page.GetColumnCount(); ++column) {
      kinds.push_back(page.GetColumn(column)->kind);
      EXPECT_EQ(page.GetColumn(column)->position, column);
    }
    return kinds;
  }

  CFakeBOMSource source;
  CBOMGrid grid;
};

TEST_F(BOMColumnsTest, ColumnKeysByKind) {
  const std::vector<std::string> keys = {
      "Ref",         "Qte",        "PrixU",    "PrixT",  "Remise",  "CoefVente", "PrixV",
      "PrixVU",      "RemiseGlob", "CoefGlob", "TPoseU", "TPoseT",  "Comment",   "Dessin",
      "Designation", "PoidsU",     "PoidsT",   "PrixVR", "ENumber", "?",         "Sans"};
  // Kind 19 itself maps to "?". Kind 21, one past the last key, and -1 fall back to the same "?".
  for (int kind = 0; kind < static_cast<int>(keys.size()); ++kind)
    EXPECT_EQ(CBOMGrid::ColumnKey(kind), keys[kind]);
  EXPECT_EQ(CBOMGrid::ColumnKey(21), "?");
  EXPECT_EQ(CBOMGrid::ColumnKey(-1), "?");
  // Under the base fixture's texts, a default title reads as its message key, and a kind with no
  // title number gives an empty title.
  EXPECT_EQ(BOMDefaultTitle(kBOMKindDesignation), "MSG_7591");
  EXPECT_EQ(BOMDefaultTitle(kBOMKindENumber), "");
}

// Titles looked up once give what the language gives, on the thread that put them in use
// only and until it stops using them.
TEST_F(BOMColumnsTest, TitleTextsInUseAnswerAsTheLanguage) {
  const CBOMTitleTexts titles;
  {
    // The title set is in use on this thread only for as long as the CUse object lives.
    const CBOMTitleTexts::CUse use(&titles);
    EXPECT_EQ(CBOMTitleTexts::InUse(), &titles);
    for (int kind = 0; kind <= kBOMKindNone; ++kind) {
      const int number = BOMDefaultTitleNumber(kind);
      EXPECT_EQ(BOMDefaultTitle(kind), number == 0 ? "" : StringText(number)) << kind;
    }
    EXPECT_EQ(BOMTitleText(kMsgBOMTitleItem), StringText(kMsgBOMTitleItem));
    // Number 1 was never looked up into the set, yet BOMTitleText still falls back to the
    // language's text for it.
    EXPECT_EQ(titles.Find(1), nullptr);
    EXPECT_EQ(BOMTitleText(1), StringText(1));
    std::thread([] { EXPECT_EQ(CBOMTitleTexts::InUse(), nullptr); }).join();
    {
      // A nested CUse of null hides the outer set, and its end brings the outer set back, so uses
      // stack.
      const CBOMTitleTexts::CUse none(nullptr);
      EXPECT_EQ(CBOMTitleTexts::InUse(), nullptr);
    }
    EXPECT_EQ(CBOMTitleTexts::InUse(), &titles);
  }
  EXPECT_EQ(CBOMTitleTexts::InUse(), nullptr);
}

TEST_F(BOMColumnsTest, InsertColumnRangesAndRecords) {
  const struct {
    int after;
    bool result;
  } cases[] = {{-1, false}, {0, false}, {1, true}, {2, true}, {3, false}};
  for (const auto& c : cases) {
    CBOMGrid page;
    EXPECT_EQ(page.InsertColumn(c.after, kBOMKindUnitPrice, "Price"), c.result) << c.after;
    EXPECT_EQ(page.GetColumnCount(), c.result ? 4 : 3) << c.after;
  }
  ASSERT_TRUE(grid.InsertColumn(1, kBOMKindPicture, "Picture"));
  EXPECT_EQ(Kinds(grid),
            (std::vector<int>{kBOMKindNone, kBOMKindNone, kBOMKindPicture, kBOMKindRef}));
  // Inserting after column 1 puts the picture column at position 2 and moves Ref to 3.
  const CBOMColumn expected{"Picture", 2, kBOMKindPicture, 0, true, 0, 0, 200};
  EXPECT_EQ(*grid.GetColumn(2), expected);
  EXPECT_EQ(grid.GetCellText(0, 2), "Picture");
  ASSERT_TRUE(grid.InsertColumn(3, kBOMKindComment, "Comment"));
  // The comment column lands at 4, after Picture and Ref, and comes with excelFlag 1.
  EXPECT_EQ(grid.GetColumn(4)->excelFlag, 1);
}

TEST_F(BOMColumnsTest, InsertedColumnsAreFilledFromTheirKind) {
  source.Put("R1", "PrixU", "4.20");
  grid.AddRefQuantity("R1", 2);
  // The last argument of 0 writes "typed" into the Ref column of the edit line, row 2.
  grid.SetCell(2, 2, "typed", 0);  // on the edit line
  // Each insert goes after the one before, giving unit price at 3, quantity at 4 and a second Ref
  // column at 5.
  ASSERT_TRUE(grid.InsertColumn(2, kBOMKindUnitPrice, "Unit price"));
  ASSERT_TRUE(grid.InsertColumn(3, kBOMKindQuantity, "Qty"));
  ASSERT_TRUE(grid.InsertColumn(4, kBOMKindRef, "Ref again"));
  EXPECT_EQ(grid.GetCellText(1, 3), "4.20");
  EXPECT_EQ(grid.GetCellText(1, 4), "2");
  EXPECT_EQ(grid.GetCellText(1, 5), "R1");
  // The edit line reads nothing from the source, so its price cell stays empty.
  EXPECT_EQ(grid.GetCellText(2, 3), "");
  EXPECT_EQ(grid.GetCellText(2, 5), "typed");  // the edit line copies its twin column
}

TEST_F(BOMColumnsTest, DeleteColumnRanges) {
  grid.InsertColumn(2, kBOMKindComment, "Comment");
  grid.InsertColumn(3, kBOMKindUnitPrice, "Price");
  // The modification count is cleared so that only the deletes are counted.
  source.modified = 0;
  // After the inserts the columns are None, None, Ref, Comment and UnitPrice. Columns 0 and 1 and
  // index 5, past the end, are refused; only column 3, the comment, is deleted, so the count ends
  // at one.
  const std::pair<int, bool> cases[] = {{-1, false}, {0, false}, {1, false}, {5, false}, {3, true}};
  for (const auto& [column, result] : cases) EXPECT_EQ(grid.DeleteColumn(column), result) << column;
  EXPECT_EQ(Kinds(grid),
            (std::vector<int>{kBOMKindNone, kBOMKindNone, kBOMKindRef, kBOMKindUnitPrice}));
  EXPECT_EQ(source.modified, 1);
}

TEST_F(BOMColumnsTest, RefreshReadsEveryValueByColumnKey) {
  for (int kind :
       {kBOMKindUnitPrice, kBOMKindDiscount, kBOMKindSalesCoefficient, kBOMKindGlobalDiscount,
        kBOMKindGlobalCoefficient, kBOMKindDesignation, kBOMKindENumber}) {
    // Inserting after the last column appends. Starting from three columns, the seven new columns
    // fill positions 3 to 9 in this order.
    grid.InsertColumn(grid.GetColumnCount() - 1, kind, "t");
  }
  for (const char* reference : {"R1", "R2 \nGroup=3!"}) {
    for (const char* key :
         {"PrixU", "Remise", "CoefVente", "RemiseGlob", "CoefGlob", "Designation", "ENumber"}) {
      source.Put(reference, key, std::string(key) + "-value");
    }
  }
  grid.AddRefQuantity("R1", 1);
  grid.AddRefQuantity("R2 \nGroup=3!", 1);
  const std::vector<std::string> plain = {"PrixU-value",      "Remise-value",   "CoefVente-value",
                                          "RemiseGlob-value", "CoefGlob-value", "Designation-value",
                                          "ENumber-value"};
  // The line whose suffix has the flag '!' shows only unit price, designation and E number. Its
  // discount and coefficient cells stay blank even though the source holds values for them.
  const std::vector<std::string> noPrice = {"PrixU-value",  "", "", "", "", "Designation-value",
                                            "ENumber-value"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(grid.GetCellText(1, 3 + i), plain[i]) << i;
    EXPECT_EQ(grid.GetCellText(2, 3 + i), noPrice[i]) << i;
  }
  EXPECT_EQ(grid.GetCellText(2, 2), "R2");  // the suffix is never shown
}

TEST_F(BOMColumnsTest, DisplayRulesOfReferenceAndDesignation) {
  grid.InsertColumn(2, kBOMKindDesignation, "Designation");
  const struct {
    std::string reference, designation, shownReference, shownDesignation;
  } cases[] = {
      {"R1", "Box", "R1", "Box"},
      {"R2 \nGroup=4a", "Sub", kIndent + "R2", kIndent + "Sub"},
      {"R3 \nGroup=4!", "No price", "R3", "No price"},
  };
  for (const auto& c : cases) {
    if (!c.designation.empty()) source.Put(c.reference, "Designation", c.designation);
    grid.AddRefQuantity(c.reference, 1);
    const int row = grid.FindLine(c.reference);
    EXPECT_EQ(grid.GetCellText(row, 2), c.shownReference) << c.reference;
    EXPECT_EQ(grid.GetCellText(row, 3), c.shownDesignation) << c.reference;
  }
  // Other columns only lose the suffix.
  grid.SetCell(0, 1, "title \nGroup=3", 1);
  EXPECT_EQ(grid.GetCellText(0, 1), "title");
}

TEST_F(BOMColumnsTest, PictureColumnShowsThePartPicture) {
  source.pictures["R1"] = MakeBOMPicture(8, 4);
  grid.AddRefQuantity("R1", 1);
  grid.AddRefQuantity("R2", 1);
  // Inserting after column 2 puts the picture column at 3, after both lines are booked, so the
  // cells are filled by the insert.
  ASSERT_TRUE(grid.InsertColumn(2, kBOMKindPicture, "Picture"));
  const auto* picture = dynamic_cast<const CGridBitmap*>(grid.GetCell(1, 3));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetBitmap().width, 8);
  // R2 has no picture in the source, so its cell is empty rather than a bitmap.
  EXPECT_EQ(grid.GetCell(2, 3)->GetKind(), CGridCell::kEmpty);
  EXPECT_EQ(grid.GetCell(3, 3)->GetKind(), CGridCell::kText);  // the edit line
  EXPECT_FALSE(grid.CanEditCell(1, 3));
  // A picture column has no text field, and its cells can neither be edited nor given a font.
  EXPECT_EQ(grid.GetLineFieldText(1, kBOMKindPicture), std::nullopt);
  // A picture cell takes no text format.
  EXPECT_FALSE(grid.SetCellFont(1, 3, CLogFont{}));
}

// A refresh leaves a picture cell that shows the part's picture as it stands: one whose
// part's picture changed or went must still follow it.
TEST_F(BOMColumnsTest, ARefreshedPictureCellFollowsThePartsPicture) {
  const struct {
    const char* change;
    std::optional<CBitmapDesc> picture;
    int width;  // of the picture shown; 0: an empty cell
  } rows[] = {{"none yet", std::nullopt, 0},
              {"a picture came", MakeBOMPicture(8, 4), 8},
              {"the same again", MakeBOMPicture(8, 4), 8},
              {"another size", MakeBOMPicture(6, 4), 6},
              {"the picture gone", std::nullopt, 0},
              {"back again", MakeBOMPicture(6, 4), 6}};
  grid.AddRefQuantity("R1", 1);
  ASSERT_TRUE(grid.InsertColumn(2, kBOMKindPicture, "Picture"));
  for (const auto& row : rows) {
    // The source's picture for R1 is set or removed for each step, in the table's order.
    if (row.picture) source.pictures["R1"] = *row.picture;
    else source.pictures.erase("R1");
    // The cells are marked for refresh, and NumberLines(1) then runs the refresh that should
    // rebuild the picture cell.
    grid.MarkCellsToRefresh();
    grid.NumberLines(1);
    const auto* picture = dynamic_cast<const CGridBitmap*>(grid.GetCell(1, 3));
    EXPECT_EQ(picture != nullptr ? picture->GetBitmap().width : 0, row.width) << row.change;
    EXPECT_EQ(grid.GetCell(1, 3)->GetKind(),
              row.width != 0 ? CGridCell::kBitmap : CGridCell::kEmpty)
        << row.change;
  }
}

TEST_F(BOMColumnsTest, CopyLayoutFromLeavesOutTransientColumns) {
  CBOMGrid run;
  run.SetSource(&source);
  run.AddRefQuantity("R1", 1);
  run.InsertColumn(2, kBOMKindUnitPrice, "Price");
  run.InsertColumn(3, kBOMKindUnitWeight, "Weight");
  // The weight column at 4 gets excelFlag -1, which marks it as the transient column that the copy
  // leaves out.
  run.GetColumn(4)->excelFlag = -1;
  run.InsertColumn(4, kBOMKindComment, "Comment");
  run.GetColumn(5)->csvFlag = 1;
  run.GetColumn(5)->alignment = 2;
  run.PutColumnWidth(5, 123);
  const CLogFont bold{.weight = 700, .faceName = "Liberation Sans"};
  run.SetCellFont(1, 5, bold);
  run.SetCellTextColor(1, 5, CColor{200, 0, 0});
  // Font and colour are set by row and column. The bold font on the transient column checks that
  // its format is not carried over to the column that takes its place.
  run.SetCellFont(1, 4, bold);  // in the transient column: not copied anywhere
  run.SetDefaultAutoRowHeight(false);
  run.PutRowHeight(0, 31);

  CBOMGrid total;
  total.AddRefQuantity("R9", 1);
  total.AddRefQuantity("R8", 1);
  total.InsertColumn(2, kBOMKindTotalTime, "Time");
  // The target's own time column is replaced. The layout becomes the source run's columns without
  // the transient one, so the comment column moves from 5 to 4 and takes its width, flags and row
  // 1 format with it.
  total.CopyLayoutFrom(run);
  EXPECT_EQ(Kinds(total), (std::vector<int>{kBOMKindNone, kBOMKindNone, kBOMKindRef,
                                            kBOMKindUnitPrice, kBOMKindComment}));
  EXPECT_EQ(total.GetColumn(4)->csvFlag, 1);
  EXPECT_EQ(total.GetColumn(4)->alignment, 2);
  EXPECT_EQ(total.GetColumnWidth(4), 123);
  EXPECT_EQ(total.GetCellLogFont(1, 4), bold);
  EXPECT_EQ(total.GetCellTextColor(1, 4), (CColor{200, 0, 0}));
  // Unit price now sits at 3, where the transient column stood in the run; it must not pick up
  // that column's bold font.
  EXPECT_NE(total.GetCellLogFont(1, 3), bold);
  EXPECT_FALSE(total.GetDefaultAutoRowHeight());
  EXPECT_EQ(total.GetRowHeight(0), 31);
  EXPECT_EQ(total.GetCellText(0, 4), "Comment");
}

TEST_F(BOMColumnsTest, AStoredWeightColumnIsNotRemoved) {
  source.catalog = "QJF";
  grid.InsertColumn(2, kBOMKindUnitWeight, "Weight");
  // The weight column was inserted by hand, so it remains, and the count stays at four.
  grid.UpdateWeightColumn();
  EXPECT_EQ(grid.GetColumnCount(), 4);
}

// Auto-sized columns follow their widest cell as lines come and go, without measuring
// every row for every change.
TEST_F(BOMColumnsTest, AutoWidthFollowsTheWidestCell) {
  // From the widths expected below, the fake measurer gives 7 units for each character.
  CFakeMeasurer measurer;
  grid.SetTextMeasurer(&measurer);
  const int margins = 2 * CGridModel::kMargin;
  grid.AddRefQuantity("R1", 1);
  // The width is the widest text in the column times 7, plus a margin on each side. "MSG_7501" in
  // the title row has 8 characters, more than "R1".
  EXPECT_EQ(grid.GetColumnWidth(2), 8 * 7 + margins);  // "MSG_7501" in the title row
  grid.AddRefQuantity("A-much-longer-reference", 1);
  EXPECT_EQ(grid.GetColumnWidth(2), 23 * 7 + margins);
  grid.RenameLine("A-much-longer-reference", "B-shorter-ref");
  // The rename shrinks the width back to the 13 characters of "B-shorter-ref", so a width can
  // shrink as well as grow.
  EXPECT_EQ(grid.GetColumnWidth(2), 13 * 7 + margins);
  // Once autoWidth is off, the column keeps its width even when a longer reference arrives.
  grid.GetColumn(2)->autoWidth = false;
  grid.AddRefQuantity("C-an-even-longer-reference-here", 1);
  EXPECT_EQ(grid.GetColumnWidth(2), 13 * 7 + margins);
}

}  // namespace
