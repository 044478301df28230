// After an edit the annotation list is put in the order a reading of the design gives it,
// so that the design shows, label over label, what it shows once saved and opened again.

#include "model/document/dorne_doc_test_support.h"

#include "model/annotation/annotation_label.h"
#include "model/annotation/annotation_list.h"
#include "model/annotation/annotation_marks.h"
#include "model/element/dev.h"
#include "model/run/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each annotation of the list, in its order: what it is, whose it is (the run by its
// place, the element by the end of its record in the run's) and what it says.
std::vector<std::string> Listing(const CDorneDoc& document) {
  std::vector<std::string> lines;
  const CAnnotationList& list = document.Annotations();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const CAnnotation& annotation = *list.At(i);
    std::string line = std::to_string(annotation.GetKind()) + " owner " +
                       std::to_string(static_cast<int>(annotation.GetOwnerKind()));
    if (const CRun* run = CAnnotationMarks::RunHolding(annotation)) {
      line += " run " + std::to_string(document.FindRunIndex(run));
      const std::vector<const CDev*> ends = run->RecordEndsAsWritten();
      const auto at = std::find(ends.begin(), ends.end(), annotation.GetOwnerElement());
      if (at != ends.end()) line += " record " + std::to_string(at - ends.begin());
    }
    line += " '" + annotation.GetText() + "' " + std::to_string(annotation.GetOffset()[0]) + "," +
            std::to_string(annotation.GetOffset()[1]);
    lines.push_back(std::move(line));
  }
  return lines;
}

// A text label of the owner the setter gives, appended to the list.
void AppendText(CDorneDoc& document, const std::string& text,
                const std::function<void(CAnnotation&)>& setOwner) {
  auto label = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
  setOwner(*label);
  label->SetText(text);
  label->SetOffset(static_cast<std::int32_t>(text.size()), 7);
  document.Annotations().Append(std::move(label));
}

CDev* MiddleElement(CRun& run) {
  const std::vector<CDev*> chain = run.GetChainOrder();
  return chain.empty() ? nullptr : chain[chain.size() / 2];
}

class AnnotationFileOrderTest : public DorneDocTestBase {};

TEST_F(AnnotationFileOrderTest, AfterEachEditTheListIsTheOneAReadingGives) {
  struct CCase {
    const char* edit;
    std::function<void(CDorneDoc&)> make;
  };
  const CCase cases[] = {
      {"texts added on elements, runs, the design and the totals page",
       [](CDorneDoc& document) {
         for (CRun* run : document.GetRuns()) {
           AppendText(document, "run", [run](CAnnotation& a) { a.SetOwnerRun(run); });
           CDev* element = MiddleElement(*run);
           AppendText(document, "middle",
                      [element](CAnnotation& a) { a.SetOwnerElement(element); });
         }
         AppendText(document, "design", [](CAnnotation& a) { a.SetOwnerDocument(); });
         AppendText(document, "totals", [](CAnnotation& a) { a.SetOwnerTotalsPage(); });
       }},
      {"the owners' annotations shuffled, then their owners changed in place",
       [](CDorneDoc& document) {
         CAnnotationList& list = document.Annotations();
         std::vector<std::uint32_t> order(list.Size());
         for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
         // Each owner's annotations keep their order among themselves, as a reading does.
         const auto owner = [&list](std::uint32_t i) {
           const CAnnotation& a = *list.At(i);
           const void* of = a.GetOwnerElement() != nullptr
                                ? static_cast<const void*>(a.GetOwnerElement())
                                : a.GetOwnerRun();
           return std::hash<const void*>()(of) * 0x9E3779B97F4A7C15ull;
         };
         std::stable_sort(order.begin(), order.end(),
                          [&](std::uint32_t a, std::uint32_t b) { return owner(a) < owner(b); });
         list.Reorder(order);
         list.RecountMentions();
       }},
      {"texts on both ends of each run put in order, then the runs turned end for end",
       [](CDorneDoc& document) {
         for (CRun* run : document.GetRuns()) {
           const std::vector<CDev*> chain = run->GetChainOrder();
           for (CDev* end : {chain.front(), chain.back()})
             AppendText(document, "end", [end](CAnnotation& a) { a.SetOwnerElement(end); });
         }
         document.SetModifiedFlag(true);
         ASSERT_TRUE(document.PutAnnotationsInFileOrder());
         bool turned = false;
         for (CRun* run : document.GetRuns()) {
           const std::vector<const CDev*> before = run->RecordEndsAsWritten();
           run->Reverse();
           turned = turned || run->RecordEndsAsWritten() != before;
         }
         ASSERT_TRUE(turned);
       }},
      {"a run removed, a text on the last",
       [](CDorneDoc& document) {
         document.RemoveRun(document.GetRunAt(0)).reset();
         document.SetModifiedFlag(true);
         CRun* run = document.GetRunAt(document.GetRunCount() - 1);
         AppendText(document, "last", [run](CAnnotation& a) { a.SetOwnerRun(run); });
       }},
  };
  const std::vector<std::uint8_t> bytes = Save(*RichDocument());
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.edit);
    auto document = Load(bytes);
    ASSERT_FALSE(document->Annotations().Size() == 0);
    c.make(*document);
    const std::vector<std::uint8_t> edited = Save(*document);
    document->PutAnnotationsInFileOrder();
    // Only the places in the list move: the file is the same.
    EXPECT_EQ(Save(*document), edited);
    EXPECT_EQ(Listing(*document), Listing(*Load(edited)));
    EXPECT_FALSE(document->PutAnnotationsInFileOrder()) << "nothing moves twice";
  }
}

}  // namespace
