// The comparison table walked for a line: the sample's three QYA solutions worked out
// by hand, the product filters, damaged records, the settings texts of the items.
#include "reference/ref_comparison.h"

#include <gtest/gtest.h>

#include "app/profile.h"
#include "linear_test_support.h"
#include "platform/dbf_table.h"
#include "ref_test_support.h"
#include "reference/ref_comparison_view.h"
#include "support/temp_folder.h"

namespace {

using Entry = CRefComparison::Entry;

// A QYA line of 30 m with six luminaires, single conductors, line mode 1, fixing every
// 3 m, on price list 1 with coefficient 1.
CRefCompInput SampleInput() {
  CRefCompInput input;
  input.productCode = "QYA";
  input.conductorText = "L+N+PE";
  input.figures.length = 30, input.figures.tapOffs = 6, input.figures.lamps = 6;
  input.figures.lampFix = 2, input.figures.stepCm = 300;
  return input;
}

// The codes and quantities of a solution, "group:priced item x quantity".
std::vector<std::string> Entries(const CRefComparison& comparison, int solution) {
  // Solutions are indexed by their number, so the tests ask for 1 to 3; each entry is shown as its
  // group, then its priced item, then its quantity.
  std::vector<std::string> texts;
  for (const Entry& entry : comparison.solutions[static_cast<std::size_t>(solution)].entries)
    texts.push_back(std::to_string(entry.Group()) + ":" + std::to_string(entry.PricedItem()) +
                    " x" + std::to_string(entry.quantity));
  return texts;
}

CRefComparison SampleComparison(CRefRecordingNotifier& notifier) {
  CRefComparison comparison;
  // Prices are set after the solutions are walked and before ComputeTotals, so the totals use the
  // user's prices and times.
  EXPECT_TRUE(comparison.CostComparisonSolutions(SampleRefSetup(), SampleInput(), &notifier));
  // The user's prices: the cable at 1.25 and 0.05 h a metre, the brackets at 2.00 and
  // 0.25 h.
  comparison.items[1].price = 12500, comparison.items[1].time = 5;
  comparison.items[7].price = 20000, comparison.items[7].time = 25;
  comparison.ComputeTotals(4000);
  return comparison;
}

TEST(RefComparisonTest, TheSampleSolutionsAreWalkedAndTotalledAsWorkedOutByHand) {
  CRefRecordingNotifier notifier;
  const CRefComparison comparison = SampleComparison(notifier);
  EXPECT_TRUE(notifier.messages.empty());
  EXPECT_EQ(comparison.reference, 1);
  EXPECT_EQ(comparison.cableItem, 1);  // the 3LNPE cable is skipped for L+N+PE
  EXPECT_EQ(comparison.SolutionsWithItems(), (std::vector<int>{1, 2, 3}));
  // Ordinary items before the lamp (200) and tap-off (100) items met before them.
  EXPECT_EQ(Entries(comparison, 1),
            (std::vector<std::string>{"1:1 x1000", "6:6 x1100", "205:5 x1200"}));
  EXPECT_EQ(Entries(comparison, 2),
            (std::vector<std::string>{"1:1 x3650", "3:3 x10000", "204:4 x600", "205:5 x1200"}));
  EXPECT_EQ(Entries(comparison, 3),
            (std::vector<std::string>{"7:7 x2100", "1:1 x1000", "205:5 x1200", "108:4 x600"}));
  EXPECT_DOUBLE_EQ(comparison.solutions[1].step, 3.0);  // [Step]: the line's spacing
  EXPECT_DOUBLE_EQ(comparison.solutions[3].step, 1.5);  // Step=1,5
  // Articles: price list 1 in ten-thousandths, a pack of ten divided by ten.
  EXPECT_EQ(comparison.items[3].price, 6500);
  EXPECT_EQ(comparison.items[3].time, 2);
  EXPECT_EQ(comparison.items[4].price, 78000);
  EXPECT_EQ(comparison.items[6].price, 42000);
  const struct {
    int solution;
    std::int64_t time, labour, material;
  } totals[] = {{1, 196, 7840, 9590}, {2, 508, 20320, 19463}, {3, 701, 28040, 13850}};
  // Labour is the time times 4000 divided by 100, as the three rows show: 196 gives 7840, 508
  // gives 20320 and 701 gives 28040. Money totals are in hundredths; in solution 1 the cable's
  // quantity of 1000 (10 m) at 1.25 puts 12,50 into the material.
  for (const auto& t : totals) {
    const auto& solution = comparison.solutions[static_cast<std::size_t>(t.solution)];
    EXPECT_EQ(solution.time, t.time) << t.solution;
    EXPECT_EQ(solution.labour, t.labour) << t.solution;
    EXPECT_EQ(solution.material, t.material) << t.solution;
  }
  // States: listed with a user price (1), used (2), priced from articles (0).
  const int states[] = {0, 2, 1, 0, 2, 0, 0, 2, 0};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(comparison.items[n].state, states[n]) << n;
}

TEST(RefComparisonTest, ArticlePricesTimesTheCoefficientKeepTheirLastUnit) {
  // 4.20 x 0.57 and 7.80 x 1.13 in doubles fall just below the whole ten-thousandth.
  const struct {
    double coefficient;
    std::int64_t chains, boxes;
  } cases[] = {{0.57, 23940, 44460}, {1.13, 47460, 88140}, {0.35, 14700, 27300}};
  // Each case checks the chains (item 6, 4.20) and the boxes (item 4, 7.80) times the coefficient;
  // for example 7.80 x 0.57 is 4.446, kept as 44460 rather than one unit lower.
  for (const auto& c : cases) {
    CRefCompInput input = SampleInput();
    input.coefficient = c.coefficient;
    CRefComparison comparison;
    CRefRecordingNotifier notifier;
    ASSERT_TRUE(comparison.CostComparisonSolutions(SampleRefSetup(), input, &notifier));
    EXPECT_EQ(comparison.items[6].price, c.chains) << c.coefficient;
    EXPECT_EQ(comparison.items[4].price, c.boxes) << c.coefficient;
  }
}

TEST(RefComparisonTest, TheOverviewComparesEverySolutionWithTheReference) {
  const CEnglishTexts texts;
  CRefRecordingNotifier notifier;
  const CRefComparison comparison = SampleComparison(notifier);
  const std::vector<CRefCompColumn> columns = CompOverview(comparison, ',');
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].head, "Chains at the fixing spacing");
  EXPECT_EQ(columns[1].cells,
            (std::array<std::string, 5>{"5,08", "203,20", "194,63", "397,83", "+128%"}));
  EXPECT_EQ(columns[0].cells[4], "+0%");
  EXPECT_EQ(columns[2].cells[3], "418,90");
  EXPECT_EQ(columns[2].cells[4], "+140%");
  EXPECT_EQ(CompOverviewLabels()[4], "Difference");
  // A reference solution that costs nothing leaves nothing to compare with.
  CRefComparison free = comparison;
  // Items 1, 5 and 6 are all that solution 1 uses, so clearing them to value-initialized items
  // makes the reference sum zero.
  for (int n : {1, 5, 6}) free.items[static_cast<std::size_t>(n)] = {};
  free.ComputeTotals(4000);
  ASSERT_EQ(free.solutions[1].Sum(), 0);
  const std::vector<CRefCompColumn> freeColumns = CompOverview(free, ',');
  EXPECT_EQ(freeColumns[0].cells[4], "-");
  EXPECT_EQ(freeColumns[1].cells[4], "-");
}

