#include "model/undo/undo_document_test_base.h"

#include "model/annotation/annotation.h"
#include "model/annotation/annotation_label.h"
#include "model/bom/bom_grid.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"
#include "platform/archive.h"

#include "../../../bench/model/bench_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using CBytes = std::vector<std::uint8_t>;

constexpr int kAction = 21069;

struct AlikeCase {
  const char* name;
  std::function<void(CDorneDoc&)> edit;
  // Of the undo and the redo: the runs the step takes from the shown design, given the
  // runs of the design before the edit (the undo's) and after it (the redo's).
  std::function<std::size_t(std::size_t before, std::size_t after)> taken;
};

// A step read back takes the shown design's runs that stand alike in it instead of reading
// them again: the design must be the one a whole reading of the step's file gives, to its
// save's bytes, its current run and element and the order of its annotations.
class UndoAlikeRunsTest : public UndoDocumentTestBase {
 protected:
  UndoAlikeRunsTest() : UndoDocumentTestBase("undo-alike-runs") {}

  // The document shown after a step against a whole reading of the step's file.
  void ExpectAsAWholeRead(CDorneDoc& document, CUndoManager& undo, const std::string& what) {
    const std::string text = ReadWholeFile(undo.GetRecord(undo.GetPosition()).path);
    const auto read = Load(CBytes(text.begin(), text.end()));
    EXPECT_EQ(Listing(document), Listing(*read)) << what;
    EXPECT_EQ(Save(document), Save(*read)) << what;
    ExpectSceneOfAWholeRebuild(document, what);
  }

  // The current run and element and every annotation in list order, by places, which a
  // save does not show all of.
  static std::vector<std::string> Listing(const CDorneDoc& document) {
    std::vector<std::string> lines;
    const CRun* current = document.GetCurrentRun();
    lines.push_back("current run " + std::to_string(document.FindRunIndex(current)) + ", element " +
                    std::to_string(ChainPlace(current->GetCurrentElement())));
    const CAnnotationList& list = document.Annotations();
    for (std::size_t i = 0; i < list.Size(); ++i) {
      const CAnnotation& item = *list.At(i);
      const CDev* element = item.GetOwnerElement();
      const CRun* owner = element != nullptr ? element->GetRun() : item.GetOwnerRun();
      lines.push_back(std::to_string(item.GetKind()) + " " + std::to_string(item.GetFlags()) +
                      " of run " + std::to_string(document.FindRunIndex(owner)) + " element " +
                      std::to_string(ChainPlace(element)) + " linked " +
                      std::to_string(document.FindRunIndex(item.GetLinkedRun())) + " " +
                      item.GetText() + (item.IsLabel() ? " label" : ""));
    }
    return lines;
  }

  // The row's edit undone, redone and undone again, the window making the next step's
  // snapshot once it is idle after each step: each step takes the runs the row says and
  // gives the design of a whole reading.
  void ExpectStepsAsWholeReadings(CDorneDoc& document, const AlikeCase& row) {
    CUndoManager& undo = document.GetUndo();
    const CBytes before = Save(document);
    const std::size_t runsBefore = document.GetRuns().size();
    ASSERT_EQ(undo.SaveUndoState(kAction, true), 1) << row.name;
    row.edit(document);
    ASSERT_NE(Save(document), before) << row.name;
    const std::size_t taken = row.taken(runsBefore, document.GetRuns().size());
    for (const bool redo : {false, true, false}) {
      const std::string what = std::string(row.name) + (redo ? ", redo" : ", undo");
      undo.PrepareSnapshotFile();
      ASSERT_EQ(redo ? undo.Redo() : undo.Undo(), 1) << what;
      EXPECT_EQ(undo.RunsTakenAlikeAtLastStep(), taken) << what;
      ExpectAsAWholeRead(document, undo, what);
    }
    EXPECT_EQ(Save(document), before) << row.name;
  }

  static int ChainPlace(const CDev* element) {
    if (element == nullptr || element->GetRun() == nullptr) return -1;
    const std::vector<CDev*> devices = element->GetRun()->GetDevices();
    const auto found = std::find(devices.begin(), devices.end(), element);
    return found == devices.end() ? -2 : static_cast<int>(found - devices.begin());
  }
};

// The run whose record holds the annotation, none for the document's own.
CRun* RecordOwner(const CAnnotation& item) {
  const CDev* element = item.GetOwnerElement();
  return element != nullptr ? element->GetRun() : item.GetOwnerRun();
}

// An annotation whose record a run holds: its run is the one the edits change, so that the
// runs taken and those read meet in the list of annotations.
CAnnotation* AnnotationOfEditedRun(CDorneDoc& document) {
  const CAnnotationList& list = document.Annotations();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    if (RecordOwner(*list.At(i)) != nullptr) return list.At(i);
  }
  return nullptr;
}

