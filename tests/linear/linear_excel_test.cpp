/*
 * Tests exporting a linear project: the exchange file from WriteExcelExchangeFile, and the
 * workbook the helper program writes from it. PricedProject builds a two-line project priced
 * against the sample tables. The tests look for exact lines, walk each line's price table to check
 * its totals, and check that huge stored quantities never wrap to negative numbers. The last test
 * runs the helper and reads the workbook back through a Python script to compare its cells with
 * the price tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <thread>

#include "app/external_process.h"
#include "linear/linear_excel_export.h"
#include "linear/linear_price_table.h"
#include "linear/linear_pricing.h"
#include "linear/linear_test_support.h"
#include "support/temp_folder.h"

namespace {

// A priced project: 25 m of QMA 800 A (two identical lines) and 40 m of QWA 400 A.
CLinearProject PricedProject(CLinearTables& tables) {
  CLinearProject project;
  // Quotes and a comma in the name check the doubling of quotes in the output, seen as "Plant
  // ""B"", east".
  project.SetProperty("Name", "Plant \"B\", east");
  project.SetProperty("Comment", "first\nsecond");
  // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning void.
  EXPECT_TRUE(tables.OpenLinearTables(SampleFolders(), project.settings, 0));
  for (int kind = 0; kind < 2; ++kind) {
    project.lines.BeginNewLine(kind);
    CLinearLine& line = project.lines.Working();
    line.Product = kind == 0 ? kProductQMA : kProductQWA, line.Rating = kind == 0 ? 800 : 400;
    line.Conductors = 13, line.IpDegree = kind == 0 ? 55 : 52;
    // Traced: for kind 0, slot 5 is 2500, slot 7 is 2 and slot 29 is 2; for kind 1 they are 4000,
    // 0 and 1.
    line.Slots[1 + kind] = 1, line.Slots[5] = 2500 + 1500 * kind, line.Slots[7] = 2 - 2 * kind;
    line.Slots[29] = 2 - kind, line.Comment = kind == 0 ? "a\nb" : "";
    // The working line is priced before it is saved, so the saved line carries its totals.
    ComputeLinearItem(line, 0, CLinearColumnFormulas::Parse(project.settings.columnFormulas),
                      tables, project.settings);
    project.lines.SaveWorkingAsNew(kind == 0 ? "Hall \"A\"" : "Riser");
  }
  return project;
}

std::vector<std::string> SplitCells(const std::string& row) {
  // Starts with one empty cell, so an empty row yields one empty cell. Each quote toggles the
  // quoted state and is dropped, so "Hall ""A""" becomes Hall A and a quoted comma stays in its
  // cell.
  std::vector<std::string> cells(1);
  bool quoted = false;
  for (char c : row) {
    if (c == '"') quoted = !quoted;
    else if (c == ',' && !quoted) cells.emplace_back();
    else cells.back() += c;
  }
  return cells;
}

// The text without the blanks and " - " around it.
std::string Trimmed(std::string text) {
  // Item designations begin with " - " and are padded with blanks.
  if (text.starts_with(" - ")) text.erase(0, 3);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string Digits(const std::string& money) {
  // Drops the blanks grouping the digits, so "9 642" becomes "9642".
  std::string digits;
  for (char c : money)
    if (c != ' ') digits += c;
  return digits;
}

bool HasLine(const CXlExportFile& file, const std::string& line) {
  return std::find(file.Lines().begin(), file.Lines().end(), line) != file.Lines().end();
}

TEST(LinearExcelExportTest, ExchangeFileOfAPricedProject) {
  const CEnglishTexts texts;
  CLinearTables tables;
  CLinearProject project = PricedProject(tables);
  const CLinearExportContext context{
      {true, true, true, true}, {true, true, true, true, true}, nullptr, &tables};
  const CXlExportFile file = WriteExcelExchangeFile(project, 0, context);
  // Each string must match a whole line exactly; a blank comment line is written as " ".
  for (const char* line :
       {R"("Title","@","Plant ""B"", east")",
        R"("Comment2","@","second")",
        R"("Comment3","@"," ")",
        R"("TotalPrice","",14 618)",
        R"("TotalWeight","",900.00)",
        "-,-,-",
        "2",
        R"("Hall ""A""")",
        R"("Line","Transport lines - Hall ""A"" - QMA 800 A - 3L+N+PE")",
        R"("LineTotal",9 642)",
        R"("Remark","a")",
        R"("Remark2","b")",
        R"("Remark3"," ")",
        R"("Length",25)",
        R"("Elbow",2)",
        R"("LineWeight",506.88)",
        "-,-",
        "7,5",
        R"("Designation","Quantity    ","Gross price","Sale price","Labour time")",
        "c14,c1,c3,c17,c11",
        "#FALSE#,#FALSE#,#TRUE#,#TRUE#,#TRUE#",
        R"("Rising",#TRUE#)"})
    EXPECT_TRUE(HasLine(file, line)) << line;
  // Without tables in the context, the sum of the line totals is 0.
  EXPECT_EQ(SumLineTotals(project, {}), 0.0) << "without tables no weight";
  // With the second argument 1, the flags row reads all #FALSE# and a component row appears with
  // its quantity quoted.
  const CXlExportFile detail = WriteExcelExchangeFile(project, 1, context);
  EXPECT_TRUE(HasLine(detail, "#FALSE#,#FALSE#,#FALSE#,#FALSE#,#FALSE#"));
  EXPECT_TRUE(HasLine(detail, R"(" - Transformer connection                    ","2",1 228,,)"));
  CLinearProject empty;
  // An empty project still ends with the "-,-,-" marker and a line count of 0.
  const CXlExportFile none = WriteExcelExchangeFile(empty, 0, {});
  EXPECT_EQ(std::vector<std::string>(none.Lines().end() - 2, none.Lines().end()),
            (std::vector<std::string>{"-,-,-", "0"}));
}

// Each line's table ends with the totals its price table shows on screen: the line's own,
// and for identical copies the total times their number, which its rows add up to. The
// designations take the user's decimal character; the numbers keep '.'.
TEST(LinearExcelExportTest, ALineEndsWithTheTotalsItsScreenShows) {
  const CEnglishTexts texts;
  CLinearTables tables;
  CLinearProject project = PricedProject(tables);
  CLinearLine& riser = project.lines.Line(1);
  // Slots 9 and 10 are 3 and 350 here, which yields the "Floors every 3,50 m" row checked at the
  // end with ',' as the decimal character.
  riser.Slots[9] = 3, riser.Slots[10] = 350;
  CLinearExportContext context{
      {true, true, true, true}, {true, true, true, true, true}, nullptr, &tables};
  context.decimal = ',';
  const CXlExportFile file = WriteExcelExchangeFile(project, 0, context);
  const std::vector<std::string>& lines = file.Lines();
  const struct {
    const char* name;
    std::vector<std::string> totals;  // the rows' designations after the items
  } cases[] = {
      {"Hall \"\"A\"\"", {"Total for 1 line", "Total times 2"}},
      {"Riser", {"Total for 1 line"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Finds the line's quoted name, then its "-,-" marker; the next line holds the declared row
    // count, and stoi reads only its leading number, e.g. 7 from "7,5".
    auto at = std::find(lines.begin(), lines.end(), "\"" + std::string(c.name) + "\"");
    ASSERT_NE(at, lines.end());
    at = std::find(at, lines.end(), "-,-");
    ASSERT_NE(at, lines.end());
    const int declared = std::stoi(*++at);
    std::vector<std::string> rows;
    // The rows begin five lines after the count and run to the next line starting with '#'.
    for (at += 5; at != lines.end() && at->front() != '#'; ++at) rows.push_back(*at);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(declared) + 1) << "the reader takes one more";
    std::vector<std::string> totals;
    std::int64_t items = 0;
    for (const std::string& row : rows) {
      const std::vector<std::string> cells = SplitCells(row);
      // Total rows are collected trimmed, and each other row with a sale price in cell 3 adds it
      // to the items' sum.
      if (cells[0].find("Total") != std::string::npos) totals.push_back(Trimmed(cells[0]));
      else if (!cells[3].empty()) items += std::stoll(Digits(cells[3]));
      // The numbers keep '.', so ",0,00" would mean a number written with the user's ','.
      EXPECT_EQ(row.find(",0,00"), std::string::npos) << "a number with ','";
    }
    EXPECT_EQ(totals, c.totals);
    // The last row's sale price must equal the sum of the item rows' sale prices.
    EXPECT_EQ(Digits(SplitCells(rows.back())[3]), std::to_string(items)) << "the rows' sum";
  }
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("\" - Floors every 3,50 m ");
  }));
}

TEST(LinearExcelExportTest, LengthOfALine) {
  CLinearProject project;
  project.lines.BeginNewLine(1);
  CLinearLine& line = project.lines.Working();
  // Traced: 250 + 150 + 3 * 320 = 1360, written as 13.60; with 300 it is 1300, a whole 13 written
  // without decimals.
  line.Slots[5] = 250, line.Slots[6] = 150, line.Slots[9] = 3, line.Slots[10] = 320;
  project.lines.SaveWorkingAsNew("l");
  EXPECT_TRUE(HasLine(WriteExcelExchangeFile(project, 0, {}), R"("Length",13.60)"));
  project.lines.Line(0).Slots[10] = 300;
  EXPECT_TRUE(HasLine(WriteExcelExchangeFile(project, 0, {}), R"("Length",13)"));
}

TEST(LinearExcelExportTest, HugeStoredLengthsAndElbowsAreAddedWithoutWrapping) {
  CLinearProject project;
  project.lines.BeginNewLine(0);
  CLinearLine& line = project.lines.Working();
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  // Four slots at the int32 maximum: the length 2 * 2147483647 = 4294967294 becomes 42949672.94,
  // and the elbows sum to 4294967294, both beyond int32.
  line.Slots[5] = kTop, line.Slots[6] = kTop, line.Slots[7] = kTop, line.Slots[8] = kTop;
  project.lines.SaveWorkingAsNew("l");
  const CXlExportFile file = WriteExcelExchangeFile(project, 0, {});
  EXPECT_TRUE(HasLine(file, R"("Length",42949672.94)"));
  EXPECT_TRUE(HasLine(file, R"("Elbow",4294967294)"));
}

// Every quantity slot of a line at the top of its range, priced, tabled and exported:
// sums are held at the top, never wrapped to negative numbers.
TEST(LinearExcelExportTest, ALineOfHugeStoredValuesIsPricedWithoutWrapping) {
  const CEnglishTexts texts;
  CLinearTables tables;
  CLinearProject project;
  ASSERT_TRUE(tables.OpenLinearTables(SampleFolders(), project.settings, 0));
  constexpr std::int32_t kTop = std::numeric_limits<std::int32_t>::max();
  for (int product : {kProductQMA, kProductQPA}) {
    project.lines.BeginNewLine(1);
    CLinearLine& line = project.lines.Working();
    line.Product = product, line.Rating = product == kProductQMA ? 800 : 250;
    line.Conductors = 13, line.IpDegree = 54;
    line.Slots.fill(kTop);
    ComputeLinearItem(line, 0, CLinearColumnFormulas::Parse(project.settings.columnFormulas),
                      tables, project.settings);
    // After pricing with every slot at the maximum, each total must stay non-negative.
    for (std::int32_t total : line.TotalValues) EXPECT_GE(total, 0) << product;
    project.lines.SaveWorkingAsNew("huge");
  }
  const CLinearExportContext context{
      {true, true, true, true}, {true, true, true, true, true, true, true, true}, nullptr, &tables};
  const CXlExportFile file = WriteExcelExchangeFile(project, 0, context);
  EXPECT_FALSE(std::any_of(file.Lines().begin(), file.Lines().end(), [](const std::string& line) {
    // A negative number would show as ",-" after a separator; the "-,-" marker lines are excluded
    // from the search.
    return line.find(",-") != std::string::npos && line.find("-,-") == std::string::npos;
  })) << "no negative number in the exchange file";
}

std::vector<std::string> DumpWorkbook(const std::string& path) {
  // The path is wrapped in single quotes for the shell, and the script prints one cell per line.
  const std::string command = "/usr/bin/python3 " + std::string(TVR_SOURCE_DIR) +
                              "/tests/data/linear/dump_workbook.py '" + path + "'";
  std::vector<std::string> cells;
  FILE* pipe = popen(command.c_str(), "r");
  // An empty result stands for a workbook the script could not read, as the caller asserts.
  if (!pipe) return cells;
  char buffer[1024];
  while (fgets(buffer, sizeof buffer, pipe)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    cells.push_back(line);
  }
  pclose(pipe);
  return cells;
}

TEST(LinearExcelExportTest, TheHelperWritesAWorkbookThatReadsBack) {
  const CEnglishTexts texts;
  CTempFolder folder("xlsx");
  CLinearTables tables;
  CLinearProject project = PricedProject(tables);
  const CLinearExportContext context{
      {true, true, true, true}, {true, true, true, true, true}, nullptr, &tables};
  const CXlExportFile file = WriteExcelExchangeFile(project, 0, context);
  // The target is first written as "old", so a failed start can be seen to leave it untouched.
  const CXlExportJob job{folder.File("XlExport.txt"), "", folder.WriteFile("out.xlsx", "old"),
                         true};
  CPrintHelperLauncher missing(folder.Path(), "NoSuchHelper.exe");
  // A helper that cannot start gives 0, and the old target stays.
  EXPECT_EQ(ExportToExcel(file, job, missing), 0);
  EXPECT_EQ(folder.ReadFile("out.xlsx"), "old") << "kept when the helper cannot start";
  CPrintHelperLauncher launcher(TVR_PROGRAM_DIR);
  ASSERT_EQ(ExportToExcel(file, job, launcher), 1);
  // The workbook is read only after the helper has finished writing it.
  WaitForHelper(launcher);
  const std::vector<std::string> cells = DumpWorkbook(job.targetPath);
  ASSERT_FALSE(cells.empty()) << "openpyxl could not read the workbook";
  auto has = [&](const std::string& cell) {
    return std::find(cells.begin(), cells.end(), cell) != cells.end();
  };
  EXPECT_TRUE(has("Project!B9=s:Plant \"B\", east"));
  EXPECT_TRUE(has("Lines!A1=s:Hall \"A\""));
  // Every money cell of the tables is a number, and the sale prices add up to the total.
  double sum = 0;
  for (int i = 0; i < project.lines.LineCount(); ++i) {
    const CLinearPriceTable table(project.lines.Line(i),
                                  {10.0, '.', false, {true, true, true, true}});
    std::string text;
    // FormatDesignation with kCountRows gives the row count; with column 3 it gives the row's sale
    // price, or a negative value when the row has none.
    for (int row = 1; row <= table.FormatDesignation(CLinearPriceTable::kCountRows, 0, text);
         ++row) {
      const int value = table.FormatDesignation(row, 3, text);
      if (value < 0) continue;
      sum += value;
      const auto found = std::find_if(cells.begin(), cells.end(), [&](const std::string& cell) {
        return cell.rfind("Lines!D", 0) == 0 &&
               cell.ends_with("=n:" + std::to_string(value) + ".0");
      });
      EXPECT_NE(found, cells.end()) << "sale price " << value;
    }
  }
  // 9642 + 4976 = 14618, the project total that the last check looks for in the workbook.
  EXPECT_EQ(sum, 9642 + 4976);
  EXPECT_TRUE(std::any_of(cells.begin(), cells.end(), [](const std::string& cell) {
    return cell.rfind("Lines!B", 0) == 0 && cell.ends_with("=n:14618.0");
  })) << "the project total";
}

}  // namespace
