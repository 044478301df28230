/*
 * Tests the layout exchange export in three layers: the text helpers that split comments into
 * three lines and turn catalogue codes into ratings, the exchange file written from the priced
 * sample document, and a workbook built from that file by the external helper. Before each export
 * test, the fixture opens the sample run and prices it with UpdatePrices, so the price list name
 * and the totals in the file come from that pricing. Tests find places in the file by the "-,-,-"
 * line that ends the document header and the "-,-" line written once per run.
 */
#include "export/layout_xl_export.h"

#include "app/external_process.h"
#include "app/unit_entry.h"
#include "export/part_number_link.h"
#include "export/price_update.h"
#include "model/bom/bom_grid.h"
#include "model/bom/bom_page_host.h"
#include "model/document/dorne_doc.h"
#include "model/run/run.h"
#include "platform/text_conversions.h"
#include "ranges/range_test_support.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <memory>
#include <thread>

namespace {

TEST(LayoutXlTextTest, CommentsTakeThreeLinesCutAtLineFeeds) {
  using Lines = std::vector<std::string>;
  // Each case pairs a comment with its expected three lines: missing lines are padded with " ",
  // and a fourth line such as "d" is dropped.
  const std::pair<const char*, Lines> cases[] = {
      {"one", {"one", " ", " "}},
      {"a\r\nb\nc\nd", {"a", "b", "c"}},  // a CR is dropped only where there is one
      {"a\nb", {"a", "b", " "}},
      {"", {" ", " ", " "}},
      {"\nx", {"\nx", " ", " "}},  // a line feed first is no line end
  };
  for (const auto& [comment, lines] : cases) EXPECT_EQ(CommentLines(comment), lines) << comment;
}

TEST(LayoutXlTextTest, RatingsOfTheHeading) {
  // Each case is a catalogue prefix, a two-character code and the expected rating text. QDA "40"
  // becomes "400" by appending "0", while the QJF rows follow no such pattern. Even the
  // non-numeric "6x" gets its "0".
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"QJF", "26", "2200"},
      {"QJF", "48", "4500"},
      {"QJF", "99", "99"},
      {"QDA", "12", "125"},
      {"QDA", "40", "400"},
      {"QMA", "25", "2500"},
      {"QMC", "31", "3150"},
      // "99" is 100 with its "0", as the 3D export reads it
      {"QPA", "99", "1000"},
      {"QMA", "99", "10000"},
      // QD codes name their amperes as the run's ratings do
      {"QDA", "06", "63"},
      {"QDA", "04", "40"},
      {"QDT", "10", "100"},
      {"QDA", "16", "160"},
      {"QDA", "99", "1000"},
      {"QDA", "6x", "6x0"}};
  for (const auto& [catalog, code, rating] : cases)
    EXPECT_EQ(RatingText(catalog, code), rating) << catalog << " " << code;
}

// The document is held by pointer so that TearDown can destroy it before RangeTest::TearDown runs.
class LayoutXlExportTest : public RangeTest {
 protected:
  void SetUp() override {
    RangeTest::SetUp();
    // The shared environment and the part number link below are given the same article folder, so
    // opening and pricing read the same tables.
    CRunEnvironment::Instance().SetArticleFolder(TVR_PROGRAM_DIR "/BD/");
    ASSERT_TRUE(m_document->OnOpenDocument(TVR_PROGRAM_DIR "/examples/qd_sample.run").ok);
    CPartNumberSettings settings;
    settings.articleFolder = TVR_PROGRAM_DIR "/BD/";
    CPartNumberLink link;
    link.Init(settings);
    // This price list name is what the export later writes as the "PriceList" line.
    UpdatePrices(*m_document, link, {"Tarif public 2026", "EUR"});
  }
  void TearDown() override {
    m_document.reset();
    RangeTest::TearDown();
  }
  // Each line the Python script prints becomes one cell string with its newline removed. A line
  // longer than 1023 characters would come back as several entries. If popen fails, the pipe is
  // null and the result is empty, which the workbook test rejects.
  static std::vector<std::string> DumpWorkbook(const std::string& path) {
    const std::string command =
        "/usr/bin/python3 " TVR_SOURCE_DIR "/tests/data/linear/dump_workbook.py '" + path + "'";
    std::vector<std::string> cells;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    char buffer[1024];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
      std::string line(buffer);
      if (!line.empty() && line.back() == '\n') line.pop_back();
      cells.push_back(line);
    }
    return cells;
  }
  std::unique_ptr<CDorneDoc> m_document = std::make_unique<CDorneDoc>();
};

