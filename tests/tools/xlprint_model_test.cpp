// The spreadsheet helper on a model workbook: the copy keeps the model's sheets, title
// block and styles, and holds the data below the header or from the cell named DATA;
// a model it cannot read is refused by name, and nothing is written.

#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <filesystem>
#include <string>
#include <utility>

#include "support/command_output.h"
#include "support/golden_file.h"
#include "support/temp_folder.h"
#include "xlprint/model_workbook.h"
#include "xlprint/zip_archive.h"

namespace {

using tvr::tools::CExchange;
using tvr::tools::WriteWorkbookOnModel;

// A model as a user makes one: a title block and column headings with their styles on
// the first sheet, a second sheet, and the cell DATA when asked for.
std::string MakeModel(const CTempFolder& folder, const char* dataCell) {
  const std::string path = folder.File("model.xlsx");
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* bill = workbook_add_worksheet(book, "Bill");
  lxw_format* title = workbook_add_format(book);
  format_set_bold(title);
  format_set_font_size(title, 18);
  lxw_format* heading = workbook_add_format(book);
  format_set_bold(heading);
  format_set_bg_color(heading, 0xDDEBF7);
  worksheet_write_string(bill, 0, 0, "Tavrilon", title);
  worksheet_write_string(bill, 2, 0, "Item", heading);
  worksheet_write_string(bill, 2, 1, "Value", heading);
  worksheet_write_string(workbook_add_worksheet(book, "Notes"), 0, 0, "Kept", nullptr);
  if (dataCell != nullptr) workbook_define_name(book, "DATA", dataCell);
  EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
  return path;
}

CExchange SmallBill() {
  CExchange exchange;
  exchange.fields = {{"Title", "Hall B"}, {"TotalPrice", "1 998"}};
  tvr::tools::CExchangeLine line;
  line.name = "Line 1";
  line.titles = {"Designation", "Quantity", "Price"};
  line.rows = {{"Straight length", "4", "12.50"}};
  exchange.lines = {line};
  return exchange;
}

// What the workbook reads as, through the reader the end-to-end checks use too: its
// sheets, its first cell and the fill of B3, then the first cells from the row given.
std::string ReadBack(const std::string& path, int fromRow = 4, int cells = 5) {
  const std::string script =
      "import openpyxl,sys\n"
      "b=openpyxl.load_workbook(sys.argv[1]);s=b.worksheets[0]\n"
      "print(b.sheetnames,s[\"A1\"].value,s[\"A1\"].font.b,s[\"A1\"].font.sz,s[\"B3\"].fill."
      "fgColor."
      "rgb)\n"
      "print([(c.coordinate,c.value) for r in s.iter_rows(min_row=int(sys.argv[2])) for c in r "
      "if c.value is not None][:int(sys.argv[3])])\n";
  return CommandOutput("/usr/bin/python3 -c '" + script + "' " + path + " " +
                       std::to_string(fromRow) + " " + std::to_string(cells) + " 2>&1");
}

TEST(XlPrintModelTest, TheCopyKeepsTheModelAndHoldsTheDataBelowItsHeaderOrAtData) {
  struct Case {
    const char* dataCell;
    const char* data;
  };
  const Case cases[] = {
      {nullptr,
       "[('A4', 'Title'), ('B4', 'Hall B'), ('A5', 'TotalPrice'), ('B5', 1998), "
       "('A7', 'Line 1')]"},
      {"=Bill!$B$6",
       "[('B6', 'Title'), ('C6', 'Hall B'), ('B7', 'TotalPrice'), ('C7', 1998), "
       "('B9', 'Line 1')]"},
  };
  for (const Case& c : cases) {
    CTempFolder folder{"xlprint-model"};
    const std::string model = MakeModel(folder, c.dataCell);
    std::string error;
    ASSERT_TRUE(WriteWorkbookOnModel(SmallBill(), model, folder.File("out.xlsx"), error)) << error;
    EXPECT_EQ(ReadBack(folder.File("out.xlsx")),
              "['Bill', 'Notes'] Tavrilon True 18.0 FFDDEBF7\n" + std::string(c.data) + "\n");
  }
}

// The models the program ships take the data under their headings, or at their DATA cell,
// and keep their title block.
TEST(XlPrintModelTest, EverySampleModelTakesTheData) {
  CTempFolder folder{"xlprint-samples"};
  ASSERT_EQ(CommandOutput(std::string(TVR_XLMODELS) + " " + folder.Folder() + " 2>&1"), "");
  const std::pair<const char*, int> models[] = {{"Tavrilon_Implantation.xlsx", 7},
                                                {"Tavrilon_Lineaire.xlsx", 6},
                                                {"Tavrilon_References.xlsx", 6},
                                                {"GDE_001.xlsx", 7}};
  for (const auto& [name, first] : models) {
    std::string error;
    const std::string out = folder.File(std::string("out-") + name);
    ASSERT_TRUE(WriteWorkbookOnModel(SmallBill(), folder.File(name), out, error)) << error;
    const std::string read = ReadBack(out, first, 1);
    EXPECT_TRUE(read.starts_with("['Nomenclature', 'Tavrilon'] Tavrilon True 18.0 "))
        << name << ": " << read;
    EXPECT_TRUE(read.ends_with("[('A" + std::to_string(first) + "', 'Title')]\n"))
        << name << ": " << read;
  }
}

std::string DataFile(const char* name) {
  const std::vector<std::uint8_t> bytes = ReadGoldenBytes(std::string("tools/") + name);
  return std::string(bytes.begin(), bytes.end());
}

// The model with its first sheet's data given instead.
std::string ModelWith(const std::string& model, const std::string& sheetData) {
  std::string why;
  std::vector<tvr::tools::CZipEntry> entries = tvr::tools::ReadZip(model, why).value();
  for (tvr::tools::CZipEntry& entry : entries) {
    if (entry.name != "xl/worksheets/sheet1.xml") continue;
    const std::size_t start = entry.data.find("<sheetData");
    const std::size_t end = entry.data.find("</sheetData>");
    entry.data.replace(start, end - start, "<sheetData>" + sheetData);
  }
  return tvr::tools::WriteZip(entries);
}

// The archive with the field at `offset` of its first central record set to `value`.
std::string WithCentralField(std::string bytes, std::size_t offset, std::uint32_t value) {
  const std::size_t record = bytes.find("PK\x01\x02");
  for (std::size_t i = 0; i < 4; ++i)
    bytes[record + offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// Rows and cells that leave out their numbers follow the ones before them: the model's
// rows stay where they were, numbered, and the data go below them, every row once.
TEST(XlPrintModelTest, RowsAndCellsWithoutTheirNumbersFollowTheOnesBefore) {
  CTempFolder folder{"xlprint-unnumbered"};
  const std::string model = folder.WriteFile(
      "unnumbered.xlsx",
      ModelWith(ReadWholeFile(MakeModel(folder, nullptr)),
                "<row><c t=\"inlineStr\"><is><t>a</t></is></c><c><v>5</v></c></row>"
                "<row><c><v>2</v></c></row>"));
  std::string error;
  ASSERT_TRUE(WriteWorkbookOnModel(SmallBill(), model, folder.File("out.xlsx"), error)) << error;
  const std::string read = ReadBack(folder.File("out.xlsx"), 1, 5);
  EXPECT_TRUE(
      read.ends_with("[('A1', 'a'), ('B1', 5), ('A2', 2), ('A3', 'Title'), ('B3', 'Hall B')]\n"))
      << read;
  // The damaged file as it was found: its sheet, as written.
  const std::string repro = folder.WriteFile("repro.xlsx", DataFile("model_rows_unnumbered.xlsx"));
  ASSERT_TRUE(WriteWorkbookOnModel(SmallBill(), repro, folder.File("repro-out.xlsx"), error))
      << error;
  const auto written = tvr::tools::ReadZip(folder.ReadFile("repro-out.xlsx"), error);
  ASSERT_TRUE(written) << error;
  std::string sheet;
  for (const tvr::tools::CZipEntry& entry : *written)
    if (entry.name == "xl/worksheets/sheet1.xml") sheet = entry.data;
  EXPECT_TRUE(sheet.starts_with(
      "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a</t></is></c></row>"
      "<row r=\"2\"><c r=\"A2\"><v>2</v></c></row><row r=\"3\"><c r=\"A3\" t=\"inlineStr\">"))
      << sheet;
}

TEST(XlPrintModelTest, AModelThatCannotBeReadIsRefusedByNameAndNothingIsWritten) {
  CTempFolder folder{"xlprint-bad-model"};
  const std::string good = MakeModel(folder, nullptr);
  const std::string bytes = folder.ReadFile("model.xlsx");
  const std::string twoFiles = tvr::tools::WriteZip({{"a.txt", "a"}, {"b.txt", "b"}});
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"old.xls", bytes, "(.xls)"},
      {"renamed.xlsx", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest", "(.xls)"},
      {"text.xlsx", "plain text", "no workbook or is damaged: it is no zip archive"},
      {"cut.xlsx", bytes.substr(0, bytes.size() / 2), "no workbook or is damaged"},
      {"bare.xlsx", tvr::tools::WriteZip({{"a.txt", "a"}}), "it holds no workbook"},
      // Sixteen files naming one stream of 512 MiB: refused before anything is unpacked.
      {"overlapping.xlsx", DataFile("model_overlapping_entries.xlsx"), "more than 64 MiB"},
      // A file's size field (at 24 of its central record) made larger or smaller than
      // its data: nothing is made for the size said, and the data do not match it.
      {"huge.xlsx", WithCentralField(bytes, 24, 0x3FFFFFFF), "more than 64 MiB"},
      {"larger.xlsx", WithCentralField(bytes, 24, 40 << 20), "is damaged"},
      {"smaller.xlsx", WithCentralField(bytes, 24, 1), "is damaged"},
      // The first file's local header (at 42) named as the second's place too.
      {"shared.xlsx", WithCentralField(twoFiles, 42 + 46 + 5, 0), "share their data"},
      {"rows-back.xlsx", ModelWith(bytes, "<row r=\"5\"/><row r=\"3\"/>"),
       "rows are out of order after row 5"},
      {"cells-back.xlsx", ModelWith(bytes, "<row><c r=\"B1\"/><c r=\"A1\"/></row>"),
       "cells of its row 1 are out of order"},
  };
  for (const Case& c : cases) {
    const std::string model = folder.WriteFile(c.name, c.bytes);
    std::string error;
    EXPECT_FALSE(WriteWorkbookOnModel(SmallBill(), model, folder.File("out.xlsx"), error))
        << c.name;
    EXPECT_NE(error.find(model), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.xlsx"))) << c.name;
    EXPECT_FALSE(std::filesystem::exists(folder.File("out.xlsx.part"))) << c.name;
  }
}

}  // namespace
