#include "grid/cell_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Texts on both sides of the 15 characters kept in place, each replaced by each: a text
// moving between its place and a block of its own keeps every character, and a copy is
// its own.
TEST(CellTextTest, TextsInPlaceAndFarReplaceEachOtherAndCopyWhole) {
  const std::string texts[] = {"",
                               "7",
                               std::string(15, 'a'),
                               std::string(16, 'b'),
                               "line one\nline two, longer",
                               std::string("a\0b", 3)};
  for (const std::string& first : texts) {
    for (const std::string& second : texts) {
      SCOPED_TRACE(first + "|" + second);
      CCellText text(first);
      EXPECT_EQ(text.View(), first);
      CCellText copy(text);
      text.Assign(second);
      EXPECT_EQ(text.View(), second);
      EXPECT_EQ(copy.View(), first);
      copy = text;
      EXPECT_EQ(copy.View(), second);
    }
  }
}

TEST(CellTextTest, ATextAssignedFromItselfIsKept) {
  for (const std::string& original : {std::string("short"), std::string(40, 'x')}) {
    CCellText text(original);
    text.Assign(text.View());
    EXPECT_EQ(text.View(), original);
    text.Assign(text.View().substr(2, 3));
    EXPECT_EQ(text.View(), original.substr(2, 3));
    const CCellText& same = text;
    text = same;
    EXPECT_EQ(text.View(), original.substr(2, 3));
  }
}

}  // namespace
