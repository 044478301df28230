#include "model/undo/undo_document_test_base.h"

#include "model/element/dev.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"
#include "platform/archive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using CBytes = std::vector<std::uint8_t>;

struct RandomEdit {
  const char* name;
  std::function<void(CDorneDoc&, std::mt19937&)> edit;
};

// Random edits, undos and redos of a rich design. After each step the design saves as a
// whole reading of its own bytes saves, an undo or a redo gives back the bytes of its step,
// and a step shows the scene a whole rebuild would.
class UndoRandomStepsTest : public UndoDocumentTestBase {
 protected:
  UndoRandomStepsTest() : UndoDocumentTestBase("undo-random-steps") {}

  // The design's bytes, and those of a whole reading of them, which must be the same.
  CBytes SaveAsAWholeRead(CDorneDoc& document, const std::string& what) {
    const CBytes bytes = Save(document);
    EXPECT_EQ(Save(*Load(bytes)), bytes) << what;
    return bytes;
  }
};

int Pick(std::mt19937& random, int count) {
  return std::uniform_int_distribution<int>(0, count - 1)(random);
}

CRun& AnyRun(CDorneDoc& document, std::mt19937& random) {
  return *document.GetRunAt(Pick(random, document.GetRunCount()));
}

// Edits as the user's commands and tools leave the design.
std::vector<RandomEdit> RandomEdits() {
  return {{"a straight added with the tool toward an axis",
           [](CDorneDoc& document, std::mt19937& random) {
             document.SetCurrentRun(&AnyRun(document, random));
             const C3DPoint axes[] = {{1000, 0, 0},  {-1000, 0, 0}, {0, 1000, 0},
                                      {0, -1000, 0}, {0, 0, 1000},  {0, 0, -1000}};
             const C3DPoint to = document.GetCursorPoint() + axes[Pick(random, 6)];
             document.ToolAddStraightAt(document.Projection().ProjectPoint(to));
           }},
          {"an element's length",
           [](CDorneDoc& document, std::mt19937& random) {
             CRun& run = AnyRun(document, random);
             if (run.GetDevices().empty()) return;
             const int index = Pick(random, static_cast<int>(run.GetDevices().size()));
             run.GetDevices()[static_cast<std::size_t>(index)]->SetBookedLength(1000 + index);
             document.SetModifiedFlag(true);
           }},
          {"a property of the design",
           [](CDorneDoc& document, std::mt19937& random) {
             document.SetDocPropertyModified("Name", "name " + std::to_string(Pick(random, 99)));
           }},
          {"the view turned",
           [](CDorneDoc& document, std::mt19937& random) {
             document.SetViewAngles(Pick(random, 360), Pick(random, 360), 0);
             document.RebuildScene();
           }},
          {"a run added with the command",
           [](CDorneDoc& document, std::mt19937&) {
             document.CreateRunForRange();
             document.RebuildScene();
           }},
          {"a run removed", [](CDorneDoc& document, std::mt19937& random) {
             if (document.GetRunCount() < 2) return;
             // As the command does: the first run current, and the design marked modified.
             document.RemoveRun(&AnyRun(document, random)).reset();
             document.SetCurrentRun(document.GetRunAt(0));
             document.SetModifiedFlag(true);
             document.RebuildScene();
           }}};
}

TEST_F(UndoRandomStepsTest, EveryStepSavesAsAWholeReadAndGivesBackItsBytes) {
  // The undo history holds eleven states, the one shown among them.
  constexpr std::size_t kStates = 11;
  constexpr int kSteps = 40;
  const std::vector<RandomEdit> edits = RandomEdits();
  for (const unsigned seed : {1u, 7u, 2024u}) {
    std::mt19937 random(seed);
    const auto document = RichDesignWithUndo();
    CUndoManager& undo = document->GetUndo();
    std::deque<CBytes> states = {SaveAsAWholeRead(*document, "start")};
    std::size_t shown = 0;
    for (int step = 0; step < kSteps; ++step) {
      const int choice = Pick(random, 4);
      std::string what = "seed " + std::to_string(seed) + ", step " + std::to_string(step);
      if (choice <= 1 || states.size() == 1) {
        const RandomEdit& edit =
            edits[static_cast<std::size_t>(Pick(random, static_cast<int>(edits.size())))];
        what += ", " + std::string(edit.name);
        ASSERT_EQ(undo.SaveUndoState(21069, true), 1) << what;
        edit.edit(*document, random);
        states.resize(shown + 1);
        states.push_back(SaveAsAWholeRead(*document, what));
        if (states.size() > kStates) states.pop_front();
        shown = states.size() - 1;
      } else if (choice == 2 && shown > 0) {
        what += ", undo";
        ASSERT_EQ(undo.Undo(), 1) << what;
        EXPECT_EQ(SaveAsAWholeRead(*document, what), states[--shown]) << what;
        EXPECT_TRUE(document->HasWholeScene()) << what;
      } else if (choice == 3 && shown + 1 < states.size()) {
        what += ", redo";
        ASSERT_EQ(undo.Redo(), 1) << what;
        EXPECT_EQ(SaveAsAWholeRead(*document, what), states[++shown]) << what;
        EXPECT_TRUE(document->HasWholeScene()) << what;
      }
      // The window makes the next step's snapshot at most of its idle moments.
      if (Pick(random, 3) != 0) undo.PrepareSnapshotFile();
    }
  }
}

}  // namespace