TEST(RefComparisonTest, TheDetailGroupsTheItemsOfOneSolution) {
  const CEnglishTexts texts;
  CRefRecordingNotifier notifier;
  const CRefComparison comparison = SampleComparison(notifier);
  // Arguments are solution 3, a 30 m line, the labour figure 4000 and the decimal separator.
  const std::vector<CRefCompDetailRow> rows = CompDetailRows(comparison, 3, 30, 4000, ',');
  std::vector<std::string> firsts;
  for (const CRefCompDetailRow& row : rows) firsts.push_back(row.cells[0]);
  EXPECT_EQ(firsts, (std::vector<std::string>{
                        "", "", "Installation items (fixing every 1,5 m)", "Fixing brackets",
                        "Cable L+N+PE", "Luminaire items", "Fluorescent tubes", "Tap-off items",
                        "Tap-off connectors", "", "Material and labour", "Sale price"}));
  // Item 8 is priced as item 4 and keeps its own label.
  EXPECT_EQ(rows[8].cells, (std::array<std::string, 7>{"Tap-off connectors", "6 pcs", "7,80",
                                                       "46,80", "0,15", "0,90", "36,00"}));
  EXPECT_EQ(rows[9].cells[3], "138,50");
  EXPECT_EQ(rows[10].cells[3], "418,90");
  // 418,90 over 30 m is 13,963, shown as 13,96.
  EXPECT_EQ(rows[11].cells[3], "13,96");  // per metre of the 30 m line
  // A zero length has no per-metre price, so the cell holds a dash padded with spaces.
  EXPECT_EQ(CompDetailRows(comparison, 3, 0, 4000, ',').back().cells[3], "-     ");
  // Solution 1's spacing of 3 m is whole and is shown without decimals, even with '.' as
  // separator.
  EXPECT_EQ(CompDetailRows(comparison, 1, 30, 4000, '.')[2].cells[0],
            "Installation items (fixing every 3 m)");
}

