#include "model/bom/bom_line_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct LineRow {
  std::string reference;
  int row;
};

// The lines are found by their keys, read from the lines themselves: trimmed, and on a
// total page cut at the group suffix; the smallest row within the range wins.
TEST(BOMLineIndexTest, ALineIsFoundByItsKeyWithinTheRows) {
  const std::vector<LineRow> rows = {
      {"SR-100", 1}, {"  SR-100 ", 4}, {"SR-200 \nGroup=2", 2}, {"SR-200", 6}, {"EL-9", 3}};
  struct Case {
    const char* guards;
    bool cut;
    const char* text;
    int first;
    int last;
    int found;  // the row found, 0 for none
  };
  const std::vector<Case> cases = {
      {"blanks around the reference", false, " SR-100", 0, 9, 1},
      {"the range leaves the first out", false, "SR-100", 2, 9, 4},
      {"no line within the range", false, "EL-9", 4, 9, 0},
      {"a suffix kept where it is not cut", false, "SR-200", 0, 9, 6},
      {"a suffix cut on a total page", true, "SR-200", 0, 9, 2},
      {"a text with a suffix cut as the lines are", true, "SR-200 \nGroup=7", 3, 9, 6},
      {"an unknown reference", false, "SR-300", 0, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    std::vector<std::unique_ptr<CBOMLine>> lines;
    CBOMLineIndex index;
    index.SetCutsGroupSuffix(c.cut);
    for (const LineRow& row : rows) {
      lines.push_back(std::make_unique<CBOMLine>());
      lines.back()->reference = row.reference;
      lines.back()->row = row.row;
      index.InsertNew(*lines.back());
    }
    const CBOMLine* found = index.Find(c.text, c.first, c.last);
    EXPECT_EQ(found != nullptr ? found->row : 0, c.found);
  }
}

TEST(BOMLineIndexTest, AnErasedLineIsFoundNoMoreAndALineGoesInOnce) {
  CBOMLine first;
  first.reference = "SR-100";
  first.row = 1;
  CBOMLine second;
  second.reference = "SR-100";
  second.row = 2;
  CBOMLineIndex index;
  index.Insert(first);
  index.Insert(first);
  index.Insert(second);
  index.Erase(first);
  EXPECT_EQ(index.Find("SR-100", 0, 9), &second);
  index.Erase(second);
  EXPECT_EQ(index.Find("SR-100", 0, 9), nullptr);
}

// Lines of a few keys go in and out at random, past the table's growth, and each look-up
// gives what a walk over the lines indexed gives: an erased line must leave the lines that
// had probed past it findable.
TEST(BOMLineIndexTest, LooksUpAsAWalkOverTheIndexedLinesAfterRandomChanges) {
  std::mt19937 random(7);
  std::vector<std::unique_ptr<CBOMLine>> lines;
  for (int i = 0; i < 400; ++i) {
    lines.push_back(std::make_unique<CBOMLine>());
    lines.back()->reference = "R-" + std::to_string(random() % 40);
    lines.back()->row = i;
  }
  std::vector<bool> indexed(lines.size(), false);
  CBOMLineIndex index;
  for (int step = 0; step < 4000; ++step) {
    const std::size_t i = random() % lines.size();
    if (indexed[i]) index.Erase(*lines[i]);
    else index.Insert(*lines[i]);
    indexed[i] = !indexed[i];
    const std::string text = "R-" + std::to_string(random() % 40);
    const int first = static_cast<int>(random() % 400);
    const CBOMLine* walked = nullptr;
    for (std::size_t j = 0; j < lines.size(); ++j) {
      if (indexed[j] && lines[j]->reference == text && lines[j]->row >= first && walked == nullptr)
        walked = lines[j].get();
    }
    ASSERT_EQ(index.Find(text, first, 399), walked) << "step " << step;
  }
}

}  // namespace
