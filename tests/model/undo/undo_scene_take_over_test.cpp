#include "model/undo/undo_document_test_base.h"

#include "geometry/box.h"
#include "geometry/display_list.h"
#include "model/document/run_records_writer.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

// A step read back takes the scene of the design it replaces over when they differ in one
// run at most; the scene must be the one a whole rebuild makes either way.
class UndoSceneTakeOverTest : public UndoDocumentTestBase {
 protected:
  UndoSceneTakeOverTest() : UndoDocumentTestBase("undo-scene-take-over") {}

  // Three runs laid a little apart, so that their boxes meet on screen and the order
  // between runs counts, read back from a step as a design opened from its file is: the
  // boxes of runs drawn since stand apart from those read (their corners are exact).
  std::unique_ptr<CDorneDoc> RunsMeetingOnScreen() {
    auto document = ThreeRuns(C3DPoint(150, 150, 150));
    CUndoManager& undo = document->GetUndo();
    EXPECT_EQ(undo.SaveUndoState(21070, true), 1);
    document->SetDocPropertyModified("Name", "drawn");
    EXPECT_EQ(undo.Undo(), 1);
    return document;
  }
};

std::set<const CDisplayNode*> NodesOf(const CDisplayList& list) {
  std::set<const CDisplayNode*> nodes;
  for (const CDisplayNode* node = list.Head(); node != nullptr; node = node->next)
    nodes.insert(node);
  return nodes;
}

TEST_F(UndoSceneTakeOverTest, AStepReadBackTakesTheShownSceneOverWhenOneRunDiffersAtMost) {
  const struct {
    const char* name;
    std::function<void(CDorneDoc&)> edit;
    bool takenOver;
  } rows[] = {
      {"a property of the design",
       [](CDorneDoc& document) { document.SetDocPropertyModified("Name", "edited"); }, true},
      {"an element's length, its run put back",
       [](CDorneDoc& document) {
         CRun* run = document.GetRunAt(1);
         run->GetDevices()[1]->SetBookedLength(2345);
         document.SetRunModified(*run);  // as the tools mark an edit of one run
         document.RebuildSceneAfterEditOf(run);
       },
       true},
      {"an element's box moved and listed again one by one",
       [](CDorneDoc& document) {
         CBox& box = *document.GetRunAt(1)->GetDevices()[1]->GetBox(CDev::kBodySlot);
         document.RemoveFromScene(box);
         box.SetOrigin(box.GetOrigin() + C3DPoint(0, 0, 35));
         document.AddToScene(box);
         document.SetModifiedFlag(true);
       },
       true},
      {"two runs moved",
       [](CDorneDoc& document) {
         for (int index : {0, 2})
           document.GetRunAt(index)->GetFirstElement()->Translate(C3DPoint(0, 0, 40), true);
         document.SetModifiedFlag(true);
         document.RebuildScene();
       },
       false},
      {"the view turned",
       [](CDorneDoc& document) {
         document.SetViewAngles(300, 20, 5);
         document.RebuildScene();
       },
       false},
  };
  for (const auto& row : rows) {
    const auto document = RunsMeetingOnScreen();
    CUndoManager& undo = document->GetUndo();
    const std::vector<std::uint8_t> before = Save(*document);
    undo.PrepareSnapshotFile();  // as the window does once idle
    ASSERT_EQ(undo.SaveUndoState(21069, true), 1) << row.name;
    row.edit(*document);
    const std::vector<std::uint8_t> after = Save(*document);
    ASSERT_NE(before, after) << row.name;
    undo.PrepareSnapshotFile();
    const CDisplayList& list = document->Projection().GetDisplayList();
    const std::set<const CDisplayNode*> shownNodes = NodesOf(list);
    ASSERT_EQ(undo.Undo(), 1) << row.name;
    EXPECT_EQ(shownNodes.contains(list.Head()), row.takenOver) << row.name;
    EXPECT_TRUE(document->HasWholeScene()) << row.name;
    // A redo right after takes the scene back as well, from the design undone.
    const std::set<const CDisplayNode*> undoneNodes = NodesOf(list);
    ASSERT_EQ(undo.Redo(), 1) << row.name;
    EXPECT_EQ(undoneNodes.contains(list.Head()), row.takenOver) << row.name;
    EXPECT_EQ(Save(*document), after) << row.name;
    ExpectSceneOfAWholeRebuild(*document, std::string(row.name) + ", redone");
    ASSERT_EQ(undo.Undo(), 1) << row.name;
    EXPECT_EQ(Save(*document), before) << row.name;
    ExpectSceneOfAWholeRebuild(*document, std::string(row.name) + ", undone");
  }
}

// Two writings of a record alike print alike; a record that differs in any one byte, or
// only in its length, prints otherwise.
TEST(RunRecordPrintTest, DiffersWithAnyByteOrTheLength) {
  std::vector<std::uint8_t> record(203);
  for (std::size_t i = 0; i < record.size(); ++i) record[i] = static_cast<std::uint8_t>(i * 7);
  const std::uint64_t print = CRunRecordsWriter::RecordPrint(record);
  EXPECT_EQ(CRunRecordsWriter::RecordPrint(std::vector<std::uint8_t>(record)), print);
  for (std::size_t at : {0, 7, 31, 32, 100, 191, 192, 199, 202}) {
    std::vector<std::uint8_t> changed = record;
    changed[at] ^= 0x10;
    EXPECT_NE(CRunRecordsWriter::RecordPrint(changed), print) << at;
  }
  std::vector<std::uint8_t> longer = record;
  longer.push_back(0);
  EXPECT_NE(CRunRecordsWriter::RecordPrint(longer), print);
  EXPECT_NE(CRunRecordsWriter::RecordPrint({}),
            CRunRecordsWriter::RecordPrint(std::vector<std::uint8_t>(1)));
}

}  // namespace
