#include "model/undo/undo_document_test_base.h"

#include "model/annotation/annotation.h"
#include "model/annotation/annotation_label.h"
#include "model/annotation/annotation_list.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"
#include "platform/archive.h"

#include "../../../bench/model/bench_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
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

// Labels of each kind of owner, added before the first step: one attached to an element of
// the first run (drawn by the last pass), one of the second run, one of the design's own.
constexpr const char* kOnElement = "on an element";
constexpr const char* kOnRun = "on a run";
constexpr const char* kOwnLabel = "the design's own";

void AddLabels(CDorneDoc& document) {
  auto onElement = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
  onElement->SetOwnerElement(document.GetRunAt(0)->GetDevices().back());
  onElement->SetFlags(onElement->GetFlags() | CAnnotation::kFlagAttached | CAnnotation::kFlagDrawn);
  onElement->SetText(kOnElement);
  document.Annotations().Append(std::move(onElement));
  auto onRun = std::make_unique<CAnnotation>(CAnnotation::kRunInfo);
  onRun->SetOwnerRun(document.GetRunAt(1));
  onRun->SetText(kOnRun);
  document.Annotations().Append(std::move(onRun));
  auto own = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
  own->SetOwnerDocument();
  own->SetText(kOwnLabel);
  document.Annotations().Append(std::move(own));
}

// The annotation of that text.
CAnnotation& Labelled(CDorneDoc& document, const std::string& text) {
  for (std::size_t i = 0; i < document.Annotations().Size(); ++i) {
    if (document.Annotations().At(i)->GetText() == text) return *document.Annotations().At(i);
  }
  throw std::runtime_error("no annotation reads " + text);
}

CAnnotationLabel& LabelOnElement(CDorneDoc& document) {
  return static_cast<CAnnotationLabel&>(Labelled(document, kOnElement));
}

// A label of that kind appended to an element of the run, or to the run itself.
void Append(CDorneDoc& document, int run, bool toElement) {
  auto made = std::make_unique<CAnnotation>(toElement ? CAnnotation::kPosition : CAnnotation::kBom);
  if (toElement) made->SetOwnerElement(document.GetRunAt(run)->GetDevices().front());
  else made->SetOwnerRun(document.GetRunAt(run));
  document.Annotations().Append(std::move(made));
}

// A view's pass on the screen that draws what the last one drew, but `undrawn`.
void DrawAgain(CDorneDoc& document, const CAnnotation* undrawn) {
  const CAnnotationList& list = document.Annotations();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    CAnnotation& item = *list.At(i);
    if ((item.GetFlags() & CAnnotation::kFlagDrawn) != 0 && &item != undrawn)
      CAnnotationList::MarkDrawn(item);
  }
  list.EndDrawnPass();
}

struct CopyCase {
  const char* name;
  std::function<void(CDorneDoc&)> edit;
  int runsChanged;  // -1: the design was edited as a whole
};

// The first run's current element moved to the other end of its list, unmarked.
void AnotherCurrentElement(CDorneDoc& d) {
  CRun& run = *d.GetRunAt(0);
  run.SetCurrentElement(run.GetDevices().front() == run.GetCurrentElement()
                            ? run.GetDevices().back()
                            : run.GetDevices().front());
}

