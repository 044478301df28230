/*
 * Checks which automatic annotations a refresh makes, keeps and drops: one title block, branch
 * dimensions on straights, length dimensions that follow build state and the dimension setting, no
 * position marks for accessory records, the later of two duplicates, dragged branch labels, and
 * user texts. It also checks that refreshing all runs at once ends like refreshing them one by
 * one, and it tests ConnectionTextValues on its own. The fixture builds a two-run scene, and
 * Refresh updates every run's annotations through UpdateTitleBlock with the fixture's label
 * settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "app/app_settings.h"
#include "layout_scene.h"
#include "model/annotation/annotation_label.h"
#include "model/annotation/annotation_list.h"
#include "model/bom/bom_grid.h"
#include "model/element/dev.h"
#include "model/document/dorne_doc.h"
#include "model/run/run.h"
#include "view/annotation_update.h"

namespace {

int CountKind(const CAnnotationList& list, int kind) {
  int count = 0;
  for (std::size_t i = 0; i < list.Size(); ++i) count += list.At(i)->GetKind() == kind ? 1 : 0;
  return count;
}

class AnnotationUpdateTest : public ::testing::Test {
 protected:
  // Two runs; each gives three straights, so per-run counts below come in threes.
  void SetUp() override { m_document = BuildLayoutScene(2, 4); }
  CAnnotationList& List() { return m_document->Annotations(); }
  void Refresh() { UpdateTitleBlock(*m_document, m_slots); }

  std::unique_ptr<CDorneDoc> m_document;
  CLabelStyleSlots m_slots = CAppSettings().labels;
};

TEST_F(AnnotationUpdateTest, TheTitleBlockIsMadeOnceAndEachStraightGetsItsBranchDimension) {
  // Refreshing twice shows that a second refresh makes no further title block.
  Refresh();
  Refresh();
  EXPECT_EQ(CountKind(List(), CAnnotation::kTitleBlock), 1);
  // Two runs of an end and three straights: every straight has an element behind it.
  EXPECT_EQ(CountKind(List(), CAnnotation::kBranch), 6);
  EXPECT_EQ(CountKind(List(), CAnnotation::kDimension), 0) << "no run is built";
  for (std::size_t i = 0; i < List().Size(); ++i) {
    const CAnnotation& a = *List().At(i);
    if (a.GetKind() == CAnnotation::kTitleBlock) {
      EXPECT_EQ(a.GetOffset()[0], 2000);
    }
    if (a.GetKind() == CAnnotation::kBranch) {
      // The refresh gives each branch dimension a label point, so none is left unset.
      EXPECT_FALSE(a.IsLabelPointUnset());
    }
  }
}

TEST_F(AnnotationUpdateTest, LengthDimensionsFollowTheRunsBuildState) {
  CRun* run = m_document->GetRuns().front();
  // Building run 0 gives one length dimension per straight, 3 in all. Unbuilding it drops them
  // while the branch dimensions stay.
  run->SetPartsState(1);
  Refresh();
  EXPECT_EQ(CountKind(List(), CAnnotation::kDimension), 3);
  run->SetPartsState(0);
  Refresh();
  EXPECT_EQ(CountKind(List(), CAnnotation::kDimension), 0);
  EXPECT_EQ(CountKind(List(), CAnnotation::kBranch), 6) << "branch dimensions stay";
  // Setting the dimension slot's flags to 1 shows length dimensions on built and unbuilt runs
  // alike: 3 straights on each of 2 runs makes 6.
  m_slots[kLabelDimension].flags = 1;
  Refresh();
  EXPECT_EQ(CountKind(List(), CAnnotation::kDimension), 6) << "shown on every run";
}

// A run's accessory records (fixings and the like) are on its bill but nowhere in the
// drawing: no mark is made for them, and one left from before goes at the next refresh,
// while the pieces of the same bill keep theirs.
TEST_F(AnnotationUpdateTest, AccessoryRecordsCarryNoPositionMark) {
  // Position marks are switched on, so a piece of the bill gets a mark once it has a held
  // quantity.
  m_slots[kLabelPosition].flags = 1;
  CRun& run = *m_document->GetRuns().front();
  ASSERT_EQ(run.AddAccessoryParts(-1, 3, "FIXING-KIT"), 1);
  CDev* record = run.GetDevices().back();
  ASSERT_EQ(record->GetKind(), CDev::kAccessory);
  // The straight at chain index 1 is given a held quantity, so it is the one element expected to
  // carry exactly one mark.
  const CDev* straight = run.GetChainOrder().at(1);
  ASSERT_TRUE(run.GetBOM().AddHeldQuantity(straight->GetReference(), 1));
  Refresh();
  const auto marksOf = [this](const CDev* owner) {
    int count = 0;
    for (std::size_t i = 0; i < List().Size(); ++i) {
      const CAnnotation& a = *List().At(i);
      count += a.GetKind() == CAnnotation::kPosition && a.GetOwnerElement() == owner ? 1 : 0;
    }
    return count;
  };
  EXPECT_EQ(marksOf(record), 0);
  EXPECT_EQ(marksOf(straight), 1);
  // A mark placed by hand on the accessory record must be dropped at the next refresh, while the
  // straight keeps its single mark.
  auto left = std::make_unique<CAnnotation>(CAnnotation::kPosition);
  left->SetOwnerElement(record);
  List().Append(std::move(left));
  Refresh();
  EXPECT_EQ(marksOf(record), 0);
  EXPECT_EQ(marksOf(straight), 1);
}

TEST_F(AnnotationUpdateTest, OfTwoDimensionsOfOneElementTheLaterSurvives) {
  // Dimensions are shown on every run, so element 2 already has one before the extra one is
  // appended after it in the list.
  m_slots[kLabelDimension].flags = 1;
  Refresh();
  CDev* element = m_document->GetRuns().front()->GetChainOrder().at(2);
  auto extra = std::make_unique<CAnnotation>(CAnnotation::kDimension);
  extra->SetOwnerElement(element);
  const CAnnotation* later = &List().Append(std::move(extra));
  Refresh();
  int owned = 0;
  for (std::size_t i = 0; i < List().Size(); ++i) {
    const CAnnotation* a = List().At(i);
    if (a->GetKind() != CAnnotation::kDimension || a->GetOwnerElement() != element) continue;
    ++owned;
    EXPECT_EQ(a, later);
  }
  EXPECT_EQ(owned, 1);
}

TEST_F(AnnotationUpdateTest, ADraggedBranchLabelKeepsItsPlaceUntilTheLengthChanges) {
  Refresh();
  CDev* element = m_document->GetRuns().front()->GetChainOrder().at(2);
  CAnnotation* branch = nullptr;
  for (std::size_t i = 0; i < List().Size(); ++i)
    if (List().At(i)->GetKind() == CAnnotation::kBranch &&
        List().At(i)->GetOwnerElement() == element)
      branch = List().At(i);
  ASSERT_NE(branch, nullptr);
  const C3DPoint dragged(1, 2, 3);
  // A point set by hand counts as dragged and survives a refresh as long as the element's length
  // is unchanged.
  branch->SetLabelPoint(dragged);
  Refresh();
  EXPECT_EQ(branch->GetLabelPoint(), dragged);
  // A new booked length makes the refresh place the label again, so the dragged point is replaced.
  element->SetBookedLength(1500);
  Refresh();
  EXPECT_NE(branch->GetLabelPoint(), dragged);
}

TEST_F(AnnotationUpdateTest, UserTextsOnAnElementAreLeftAlone) {
  CDev* element = m_document->GetRuns().front()->GetChainOrder().at(1);
  auto note = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
  note->SetOwnerElement(element);
  // Flagged as attached by the user, the text is not treated as an automatic annotation, so the
  // refresh keeps it.
  note->SetFlags(CAnnotation::kFlagAttached | CAnnotation::kFlagUserAttached);
  const CAnnotation* kept = &List().Append(std::move(note));
  Refresh();
  EXPECT_TRUE(List().Contains(kept));
}

// Each annotation of the list but the title block, in order: its kind, which run's element or run
// owns it, its text and its place.
std::vector<std::string> Listing(const CDorneDoc& document) {
  const std::vector<CRun*> runs = document.GetRuns();
  // The owner is named by run index, or by run index and position in that run's chain. An
  // annotation owned by neither gives "none", so owners are compared by position and not by
  // pointer across the two documents.
  const auto owner = [&runs](const CAnnotation& a) {
    for (std::size_t r = 0; r < runs.size(); ++r) {
      if (a.GetOwnerRun() == runs[r]) return "run " + std::to_string(r);
      const std::vector<CDev*> chain = runs[r]->GetChainOrder();
      const auto found = std::find(chain.begin(), chain.end(), a.GetOwnerElement());
      if (found != chain.end())
        return "run " + std::to_string(r) + " element " + std::to_string(found - chain.begin());
    }
    return std::string("none");
  };
  std::vector<std::string> listing;
  const CAnnotationList& list = document.Annotations();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const CAnnotation& a = *list.At(i);
    if (a.GetKind() == CAnnotation::kTitleBlock) continue;
    // Kind, owner, text and offset all go into one string, so a difference in any of them, or in
    // list order, makes the two listings differ.
    listing.push_back(std::to_string(a.GetKind()) + " " + owner(a) + " '" + a.GetText() + "' " +
                      std::to_string(a.GetOffset()[0]) + "," + std::to_string(a.GetOffset()[1]));
  }
  return listing;
}

// The runs of a large layout are refreshed side by side on the threads; the list must end
// as refreshing them one by one leaves it, made and dropped annotations alike.
TEST(AnnotationUpdateOfManyRunsTest, EndsAsTheRunsRefreshedOneByOne) {
  constexpr int kRuns = 24;
  // Two identical documents receive the same changes, one refreshed through UpdateTitleBlock and
  // the other run by run.
  std::array<std::unique_ptr<CDorneDoc>, 2> documents{BuildLayoutScene(kRuns, 6),
                                                      BuildLayoutScene(kRuns, 6)};
  CLabelStyleSlots slots = CAppSettings().labels;
  const auto refreshBoth = [&] {
    UpdateTitleBlock(*documents[0], slots);
    const std::vector<CRun*> runs = documents[1]->GetRuns();
    // Counts r down from the last run to 0; the test in r-- > 0 stops before the unsigned index
    // would wrap. The reversed order also shows that the order of runs does not change the result.
    for (std::size_t r = runs.size(); r-- > 0;)
      UpdateRunAnnotations(*documents[1], *runs[r], slots);
  };
  for (auto& document : documents) {
    // Every third run is built and every second run is catalogued, so the runs differ in which
    // annotations they get.
    for (std::size_t r = 0; r < kRuns; r += 3) document->GetRuns()[r]->SetPartsState(1);
    // Runs with a catalogue get their tables and labels between their elements' annotations.
    for (std::size_t r = 0; r < kRuns; r += 2) document->GetRuns()[r]->SetCatalog("QDA");
  }
  refreshBoth();
  // More than 24 times 6 = 144 annotations, so the listings compared hold more than a trivial
  // list.
  ASSERT_GT(documents[0]->Annotations().Size(), static_cast<std::size_t>(kRuns * 6));
  EXPECT_EQ(Listing(*documents[0]), Listing(*documents[1]));
  // Then lengths change, some runs are unbuilt and length dimensions shown everywhere.
  for (auto& document : documents) {
    for (std::size_t r = 0; r < kRuns; r += 2) {
      // Even runs get a new length on chain element 2 and are unbuilt. Together with the dimension
      // setting this makes the second refresh both add and drop annotations.
      document->GetRuns()[r]->GetChainOrder().at(2)->SetBookedLength(1234);
      document->GetRuns()[r]->SetPartsState(0);
    }
  }
  slots[kLabelDimension].flags = 1;
  refreshBoth();
  EXPECT_EQ(Listing(*documents[0]), Listing(*documents[1]));
}

TEST(ConnectionTextValuesTest, UnsetBoxesShowNoValues) {
  const struct {
    const char* guards;
    CConnectionBoxValues box;
    bool fromBack;
    std::optional<std::array<int, 3>> values;
  } rows[] = {
      {"a set box", {300, 200, 100, 10, 20, 30}, false, std::array<int, 3>{160, 80, 30}},
      {"measured from the back",
       {300, 200, 100, 10, 20, 30},
       true,
       std::array<int, 3>{160, 80, 70}},
      {"halves truncate toward zero",
       {301, 201, 0, -1, 0, 0},
       false,
       std::array<int, 3>{149, 100, 0}},
      {"no width", {0, 200, 100, 10, 20, 30}, false, std::nullopt},
      {"the unset x offset", {300, 200, 100, -157869, 20, 30}, false, std::nullopt},
  };
  for (const auto& row : rows)
    EXPECT_EQ(ConnectionTextValues(row.box, row.fromBack), row.values) << row.guards;
}

}  // namespace