TEST(RefComparisonTest, ProductCodesFilterTheRecords) {
  const struct {
    const char* prod;
    const char* code;
    bool matches;
  } cases[] = {
      {"QYA", "QYA", true},     {"QYB", "QYA", false},    {"  QYA     ", "QYA", true},
      {"QFP1x", "QFP1x", true}, {"QFP1x", "QFP1", false}, {"QFP1h", "QFP1x", false},
      {"QFP1h", "QFP1", true},  {"QFP2", "QFP1", false},  {"QFP", "QFP2x", true},
      {"QFP12", "QFP2", true},  {"QYA", "QY", false},
  };
  // As the cases show, spaces around the record's code are ignored, and a code that is only a
  // prefix of another does not match ("QYA" against "QY").
  for (const auto& c : cases)
    EXPECT_EQ(CompProductMatches(c.prod, c.code), c.matches) << c.prod << " / " << c.code;
}

// A comparison table of the test's own beside the sample's article table.
class CCompFolder {
 public:
  // Creates REF_COMP.DBF in a temporary folder with seven 40-character text fields, then appends
  // one record per row and fills the fields in the same order as they were created.
  explicit CCompFolder(const std::vector<CRefCompRow>& rows) {
    tvr::platform::CDbfTable table;
    std::vector<tvr::platform::DbfFieldInfo> fields;
    for (const char* name : {"PROD", "SOLUTION", "PARAM", "LIB", "QTE", "TYP", "VAL"})
      fields.push_back({name, 'C', 40, 0});
    EXPECT_TRUE(table.Create(m_folder.File("REF_COMP.DBF"), fields));
    for (const CRefCompRow& row : rows) {
      EXPECT_TRUE(table.Append());
      int field = 0;
      for (const std::string* text :
           {&row.prod, &row.solution, &row.param, &row.lib, &row.qte, &row.typ, &row.val})
        table.Assign(field++, *text);
    }
    // The table is closed inside the constructor, so its file is complete before any test reads it
    // through Setup.
    EXPECT_TRUE(table.Close());
  }
  // Only the catalogue folder is moved to the temporary folder; the rest of the sample setup is
  // kept.
  CRefCatalogueSetup Setup() const {
    CRefCatalogueSetup setup = SampleRefSetup();
    setup.catalogueFolder = m_folder.Path() + "/";
    return setup;
  }

 private:
  CTempFolder m_folder{"comparison"};
};

