#include "model/bom/bom_line_index.h"

#include <gtest/gtest.h>

#include <memory>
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

}  // namespace