CRun& EditedRun(CDorneDoc& document) { return *RecordOwner(*AnnotationOfEditedRun(document)); }

// Edits of the run the tables edit, marked as the tools mark them.
void AddStraightToEditedRun(CDorneDoc& d) {
  d.SetCurrentRun(&EditedRun(d));
  EditedRun(d).SetCurrentElement(EditedRun(d).GetFirstElement());
  ASSERT_NE(AddStraightAtCurrentElement(d), nullptr);
  d.SetRunModified(EditedRun(d));
}
void RenameEditedRun(CDorneDoc& d) {
  EditedRun(d).SetPropValue("Name", "renamed");
  d.SetRunModified(EditedRun(d));
}

std::size_t AllButOne(std::size_t before, std::size_t) { return before - 1; }
std::size_t None(std::size_t, std::size_t) { return 0; }

TEST_F(UndoAlikeRunsTest, AStepTakesTheRunsThatStandAlikeAndGivesTheDesignOfAWholeReading) {
  const std::vector<AlikeCase> cases = {
      {"a straight added to a run", AddStraightToEditedRun, AllButOne},
      {"an element of a run deleted",
       [](CDorneDoc& d) {
         CRun& run = EditedRun(d);
         for (CDev* device : run.GetDevices()) {
           if (device == run.GetCurrentElement() || device->GetKind() != CDev::kAccessory) continue;
           run.DeleteElement(device);
           break;
         }
         d.SetModifiedFlag(true);
       },
       AllButOne},
      {"a run renamed", RenameEditedRun, AllButOne},
      // Adding a run changes the record of one run besides.
      {"a run added at the end",
       [](CDorneDoc& d) {
         d.CreateRunForRange();
         d.RebuildScene();
       },
       AllButOne},
      {"the last run removed",
       [](CDorneDoc& d) {
         d.RemoveRun(d.GetRunAt(d.GetRunCount() - 1)).reset();
         d.SetCurrentRun(d.GetRunAt(0));
         d.SetModifiedFlag(true);
         d.RebuildScene();
       },
       [](std::size_t, std::size_t after) { return after; }},
      {"a label of a run refreshed, unmarked",
       [](CDorneDoc& d) {
         CAnnotation* label = AnnotationOfEditedRun(d);
         ASSERT_NE(label, nullptr);
         label->SetText("refreshed");
       },
       AllButOne},
      {"a run's bill edited",
       [](CDorneDoc& d) {
         ASSERT_TRUE(EditedRun(d).GetBOM().AddRefQuantity("ADDED-1", 2));
         d.SetRunModified(EditedRun(d));
       },
       AllButOne},
      {"a property of the design", [](CDorneDoc& d) { d.SetDocPropertyModified("Name", "edited"); },
       [](std::size_t before, std::size_t) { return before; }},
      // The boxes of every run stand otherwise: the whole file is read.
      {"the view turned",
       [](CDorneDoc& d) {
         d.SetViewAngles(10, 20, 0);
         d.RebuildScene();
       },
       None},
  };
  for (const AlikeCase& row : cases) {
    const auto document = RichDesignWithUndo();
    ExpectStepsAsWholeReadings(*document, row);
  }
}

// The labels a window's refresh makes once a design is opened, as it makes them: for each
// run, for its elements in chain order (tap-off units among them), a length dimension
// and an automatic text, appended after everything the reading listed.
void LabelAsTheWindowDoes(CDorneDoc& document) {
  for (CRun* run : document.GetRuns()) {
    for (CDev* element : run->GetChainOrder()) {
      if (element->GetKind() == CDev::kAccessory) continue;
      auto length = std::make_unique<CAnnotation>(CAnnotation::kDimension);
      length->SetOwnerElement(element);
      length->SetText(std::to_string(element->GetBookedLength()));
      document.Annotations().Append(std::move(length));
      auto text = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
      text->SetOwnerElement(element);
      text->SetFlags(CAnnotation::kFlagAttached | 0x10);
      text->SetText("automatic");
      document.Annotations().Append(std::move(text));
    }
  }
}

// The window's label of an element of the edited run.
CAnnotation& WindowLabelOfEditedRun(CDorneDoc& document) {
  const CAnnotationList& list = document.Annotations();
  for (std::size_t i = list.Size(); i-- > 0;) {
    if (list.At(i)->GetText() == "automatic" && RecordOwner(*list.At(i)) == &EditedRun(document))
      return *list.At(i);
  }
  throw std::runtime_error("the edited run has no label of the window's");
}

