/*
 * Checks the reference export writers: XML escaping and the root line, export file names, the
 * spreadsheet exchange file, the CSV file, the XML order file and line weights taken from
 * catalogue masses. Most tests start from the project that ExportProject builds and select its two
 * lines through Context. Each test then compares the whole output with a golden file, looks for
 * exact lines with HasLine, or saves the file and reads it back through a Python script. The
 * helper test runs the external spreadsheet helper and checks that every amount WriteLineReport
 * gives appears as a number in the workbook.
 */
#include "reference/ref_exports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>
#include <sstream>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/external_process.h"
#include "linear_test_support.h"
#include "ref_test_support.h"
#include "reference/ref_catalogue.h"
#include "reference/ref_file.h"
#include "reference/ref_report.h"
#include "support/golden_file.h"
#include "support/command_output.h"
#include "support/temp_folder.h"

namespace {

// Each line gets a trailing newline, so the text compared with a golden file matches the line list
// one to one; a file with no lines gives an empty string.
std::string Joined(const CXlExportFile& file) {
  std::string text;
  for (const std::string& line : file.Lines()) text += line + "\n";
  return text;
}

// Matches a whole line exactly, not a substring, so callers pass complete lines, quotes and commas
// included.
bool HasLine(const CXlExportFile& file, const std::string& line) {
  return std::find(file.Lines().begin(), file.Lines().end(), line) != file.Lines().end();
}

// Two priced lines: a QFP line of group 3 and a QYX line of group 0 with a comment.
CRefProject ExportProject() {
  // The first index of productCoefs matches the productKind of the two lines (0 for the QFP line,
  // 6 for the QYX line), which gives the per-line coefficients the XML summary test averages.
  CRefProject project;
  project.SetProperty("NumAff", "88");
  // A name with quotes and a semicolon, and a comment starting with a line feed, exercise quoting
  // and the splitting of comments into pieces.
  project.SetProperty("Name", "Hall \"B\"; east");
  project.SetProperty("Comment", "\nsecond");
  project.priceSettings.listName = "List 1";
  project.priceSettings.currency = "EUR";
  project.priceSettings.productCoefs[0][0] = 0.85;
  project.priceSettings.productCoefs[6][0] = 1.0;
  project.lineCount = 2;
  CRefLine& qfp = project.lines[1];
  qfp.Assign(nullptr);
  qfp.name = "Lights; <north> & 'co'", qfp.group = 3, qfp.productKind = 0, qfp.rating = 25;
  qfp.conductors = 1, qfp.length = 30, qfp.lineQuantity = 2;
  // Packs 3 into the low 16 bits and 5 above them; the exchange test expects a "Tapoff" line of 3.
  qfp.slots[0] = 3 | (5 << 16);
  qfp.AddItemNode({"QFP25ED", "Lighting length", 123450, 30, 12, 1});
  qfp.AddItemNode({"QFP25ER", "Feed \"unit\"", 120000, 2, 60, 0});
  // The "SHARED" reference is also on the QYX line, so summaries have one item to merge across
  // lines.
  qfp.AddItemNode({"SHARED", "Hanger", 1000, 1, 5, 4});
  CRefLine& qyx = project.lines[2];
  qyx.Assign(nullptr);
  qyx.name = "Track", qyx.comment = "a\r\nb", qyx.group = 0, qyx.productKind = 6;
  // With components[36] at 150 the exported length is 12 m plus 150 - 100 = 50 cm, which gives the
  // "Length",12.50 line below.
  qyx.rating = 40, qyx.conductors = 0, qyx.length = 12, qyx.components[36] = 150;
  qyx.AddItemNode({"SHARED", "Hanger", 1000, 3, 5, 4});
  qyx.AddItemNode({"QYX40ED", "Track length", 99999, 4, 30, 1});
  return project;
}

// What an independent reader (a Python script of the sources) says of the file once saved.
std::string ReadBack(const CXlExportFile& file, const std::string& name,
                     const std::string& script) {
  // Returns "not saved" when the save fails, so a comparison shows that rather than a script
  // error; 2>&1 puts any Python error into the compared text.
  CTempFolder folder("refexport");
  if (!file.Save(folder.File(name))) return "not saved";
  return CommandOutput("/usr/bin/python3 " TVR_SOURCE_DIR "/" + script + " '" + folder.File(name) +
                       "' 2>&1");
}

CRefExportContext Context(bool summary = false) {
  CRefExportContext context;
  context.selection = {1, 2};
  context.summary = summary;
  return context;
}

// An existing "&amp;" is escaped again rather than kept, and each control character becomes one
// space: "\x01\t" and "\r\n" give two spaces each, while non-ASCII text passes unchanged.
TEST(RefExportsTest, XmlEscapeReplacesEachSpecialCharacterOnce) {
  struct Case {
    const char* text;
    const char* escaped;
  } cases[] = {{"a<b & c", "a&lt;b &amp; c"},
               {"&amp;", "&amp;amp;"},
               {"\"x\" 'y' >", "&quot;x&quot; &apos;y&apos; &gt;"},
               {"plain é", "plain é"},
               {"form\ffeed\x01\tand\r\nline", "form feed  and  line"},
               {"", ""}};
  for (const Case& c : cases) EXPECT_EQ(XmlEscape(c.text), c.escaped) << c.text;
}

// The fixed attributes are written as they are; only the program name goes through escaping.
TEST(RefExportsTest, TheProgramNameOfTheRootIsEscaped) {
  EXPECT_EQ(XmlRootLine("A&B \"x\""),
            "<SectionConfiguration Code=\"Morquin\" NomConfigurateur=\"A&amp;B &quot;x&quot;\" "
            "Version=\"3.0.0\">");
}

// A ".ref" extension is replaced whatever its case, any other extension is kept and the new one
// appended, and "ref" without a dot counts as no extension.
TEST(RefExportsTest, ExportNamesFollowTheProjectFile) {
  struct Case {
    const char* title;
    const char* extension;
    const char* name;
  } cases[] = {{"Job.REF", ".csv", "Job.csv"}, {"Job.ref", ".xml", "Job.xml"},
               {"Job", ".csv", "Job.csv"},     {"Job.lin", ".xml", "Job.lin.xml"},
               {".ref", ".csv", ".csv"},       {"ref", ".csv", "ref.csv"}};
  for (const Case& c : cases) EXPECT_EQ(RefExportFileName(c.title, c.extension), c.name);
}

TEST(RefExportsTest, TheExchangeFileOfTheSelectedLines) {
  const CEnglishTexts texts;
  CRefProject project = ExportProject();
  const CXlExportFile file = WriteXlExchangeFile(project, Context());
  ExpectGolden("reference/xl_exchange_lines.txt", Joined(file));
  // A comment starting with a line feed has an empty first piece.
  EXPECT_TRUE(HasLine(file, R"("Comment1","@"," ")"));
  EXPECT_TRUE(HasLine(file, R"("Comment2","@","second")"));
  // The comment "a\r\nb" splits at the line break into "a" and "b"; Remark and Remark1 both hold
  // the first piece, and the pieces past the text are written as a single space.
  for (const char* remark : {R"("Remark","a")", R"("Remark1","a")", R"("Remark2","b")",
                             R"("Remark3"," ")", R"("Remark4"," ")"})
    EXPECT_TRUE(HasLine(file, remark)) << remark;
  EXPECT_TRUE(HasLine(file, R"("Length",12.50)")) << "QYX extra length";
  EXPECT_TRUE(HasLine(file, R"("Tapoff",3)"));
  // A bare line holding the number of exported lines.
  EXPECT_TRUE(HasLine(file, "2")) << "two lines";
}

TEST(RefExportsTest, ASummaryWithPackagingHasNoLabourTimes) {
  const CEnglishTexts texts;
  CRefProject project = ExportProject();
  CRefExportContext context = Context(true);
  context.packaging = true;
  // This tree code gives the "Lighting" title checked below.
  context.treeCode = -2003;
  const CXlExportFile file = WriteXlExchangeFile(project, context);
  ExpectGolden("reference/xl_exchange_summary.txt", Joined(file));
  // With packaging the labour total is written as 0, and no line carries a labour time.
  EXPECT_TRUE(HasLine(file, R"("TotalLabourTime","",0)"));
  EXPECT_TRUE(HasLine(file, R"("Compil","",#TRUE#)"));
  EXPECT_TRUE(HasLine(file, "1"));
  EXPECT_TRUE(HasLine(file, "\"Lighting\""));
  for (const std::string& line : file.Lines())
    EXPECT_EQ(line.find("LineLabourTime"), std::string::npos);
  // The summary merges the items into lines[0]: 3 QFP items plus 2 QYX items, with the shared
  // hanger counted once, makes 4.
  EXPECT_EQ(project.lines[0].Items().size(), 4u) << "the shared hanger merged";
}

// Tree codes without a title of their own (2, -500) give an empty quoted title rather than
// dropping the line.
TEST(RefExportsTest, SummaryTitlesFollowTheTreeSelection) {
  const CEnglishTexts texts;
  CRefProject project = ExportProject();
  struct Case {
    int code;
    const char* title;
  } cases[] = {{kRefTreeProject, "\"Prices\""},
               {-2001, "\"Rising mains\""},
               {-1036, "\"Lighting - QYX\""},
               {1, "\"Transport lines - QYX - Track\""},
               {2, "\"\""},
               {-500, "\"\""}};
  for (const Case& c : cases) {
    CRefExportContext context = Context(true);
    context.treeCode = c.code;
    const CXlExportFile file = WriteXlExchangeFile(project, context);
    EXPECT_TRUE(HasLine(file, std::string("\"Line\",") + c.title)) << c.code;
  }
}

TEST(RefExportsTest, WeightsComeFromTheCatalogueMasses) {
  const CEnglishTexts texts;
  CRefPriceSettings settings;
  CRefCatalogue catalogue;
  ASSERT_TRUE(catalogue.OpenRefCatalogue(SampleRefSetup(), settings));
  CRefProject project;
  project.lineCount = 1;
  project.lines[1].AddItemNode({"QDA63ED430", "d", 1, 12, 0, 1});
  // Text after a line break in the reference is ignored when the catalogue is searched, so this
  // item weighs as QDA63ER41.
  project.lines[1].AddItemNode({"QDA63ER41\n\r / R2", "d", 1, 2, 0, 0});
  // A reference missing from the catalogue adds no weight.
  project.lines[1].AddItemNode({"NOT-IN-TABLE", "d", 1, 5, 0, 0});
  CRefExportContext context;
  context.selection = {1};
  context.catalogue = &catalogue;
  const CRefArticles::Article* straight = catalogue.Articles().Find("QDA63ED430");
  const CRefArticles::Article* feed = catalogue.Articles().Find("QDA63ER41");
  ASSERT_TRUE(straight && feed);
  ASSERT_GT(straight->mass, 0);
  // Masses are multiplied by 0.001 and by the item quantity, and summed over the matched items.
  const double expected = straight->mass * 0.001 * 12 + feed->mass * 0.001 * 2;
  EXPECT_DOUBLE_EQ(ComputeLineWeights(project, context), expected);
  EXPECT_DOUBLE_EQ(project.lines[1].weight, expected);
  // Without a catalogue the total is 0 and the stored line weight is reset to 0 as well.
  context.catalogue = nullptr;
  EXPECT_EQ(ComputeLineWeights(project, context), 0.0);
  EXPECT_EQ(project.lines[1].weight, 0.0);
}

TEST(RefExportsTest, TheHelperWritesAWorkbookWhoseNumbersMatchTheReport) {
  const CEnglishTexts texts;
  CTempFolder folder("refxl");
  CRefProject project = ExportProject();
  const CXlExportFile file = WriteXlExchangeFile(project, Context());
  // (An old workbook is kept when the helper cannot start: the linear export's test.)
  const CXlExportJob job{folder.File("XlExport.txt"), "", folder.File("out.xlsx"), true};
  CPrintHelperLauncher launcher(TVR_PROGRAM_DIR);
  // A result of 1 means the helper was started; WaitForHelper then blocks until the workbook is
  // written.
  ASSERT_EQ(ExportToExcel(file, job, launcher), 1);
  WaitForHelper(launcher);
  const std::string cells =
      CommandOutput("/usr/bin/python3 " TVR_SOURCE_DIR "/tests/data/linear/dump_workbook.py '" +
                    job.targetPath + "'");
  ASSERT_FALSE(cells.empty()) << "openpyxl could not read the workbook";
  // Every amount of the report stands in the workbook as a number, and so do the totals.
  std::map<std::string, std::string> byCell;
  std::vector<double> numbers;
  std::istringstream lines(cells);
  // Each dumped line reads "sheet!cell=type:value"; lines without '=' are skipped, and the "n:"
  // values are gathered as numbers.
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    byCell[line.substr(0, equals)] = line.substr(equals + 1);
    if (line.compare(equals + 1, 2, "n:") == 0)
      numbers.push_back(std::stod(line.substr(equals + 3)));
  }
  // Values are compared with a 1e-9 tolerance, since the workbook holds decimals while the report
  // gives cents.
  auto hasNumber = [&](double value) {
    return std::any_of(numbers.begin(), numbers.end(),
                       [&](double n) { return std::abs(n - value) < 1e-9; });
  };
  const CRefReportView view{&project, 1, {1, 2}, false, false, '.', 0, ""};
  std::string text;
  // The row count comes from the kRefReportRowCount call; column 5 gives an amount in cents, and a
  // negative value marks a row with no amount.
  for (int row = 1; row <= WriteLineReport(view, kRefReportRowCount, 0, text); ++row) {
    const std::int64_t amount = WriteLineReport(view, row, 5, text);
    if (amount < 0) continue;
    EXPECT_TRUE(hasNumber(amount / 100.0)) << text;
  }
  const std::int64_t total = WriteLineReport(view, kRefReportSelectionTotal, 5, text);
  EXPECT_EQ(byCell["Project!A29"], "s:TotalPrice");
  // The expected total is built from integer cents as whole part and remainder: 12345 becomes
  // "123.45".
  EXPECT_EQ(byCell["Project!B29"],
            "n:" + std::to_string(total / 100) + "." + std::to_string(total % 100));
  EXPECT_NE(cells.find("=n:30.0"), std::string::npos) << "the QFP length as a number";
  EXPECT_NE(cells.find("=s:QFP25ED"), std::string::npos);
}

