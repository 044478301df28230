/*
 * Checks how CLinearPriceTable turns a priced line into rows of designations and formatted values:
 * headed blocks, box designations built from their parts, empty lines, the project's total rows
 * and the listing of ticked brackets and joints. Each test builds a line by hand or through a
 * CLinearLineList, constructs the table once and reads it only through FormatDesignation. In those
 * reads, row kCountRows gives the row count, row 0 the column headings, rows from 1 the items and
 * rows -1 to -3 the totals.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "linear/linear_line_list.h"
#include "linear/linear_price_table.h"
#include "linear/linear_slots.h"
#include "linear/linear_test_support.h"

namespace {

// The designations and values of every row of the line's table, one text per row.
std::vector<std::string> Listing(const CLinearPriceTable& table) {
  std::vector<std::string> rows;
  std::string text;
  // Rows are numbered from 1 up to the count that the kCountRows query returns, so an empty table
  // yields an empty vector.
  const int count = table.FormatDesignation(CLinearPriceTable::kCountRows, 0, text);
  for (int row = 1; row <= count; ++row) {
    table.FormatDesignation(row, 0, text);
    std::string listing = text;
    // Column 0 is the designation and columns 1 to 5 follow, each after a '|', so a heading row
    // without values reads "Run|||||".
    for (int column = 1; column <= 5; ++column) {
      table.FormatDesignation(row, column, text);
      listing += "|" + text;
    }
    rows.push_back(listing);
  }
  return rows;
}

TEST(LinearPriceTableTest, RowsOfAPricedLine) {
  const CEnglishTexts texts;
  CLinearLine line = MakeLine(1, kProductQWA, 400, 13, 52);
  // Slot 29 is 2, and every value in the listing below comes out doubled: quantity 1234 shows as
  // 24,68 m, price 1200000 as 2 400 000, 999 as 1 998, 3 floors as 6, column 5's 1705 as 34,10 and
  // the services' 120 as 240.
  line.Slots[2] = 1, line.Slots[5] = 1234, line.Slots[9] = 3, line.Slots[10] = 350,
  line.Slots[29] = 2;
  line.Slots[30] = PackBoxSlot({4, 40, 63, 1, 0});
  line.ItemValues[0][5] = 1234, line.ItemValues[1][5] = 1200000, line.ItemValues[1][2] = 999;
  line.ItemValues[0][9] = 3, line.ItemValues[4][9] = 1705, line.ItemValues[0][30] = 4;
  line.ExtraValues[2] = 120;
  // The ',' in these settings is the decimal separator the listing shows, as in "3,50 m" from slot
  // 10's 350.
  const CLinearPriceTable::Settings settings{10.0, ',', false, {true, true, true, true}};
  const CLinearPriceTable table(line, settings);
  EXPECT_EQ(Listing(table), (std::vector<std::string>{
                                "Upstream end|||||",
                                "Switchboard connection|0|1 998|0||0,00",
                                "Run|||||",
                                "Riser lengths|24,68 m|2 400 000|0||0,00",
                                "Floors every 3,50 m|6|0|0||34,10",
                                "Tap-off boxes|||||",
                                "Fuse boxes, 63 A, IP40|8|0|0||0,00",
                                "Services|||||",
                                "Services and supervision|||240||",
                            }));
  std::string text;
  // Row 0 holds the column headings and has no value of its own.
  EXPECT_EQ(table.FormatDesignation(0, 2, text), CLinearPriceTable::kNoValue);
  EXPECT_EQ(text, "Gross price");
  // With the last argument true, the text is the bare number without the space that groups
  // thousands, and the value is returned as well.
  EXPECT_EQ(table.FormatDesignation(4, 2, text, true), 2400000);
  EXPECT_EQ(text, "2400000");
  // Row -3 is the multiplied total, and its label takes slot 29's count.
  EXPECT_EQ(table.FormatDesignation(-3, 0, text), CLinearPriceTable::kMultipliedTotal);
  EXPECT_EQ(text, "Total times 2");
  // A column past 5 or a row below -3 gives kNoRow.
  EXPECT_EQ(table.FormatDesignation(2, 8, text), CLinearPriceTable::kNoRow);
  EXPECT_EQ(table.FormatDesignation(-4, 0, text), CLinearPriceTable::kNoRow);
}

TEST(LinearPriceTableTest, BoxDesignationsSpaceTheirParts) {
  const CEnglishTexts texts;
  // Each case names in fault the mistake it guards against. The expected text puts the box's parts
  // after its kind, separated by ", ".
  const struct {
    const char* fault;
    int product;
    CBoxSlot box;
    const char* designation;
  } cases[] = {
      {"parts run together", kProductQWA, {4, 40, 63, 1, 0}, "Fuse boxes, 63 A, IP40"},
      {"the line's own IP told again", kProductQWA, {4, 54, 63, 1, 0}, "Fuse boxes, 63 A"},
      {"a rating of none told", kProductQWA, {4, 40, 0, 1, 0}, "Fuse boxes, IP40"},
      {"the group's range of ratings told beside the box's",
       kProductQJF,
       {2, 40, 630, 1, 0},
       "Bases, 630 A, IP40"},
      {"the plug-in units of a QD line",
       kProductQDA,
       {1, 40, 20, 1, 1},
       "Tap-off boxes with breaker, 20 A, IP40"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    CLinearLine line = MakeLine(1, c.product, 1000, 13, 52);
    line.Slots[30] = PackBoxSlot(c.box);
    line.ItemValues[0][30] = c.box.quantity;
    // Default settings are used, since only the designation in column 0 is read.
    const CLinearPriceTable table(line, {});
    const auto& rows = table.Rows();
    // The box row is found by item 30 rather than by position. Its index plus 1 is the 1-based row
    // that FormatDesignation takes.
    const auto box = std::find_if(rows.begin(), rows.end(),
                                  [](const CLinearPriceTable::Row& row) { return row.item == 30; });
    ASSERT_NE(box, rows.end());
    std::string text;
    table.FormatDesignation(static_cast<int>(box - rows.begin()) + 1, 0, text);
    EXPECT_EQ(text, c.designation);
  }
}

TEST(LinearPriceTableTest, EmptyLinesAndTheServicesSwitch) {
  const CEnglishTexts texts;
  CLinearLine line = MakeLine(0, kProductQMA, 800, 13, 55);
  std::string text;
  CLinearPriceTable::Settings settings{0.0, '.', false, {true, true, true, true}};
  // A fresh line has no rows at all, not even block headings.
  EXPECT_EQ(
      CLinearPriceTable(line, settings).FormatDesignation(CLinearPriceTable::kCountRows, 0, text),
      0);
  // Setting slot 5 to 0 is enough for a Run block and its row to appear, with zero values
  // formatted with '.'.
  line.Slots[5] = 0;
  EXPECT_EQ(Listing(CLinearPriceTable(line, settings)),
            (std::vector<std::string>{"Run|||||", "Straight lengths|0 m|0|0||0.00"}));
}

TEST(LinearPriceTableTest, AllLinesTotalCountsIdenticalLines) {
  CLinearLineList list;
  for (int copies : {1, 3}) {
    list.BeginNewLine(0);
    // Both lines carry 100 in column 2's total, and slot 29 makes one count once and the other
    // three times.
    list.Working().TotalValues[1] = 100;
    list.Working().Slots[29] = copies;
    list.SaveWorkingAsNew("l");
  }
  const CLinearPriceTable table(list.Line(0), {}, &list, CLinearLineList::kAllLines);
  std::string text;
  // Row -2 sums every line times its copies: 100 × 1 + 100 × 3 = 400.
  EXPECT_EQ(table.FormatDesignation(-2, 2, text), 400);
  // FormatMoney groups thousands with a space, so only values of 1000 and above change.
  EXPECT_EQ(CLinearPriceTable::FormatMoney(999), "999");
  EXPECT_EQ(CLinearPriceTable::FormatMoney(1000), "1 000");
}

// The three total rows of a 25 m QMA line twice over, in a project of two lines: each
// row says how many lines it covers, only the multiplied one is multiplied, and none adds
// metres to pieces.
TEST(LinearPriceTableTest, TotalRowsCountTheirLinesAndLeaveQuantitiesOut) {
  const CEnglishTexts texts;
  CLinearLineList list;
  for (int copies : {2, 1}) {
    list.BeginNewLine(0);
    CLinearLine& line = list.Working();
    line.Product = kProductQMA, line.Slots[5] = 2500, line.Slots[7] = 4, line.Slots[29] = copies;
    line.ItemValues[0][5] = 2500, line.ItemValues[0][7] = 4;
    // Column 1's total of 2504 is 2500 for 25 m plus 4 pieces, which is the mixed sum the total
    // rows must not show.
    line.TotalValues[0] = 2504, line.TotalValues[2] = 1000;
    list.SaveWorkingAsNew("l");
  }
  // The table is built on the first line, which counts twice. So -1 shows its 1000 alone, -3
  // doubles it, and -2 adds the second line's 1000 once: 2000 + 1000 = 3000.
  const CLinearPriceTable table(list.Line(0), {}, &list, CLinearLineList::kAllLines);
  struct TotalRow {
    int row;
    const char* label;
    int sale;  // column 3
  };
  for (const TotalRow& expected :
       {TotalRow{-1, "Total for 1 line", 1000}, TotalRow{-3, "Total times 2", 2000},
        TotalRow{-2, "Total for 3 lines", 3000}}) {
    std::string text;
    table.FormatDesignation(expected.row, 0, text);
    EXPECT_EQ(text, expected.label);
    EXPECT_EQ(table.FormatDesignation(expected.row, 3, text, true), expected.sale) << text;
    EXPECT_EQ(table.FormatDesignation(expected.row, 1, text), CLinearPriceTable::kNoValue)
        << expected.label << ": " << text;
  }
}

TEST(LinearPriceTableTest, TickedBracketsAndJointsAreListed) {
  const CEnglishTexts texts;
  CLinearLine line = MakeLine(0, kProductQMA, 800, 13, 55);
  // PackSlot28(1, 1) ticks both the brackets and the joints, whose prices sit in column 2 of slots
  // 28 and 29.
  line.Slots[5] = 1000, line.Slots[28] = PackSlot28(1, 1);
  line.ItemValues[0][5] = 1000, line.ItemValues[0][28] = 1, line.ItemValues[0][29] = 1;
  line.ItemValues[1][28] = 450, line.ItemValues[1][29] = 900;
  const CLinearPriceTable::Settings settings{0.0, '.', false, {true, true, true, true}};
  EXPECT_EQ(Listing(CLinearPriceTable(line, settings)),
            (std::vector<std::string>{"Run|||||", "Straight lengths|10 m|0|0||0.00",
                                      "Fixing brackets|1|450|0||0.00",
                                      "Expansion joints|1|900|0||0.00"}));
  // With the brackets unticked, only the joints row follows the straight lengths, even though the
  // brackets' values are still in ItemValues.
  line.Slots[28] = PackSlot28(0, 1);
  EXPECT_EQ(Listing(CLinearPriceTable(line, settings)).back(), "Expansion joints|1|900|0||0.00");
  EXPECT_EQ(Listing(CLinearPriceTable(line, settings)).size(), 3u) << "brackets not ticked";
}

}  // namespace