// The first step after a design is opened meets the labels its window made since, listed
// after the reading's in the order they were made: the runs that stand alike are taken all
// the same, their annotations put where a reading puts them.
TEST_F(UndoAlikeRunsTest, TheFirstStepAfterOpeningTakesTheRunsTheWindowLabelled) {
  const std::vector<AlikeCase> cases = {
      {"a straight added to a run", AddStraightToEditedRun, AllButOne},
      {"a run renamed", RenameEditedRun, AllButOne},
      {"a label of the window's refreshed, unmarked",
       [](CDorneDoc& d) { WindowLabelOfEditedRun(d).SetText("refreshed"); }, AllButOne},
      {"a property of the design", [](CDorneDoc& d) { d.SetDocPropertyModified("Name", "edited"); },
       [](std::size_t before, std::size_t) { return before; }},
  };
  for (const AlikeCase& row : cases) {
    const auto document = RichDesignWithUndo();
    LabelAsTheWindowDoes(*document);
    ExpectStepsAsWholeReadings(*document, row);
  }
}

// An annotation linked to another run by an edit keeps that run's index in its record
// alone: taken as it is, it must come back linked by that index, as a reading links it.
TEST_F(UndoAlikeRunsTest, AnAnnotationTakenWithItsRunIsLinkedAsItsRecordSays) {
  const auto document = RichDesignWithUndo();
  CUndoManager& undo = document->GetUndo();
  CAnnotation& label = *AnnotationOfEditedRun(*document);
  CRun* other = document->GetRunAt(document->GetRunAt(0) == &EditedRun(*document) ? 1 : 0);
  label.SetFlags((label.GetFlags() & ~CAnnotation::kRunIndexMask) | CAnnotation::kFlagWithRun);
  label.SetLinkedRun(other);
  document->Annotations().RecountMentions();
  document->SetModifiedFlag(true);
  ASSERT_EQ(undo.SaveUndoState(kAction, true), 1);
  document->SetDocPropertyModified("Name", "edited");
  undo.PrepareSnapshotFile();
  ASSERT_EQ(undo.Undo(), 1);
  EXPECT_EQ(undo.RunsTakenAlikeAtLastStep(), document->GetRuns().size());
  ExpectAsAWholeRead(*document, undo, "undo");
}

// A run taken as it stood is known to stand as read at the next step, unless it was edited
// since: a run whose element moved in its list, its record the same, must be read again.
TEST_F(UndoAlikeRunsTest, ARunEditedAfterItWasTakenIsCheckedAgain) {
  const auto document = RichDesignWithUndo();
  CUndoManager& undo = document->GetUndo();
  ASSERT_EQ(undo.SaveUndoState(kAction, true), 1);
  RenameEditedRun(*document);
  undo.PrepareSnapshotFile();
  ASSERT_EQ(undo.Undo(), 1);
  ASSERT_EQ(undo.RunsTakenAlikeAtLastStep(), document->GetRuns().size() - 1);
  const CBytes taken = Save(*document);
  ASSERT_EQ(undo.SaveUndoState(kAction, true), 1);
  // A run taken at that step, not the one read.
  CRun& moved = *document->GetRunAt(document->GetRunAt(0) == &EditedRun(*document) ? 1 : 0);
  CDev* first = moved.GetDevices().front();
  moved.RemoveDevice(first);
  moved.AddDevice(first);
  ASSERT_NE(moved.GetDevices().front(), first);
  document->SetRunModified(moved);
  ASSERT_EQ(Save(*document), taken);  // the record is the same
  undo.PrepareSnapshotFile();
  ASSERT_EQ(undo.Undo(), 1);
  EXPECT_EQ(undo.RunsTakenAlikeAtLastStep(), document->GetRuns().size() - 1);
  ExpectAsAWholeRead(*document, undo, "undo after the move");
}

// Without the snapshot made ahead the design shown is not known to stand as any step's
// runs: the step is read whole.
TEST_F(UndoAlikeRunsTest, AStepReadsItsFileWholeUnlessTheShownDesignIsKnownToStand) {
  const auto document = RichDesignWithUndo();
  CUndoManager& undo = document->GetUndo();
  ASSERT_EQ(undo.SaveUndoState(kAction, true), 1);
  EditedRun(*document).SetPropValue("Name", "renamed");
  document->SetRunModified(EditedRun(*document));
  undo.PrepareSnapshotFile();
  // A label refreshed after the snapshot was made ahead: that snapshot no longer holds.
  AnnotationOfEditedRun(*document)->SetText("refreshed later");
  ASSERT_EQ(undo.Undo(), 1);
  EXPECT_EQ(undo.RunsTakenAlikeAtLastStep(), 0u);
  ExpectAsAWholeRead(*document, undo, "undo");
}

}  // namespace
