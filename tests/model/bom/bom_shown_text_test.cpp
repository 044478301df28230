#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/bom/bom_shown_text.h"

namespace {

// Texts of every length a word compare meets (overlapping halves, one to four words, the
// library beyond) are equal exactly when the library finds them so, whichever byte differs.
TEST(BOMShownTextTest, TextsCompareAsTheLibraryComparesThem) {
  const std::string letters = "QDA63EF4SM             l=2500 and more than four words";
  for (std::size_t size = 0; size <= 40; ++size) {
    const std::string text = letters.substr(0, size);
    const std::string copy = text;  // another place in memory
    EXPECT_TRUE(SameShownText(text, copy)) << size;
    EXPECT_FALSE(SameShownText(text, letters.substr(0, size + 1))) << size;
    for (std::size_t at = 0; at < size; ++at) {
      std::string other = text;
      other[at] ^= 0x20;
      EXPECT_FALSE(SameShownText(text, other)) << size << " at " << at;
    }
  }
}

}  // namespace