TEST(RefComparisonTest, DamagedRecordsAreLeftOutWithOneMessage) {
  const CEnglishTexts texts;
  // IT06 is listed for S0, S11 and S3, but in the results it appears only in solution 3, with its
  // quantity of 2 as 200.
  const CCompFolder folder({{"QYA", "S1", "", "IT01cbl", "10", "m", ""},
                            {"QYA", "S1", "", "IT02", "[Length]+", "m", ""},
                            {"QYA", "S2", "", "IT03", "[Lamp]", "pcs", "IT41"},
                            {"QYA", "S2", "", "IT04", "[Lamp]", "pcs", "LAMPT836/0"},
                            {"QYA", "S2", "", "IT05", "[Lamp]", "pcs", "LAMPT836"},
                            {"QYA", "S0 S11 S3", "", "IT06", "2", "pcs", "NOSUCHREF"},
                            {"QYA", "S3", "", "X7", "2", "pcs", ""}});
  CRefRecordingNotifier notifier;
  CRefComparison comparison;
  ASSERT_TRUE(comparison.CostComparisonSolutions(folder.Setup(), SampleInput(), &notifier));
  // However many records are damaged, they are reported together in one message that gives their
  // count.
  ASSERT_EQ(notifier.messages.size(), 1u);
  EXPECT_NE(notifier.messages[0].find("3 records"), std::string::npos) << notifier.messages[0];
  EXPECT_EQ(Entries(comparison, 1), (std::vector<std::string>{"1:1 x1000"}));
  EXPECT_EQ(Entries(comparison, 2), (std::vector<std::string>{"205:5 x600"}));
  EXPECT_EQ(Entries(comparison, 3), (std::vector<std::string>{"6:6 x200"}));
  EXPECT_EQ(comparison.items[6].price, 0);  // an unknown reference costs nothing
}

TEST(RefComparisonTest, ATableWithoutSolutionsComparesNothing) {
  const CCompFolder folder({{"QYB", "S1", "", "IT01", "10", "m", ""}});
  CRefRecordingNotifier notifier;
  CRefComparison comparison;
  // A table whose rows are all for another product yields no solutions, leaves the reference at 0
  // and gives an empty overview.
  EXPECT_FALSE(comparison.CostComparisonSolutions(folder.Setup(), SampleInput(), &notifier));
  EXPECT_EQ(comparison.reference, 0);
  comparison.ComputeTotals(4000);
  EXPECT_TRUE(CompOverview(comparison, '.').empty());
  CRefCatalogueSetup missing = folder.Setup();
  missing.catalogueFolder += "nowhere/";
  CRefComparison unread;
  EXPECT_FALSE(unread.CostComparisonSolutions(missing, SampleInput(), &notifier));
  // Only the unreadable table adds a message; the table without solutions added none, so one
  // message is all the shared notifier holds.
  EXPECT_EQ(notifier.messages.size(), 1u);
}

TEST(RefComparisonTest, TwelveItemsFillASolution) {
  std::vector<CRefCompRow> rows;
  // Thirteen rows for one solution; only the first twelve become entries, so the last entry is
  // item 12.
  for (int n = 1; n <= 13; ++n)
    rows.push_back({"QYA", "S1", "", "IT" + std::to_string(n), "1", "", ""});
  CRefComparison comparison;
  CLinearReport report;
  comparison.Build(rows, nullptr, SampleInput(), report);
  EXPECT_EQ(comparison.solutions[1].entries.size(), 12u);
  EXPECT_EQ(comparison.solutions[1].entries.back().PricedItem(), 12);
}

TEST(RefComparisonTest, ItemsAreLoadedAndSavedAsSettingsTexts) {
  CTempFolder folder("comparison_items");
  CProfile profile(folder.File("TVR.INI"));
  // Settings texts are "price;time" with a comma decimal: "12,5;30" loads as price 1250 and time
  // 30, and "99;9" as price 9900.
  ASSERT_TRUE(profile.WriteProfileText("Comp", "IT01", "12,5;30"));
  ASSERT_TRUE(profile.WriteProfileText("Comp", "IT02", "12;30"));
  ASSERT_TRUE(profile.WriteProfileText("Comp", "IT03", "99;9"));
  CRefComparison comparison;
  comparison.LoadAllItems(profile);
  EXPECT_EQ(comparison.items[1].price, 1250);
  EXPECT_EQ(comparison.items[2].time, 30);
  EXPECT_EQ(comparison.items[3].price, 9900);
  EXPECT_EQ(comparison.items[3].state, CRefComparison::kStateAbsent);
  comparison.items[2].state = CRefComparison::kStateListed;
  comparison.items[2].price = -1234;
  // The listed item's price of -1234 is written back as "-12,34".
  ASSERT_TRUE(comparison.SaveItems(profile));
  // Only the listed item is written; the others keep their texts.
  EXPECT_EQ(profile.ReadProfileText("Comp", "IT02", ""), "-12,34;30");
  EXPECT_EQ(profile.ReadProfileText("Comp", "IT01", ""), "12,5;30");
}

}  // namespace