TEST_F(LayoutXlExportTest, EveryRunHasItsBlockAndTable) {
  m_document->GetRuns().front()->SetPropValue("SUPP", "7/1234");
  // Passing true gives a file with "Compil" set to #FALSE#. The totals test passes false and, with
  // the totals page shown, gets #TRUE#.
  const CXlExportFile file = WriteLayoutExchangeFile(*m_document, true, {});
  const std::vector<std::string>& lines = file.Lines();
  const auto end = std::find(lines.begin(), lines.end(), "-,-,-");
  ASSERT_NE(end, lines.end());
  EXPECT_TRUE(lines.front().starts_with("\"FolderNo\",\"@\",\"")) << lines.front();
  EXPECT_NE(std::find(lines.begin(), end, "\"PriceList\",\"@\",\"Tarif public 2026\""), end);
  EXPECT_NE(std::find(lines.begin(), end, "\"Compil\",\"\",#FALSE#"), end);
  // The line right after the header's end holds the run count.
  EXPECT_EQ(*(end + 1), std::to_string(m_document->GetRunCount()));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "-,-"), m_document->GetRunCount());
  // The support count is the number that SUPP begins with, not its text.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "\"Support\",7"), lines.end());
}

// The totals block says the installation time the screen shows, and the totals page,
// exported as a compilation, is the whole job: the length and supports of every run.
TEST_F(LayoutXlExportTest, TheTotalsAndACompilationAreTheWholeJob) {
  // Totals must be computed before GetTotals reads them. Index 3 is the labour time, printed with
  // two decimals, so 1.5 would read "1.50".
  m_document->ComputeRunTotals(false);
  const CDorneDoc::CTotals* job = m_document->GetTotals(0);
  ASSERT_NE(job, nullptr);
  ASSERT_GT((*job)[3], 0);
  char labour[64];
  std::snprintf(labour, sizeof labour, "\"TotalLabourTime\",\"\",%.2f", (*job)[3]);
  long long length = 0, supports = 0;
  // Every run gets SUPP "3/100", so the expected support total is 3 per run, for example 12 for
  // four runs.
  for (CRun* run : m_document->GetRuns()) {
    run->SetPropValue("SUPP", "3/100");
    length += run->GetQuotationStats(false).bookedLength;
    supports += 3;
  }
  ASSERT_GT(m_document->GetRunCount(), 1);
  // The view's total page, shown.
  struct CTotalsShown : CBOMPageHost {
    CBOMGrid page;
    void RecomputeTotals(int, int) override {}
    CBOMGrid* GetFirstPage() const override { return const_cast<CBOMGrid*>(&page); }
  } view;
  CRun& current = *m_document->GetRuns().back();
  m_document->SetCurrentRun(&current);
  // The view is local, so it is detached right after the export, before it goes out of scope.
  current.GetBOM().SetView(&view);
  // Page 0 shown on the current run is what makes this export a compilation of the whole job.
  m_document->SetBomPage(0);
  const CXlExportFile file = WriteLayoutExchangeFile(*m_document, false, {});
  current.GetBOM().SetView(nullptr);
  const std::vector<std::string>& lines = file.Lines();
  auto has = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has(labour)) << labour;
  EXPECT_TRUE(has("\"Compil\",\"\",#TRUE#"));
  EXPECT_TRUE(has("\"Length\"," + std::to_string(length)));
  EXPECT_TRUE(has("\"Support\"," + std::to_string(supports)));
}

TEST_F(LayoutXlExportTest, PicturesGoWithTheDocumentAndTheirRun) {
  CLayoutXlContext context;
  // Document pictures go in the header; runPictures holds one list per run, here one picture for
  // the first run.
  context.documentPictures = {"/jobs/Plant-notes.jpg"};
  context.runPictures = {{"/jobs/Plant - B.jpg"}};
  const CXlExportFile file = WriteLayoutExchangeFile(*m_document, true, context);
  const std::vector<std::string>& lines = file.Lines();
  const auto header = std::find(lines.begin(), lines.end(), "-,-,-");
  const auto picture =
      std::find(lines.begin(), lines.end(), "\"IMG1\",\"@\",\"/jobs/Plant-notes.jpg\"");
  EXPECT_LT(picture, header);
  const auto runPicture = std::find(lines.begin(), lines.end(), "\"IMG1\",\"/jobs/Plant - B.jpg\"");
  ASSERT_NE(runPicture, lines.end());
  // No "-,-" lies between the header's end and the run picture, so the picture sits in the first
  // run's block.
  EXPECT_EQ(std::find(header, runPicture, "-,-"), runPicture) << "in the first run's head";
}

