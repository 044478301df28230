#include "model/undo/undo_document_test_base.h"
#include "model/undo/cutting_snapshot_writer.h"

#include "model/document/doc_file_bytes.h"
#include "model/run/range_rules.h"
#include "model/undo/snapshot_writer.h"
#include "model/undo/undo_manager.h"
#include "platform/archive.h"
#include "support/golden_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The undo reads its step's file: the document is then as the step, whatever the window
// did between the edit and the undo.
class UndoStepFileTest : public UndoDocumentTestBase {
 public:
  UndoStepFileTest() : UndoDocumentTestBase("undo-step-file") {}

 protected:
  std::unique_ptr<CDorneDoc> WithUndoFolder() const {
    CDocEnvironment environment;
    environment.settingsFolder = m_folder.Folder();
    return NewDocument(environment);
  }
  // Runs enough that the runs are read on several threads.
  std::unique_ptr<CDorneDoc> ManyRuns(int count) {
    auto document = WithUndoFolder();
    for (int i = 0; i < count; ++i) {
      CRun& run = AddRun(*document, i % 2 == 0 ? "QDA" : "QPC");
      BuildChain(run);
      run.GetFirstElement()->Translate(C3DPoint(0, 30000.0 * i, 0), true);
    }
    document->RebuildScene();
    return document;
  }
  static int SnapshotFiles(const std::string& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder))
      count += entry.path().filename().string().rfind("Undo_", 0) == 0;
    return count;
  }
};

struct LayoutCase {
  const char* name;
  std::function<std::unique_ptr<CDorneDoc>()> make;
};

class UndoStepFileLayoutTest : public UndoStepFileTest {
 public:
  std::vector<LayoutCase> Layouts();
};

std::vector<LayoutCase> UndoStepFileLayoutTest::Layouts() {
  return {
      {"three runs apart, turned", [this] { return ThreeRunsApart(); }},
      {"runs of five codes (two ranges, renamed, generic, unknown) and every annotation",
       [this] {
         auto document = WithUndoFolder();
         CArchiveReader reader(ReadGoldenBytes("model/rich_document.run"));
         document->Serialize(reader);
         document->RebuildScene();
         return document;
       }},
      {"one generic run and nothing else",
       [this] {
         auto document = WithUndoFolder();
         AddRun(*document, "");
         return document;
       }},
      {"many runs of both test ranges", [this] { return ManyRuns(24); }},
      {"runs enough to be read on several threads", [this] { return ManyRuns(40); }},
  };
}

// The step is read from its file, and is the design of the file.
TEST_F(UndoStepFileLayoutTest, AnUndoReadsTheStepFromItsFile) {
  for (const LayoutCase& layout : Layouts()) {
    auto document = layout.make();
    CUndoManager& undo = document->GetUndo();
    const std::vector<std::uint8_t> before = Save(*document);
    ASSERT_EQ(undo.SaveUndoState(21069, true), 1) << layout.name;
    const std::string path = undo.GetRecord(undo.GetLast()).path;
    document->SetDocPropertyModified("Name", "edited");
    const std::vector<std::uint8_t> edited = Save(*document);
    ASSERT_EQ(undo.Undo(), 1) << layout.name;
    std::vector<std::uint8_t> file;
    ASSERT_TRUE(ReadWholeFile(path, file)) << layout.name;
    EXPECT_TRUE(Save(*document) == Save(*Load(file))) << layout.name;
    EXPECT_TRUE(Save(*document) == before) << layout.name;
    EXPECT_TRUE(document->HasWholeScene()) << layout.name << ": the scene rebuilt with it";
    // The same step again comes from its file again.
    ASSERT_EQ(undo.Redo(), 1) << layout.name;
    EXPECT_TRUE(Save(*document) == edited) << layout.name;
    ASSERT_EQ(undo.Undo(), 1) << layout.name;
    EXPECT_TRUE(Save(*document) == before) << layout.name;
  }
}