TEST(RefExportsTest, CsvRowsReadBackThroughPythonAndLibreOffice) {
  const CEnglishTexts texts;
  CRefProject project = ExportProject();
  const CXlExportFile file = WriteCsvFile(project, Context());
  ExpectGolden("reference/csv_lines.txt", Joined(file));
  // The script reports 13 rows of 6 columns, and that both of its readers parsed the file the same
  // way.
  EXPECT_EQ(ReadBack(file, "job.csv", "tests/export/read_csv.py"), "rows=13 columns=6 readers=2\n")
      << "both readers agree";
  CRefExportContext summary = Context(true);
  summary.packaging = true;
  const CXlExportFile packed = WriteCsvFile(project, summary);
  ASSERT_FALSE(packed.Lines().empty());
  // The packaged summary header has 4 separators, so 5 columns.
  EXPECT_EQ(std::count(packed.Lines()[0].begin(), packed.Lines()[0].end(), ';'), 4)
      << "five columns without the labour time";
}

TEST(RefExportsTest, XmlOrderFileParsesWithItsElements) {
  const CEnglishTexts texts;
  CRefProject project = ExportProject();
  const CXlExportFile file = WriteXmlFile(project, Context());
  ExpectGolden("reference/xml_lines.txt", Joined(file));
  ExpectGolden("reference/xml_lines_parsed.txt",
               ReadBack(file, "job.xml", "tests/data/reference/read_order_xml.py"));
  CRefExportContext summary = Context(true);
  const CXlExportFile merged = WriteXmlFile(project, summary);
  // The hanger: 1 of the QFP line at 0.85, 3 of the QYX line at 1.0 -> 0.9625.
  EXPECT_TRUE(HasLine(merged, "\t\t\t\t\t<Discount>962</Discount>")) << Joined(merged);
  // An item found only on the QFP line keeps its 0.85 coefficient, written in thousandths; the
  // merged 0.9625 above is written as 962, truncated, not rounded.
  EXPECT_TRUE(HasLine(merged, "\t\t\t\t\t<Discount>850</Discount>"));
}

