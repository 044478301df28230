#include "model/annotation/annotation_marks.h"

#include "model/annotation/annotation_label.h"
#include "model/annotation/annotation_list.h"
#include "model/element/dev.h"
#include "model/run/run.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <memory>
#include <vector>

namespace {

// Two runs of an element each, and a label on the first run's element in a list, settled
// as an undo snapshot's writing leaves them: a step copies a run's record unless the run
// is marked, so every change of what the file keeps of an annotation must mark the run
// that holds it, before and after the change.
struct CMarkedDesign {
  CMarkedDesign() {
    auto made = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
    made->SetOwnerElement(first);
    made->SetText("as drawn");
    label = static_cast<CAnnotationLabel*>(&list.Append(std::move(made)));
    list.Marks().ClearAll();
    look = list.Marks().Look();
  }
  // Whether anything was marked since the design was settled.
  bool Looked() { return list.Marks().Look() != look; }
  bool Marked(int run) const { return list.Marks().Marked(&runs[run]); }

  CRun runs[2];
  CDev* first = runs[0].NewElement();
  CDev* second = runs[1].NewElement();
  CAnnotationList list;
  CAnnotationLabel* label = nullptr;
  std::uint64_t look = 0;
};

struct MarkCase {
  const char* name;
  std::function<void(CAnnotationLabel&, CAnnotationList&, CRun& second, CDev& secondElement)> edit;
  bool first;   // the label's run marked
  bool second;  // the other run marked
};

TEST(AnnotationMarksTest, EveryChangeOfWhatTheFileKeepsMarksTheRunsThatHoldTheAnnotation) {
  using L = CAnnotationLabel;
  using A = CAnnotationList;
  const std::vector<MarkCase> cases = {
      {"its text", [](L& l, A&, CRun&, CDev&) { l.SetText("refreshed"); }, true, false},
      {"the text it has", [](L& l, A&, CRun&, CDev&) { l.SetText("as drawn"); }, false, false},
      {"its flags", [](L& l, A&, CRun&, CDev&) { l.SetFlags(l.GetFlags() ^ 4); }, true, false},
      {"the flags it has", [](L& l, A&, CRun&, CDev&) { l.SetFlags(l.GetFlags()); }, false, false},
      {"moved", [](L& l, A&, CRun&, CDev&) { l.SetOffset(10, -20); }, true, false},
      {"its label point",
       [](L& l, A&, CRun&, CDev&) {
         l.SetLabelPoint({1, 2, 3});
       },
       true, false},
      {"the label point it has", [](L& l, A&, CRun&, CDev&) { l.SetLabelPoint(l.GetLabelPoint()); },
       false, false},
      {"its font colour", [](L& l, A&, CRun&, CDev&) { l.SetFontColor(l.GetFontColor() ^ 0xFF); },
       true, false},
      {"its background",
       [](L& l, A&, CRun&, CDev&) { l.SetBackground(l.GetBackground() ^ 0xFF00); }, true, false},
      {"its opacity", [](L& l, A&, CRun&, CDev&) { l.SetOpaque(l.GetOpaque() ^ 1); }, true, false},
      {"its font", [](L& l, A&, CRun&, CDev&) { l.SetFontText(l.GetFontText() + ",1"); }, true,
       false},
      {"the size its font was measured at, which the file does not keep",
       [](L& l, A&, CRun&, CDev&) { l.SetCachedFontHeight(l.GetCachedFontHeight() + 3); }, false,
       false},
      {"linked to a run", [](L& l, A&, CRun& run, CDev&) { l.SetLinkedRun(&run); }, true, false},
      {"the fields of another record",
       [](L& l, A&, CRun&, CDev&) {
         CAnnotation other(CAnnotation::kText);
         l.TakeRecordFields(other);
       },
       true, false},
      {"moved to the other run's element",
       [](L& l, A&, CRun&, CDev& element) { l.SetOwnerElement(&element); }, true, true},
      {"given to the other run", [](L& l, A&, CRun& run, CDev&) { l.SetOwnerRun(&run); }, true,
       true},
      {"made the design's own", [](L& l, A&, CRun&, CDev&) { l.SetOwnerDocument(); }, true, false},
      {"the owner it has", [](L& l, A&, CRun&, CDev&) { l.SetOwnerElement(l.GetOwnerElement()); },
       false, false},
      {"taken out of the list", [](L& l, A& list, CRun&, CDev&) { list.Remove(&l).reset(); }, true,
       false},
      {"deleted with others",
       [](L& l, A& list, CRun&, CDev&) {
         const std::vector<const CAnnotation*> going{&l};
         list.RemoveAll(going);
       },
       true, false},
      {"another appended to the other run's element",
       [](L&, A& list, CRun&, CDev& element) {
         auto added = std::make_unique<CAnnotation>(CAnnotation::kPosition);
         added->SetOwnerElement(&element);
         list.Append(std::move(added));
       },
       false, true},
      {"a copy of it edited, in no list",
       [](L& l, A&, CRun&, CDev&) {
         CAnnotationLabel copy(l);
         copy.SetText("elsewhere");
         copy.SetOwnerRun(nullptr);
       },
       false, false},
  };
  for (const MarkCase& row : cases) {
    SCOPED_TRACE(row.name);
    CMarkedDesign design;
    row.edit(*design.label, design.list, design.runs[1], *design.second);
    EXPECT_EQ(design.Marked(0), row.first);
    EXPECT_EQ(design.Marked(1), row.second);
    EXPECT_EQ(design.Looked(), row.first || row.second);
    EXPECT_FALSE(design.list.Marks().All());
  }
}

// A view's pass on the screen sets the drawn bit, which the file keeps, of the labels it
// draws and clears it of the others: a pass that draws what the one before drew changes
// no record, one that draws a label more or less marks that label's run.
TEST(AnnotationMarksDrawnTest, APassMarksOnlyTheLabelsWhoseDrawnBitChanged) {
  struct PassCase {
    const char* name;
    bool drawsLabel;
    bool drawnBefore;
    bool marks;
  };
  const std::vector<PassCase> cases = {
      {"drawn again", true, true, false},
      {"left undrawn again", false, false, false},
      {"drawn now", true, false, true},
      {"no longer drawn", false, true, true},
  };
  for (const PassCase& row : cases) {
    SCOPED_TRACE(row.name);
    CMarkedDesign design;
    const std::uint32_t flags = design.label->GetFlags() & ~CAnnotation::kFlagDrawn;
    design.label->SetFlags(row.drawnBefore ? flags | CAnnotation::kFlagDrawn : flags);
    design.list.Marks().ClearAll();
    design.look = design.list.Marks().Look();
    if (row.drawsLabel) CAnnotationList::MarkDrawn(*design.label);
    design.list.EndDrawnPass();
    EXPECT_EQ((design.label->GetFlags() & CAnnotation::kFlagDrawn) != 0, row.drawsLabel);
    EXPECT_EQ(design.Marked(0), row.marks);
    EXPECT_EQ(design.Looked(), row.marks);
  }
}

// What changes the order of the list, or its annotations all at once, marks every run.
TEST(AnnotationMarksListTest, TheListTurnedRoundOrSwappedMarksEveryRun) {
  CMarkedDesign design;
  design.list.Reverse();
  EXPECT_TRUE(design.list.Marks().All());
  CMarkedDesign other;
  CAnnotationList empty;
  other.list.Swap(empty);
  EXPECT_TRUE(other.list.Marks().All());
  EXPECT_TRUE(empty.Marks().All());
  // The marks went with the annotations: the label swapped out marks the list it is in.
  empty.Marks().ClearAll();
  empty.At(0)->SetText("swapped");
  EXPECT_TRUE(empty.Marks().Marked(&other.runs[0]));
  EXPECT_FALSE(other.list.Marks().Marked(&other.runs[0]));
}

// The marks keep a few thousand runs: past those, every run counts as marked, which costs
// a whole writing but never a wrong step.
TEST(AnnotationMarksListTest, MoreRunsMarkedThanTheMarksKeepMarkEveryRun) {
  struct CountCase {
    std::size_t runs;
    bool all;
  };
  for (const CountCase row : {CountCase{1, false}, CountCase{2000, false}, CountCase{3000, true}}) {
    SCOPED_TRACE(row.runs);
    std::vector<CRun> runs(row.runs);
    CAnnotationList list;
    for (CRun& run : runs) {
      auto made = std::make_unique<CAnnotation>(CAnnotation::kBom);
      made->SetOwnerRun(&run);
      list.Append(std::move(made));
    }
    list.Marks().ClearAll();
    for (std::size_t i = 0; i < list.Size(); ++i) list.At(i)->SetText("refreshed");
    EXPECT_EQ(list.Marks().All(), row.all);
    if (row.all) continue;
    for (const CRun& run : runs) EXPECT_TRUE(list.Marks().Marked(&run));
    EXPECT_FALSE(list.Marks().Marked(nullptr));
  }
}

}  // namespace