// However the step's file ends up unlike the snapshot written (cut while written, shortened,
// grown or gone before the undo), the step is not restored: the document stays, the step
// is dropped and the one before still restores.
TEST_F(UndoStepFileTest, AStepIsRestoredOnlyWhenItsFileIsWhole) {
  const struct {
    const char* guards;
    bool cutWhileWritten;
    std::function<void(const std::string&)> afterwards;
  } rows[] = {
      {"cut while written", true, [](const std::string&) {}},
      {"shortened after", false, [](const std::string& path) { fs::resize_file(path, 40); }},
      {"longer after", false,
       [](const std::string& path) { fs::resize_file(path, fs::file_size(path) + 1); }},
      {"deleted after", false, [](const std::string& path) { fs::remove(path); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.guards);
    CUndoFiles::ResetForTests();
    auto document = ThreeRunsApart();
    CUndoManager& undo = document->GetUndo();
    ASSERT_EQ(undo.SaveUndoState(21069, true), 1);
    document->SetDocPropertyModified("Name", "one");
    if (row.cutWhileWritten) undo.UseWriter(std::make_unique<CCuttingSnapshotWriter>());
    ASSERT_EQ(undo.SaveUndoState(21070, true), 1);
    document->SetDocPropertyModified("Name", "two");
    if (row.cutWhileWritten) undo.UseWriter(std::make_unique<CSnapshotWriter>());
    else row.afterwards(undo.GetRecord(undo.GetLast()).path);
    const std::vector<std::uint8_t> current = Save(*document);
    EXPECT_EQ(undo.Undo(), 0);
    EXPECT_TRUE(undo.LastRestoreFailed());
    EXPECT_TRUE(Save(*document) == current);
    ASSERT_EQ(undo.Undo(), 1);  // the older, whole step still restores
    EXPECT_EQ(document->GetDocProperty("Name"), "");
  }
}

// Edits, the window's after-repaint calls, undos and redos in any order: after each, the
// document is the state the history says.
// e: an edit (a step of its own), a: the window's after-repaint call (the next edit's
// snapshot made), u: undo, r: redo.
TEST_F(UndoStepFileTest, EveryStepRestoresItsOwnStateWhateverTheWindowDidBetween) {
  const struct {
    const char* guards;
    const char* steps;
  } rows[] = {
      {"an edit right after the one before", "eaeuu"},
      {"each edit after a repaint, undone to the start", "eaeaeauuu"},
      {"undo, redo, then an edit after a repaint", "eauraeauu"},
      {"the after-repaint call twice for one step", "eaau"},
      {"redone past the steps", "eaeauurr"},
  };
  for (const auto& row : rows) {
    auto document = ManyRuns(12);
    CUndoManager& undo = document->GetUndo();
    std::vector<std::vector<std::uint8_t>> history = {Save(*document)};
    std::size_t at = 0;
    int edits = 0;
    for (const char* step = row.steps; *step != '\0'; ++step) {
      switch (*step) {
        case 'e':
          ASSERT_EQ(undo.SaveUndoState(21060 + edits, true), 1) << row.guards;
          document->SetDocPropertyModified("Name", "edit " + std::to_string(++edits));
          history.resize(at + 1);
          history.push_back(Save(*document));
          ++at;
          break;
        case 'a':
          undo.ReleaseDiscarded();
          undo.PrepareSnapshotFile();
          break;
        case 'u':
          ASSERT_EQ(undo.Undo(), 1) << row.guards;
          --at;
          break;
        case 'r':
          ASSERT_EQ(undo.Redo(), 1) << row.guards;
          ++at;
          break;
      }
      ASSERT_TRUE(Save(*document) == history[at])
          << row.guards << " after " << *step << " at " << step - row.steps;
    }
  }
}

// Closing the document at any moment of the history ends it cleanly: every design it
// read is freed (each run counts one user of the catalogue list) and every snapshot file
// goes, the one made ahead for the next edit too.
TEST_F(UndoStepFileTest, ClosingTheDocumentFreesEverything) {
  const struct {
    const char* guards;
    const char* steps;
  } rows[] = {
      {"closed right after the after-repaint call", "ea"},
      {"closed after an edit took the snapshot made ahead", "eae"},
      {"closed after the undo read its step", "eau"},
      {"closed after an undo and the after-repaint call", "eaua"},
  };
  for (const auto& row : rows) {
    {
      auto document = ManyRuns(16);
      CUndoManager& undo = document->GetUndo();
      for (const char* step = row.steps; *step != '\0'; ++step) {
        if (*step == 'e') {
          ASSERT_EQ(undo.SaveUndoState(21060, true), 1) << row.guards;
        }
        if (*step == 'a') undo.PrepareSnapshotFile();
        if (*step == 'u') {
          ASSERT_EQ(undo.Undo(), 1) << row.guards;
        }
      }
    }
    EXPECT_EQ(CRangeTableCache::Instance().CatalogueUsers(), 0) << row.guards;
    EXPECT_EQ(SnapshotFiles(m_folder.Path()), 0) << row.guards;
  }
}

}  // namespace
