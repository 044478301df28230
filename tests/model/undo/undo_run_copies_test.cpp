#include "model/undo/undo_document_test_base.h"

#include "model/annotation/annotation.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"
#include "platform/archive.h"

#include "../../../bench/model/bench_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using CBytes = std::vector<std::uint8_t>;

// An undo step after edits of some runs copies the records of the others from the step
// before: its file must hold, byte for byte, what a whole writing of the design gives, and
// copy no run that an edit, a turn or a refreshed label changed.
class UndoRunCopiesTest : public UndoDocumentTestBase {
 protected:
  UndoRunCopiesTest() : UndoDocumentTestBase("undo-run-copies") {}

  // The bytes of the step just recorded, once written.
  static CBytes StepBytes(CUndoManager& undo) {
    undo.WaitForFiles();
    const std::string text = ReadWholeFile(undo.GetRecord(undo.GetLast()).path);
    return {text.begin(), text.end()};
  }
};

constexpr int kAction = 21069;

// A straight added at the current element of that run, made current, and the run marked
// as edited alone, as the tools mark it; whether one was added.
bool AddStraightTo(CDorneDoc& document, int run) {
  document.SetCurrentRun(document.GetRunAt(run));
  if (AddStraightAtCurrentElement(document) == nullptr) return false;
  document.SetRunModified(*document.GetRunAt(run));
  return true;
}

// An element of the run lengthened, the run marked as edited alone.
void Lengthen(CDorneDoc& document, int run, int length) {
  CRun& edited = *document.GetRunAt(run);
  edited.GetDevices().front()->SetBookedLength(length);
  document.SetRunModified(edited);
}

// The index of a run whose record holds an annotation, and that annotation.
std::pair<int, CAnnotation*> AnnotatedRun(CDorneDoc& document) {
  for (std::size_t i = 0; i < document.Annotations().Size(); ++i) {
    CAnnotation* item = document.Annotations().At(i);
    const CRun* owner = item->GetOwnerElement() != nullptr ? item->GetOwnerElement()->GetRun()
                                                           : item->GetOwnerRun();
    const int index = document.FindRunIndex(owner);
    if (index >= 0) return {index, item};
  }
  return {-1, nullptr};
}

struct CopyCase {
  const char* name;
  std::function<void(CDorneDoc&)> edit;
  int runsChanged;  // -1: the design was edited as a whole
};

TEST_F(UndoRunCopiesTest, AStepCopiesTheRunsThatStandAndHoldsTheBytesOfAWholeWriting) {
  const std::vector<CopyCase> cases = {
      {"nothing changed", [](CDorneDoc&) {}, 0},
      {"an element of one run lengthened, the run marked",
       [](CDorneDoc& d) { Lengthen(d, 1, 1500); }, 1},
      {"two runs edited so", [](CDorneDoc& d) { Lengthen(d, 0, 900), Lengthen(d, 2, 1100); }, 2},
      {"another current element, unmarked",
       [](CDorneDoc& d) {
         CRun& run = *d.GetRunAt(0);
         run.SetCurrentElement(run.GetDevices().front() == run.GetCurrentElement()
                                   ? run.GetDevices().back()
                                   : run.GetDevices().front());
       },
       1},
      {"a run's label refreshed by a view, unmarked",
       [](CDorneDoc& d) { AnnotatedRun(d).second->SetText("refreshed"); }, 1},
      {"an element's length, the design marked modified",
       [](CDorneDoc& d) {
         d.GetRunAt(0)->GetDevices().front()->SetBookedLength(1234);
         d.SetModifiedFlag(true);
       },
       -1},
      {"the view turned", [](CDorneDoc& d) { d.SetViewAngles(10, 20, 0), d.RebuildScene(); }, -1},
      {"a run added", [](CDorneDoc& d) { d.CreateRunForRange(), d.RebuildScene(); }, -1},
  };
  for (const CopyCase& row : cases) {
    const auto document = RichDesignWithUndo();
    ASSERT_NE(AnnotatedRun(*document).second, nullptr) << row.name;
    CUndoManager& undo = document->GetUndo();
    ASSERT_EQ(undo.SaveUndoState(kAction, true), 1) << row.name;
    row.edit(*document);
    const std::size_t runs = document->GetRuns().size();
    ASSERT_EQ(undo.SaveUndoState(kAction, true), 1) << row.name;
    const std::size_t copied = row.runsChanged < 0 ? 0 : runs - row.runsChanged;
    EXPECT_EQ(document->RunsCopiedAtLastSnapshot(), copied) << row.name;
    EXPECT_EQ(StepBytes(undo), Save(*document)) << row.name;
  }
}

// Steps after straights added to one run after another, the window making each next step
// ahead: each copies from the one before, and every one, undone, gives back the design a
// whole reading of its bytes gives.
TEST_F(UndoRunCopiesTest, StepsAfterEditsOfRunAfterRunGiveBackTheirDesigns) {
  const auto document = BuildBenchDocument(3, m_folder.Folder());
  Save(*document);
  CUndoManager& undo = document->GetUndo();
  std::vector<CBytes> designs;
  for (const int run : {0, 1, 2, 1, 0, 0}) {
    designs.push_back(Save(*document));
    ASSERT_EQ(undo.SaveUndoState(kAction, true), 1) << run;
    EXPECT_EQ(StepBytes(undo), designs.back()) << run;
    ASSERT_TRUE(AddStraightTo(*document, run)) << run;
    undo.PrepareSnapshotFile();
    EXPECT_EQ(document->RunsCopiedAtLastSnapshot(), document->GetRuns().size() - 1) << run;
  }
  for (auto design = designs.rbegin(); design != designs.rend(); ++design) {
    ASSERT_EQ(undo.Undo(), 1);
    EXPECT_EQ(Save(*document), Save(*Load(*design)));
  }
}

}  // namespace
