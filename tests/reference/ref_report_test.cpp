/*
 * Checks the report model for reference lines. It covers price and amount text with a chosen
 * decimal separator and optional thousands grouping, half-up rounding of an item's amount, the row
 * and column layout of one line with group labels, the columns the refs setting shows, and the
 * line and selection totals. WriteLineReport fills the text argument and returns either a number
 * or a kRefReport sentinel. Its row argument also accepts kRefReportRowCount, kRefReportLineTotal
 * and kRefReportSelectionTotal. Selection totals come either from the selected lines or, with
 * workingSums, from lines[0], where ComputeLineTotals merges equal articles. Unit prices carry
 * four implied decimals and amounts two.
 */
#include "reference/ref_report.h"

#include <gtest/gtest.h>

#include "linear_test_support.h"

namespace {

// RefUnitPriceText reads the value in ten-thousandths and drops trailing zeros down to two
// decimals. 123450 is 12.3450 and prints "12,345". 120000 prints "12,00". 50 prints "0,005".
// RefHundredthsText always prints two decimals, with the sign first and a leading "0" below one,
// so 7 prints "0,07". Grouping puts a space before each group of three integer digits.
TEST(RefReportTest, PricesAndAmountsAsTheReportPrintsThem) {
  struct Case {
    std::int64_t value;
    bool unitPrice;
    bool grouped;
    const char* text;
  } cases[] = {
      {123450, true, true, "12,345"},        // three decimals when the fourth is 0
      {12345678, true, true, "1 234,5678"},  // four, and grouped
      {12345678, true, false, "1234,5678"},  // plain
      {120000, true, true, "12,00"},         // whole hundredths keep two
      {50, true, true, "0,005"},
      {123456789, false, true, "1 234 567,89"},
      {123456789, false, false, "1234567,89"},
      {99999, false, true, "999,99"},
      {100000, false, true, "1 000,00"},
      {-1234, false, true, "-12,34"},
      {7, false, true, "0,07"},
  };
  for (const Case& c : cases) {
    const std::string text = c.unitPrice ? RefUnitPriceText(c.value, ',', c.grouped)
                                         : RefHundredthsText(c.value, ',', c.grouped);
    EXPECT_EQ(text, c.text) << c.value;
  }
}

// The amount is unit price times quantity divided by 100, with halves rounded up. 50 gives 0.5 and
// rounds to 1, 49 gives 0, 149 gives 1, and 150 gives 2. The last row, 2000000000 x 3 =
// 6000000000, is beyond 32 bits, so the product must be formed in 64 bits to reach 60000000.
TEST(RefReportTest, AmountsAreRoundedHalfUp) {
  struct Case {
    std::int32_t unit, quantity;
    std::int64_t amount;
  } cases[] = {{50, 1, 1}, {49, 1, 0}, {149, 1, 1}, {150, 1, 2}, {2000000000, 3, 60000000}};
  for (const Case& c : cases)
    EXPECT_EQ(RefItemAmount({"R", "", c.unit, c.quantity, 0, 0}), c.amount) << c.unit;
}

// lines[1] is in group 3 with lineQuantity 3 and holds four items of kinds 1, 0, 4 and 1. lines[2]
// is in group 1 with one kind-3 item. The first reference embeds a newline, a carriage return and
// " / R2-1". Column 0 shows only "QFP25ED", and the refs setting can show "R2-1" as a second
// reference. Index 0 is left for the working line that ComputeLineTotals fills.
CRefProject TwoLineProject() {
  CRefProject project;
  project.lineCount = 2;
  CRefLine& first = project.lines[1];
  first.Assign(nullptr);
  first.productKind = 0, first.group = 3, first.lineQuantity = 3;
  first.AddItemNode({"QFP25ED\n\r / R2-1", "Length", 1234500, 12, 150, 1});
  first.AddItemNode({"FEED", "Feed unit", 120000, 1, 60, 0});
  first.AddItemNode({"FIX", "Hanger", 1005, 1200, 5, 4});
  first.AddItemNode({"QFP25L", "Long length", 100, 1200, 0, 1});
  CRefLine& second = project.lines[2];
  second.Assign(nullptr);
  second.productKind = 3, second.group = 1;
  second.AddItemNode({"TAP", "Tap-off", 50, 1, 100, 3});
  return project;
}

// The kRefReportRowCount row returns the number of rows, and rows 1 to that count are then read in
// one column. The text argument is overwritten on each call.
std::vector<std::string> Column(const CRefReportView& view, int column) {
  std::string text;
  const std::int64_t rows = WriteLineReport(view, kRefReportRowCount, 0, text);
  std::vector<std::string> cells;
  for (int row = 1; row <= rows; ++row) {
    WriteLineReport(view, row, column, text);
    cells.push_back(text);
  }
  return cells;
}

// Rows are grouped by kind, each group led by a "** label **" row, in the order kind 0, kind 1,
// kind 4 rather than insertion order. A label row returns kRefReportLabel minus its kind, so row 1
// gives kind 0 and row 6 gives kind 4. Its other columns return kRefReportLabelCell. Row 8 lies
// past the seven rows. For row 4, the unit price 1234500 comes back as 12345 ("123,45"), and the
// amount 1234500 x 12 / 100 gives 148140 ("1 481,40"). In a group-1 line, kind 3 is labelled
// "Tap-off unit".
TEST(RefReportTest, GroupLabelsStandBeforeTheFirstItemOfEachKind) {
  const CEnglishTexts texts;
  const CRefProject project = TwoLineProject();
  CRefReportView view{&project, 1, {1, 2}, true, false, ',', 0, ""};
  EXPECT_EQ(Column(view, 2),
            (std::vector<std::string>{"** Feed **", "Feed unit", "** Lighting line **", "Length",
                                      "Long length", "** Fixing **", "Hanger"}));
  EXPECT_EQ(Column(view, 0),
            (std::vector<std::string>{"", "FEED", "", "QFP25ED", "QFP25L", "", "FIX"}));
  EXPECT_EQ(Column(view, 4), (std::vector<std::string>{"", "1", "", "12 m", "1200m", "", "1200"}))
      << "a QFP length is in metres";
  std::string text;
  EXPECT_EQ(WriteLineReport(view, 1, 2, text), kRefReportLabel - 0);
  EXPECT_EQ(WriteLineReport(view, 6, 2, text), kRefReportLabel - 4);
  EXPECT_EQ(WriteLineReport(view, 1, 5, text), kRefReportLabelCell);
  EXPECT_EQ(WriteLineReport(view, 8, 0, text), kRefReportNoCell);
  EXPECT_EQ(WriteLineReport(view, 4, 3, text), 12345);
  EXPECT_EQ(text, "123,45");
  EXPECT_EQ(WriteLineReport(view, 4, 5, text), 148140);
  EXPECT_EQ(text, "1 481,40");
  view.current = 2;
  EXPECT_EQ(Column(view, 2), (std::vector<std::string>{"** Tap-off unit **", "Tap-off"}))
      << "tap-off units of a group 1 line";
}

// With refs 1 or 11, column 1 shows the part of the reference after " / " ("R2-1") and column 3 is
// hidden. With refs 0 or 2, the reverse holds. The heading row 0 follows column 1's visibility.
TEST(RefReportTest, TheRefsSettingSwapsUnitPriceAndSecondReference) {
  const CEnglishTexts texts;
  const CRefProject project = TwoLineProject();
  struct Case {
    int refs;
    std::int64_t secondReference, unitPrice;
  } cases[] = {{0, kRefReportHidden, 12345},
               {2, kRefReportHidden, 12345},
               {1, kRefReportText, kRefReportHidden},
               {11, kRefReportText, kRefReportHidden}};
  for (const Case& c : cases) {
    CRefReportView view{&project, 1, {1}, false, false, '.', c.refs, ""};
    std::string text;
    EXPECT_EQ(WriteLineReport(view, 4, 1, text), c.secondReference) << c.refs;
    if (c.secondReference == kRefReportText) {
      EXPECT_EQ(text, "R2-1");
    }
    EXPECT_EQ(WriteLineReport(view, 4, 3, text), c.unitPrice) << c.refs;
    EXPECT_EQ(WriteLineReport(view, 0, 1, text),
              c.secondReference == kRefReportText ? kRefReportHeading : kRefReportHidden);
  }
}

// Column 5 per item: the feed unit 120000 x 1 gives 1200, the length gives 148140, the hanger 1005
// x 1200 gives 12060, and the long length 100 x 1200 gives 1200, for 162600. lineQuantity 3 does
// not multiply it and only appears in the label. The selection adds the tap-off's 50 x 1, where
// 0.5 rounds to 1, giving 162601, printed "1626.01" ungrouped. Column 6 sums the fifth item field
// times quantity over both lines. With workingSums, the total is read from lines[0], which stays
// empty until ComputeLineTotals runs.
TEST(RefReportTest, TotalsOfTheLineAndOfTheSelection) {
  const CEnglishTexts texts;
  CRefProject project = TwoLineProject();
  CRefReportView view{&project, 1, {1, 2}, false, false, '.', 0, "Prices"};
  std::string text;
  const std::int64_t first = 1200 + 148140 + 12060 + 1200;
  EXPECT_EQ(WriteLineReport(view, kRefReportLineTotal, 5, text), first);
  EXPECT_EQ(WriteLineReport(view, kRefReportSelectionTotal, 5, text), first + 1);
  EXPECT_EQ(text, "1626.01");
  EXPECT_EQ(WriteLineReport(view, kRefReportSelectionTotal, 6, text), 60 + 1800 + 6000 + 100);
  EXPECT_EQ(WriteLineReport(view, kRefReportLineTotal, 4, text), kRefReportText);
  EXPECT_EQ(text, "Total times 3");
  EXPECT_EQ(WriteLineReport(view, kRefReportSelectionTotal, 4, text), kRefReportText);
  EXPECT_EQ(text, "Total for Prices lines");
  EXPECT_EQ(WriteLineReport(view, kRefReportLineTotal, 2, text), kRefReportNoCell);
  EXPECT_EQ(WriteLineReport(view, -3, 5, text), kRefReportNoCell);
  EXPECT_EQ(WriteLineReport(view, 1, 8, text), kRefReportNoCell);
  view.workingSums = true;
  EXPECT_EQ(WriteLineReport(view, kRefReportSelectionTotal, 5, text), 0) << "nothing merged yet";
  ComputeLineTotals(project, {1, 2});
  EXPECT_EQ(WriteLineReport(view, kRefReportSelectionTotal, 5, text), first + 1);
}

// Both lines hold "SAME" at 1.0000 with quantities 10 and 1, and productCoefs[kind][0] gives each
// line's coefficient. Merging yields one row of quantity 11 with a complemented kind. The overall
// coefficient is written as text into the working line's comment, with at most two decimals and no
// trailing zeros ("1", "0.5", "1.83").
TEST(RefReportTest, TheTotalsMergeTheSelectionWithTheirOverallCoefficient) {
  struct Case {
    double first, second;
    const char* coefficient;
  } cases[] = {
      {1.0, 1.0, "1"},
      {0.0, -1.0, "1"},  // coefficients that are not above 0 leave the amounts as they are
      {0.5, 0.5, "0.5"},
      {2.0, 1.0, "1.83"},  // 1000 / 2 and 100 / 1: 1100 / 600
  };
  for (const Case& c : cases) {
    CRefProject project;
    project.lineCount = 2;
    for (int i : {1, 2}) {
      project.lines[i].Assign(nullptr);
      project.lines[i].productKind = i;
      project.lines[i].AddItemNode({"SAME", "d", 10000, i == 1 ? 10 : 1, 5, 1});
    }
    project.priceSettings.productCoefs[1][0] = c.first;
    project.priceSettings.productCoefs[2][0] = c.second;
    ComputeLineTotals(project, {1, 2});
    const CRefLine& working = project.lines[0];
    EXPECT_EQ(working.comment, c.coefficient) << c.first << " " << c.second;
    ASSERT_EQ(working.Items().size(), 1u);
    EXPECT_EQ(working.Items()[0].quantity, 11);
    EXPECT_EQ(working.Items()[0].kind, ~1) << "merged kinds are complemented";
  }
}

// One article at two coefficients: the merged row's amount is the sum of the lines'
// amounts, its unit price that sum over its quantity, so the project adds up to its lines.
TEST(RefReportTest, AMergedRowAddsUpToTheAmountsItMerges) {
  // Row one: 15312 x 9 / 100 = 1378.08 rounds to 1378, and 17850 x 160 / 100 = 28560, for 29938
  // over quantity 169. The merged price 17715 gives 17715 x 169 / 100 = 29938.35, which rounds to
  // 29938. Row two: the merged price 12300 gives 2 x 1.23 = 246, the sum of the two rounded 123s.
  // Row three: 10000 over 5 gives 500 unchanged.
  struct Case {
    const char* what;
    std::int32_t firstPrice, firstQuantity, secondPrice, secondQuantity;
    std::int64_t amount;
    std::int32_t unitPrice;
  } cases[] = {
      // 13.78 + 285.60 = 299.38, once merged at the truncated mean 1.7714 x 169 = 299.37.
      {"two coefficients", 15312, 9, 17850, 160, 1378 + 28560, 17715},
      {"equal prices keep theirs", 12345, 1, 12345, 1, 123 + 123, 12300},
      {"a price that already gives the sum", 10000, 2, 10000, 3, 500, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CRefProject project;
    project.lineCount = 2;
    for (int i : {1, 2}) project.lines[i].Assign(nullptr);
    project.lines[1].AddItemNode({"QYB0000YC1", "d", c.firstPrice, c.firstQuantity, 5, 4});
    project.lines[2].AddItemNode({"QYB0000YC1", "d", c.secondPrice, c.secondQuantity, 5, 4});
    ComputeLineTotals(project, {1, 2});
    ASSERT_EQ(project.lines[0].Items().size(), 1u);
    const CRefItemNode& merged = project.lines[0].Items()[0];
    EXPECT_EQ(RefItemAmount(merged), c.amount);
    EXPECT_EQ(merged.unitPrice, c.unitPrice);
    // The selection total must agree whether it is read from the merged working line or summed
    // line by line.
    CRefReportView view;
    view.project = &project;
    view.selection = {1, 2};
    view.workingSums = true;
    std::string text;
    EXPECT_EQ(WriteLineReport(view, kRefReportSelectionTotal, 5, text), c.amount);
    view.workingSums = false;
    EXPECT_EQ(WriteLineReport(view, kRefReportSelectionTotal, 5, text), c.amount);
    // A pack quantity reprices the row at its unit price.
    project.lines[0].SetItemQuantity(0, 200);
    // After the quantity changes, the amount follows the unit price again: 17715 x 200 / 100 gives
    // 35430 for row one.
    EXPECT_EQ(RefItemAmount(project.lines[0].Items()[0]), RefPricedAmount(c.unitPrice, 200));
  }
}

}  // namespace
