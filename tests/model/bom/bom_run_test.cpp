// The bill of materials on a real run: values from the run's records, edits into them,
// and the grid's record inside the run's.

#include <functional>

#include "app/current_language.h"
#include "model/bom/bom_test_support.h"
#include "model/bom/bom_run_source.h"
#include "model/run/run_test_support.h"

namespace {

// Each test starts from a fresh run, with the current language reset, so that default titles and
// texts are the same in every test.
class BOMRunTest : public RunRecordTestBase {
 protected:
  void SetUp() override {
    RunRecordTestBase::SetUp();
    CCurrentLanguage::Instance().Reset();
    m_run = NewRun();
  }

  // Each call adds a new loose in-line element with the given reference. Elements that share a
  // reference share one bill line, and each element adds one to its quantity.
  CDev* Device(CRun& run, const std::string& reference) {
    return CChainBuilder(run).Loose(CDev::kInLine, reference);
  }

  std::unique_ptr<CRun> m_run;
};

TEST_F(BOMRunTest, ValuesComeFromTheRunsRecordsByColumnKey) {
  CDev* first = Device(*m_run, "UNIT-X");
  // Two UNIT-X elements give the line a quantity of 2. Only the first element carries the
  // properties.
  Device(*m_run, "UNIT-X");
  first->SetPropValue("HBv2_Std_Cost", "1250");
  first->SetPropValue("HBv2_Designation", "Feed unit");
  CBOMGrid& grid = m_run->GetBOM();
  // The run itself is the grid's value source. Its record source reports the document's file
  // version, here set to 505.
  EXPECT_EQ(grid.GetSource(), m_run.get());
  m_document.version = 505;
  EXPECT_EQ(grid.GetRecordSource()->GetFileVersion(), 505);
  grid.InsertColumn(2, kBOMKindUnitPrice, "Unit");
  grid.InsertColumn(3, kBOMKindTotalPrice, "Total");
  grid.InsertColumn(4, kBOMKindDesignation, "Designation");
  const int row = grid.FindLine("UNIT-X");
  ASSERT_GE(row, 1);
  EXPECT_EQ(grid.GetLineQuantity(row), 2);
  // The stored cost "1250" shows as a unit price of 0.125, and the total for quantity 2 is 2 ×
  // 0.125 = 0.25.
  EXPECT_EQ(grid.GetCellText(row, 3), "0.125");
  EXPECT_EQ(grid.GetCellText(row, 4), "0.25");
  EXPECT_EQ(grid.GetCellText(row, 5), "Feed unit");
  EXPECT_EQ(grid.GetLineFieldText(row, kBOMKindDesignation), "Feed unit");
}

// Asked together, the fields of a line are those asked one by one, in the order asked,
// whatever the row (title, lines with and without values, edit line) and the kinds.
TEST_F(BOMRunTest, FieldsReadTogetherAreTheFieldsReadOneByOne) {
  CDev* unit = Device(*m_run, "UNIT-X");
  unit->SetPropValue("HBv2_Std_Cost", "1250");
  unit->SetPropValue("HBv2_Designation", "Feed unit");
  unit->SetPropValue("HBv2_Weight", "3.5");
  Device(*m_run, "UNIT-Y");
  CBOMGrid& grid = m_run->GetBOM();
  grid.AddRefQuantity("LOOSE-1", 3);
  grid.InsertColumn(2, kBOMKindDesignation, "Designation");
  // The lists mix real column kinds, kinds with no column on the page, the group and item
  // pseudo-fields, None, and an empty list.
  const std::vector<std::vector<int>> kindLists = {
      {kBOMKindTotalPrice, kBOMKindSalesPrice, kBOMKindTotalWeight, kBOMKindTotalTime},
      {kBOMKindDesignation, kBOMKindRef, kBOMKindUnitPrice, kBOMKindQuantity},
      {kBOMKindPicture, kBOMFieldGroup, kBOMKindNone, kBOMFieldItem, kBOMKindDesignation},
      {}};
  for (int row = 0; row < grid.GetRowCount(); ++row) {
    for (const std::vector<int>& kinds : kindLists) {
      // Each slot is filled with "stale" first, so a field that the batch read leaves unwritten
      // shows up as a mismatch.
      std::vector<std::optional<std::string>> together(kinds.size(), "stale");
      grid.GetLineFieldTexts(row, kinds, together);
      for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(together[i], grid.GetLineFieldText(row, kinds[i]))
            << "row " << row << " kind " << kinds[i];
    }
  }
  EXPECT_EQ(grid.GetLineFieldText(grid.FindLine("UNIT-X"), kBOMKindDesignation), "Feed unit");
}

// A line read once keeps the record it was read from; read again after each change, it
// gives what a fresh look-up of the line's reference gives.
TEST_F(BOMRunTest, ALineReadAgainFollowsTheChangesOfItsRecords) {
  const struct {
    const char* guards;
    std::function<void(CRun&, CDev& first, CDev& earlier)> change;
  } rows[] = {
      {"a value of the record changed",
       [](CRun&, CDev& first, CDev&) { first.SetPropValue("HBv2_Designation", "Changed"); }},
      {"the record deleted: the next one shows",
       [](CRun& run, CDev& first, CDev&) { run.DeleteElement(&first); }},
      {"the record renamed away", [](CRun&, CDev& first, CDev&) { first.SetReference("OTHER"); }},
      {"an earlier element renamed to the line's reference",
       [](CRun&, CDev&, CDev& earlier) { earlier.SetReference("UNIT-X"); }},
      {"the line renamed, no element changed",
       [](CRun& run, CDev&, CDev&) { run.GetBOM().RenameLine("UNIT-X", "UNIT-Z"); }},
  };
  const std::vector<int> kinds = {kBOMKindDesignation, kBOMKindTotalPrice};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.guards);
    std::unique_ptr<CRun> run = NewRun();
    // UNIT-Y is created before both UNIT-X elements, so that renaming it to UNIT-X puts an earlier
    // element ahead of the line's cached record.
    CDev* earlier = Device(*run, "UNIT-Y");
    earlier->SetPropValue("HBv2_Designation", "Earlier");
    CDev* first = Device(*run, "UNIT-X");
    first->SetPropValue("HBv2_Designation", "First");
    first->SetPropValue("HBv2_Std_Cost", "1000");
    Device(*run, "UNIT-X")->SetPropValue("HBv2_Designation", "Second");
    CBOMGrid& grid = run->GetBOM();
    std::vector<std::optional<std::string>> texts(kinds.size());
    // This first batch read makes the line hold its first UNIT-X record, the one designated
    // "First".
    grid.GetLineFieldTexts(grid.FindLine("UNIT-X"), kinds, texts);
    ASSERT_EQ(texts[0], "First");
    // After the change, each line's batch read must match single reads, which look the reference
    // up again.
    row.change(*run, *first, *earlier);
    for (int line = 1; line < grid.GetLineCount(); ++line) {
      grid.GetLineFieldTexts(line, kinds, texts);
      for (std::size_t i = 0; i < kinds.size(); ++i)
        EXPECT_EQ(texts[i], grid.GetLineFieldText(line, kinds[i])) << "row " << line;
    }
  }
}

