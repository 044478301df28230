/*
 * Checks ComputeLinearItem and EvaluatePriceFormula against prices worked out by hand from the
 * sample tables. It covers whole lines priced column by column, unused slots, user columns in
 * hundredths with saturating totals, catalogue formulas that are rejected, KCESSION by UseTC
 * state, and huge stored quantities. The parameterised suite opens the sample tables once, in a
 * shared static CLinearTables; the other tests open their own, some from a temporary catalogue
 * whose LIN_FORM rows they write themselves. Each pricing call takes opened tables, the settings,
 * and formulas parsed from those settings' column formulas.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>

#include "linear/linear_pricing.h"
#include "linear/linear_slots.h"
#include "linear/linear_test_support.h"
#include "platform/dbf_table.h"
#include "support/temp_folder.h"

namespace {

// A line priced by hand from the sample tables (prices in hundredths, column 2 = price x
// quantity / 100, column 3 = column 2 x sale coefficient plus 10 % services on the total).
struct PricedLine {
  const char* name;
  // The line is built afresh for each run, so one case's pricing never reaches another case's
  // line.
  std::function<CLinearLine()> make;
  double saleCoef;                        // 0: sale coefficients off
  std::vector<std::array<int, 5>> items;  // slot, columns 1..4
  std::array<int, 4> totals;              // columns 1..4
};

CLinearLine LineQma() {  // 25 m of QMA 800 A with a transformer feed, 2 elbows, an end
  CLinearLine line = MakeLine(0, kProductQMA, 800, 13, 55);
  // Slot 29 holds 2, yet the expected quantities are one line's: 1, 2500, 2 and 1, which sum to
  // column 1's total of 2504.
  line.Slots[1] = 1, line.Slots[5] = 2500, line.Slots[7] = 2, line.Slots[15] = 1,
  line.Slots[29] = 2;
  return line;
}

CLinearLine LineQwa() {  // 40 m of QWA 400 A over 3 floors, 4 tap-off boxes of 63 A
  CLinearLine line = MakeLine(1, kProductQWA, 400, 13, 52);
  // Slot 13 is 0, yet its expected quantity is 3, because the 3 floors of slot 9 are added to it.
  // Column 1's total is then 1 + 4000 + 3 + 3 + 4 = 4011.
  line.Slots[2] = 1, line.Slots[5] = 4000, line.Slots[9] = 3, line.Slots[10] = 350,
  line.Slots[13] = 0;
  line.Slots[30] = PackBoxSlot({4, 40, 63, 1, 0});
  return line;
}

CLinearLine LineQda() {  // 12 m of QDA 63 A, cable and centre feed, fixing code 10, boxes
  CLinearLine line = MakeLine(2, kProductQDA, 63, 13, 55);
  line.Slots[3] = 1, line.Slots[4] = 1, line.Slots[6] = 1200, line.Slots[24] = 10;
  line.Slots[30] = PackBoxSlot({2, 40, 16, 1, 0});
  line.Slots[31] = PackBoxSlot({1, 40, 20, 1, 1});
  return line;
}

CLinearLine LineQpa() {  // 15 m of QPA 250 A over 2 floors every 7 m, 5 m of IP54
  CLinearLine line = MakeLine(1, kProductQPA, 250, 13, 54);
  line.Slots[3] = 1, line.Slots[5] = 1500, line.Slots[9] = 2, line.Slots[10] = 700;
  line.Slots[11] = 1, line.Slots[12] = 1, line.Slots[14] = 500;
  line.Slots[32] = PackBoxSlot({3, 40, 250, 1, 2});
  return line;
}

// QMA check states in slot 28, and slot 29's quantity when slot 28 is not offered: 0,
// not 1023.
template <int kSlot28>
CLinearLine LineChecks() {
  CLinearLine line = MakeLine(0, kProductQMA, 800, 13, 55);
  line.Slots[5] = 0;  // the checks stand in the run block
  line.Slots[28] = kSlot28;
  // Slot 29 is set to 5, yet its expected quantity is 1 with slot 28 ticked and nothing with slot
  // 28 at -1, so the stored 5 is never taken as the quantity.
  line.Slots[29] = 5;
  return line;
}

class LinearPricingTest : public testing::TestWithParam<PricedLine> {
 protected:
  // The sample tables are opened once for the whole suite and shared by every case through
  // s_tables, while each case still prices with its own settings.
  static void SetUpTestSuite() {
    s_tables = new CLinearTables();
    CLinearPriceSettings settings;
    ASSERT_TRUE(s_tables->OpenLinearTables(SampleFolders(), settings, 0));
  }
  static void TearDownTestSuite() { delete s_tables; }
  static CLinearTables* s_tables;
};
CLinearTables* LinearPricingTest::s_tables = nullptr;

TEST_P(LinearPricingTest, ColumnsAndTotalsMatchTheHandCalculation) {
  const PricedLine& c = GetParam();
  CLinearPriceSettings settings;
  // A positive coefficient switches sale coefficients on and gives every product's row that same
  // value; otherwise the default settings stand.
  if (c.saleCoef > 0) {
    settings.kCoefs = 1;
    for (auto& row : settings.saleCoefs) row.fill(c.saleCoef);
  }
  CLinearLine line = c.make();
  // With column argument 0, all four columns are filled, as the checks below expect.
  ComputeLinearItem(line, 0, CLinearColumnFormulas::Parse(settings.columnFormulas), *s_tables,
                    settings);
  // Slots that are not listed expect zero, so a slot priced without being expected also fails.
  std::array<std::array<int, 4>, kLinearSlotCount> expected{};
  for (const auto& item : c.items) expected[item[0]] = {item[1], item[2], item[3], item[4]};
  for (int slot = 0; slot < kLinearSlotCount; ++slot)
    for (int column = 1; column <= 4; ++column)
      EXPECT_EQ(line.ItemValues[column - 1][slot], expected[slot][column - 1])
          << c.name << ", slot " << slot << ", column " << column;
  for (int column = 1; column <= 4; ++column)
    EXPECT_EQ(line.TotalValues[column - 1], c.totals[column - 1])
        << c.name << ", column " << column;
  // Column 3's total is its base plus 10 %, that is eleven tenths of the base, so dividing by 11
  // gives the services: QMA's 4869 / 11 = 442.
  EXPECT_EQ(line.ExtraValues[2], c.totals[2] / 11) << c.name << ": 10 % services on column 3";
}

// As worked examples, QMA's column 3 of 4869 is 4427 × 1.1 = 4869.7 truncated. In QDA, 159 × 0.9 =
// 143.1 gives 143, and the items' column 3 sum of 1322 plus 10 % gives 1454. The checks line
// counts slots 28 and 29 once each at no price, and with slot 28 at -1 nothing is priced.
INSTANTIATE_TEST_SUITE_P(SampleLines, LinearPricingTest,
                         testing::Values(PricedLine{"QMA",
                                                    LineQma,
                                                    0,
                                                    {{1, 1, 614, 614, 84},
                                                     {5, 2500, 3360, 3360, 450},
                                                     {7, 2, 409, 409, 54},
                                                     {15, 1, 44, 44, 6}},
                                                    {2504, 4427, 4869, 594}},
                                         PricedLine{"QWA",
                                                    LineQwa,
                                                    0,
                                                    {{2, 1, 371, 371, 60},
                                                     {5, 4000, 4153, 4153, 720},
                                                     {9, 3, 472, 472, 72},
                                                     {13, 3, 196, 196, 36},
                                                     {30, 4, 466, 466, 160}},
                                                    {4011, 5658, 6223, 1048}},
                                         PricedLine{"QDA",
                                                    LineQda,
                                                    0.9,
                                                    {{3, 1, 159, 143, 60},
                                                     {4, 1, 197, 177, 72},
                                                     {6, 1200, 844, 759, 216},
                                                     {30, 2, 148, 133, 80},
                                                     {31, 1, 123, 110, 50}},
                                                    {1205, 1471, 1454, 478}},
                                         PricedLine{"QPA",
                                                    LineQpa,
                                                    0,
                                                    {{3, 1, 229, 229, 60},
                                                     {5, 1500, 1012, 1012, 270},
                                                     {9, 2, 162, 162, 24},
                                                     {11, 7, 51, 51, 70},
                                                     {12, 4, 46, 46, 60},
                                                     {14, 500, 67, 67, 15},
                                                     {32, 3, 1335, 1335, 150}},
                                                    {2017, 2902, 3192, 649}},
                                         PricedLine{"checks",
                                                    LineChecks<PackSlot28(1, 1)>,
                                                    0,
                                                    {{28, 1, 0, 0, 0}, {29, 1, 0, 0, 0}},
                                                    {2, 0, 0, 0}},
                                         PricedLine{
                                             "no checks", LineChecks<-1>, 0, {}, {0, 0, 0, 0}}));

TEST(LinearPricingRulesTest, UnusedSlotsKeepTheirValueAndLeaveTheTotal) {
  CLinearTables tables;
  CLinearPriceSettings settings;
  ASSERT_TRUE(tables.OpenLinearTables(SampleFolders(), settings, 0));
  const CLinearColumnFormulas formulas = CLinearColumnFormulas::Parse(settings.columnFormulas);
  CLinearLine line = LineQma();
  ComputeLinearItem(line, 0, formulas, tables, settings);
  // Marking slot 7 unused and recomputing only column 2 leaves its stored 409 in place but takes
  // it out of the total: 4427 − 409 = 4018.
  line.Slots[7] = -1;
  ComputeLinearItem(line, 2, formulas, tables, settings);
  EXPECT_EQ(line.ItemValues[1][7], 409);
  EXPECT_EQ(line.TotalValues[1], 4427 - 409);
  EXPECT_EQ(line.TotalValues[2], 4869) << "column 3 was not asked for";
}

TEST(LinearPricingRulesTest, UserColumnsAreHundredthsAndTotalsDoNotWrap) {
  CLinearTables tables;
  CLinearPriceSettings settings;
  ASSERT_TRUE(tables.OpenLinearTables(SampleFolders(), settings, 0));
  // Entries 6 and 7 of columnFormulas fill ItemValues[5] and ItemValues[6], and a quantity of 2
  // over 4 is kept as 50 hundredths.
  settings.columnFormulas[6] = "Q/4";
  // A price times a million goes far past 2^31 − 1, so the item saturates, and a total of
  // saturated items also stops at the maximum instead of wrapping.
  settings.columnFormulas[7] = "PRICE()*1000000";
  CLinearLine line = LineQma();
  ComputeLinearItem(line, 0, CLinearColumnFormulas::Parse(settings.columnFormulas), tables,
                    settings);
  EXPECT_EQ(line.ItemValues[5][7], 50) << "2 elbows / 4 = 0.50";
  EXPECT_EQ(line.ItemValues[6][1], std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(line.TotalValues[6], std::numeric_limits<std::int32_t>::max()) << "summed in 64 bits";
}

// A catalogue folder with the sample tables and a LIN_FORM of the given QM rows.
std::string CatalogueWithForms(const CTempFolder& folder,
                               const std::vector<std::array<const char*, 3>>& rows) {
  namespace fs = std::filesystem;
  // Only LIN_FORM is written here; the other three tables are copies of the sample catalogue.
  for (const char* name : {"LIN_REF.DBF", "REF_COFF.DBF", "LIN_COEF.DBF"})
    fs::copy_file(SampleFolders().catalogue + name, folder.File(name));
  tvr::platform::CDbfTable table;
  EXPECT_TRUE(table.Create(folder.File("LIN_FORM.DBF"), {{"PROD", 'C', 4},
                                                         {"FCT", 'C', 10},
                                                         {"PARAM", 'C', 10},
                                                         {"FORMULE", 'C', 60},
                                                         {"TEMPS", 'C', 60},
                                                         {"POIDS", 'C', 60}}));
  // Each row is for product QM and sets FCT, FORMULE and TEMPS from the triple, while PARAM and
  // POIDS stay unset.
  for (const auto& row : rows) {
    EXPECT_TRUE(table.Append());
    table.Assign(0, "QM");
    table.Assign(1, row[0]);
    table.Assign(3, row[1]);
    table.Assign(4, row[2]);
  }
  table.Close();
  return folder.Folder();
}

TEST(LinearPricingRulesTest, BadFormulasAreReportedOnceAndTheRestIsPriced) {
  const CEnglishTexts texts;
  CTempFolder folder("linear");
  // Row 1 is sound and rows 5 and 7 are rejected. The first row 15 is empty, and the second row 15
  // has a TEMPS ending in a stray '+'.
  const std::string catalogue = CatalogueWithForms(folder, {{"1", "EH", "EH"},
                                                            {"5", "ZZZ*2", ""},
                                                            {"7", "LP**2", ""},
                                                            {"15", "", ""},
                                                            {"15", "EX", "EX+"}});
  // The notifier records every problem the tables report while opening and pricing.
  CRecordingNotifier notifier;
  CLinearTables tables(&notifier);
  CLinearPriceSettings settings;
  // An unusable user column formula is reported alongside the catalogue's rows.
  settings.columnFormulas[6] = "COEF4*Q";
  ASSERT_TRUE(tables.OpenLinearTables({catalogue, SampleFolders().article}, settings, 0));
  const CLinearColumnFormulas formulas = CLinearColumnFormulas::Parse(settings.columnFormulas);
  // Two identical lines are priced, so a problem reported on each use would give more than five
  // messages.
  CLinearLine first = LineQma(), second = LineQma();
  ComputeLinearItem(first, 0, formulas, tables, settings);
  ComputeLinearItem(second, 0, formulas, tables, settings);
  EXPECT_EQ(notifier.messages.size(), 5u)
      << "ZZZ, LP**2, the empty formula, EX+ and COEF4, once each";
  EXPECT_EQ(second.ItemValues[1][1], 614) << "the sound rows are priced";
  // Slot 5's rejected formula prices it at 0 while the rest of the line is still priced.
  EXPECT_EQ(second.ItemValues[1][5], 0);
  // Slot 15 still prices at the sample's 44 despite the empty row before it.
  EXPECT_EQ(second.ItemValues[1][15], 44);
  EXPECT_EQ(second.ItemValues[3][15], 6) << "EX+ is read as far as it goes";
}

}  // namespace

namespace {

// The sale coefficient column of a QMA line whose sale coefficient is 0.5, by UseTC state.
struct SaleCoefficientCase {
  int useTc;
  int expected;  // "KCESSION*100" for slot 5
};

class LinearKCessionTest : public testing::TestWithParam<SaleCoefficientCase> {};

// UseTC 0 lets the 0.5 coefficient through, giving 0.5 × 100 = 50. Both 1 and -1 give 100, so any
// non-zero state makes KCESSION 1.
TEST_P(LinearKCessionTest, IsOneWheneverUseTcIsSet) {
  CLinearTables tables;
  CLinearPriceSettings settings;
  ASSERT_TRUE(tables.OpenLinearTables(SampleFolders(), settings, 0));
  settings.kCoefs = 1;
  settings.saleCoefs[kProductQMA][0] = 0.5;
  settings.useTc = GetParam().useTc;
  // Only the fourth formula is given, and EvaluatePriceFormula runs it for slot 5 alone, without
  // pricing the rest of the line.
  const CLinearFormula formula =
      CLinearColumnFormulas::Parse({"", "", "", "KCESSION*100"}).formulas[3];
  CLinearPriceBuffer buffer;
  EXPECT_EQ(EvaluatePriceFormula(LineQma(), 3, 5, buffer, formula, settings), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(States, LinearKCessionTest,
                         testing::Values(SaleCoefficientCase{0, 50}, SaleCoefficientCase{1, 100},
                                         SaleCoefficientCase{-1, 100}));

TEST(LinearPricingRulesTest, HugeStoredLengthsAndCountsSaturate) {
  CTempFolder folder("linear");
  // The only LIN_FORM row prices slot 1 by [Length], so that slot's price shows the length
  // directly.
  const std::string catalogue = CatalogueWithForms(folder, {{"1", "[Length]", ""}});
  CLinearTables tables;
  CLinearPriceSettings settings;
  ASSERT_TRUE(tables.OpenLinearTables({catalogue, SampleFolders().article}, settings, 0));
  settings.columnFormulas[2] = "PRICE()";
  CLinearLine line = MakeLine(0, kProductQMA, 800, 13, 55);
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  // Slots 5 and 6 both hold the int32 maximum. [Length] adds them in floating point: 2 ×
  // 2147483647 × 0.01 = 42949672.94, kept as 42949672.
  line.Slots[1] = 1, line.Slots[5] = kTop, line.Slots[6] = kTop;
  // Slot 13 at the maximum plus 5 floors would pass 2^31 − 1, so its quantity stops at the
  // maximum.
  line.Slots[9] = 5, line.Slots[13] = kTop;
  ComputeLinearItem(line, 0, CLinearColumnFormulas::Parse(settings.columnFormulas), tables,
                    settings);
  EXPECT_EQ(line.ItemValues[0][13], kTop) << "slot 13 plus the floors of slot 9";
  EXPECT_EQ(line.ItemValues[1][1], static_cast<std::int32_t>(2.0 * kTop * 0.01))
      << "[Length] of two full slots, in metres";
}

}  // namespace