// The header's unit is the label the project dialog shows chosen for the document's
// length unit; none for the built-in one.
TEST_F(LayoutXlExportTest, TheUnitIsTheLabelOfTheDocumentsLengthUnit) {
  // Unit id "10" carries the label "pouces". Id -1, the built-in unit, expects an empty label.
  std::vector<CUnitEntry> units(1);
  units[0] = {"10", "", "pouces", "%f|in", "25.4", "%.1f|in", "25.4", "25.4"};
  CDocEnvironment environment;
  environment.units = &units;
  for (const auto& [id, unit] : {std::pair<int, std::string>{10, "pouces"}, {-1, ""}}) {
    // Each document reads the units through the environment, so the vector must outlive the
    // documents.
    CDorneDoc document(environment);
    document.SetLengthUnit(id);
    const CXlExportFile file = WriteLayoutExchangeFile(document, true, {});
    const std::vector<std::string>& lines = file.Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "\"Unit\",\"@\",\"" + unit + "\""), lines.end())
        << id;
  }
}

TEST_F(LayoutXlExportTest, TheHelperWritesAWorkbookWhoseTotalsMatchTheBill) {
  CTempFolder folder("layout-xlsx");
  const CXlExportFile file = WriteLayoutExchangeFile(*m_document, true, {});
  CXlExportJob job;
  job.exchangePath = folder.File("XlExport.txt");
  job.targetPath = folder.File("Plant.xlsx");
  job.saveAs = true;
  CPrintHelperLauncher launcher(TVR_PROGRAM_DIR);
  // The helper runs on its own, so the loop waits up to 200 × 50 ms = 10 s for it to finish before
  // reading the workbook.
  ASSERT_EQ(ExportToExcel(file, job, launcher), 1);
  for (int i = 0; i < 200 && launcher.PreviousStillRuns(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::vector<std::string> cells = DumpWorkbook(job.targetPath);
  ASSERT_FALSE(cells.empty()) << "openpyxl could not read the workbook";
  m_document->ComputeRunTotals(false);
  double total = 0;
  double lineTotals = 0;
  int numbers = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const std::string& cell = cells[i];
    // A label cell ending in "=s:TotalPrice" is followed by its value cell; the number is read
    // after "=n:".
    if (cell.ends_with("=s:TotalPrice") && i + 1 < cells.size() &&
        cells[i + 1].find("=n:") != std::string::npos)
      total = TextToDouble(cells[i + 1].substr(cells[i + 1].find("=n:") + 3));
    if (cell.ends_with("=s:LineTotal") && i + 1 < cells.size()) {
      ASSERT_NE(cells[i + 1].find("=n:"), std::string::npos) << cells[i + 1];
      lineTotals += TextToDouble(cells[i + 1].substr(cells[i + 1].find("=n:") + 3));
    }
    // Numeric cells on the Lines sheet are counted to show the figures were written as numbers,
    // not as text.
    if (cell.starts_with("Lines!") && cell.find("=n:") != std::string::npos) ++numbers;
  }
  // The workbook's total must match the document's totals entry 4 within half a cent. The line
  // totals may differ by up to one cent per run.
  EXPECT_NEAR(total, (*m_document->GetTotals(0))[4], 0.005);
  EXPECT_NEAR(lineTotals, total, 0.01 * m_document->GetRunCount());
  // Per run: its total, length, elbows, tap-offs, weight, flags and supports.
  EXPECT_GE(numbers, 7 * m_document->GetRunCount()) << "the figures are numbers";
}

}  // namespace

// Under a decimal-comma locale the exchange's amounts keep their point: a comma would
// split the amount into two cells of the comma-separated line.
TEST_F(LayoutXlExportTest, AmountsKeepTheirPointUnderADecimalCommaLocale) {
  std::array<std::vector<std::string>, 2> totals;
  for (std::size_t i = 0; i < totals.size(); ++i) {
    // The current locale is saved and restored right after each export, so only the export runs
    // under the French locale. A failed setlocale leaves the locale unchanged before skipping.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, i == 0 ? "C" : "fr_FR.UTF-8") == nullptr)
      GTEST_SKIP() << "no French locale";
    const CXlExportFile file = WriteLayoutExchangeFile(*m_document, true, {});
    std::setlocale(LC_ALL, saved.c_str());
    // Only the lines that start with "Total" are kept, so the two locales' amounts are compared
    // line for line.
    for (const std::string& line : file.Lines())
      if (line.starts_with("\"Total")) totals[i].push_back(line);
  }
  ASSERT_FALSE(totals[0].empty());
  EXPECT_EQ(totals[1], totals[0]);
}
