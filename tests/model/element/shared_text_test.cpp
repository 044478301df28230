/*
 * Checks that CSharedTextPool::Share hands out CSharedText values where equal texts point to one
 * string and different texts stay apart. The strings must also live on after the pool is
 * destroyed. Sharing is counted by the distinct addresses of str(). A second test checks that
 * copying, assigning, resetting and self-assigning a CSharedText each keep the right text.
 */
#include "model/element/shared_text.h"

#include "model/element/shared_text_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

TEST(SharedTextPoolTest, EqualTextsShareOneAndOutliveThePool) {
  struct Case {
    const char* guards;
    std::vector<std::string> texts;
    std::size_t distinct;
  };
  std::vector<std::string> many;  // more than the pool keeps: each still its own text
  for (int i = 0; i < 2000; ++i) many.push_back("REF-" + std::to_string(i));
  const std::vector<Case> cases = {
      {"one text repeated is held once", {"S-1", "S-1", "S-1"}, 1},
      {"texts beyond the pool's room", many, many.size()},
      {"texts that differ stay apart", {"S-1", "S-2", "S-1 "}, 3},
      {"the empty text and a long one", {"", std::string(300, 'L'), "", std::string(300, 'L')}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    std::vector<CSharedText> shared;
    {
      CSharedTextPool pool;
      for (const std::string& text : c.texts) shared.push_back(pool.Share(text));
    }  // the pool gone, its texts live on in their copies
    // Equal addresses mean one shared string, so the count of distinct addresses is the count of
    // texts actually held.
    std::vector<const std::string*> places;
    for (std::size_t i = 0; i < shared.size(); ++i) {
      EXPECT_EQ(shared[i].str(), c.texts[i]);
      const std::string* place = &shared[i].str();
      if (std::find(places.begin(), places.end(), place) == places.end()) places.push_back(place);
    }
    EXPECT_EQ(places.size(), c.distinct);
  }
}

TEST(SharedTextTest, CopiesAndAssignmentsKeepTheirText) {
  CSharedText first(std::string("QDA-63"));
  CSharedText copy(first);
  CSharedText other(std::string("QPC-40"));
  copy = other;
  EXPECT_EQ(first.str(), "QDA-63");
  EXPECT_EQ(copy.str(), "QPC-40");
  other = CSharedText();
  EXPECT_EQ(copy.str(), "QPC-40");  // still held by the copy
  EXPECT_TRUE(other.str().empty());
  // Self-assignment must not release the text before taking it back.
  copy = copy;
  EXPECT_EQ(copy.str(), "QPC-40");
}

}  // namespace