// After edits of records, the bill's refresh gives every cell what a refresh of the whole
// bill gives: an edit of a record's fields refreshes the lines of its reference alone, and
// any other change, or edits of many references, the whole bill.
TEST_F(BOMRunTest, ARefreshAfterRecordEditsGivesTheCellsOfAWholeRefresh) {
  const struct {
    const char* guards;
    std::function<void(CRun&, CDev& first, CDev& second, CDev& other)> change;
  } rows[] = {
      {"the comment of a line's first record",
       [](CRun&, CDev& first, CDev&, CDev&) { first.SetComment("changed"); }},
      {"a property of a line's first record",
       [](CRun&, CDev& first, CDev&, CDev&) { first.SetPropValue("HBv2_Std_Cost", "3000"); }},
      {"a record that is not its line's first: nothing shows",
       [](CRun&, CDev&, CDev& second, CDev&) { second.SetComment("unseen"); }},
      {"records of two lines",
       [](CRun&, CDev& first, CDev&, CDev& other) {
         first.SetComment("one");
         other.SetPropValue("HBv2_Designation", "two");
       }},
      {"a record, then its line's quantity",
       [](CRun& run, CDev& first, CDev&, CDev&) {
         first.SetPropValue("HBv2_Std_Cost", "5000");
         run.GetBOM().AddRefQuantity("UNIT-X", 2);
       }},
      {"a record, then the first record deleted",
       [](CRun& run, CDev& first, CDev&, CDev&) {
         first.SetComment("gone");
         run.DeleteElement(&first);
       }},
      {"a record renamed after an edit",
       [](CRun&, CDev& first, CDev&, CDev&) {
         first.SetComment("renamed");
         first.SetReference("UNIT-Y");
       }},
      {"records of more references than a refresh of lines takes",
       [](CRun& run, CDev&, CDev&, CDev&) {
         for (int i = 0; i < 40; ++i) {
           const std::string reference = "LOOSE-" + std::to_string(i);
           for (CDev* device : run.GetDevices())
             if (device->GetReference() == reference) device->SetComment("many");
         }
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.guards);
    std::unique_ptr<CRun> run = NewRun();
    CDev* first = Device(*run, "UNIT-X");
    first->SetPropValue("HBv2_Std_Cost", "1000");
    CDev* second = Device(*run, "UNIT-X");
    CDev* other = Device(*run, "UNIT-Y");
    // The forty loose references are more than a refresh of only some lines takes, which forces
    // the many-reference case into a whole refresh.
    for (int i = 0; i < 40; ++i) Device(*run, "LOOSE-" + std::to_string(i));
    CBOMGrid& grid = run->GetBOM();
    grid.InsertColumn(2, kBOMKindComment, BOMDefaultTitle(kBOMKindComment));
    grid.InsertColumn(3, kBOMKindTotalPrice, BOMDefaultTitle(kBOMKindTotalPrice));
    grid.InsertColumn(4, kBOMKindDesignation, BOMDefaultTitle(kBOMKindDesignation));
    // The first refresh leaves every cell fresh. Each change must then mark them stale.
    grid.NumberLines(1);
    ASSERT_TRUE(grid.AreCellsFresh());
    row.change(*run, *first, *second, *other);
    EXPECT_FALSE(grid.AreCellsFresh());
    grid.NumberLines(1);
    EXPECT_TRUE(grid.AreCellsFresh());
    const std::vector<std::string> refreshed = BOMGridState(grid);
    // A second refresh after marking every cell stale rebuilds the whole bill, and it must match
    // the cells that the partial refresh left.
    grid.MarkCellsStale();
    grid.NumberLines(1);
    EXPECT_EQ(refreshed, BOMGridState(grid));
  }
}

TEST_F(BOMRunTest, ALineTypedByHandBecomesAManualRecord) {
  CFakeBOMPrompter prompter;
  CBOMGrid& grid = m_run->GetBOM();
  grid.SetPrompter(&prompter);
  grid.InsertColumn(2, kBOMKindQuantity, "Qty");
  // Typing checks that the cell is editable, sets its text, then reports the edit as completed, as
  // the grid's editor does.
  const auto type = [&grid](int row, int column, const char* text) {
    ASSERT_TRUE(grid.CanEditCell(row, column));
    grid.SetCellText(row, column, text, 0, false);
    grid.OnCellEdited(row, column, true);
  };
  // Typing into the last row, the edit line, turns it into a new line. Quantity is typed first and
  // the reference second.
  const int edit = grid.GetRowCount() - 1;
  type(edit, 3, "5");
  type(edit, 2, "MAN-7");
  ASSERT_EQ(m_run->GetDevices().size(), 1u);
  const CDev* manual = m_run->GetDevices().back();
  // The new line becomes one accessory element, with its quantity of 5 held in its second style
  // value.
  EXPECT_EQ(manual->GetKind(), CDev::kAccessory);
  EXPECT_EQ(manual->GetStyle2(), 5u);
  EXPECT_EQ(LineQuantity(*m_run, "MAN-7"), 5);
  EXPECT_GT(m_document.modified, 0);
  // Elements count: a quantity below their number is raised back on OK.
  Device(*m_run, "UNIT-Y");
  Device(*m_run, "UNIT-Y");
  const int row = grid.FindLine("UNIT-Y");
  // UNIT-Y has two elements, so typing 1 asks one question and the quantity goes back up to the
  // element count of 2.
  type(row, 3, "1");
  ASSERT_EQ(prompter.questions.size(), 1u);
  EXPECT_EQ(grid.GetLineQuantity(row), 2);
}

TEST_F(BOMRunTest, RemovingAnElementRemovesItsLine) {
  CDev* device = Device(*m_run, "UNIT-Z");
  EXPECT_EQ(LineQuantity(*m_run, "UNIT-Z"), 1);
  m_run->RemoveDevice(device);
  // With its only element gone the line is removed. LineQuantity then gives -1, and only the title
  // row and the edit line remain.
  EXPECT_EQ(LineQuantity(*m_run, "UNIT-Z"), -1);
  EXPECT_EQ(m_run->GetBOM().GetRowCount(), 2);
}

TEST_F(BOMRunTest, TheRunRecordKeepsTheGridsLayoutAndLineOrder) {
  CBOMGrid& grid = m_run->GetBOM();
  // Lines added by hand: the run keeps them as manual records in its record.
  for (const char* reference : {"UNIT-C", "UNIT-A", "UNIT-B"}) grid.AddRefQuantity(reference, 2);
  grid.InsertColumn(2, kBOMKindComment, BOMDefaultTitle(kBOMKindComment));
  // Moving row 3 to 1 puts UNIT-B first. The row height of 44 set afterwards belongs to UNIT-B's
  // row.
  ASSERT_TRUE(grid.MoveLine(3, 1));  // UNIT-B first
  grid.PutRowHeight(1, 44);
  // After a write and read back, the columns, the line order, the row height and the quantities
  // must survive, and row 1 is numbered "A.1".
  auto copy = Read(Write(*m_run));
  const CBOMGrid& loaded = copy->GetBOM();
  EXPECT_EQ(loaded.GetColumnCount(), 4);
  EXPECT_EQ(loaded.GetColumn(3)->kind, kBOMKindComment);
  ASSERT_EQ(loaded.GetRowCount(), 5);
  EXPECT_EQ(loaded.GetLine(1)->reference, "UNIT-B");
  EXPECT_EQ(loaded.GetRowHeight(1), 44);
  EXPECT_EQ(loaded.GetLine(2)->reference, "UNIT-C");
  EXPECT_EQ(loaded.GetLine(3)->reference, "UNIT-A");
  EXPECT_EQ(loaded.GetLineQuantity(1), 2);
  EXPECT_EQ(loaded.GetCellText(1, 1), "A.1");
}

}  // namespace