TEST_F(UndoRunCopiesTest, AStepCopiesTheRunsThatStandAndHoldsTheBytesOfAWholeWriting) {
  const std::vector<CopyCase> cases = {
      {"nothing changed", [](CDorneDoc&) {}, 0},
      {"an element of one run lengthened, the run marked",
       [](CDorneDoc& d) { Lengthen(d, 1, 1500); }, 1},
      {"two runs edited so", [](CDorneDoc& d) { Lengthen(d, 0, 900), Lengthen(d, 2, 1100); }, 2},
      {"another current element, unmarked", AnotherCurrentElement, 1},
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
      // Annotations as views, tools and dialogs change them, without a notice.
      {"an element's label moved", [](CDorneDoc& d) { LabelOnElement(d).SetOffset(40, -60); }, 1},
      {"an element's label placed by hand",
       [](CDorneDoc& d) {
         LabelOnElement(d).SetLabelPoint({100, 200, 300});
       },
       1},
      {"an element's label's colours",
       [](CDorneDoc& d) {
         LabelOnElement(d).SetFontColor(0x0000FF);
         LabelOnElement(d).SetBackground(0x00FF00);
       },
       1},
      {"an element's label's font",
       [](CDorneDoc& d) { LabelOnElement(d).SetFontText(LabelOnElement(d).GetFontText() + "1"); },
       1},
      {"a run's label's text", [](CDorneDoc& d) { Labelled(d, kOnRun).SetText("renamed"); }, 1},
      {"a run's label's flags",
       [](CDorneDoc& d) {
         CAnnotation& label = Labelled(d, kOnRun);
         label.SetFlags(label.GetFlags() ^ 0x4);
       },
       1},
      {"a label given the text it has", [](CDorneDoc& d) { Labelled(d, kOnRun).SetText(kOnRun); },
       0},
      {"the design's own label's text",
       [](CDorneDoc& d) { Labelled(d, kOwnLabel).SetText("retitled"); }, 0},
      {"a label added to an element", [](CDorneDoc& d) { Append(d, 2, true); }, 1},
      {"a label added to a run", [](CDorneDoc& d) { Append(d, 0, false); }, 1},
      {"a label of the design's own added",
       [](CDorneDoc& d) {
         auto own = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
         own->SetOwnerDocument();
         d.Annotations().Append(std::move(own));
       },
       0},
      {"an element's label deleted",
       [](CDorneDoc& d) { d.Annotations().Remove(&LabelOnElement(d)).reset(); }, 1},
      {"a run's label deleted",
       [](CDorneDoc& d) {
         const std::vector<const CAnnotation*> going{&Labelled(d, kOnRun)};
         d.Annotations().RemoveAll(going);
       },
       1},
      {"the design's own label deleted",
       [](CDorneDoc& d) { d.Annotations().Remove(&Labelled(d, kOwnLabel)).reset(); }, 0},
      {"a label moved to an element of another run",
       [](CDorneDoc& d) { LabelOnElement(d).SetOwnerElement(d.GetRunAt(2)->GetDevices().back()); },
       2},
      {"a run's label given to another run",
       [](CDorneDoc& d) { Labelled(d, kOnRun).SetOwnerRun(d.GetRunAt(2)); }, 2},
      {"the design's own label attached to an element",
       [](CDorneDoc& d) {
         CAnnotation& label = Labelled(d, kOwnLabel);
         label.SetFlags(label.GetFlags() | CAnnotation::kFlagAttached);
         label.SetOwnerElement(d.GetRunAt(1)->GetDevices().back());
       },
       1},
      {"a view's pass that draws what the one before drew",
       [](CDorneDoc& d) { DrawAgain(d, nullptr); }, 0},
      {"a view's pass that no longer draws an element's label",
       [](CDorneDoc& d) { DrawAgain(d, &LabelOnElement(d)); }, 1},
      {"the list of annotations turned round", [](CDorneDoc& d) { d.Annotations().Reverse(); }, -1},
  };
  for (const CopyCase& row : cases) {
    const auto document = RichDesignWithUndo();
    AddLabels(*document);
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

// The snapshot after an undo or a redo copies the runs that stand from the file the step
// read, which holds the design's bytes: whether the step read that file whole or took the
// shown design's runs that stood alike.
TEST_F(UndoRunCopiesTest, AStepAfterAnUndoOrARedoCopiesFromTheFileItRead) {
  const std::vector<CopyCase> cases = {
      {"nothing changed", [](CDorneDoc&) {}, 0},
      {"an element of one run lengthened, the run marked",
       [](CDorneDoc& d) { Lengthen(d, 1, 1500); }, 1},
      {"a run's label refreshed by a view, unmarked",
       [](CDorneDoc& d) { AnnotatedRun(d).second->SetText("refreshed"); }, 1},
      {"a label added to an element", [](CDorneDoc& d) { Append(d, 2, true); }, 1},
      {"another current element, unmarked", AnotherCurrentElement, 1},
      {"the view turned", [](CDorneDoc& d) { d.SetViewAngles(10, 20, 0), d.RebuildScene(); }, -1},
      {"a run added", [](CDorneDoc& d) { d.CreateRunForRange(), d.RebuildScene(); }, -1},
  };
  for (const CopyCase& row : cases) {
    for (const bool redo : {false, true}) {
      for (const bool madeAhead : {false, true}) {
        const std::string what = std::string(row.name) +
                                 (redo ? ", after a redo" : ", after an undo") +
                                 (madeAhead ? " taking runs alike" : " read whole");
        const auto document = RichDesignWithUndo();
        AddLabels(*document);
        CUndoManager& undo = document->GetUndo();
        ASSERT_EQ(undo.SaveUndoState(kAction, true), 1) << what;
        Lengthen(*document, 0, 1700);
        // The redo then reads the file made ahead of the undo, not the design it kept.
        if (redo) {
          undo.PrepareSnapshotFile();
          ASSERT_EQ(undo.Undo(), 1) << what;
        }
        if (madeAhead) undo.PrepareSnapshotFile();
        ASSERT_EQ(redo ? undo.Redo() : undo.Undo(), 1) << what;
        EXPECT_EQ(undo.RunsTakenAlikeAtLastStep() != 0, madeAhead) << what;
        row.edit(*document);
        const std::size_t runs = document->GetRuns().size();
        ASSERT_EQ(undo.SaveUndoState(kAction, true), 1) << what;
        const std::size_t copied = row.runsChanged < 0 ? 0 : runs - row.runsChanged;
        EXPECT_EQ(document->RunsCopiedAtLastSnapshot(), copied) << what;
        EXPECT_EQ(StepBytes(undo), Save(*document)) << what;
      }
    }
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