namespace {

// The runs that hold the annotations, worked out once and then followed as annotations come
// and go, must be what a look at each annotation gives: an undo step passes the annotations
// of the runs it copies by them.
TEST(AnnotationRunsHoldingTest, TheRunsFollowedAreThoseEachAnnotationNames) {
  std::mt19937 random(7);
  CRun runs[3];
  std::vector<CDev*> elements;
  for (CRun& run : runs)
    for (int i = 0; i < 4; ++i) elements.push_back(run.NewElement());
  auto any = [&random](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };
  CAnnotationList list;
  auto append = [&] {
    auto made = std::make_unique<CAnnotation>(CAnnotation::kPosition);
    const std::size_t owner = any(elements.size() + 4);
    if (owner < elements.size()) made->SetOwnerElement(elements[owner]);
    else if (owner < elements.size() + 3) made->SetOwnerRun(&runs[owner - elements.size()]);
    list.Append(std::move(made));
  };
  for (int i = 0; i < 40; ++i) append();
  for (int step = 0; step < 400; ++step) {
    list.RunsHolding();
    const std::size_t what = any(6);
    if (what <= 1) {
      append();
    } else if (what == 2 && list.Size() > 0) {
      list.Remove(list.At(any(list.Size()))).reset();
    } else if (what == 3 && list.Size() > 1) {
      const std::vector<const CAnnotation*> going{list.At(any(list.Size())),
                                                  list.At(any(list.Size()))};
      list.RemoveAll(going);
    } else if (what == 4 && list.Size() > 0) {
      list.At(any(list.Size()))->SetOwnerElement(elements[any(elements.size())]);
    } else if (what == 5) {
      list.RemoveElementAnnotations(*elements[any(elements.size())], false);
    }
    std::vector<const CRun*> literal;
    for (std::size_t i = 0; i < list.Size(); ++i)
      literal.push_back(CAnnotationMarks::RunHolding(*list.At(i)));
    ASSERT_EQ(list.RunsHolding(), literal) << "step " << step;
  }
}

}  // namespace
