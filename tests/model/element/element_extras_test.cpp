#include "model/element/element_extras.h"

#include "model/element/dev.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An element's rare fields, held apart from it: a copy takes them.
TEST(ElementExtrasTest, ACopyOfAnElementTakesItsTextsAndSuffix) {
  struct Case {
    const char* guards;
    std::string comment;
    std::string calibre;
    std::int32_t suffix;
  };
  const std::vector<Case> cases = {
      {"none set", "", "", 0},
      {"a comment alone", "near the door", "", 0},
      {"a calibre with its suffix", "", "63", 7},
      {"a suffix without a calibre", "", "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    CDev element;
    element.SetComment(c.comment);
    element.SetCalibre(c.calibre);
    element.SetCalibreSuffix(c.suffix);
    const CDev copy(element);
    EXPECT_EQ(copy.GetComment(), c.comment);
    EXPECT_EQ(copy.GetCalibre(), c.calibre);
    EXPECT_EQ(copy.GetCalibreSuffix(), c.suffix);
  }
}

}  // namespace
