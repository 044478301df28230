#include "model/undo/undo_document_test_base.h"

#include "model/annotation/annotation.h"
#include "model/annotation/annotation_label.h"
#include "model/annotation/annotation_list.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"

#include "../../../bench/model/bench_document.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using CBytes = std::vector<std::uint8_t>;

// A delete marks only the run it took elements from: the step after it copies the other
// runs' records from the step before, and its file must hold, byte for byte, what a whole
// writing gives; the annotations, ordered again for that run alone, must stand as an
// ordering of every run leaves them.
class UndoDeleteCopiesTest : public UndoDocumentTestBase {
 protected:
  UndoDeleteCopiesTest() : UndoDocumentTestBase("undo-delete-copies") {}

  static CBytes StepBytes(CUndoManager& undo) {
    undo.WaitForFiles();
    const std::string text = ReadWholeFile(undo.GetRecord(undo.GetLast()).path);
    return {text.begin(), text.end()};
  }
};

constexpr int kAction = 32862;
constexpr int kEditedRun = 1;

// The element of the edited run at that index of its list (the bench run's chain: its end,
// straights, a tee every 50 elements with a branch of five straights).
CDev* ElementOf(CDorneDoc& document, int run, std::size_t index) {
  return document.GetRunAt(run)->GetDevices().at(index);
}

// A label owned by an element of another run that ends at the edited run's element: the
// delete takes it out of the record of the run that holds it.
void DimensionFromAnotherRun(CDorneDoc& document, std::size_t endingAt) {
  auto label = std::make_unique<CAnnotationLabel>(CAnnotation::kDistance);
  label->SetOwnerElement(ElementOf(document, 2, 30));
  label->SetEnd(0, ElementOf(document, 2, 30));
  label->SetEnd(1, ElementOf(document, kEditedRun, endingAt));
  document.Annotations().Append(std::move(label));
}

struct DeleteCase {
  const char* name;
  bool built;                                // the edited run's parts built first
  std::function<void(CDorneDoc&)> annotate;  // before the first step
  std::size_t selected;                      // index in the edited run's list
  // The runs written anew; -1: not counted, as the bill's rebuild after the delete of
  // built parts numbers every run's bill anew, which the step then writes again.
  int runsChanged;
};

std::vector<const CAnnotation*> ListOrder(const CAnnotationList& list) {
  std::vector<const CAnnotation*> order;
  for (std::size_t i = 0; i < list.Size(); ++i) order.push_back(list.At(i));
  return order;
}

TEST_F(UndoDeleteCopiesTest, ADeleteCopiesTheOtherRunsAndHoldsTheBytesOfAWholeWriting) {
  const std::vector<DeleteCase> cases = {
      {"a straight takes the line beyond it", false, [](CDorneDoc&) {}, 180, 1},
      {"a branch's last straight", false, [](CDorneDoc&) {}, 155, 1},
      {"a tee takes its branch and the line beyond", false, [](CDorneDoc&) {}, 150, 1},
      {"an element where another run's dimension ends", false,
       [](CDorneDoc& d) { DimensionFromAnotherRun(d, 190); }, 180, 2},
      {"a straight of a built run: its parts go too", true, [](CDorneDoc&) {}, 180, -1},
      {"a tee of a built run, another run's dimension beyond", true,
       [](CDorneDoc& d) { DimensionFromAnotherRun(d, 195); }, 150, -1},
  };
  for (const DeleteCase& row : cases) {
    SCOPED_TRACE(row.name);
    const auto document = BuildBenchDocument(3, m_folder.Folder());
    document->SetCurrentRun(document->GetRunAt(kEditedRun));
    if (row.built) {
      document->GetRunAt(kEditedRun)->RebuildParts(0);
      ASSERT_NE(document->GetRunAt(kEditedRun)->GetPartsState(), 0);
    }
    row.annotate(*document);
    document->RebuildScene();
    Save(*document);
    CUndoManager& undo = document->GetUndo();
    ASSERT_EQ(undo.SaveUndoState(kAction, true), 1);
    CDev* selected = ElementOf(*document, kEditedRun, row.selected);
    ASSERT_EQ(selected->SelectElement(true, selected->GetBox(CDev::kBodySlot)), 1);
    const std::size_t before = document->GetRunAt(kEditedRun)->GetDevices().size();
    bool removed = false;
    ASSERT_EQ(document->DeleteCurrentElement(&removed), 1);
    ASSERT_TRUE(removed);
    EXPECT_LT(document->GetRunAt(kEditedRun)->GetDevices().size(), before);

    // Ordered for the runs marked, then for the whole list: nothing moves.
    document->PutAnnotationsInFileOrder();
    const std::vector<const CAnnotation*> ordered = ListOrder(document->Annotations());
    document->Annotations().RecountMentions();
    document->PutAnnotationsInFileOrder();
    EXPECT_EQ(ListOrder(document->Annotations()), ordered);

    ASSERT_EQ(undo.SaveUndoState(kAction, true), 1);
    if (row.runsChanged >= 0) {
      EXPECT_EQ(document->RunsCopiedAtLastSnapshot(),
                document->GetRuns().size() - static_cast<std::size_t>(row.runsChanged));
    }
    EXPECT_EQ(StepBytes(undo), Save(*document));
  }
}

}  // namespace