// A line name stored with a form feed, as a file from elsewhere may hold it, and one with
// other control characters: the order file is one that an XML reader takes.
TEST(RefExportsTest, NoControlCharacterOfALineNameReachesTheOrderFile) {
  const CEnglishTexts texts;
  CRefProject project;
  ASSERT_EQ(ReadRefFileBytes(ReadGoldenBytes("reference/name_with_control_character.ref"), project,
                             CRefLoadContext{}),
            0);
  CRefLine& line = project.lines[1];
  // The loaded name must really hold a form feed, or the test would prove nothing.
  ASSERT_NE(line.name.find('\f'), std::string::npos) << line.name;
  CRefExportContext context;
  context.selection = {1};
  const std::string read = ReadBack(WriteXmlFile(project, context), "read.xml",
                                    "tests/data/reference/read_order_xml.py");
  // rfind with position 0 tests that the reader's output starts with the root element's name, that
  // is, the parse succeeded.
  EXPECT_EQ(read.rfind("SectionConfiguration", 0), 0u) << read;
  // \x01 and \x1f each become one space, so the name is read back as "one two three".
  line.name = "one\x01two\x1fthree";
  const std::string pasted = ReadBack(WriteXmlFile(project, context), "pasted.xml",
                                      "tests/data/reference/read_order_xml.py");
  EXPECT_NE(pasted.find("one two three'"), std::string::npos) << pasted;
}

}  // namespace
