/*
 * Checks that copying a CDev carries over its comment, calibre, calibre suffix and part record,
 * and that clearing the part record leaves the comment in place. It also checks that a copy starts
 * attached to nothing, and that after the copy, each element's comment and attachment change
 * without touching the other's.
 */
#include "model/element/element_extras.h"

#include "model/element/dev.h"
#include "model/element/part_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A concrete part record used only by address: the tests compare pointers to it and never read it.
class StubPartRecord : public CPartRecord {
 public:
  const CBitmapDesc* GetBitmapDesc() const override { return nullptr; }
};

// An element's rare fields, held apart from it: a copy takes them.
TEST(ElementExtrasTest, ACopyOfAnElementTakesItsTextsSuffixAndPartRecord) {
  const StubPartRecord part;
  struct Case {
    const char* guards;
    std::string comment;
    std::string calibre;
    std::int32_t suffix;
    const CPartRecord* record;
  };
  // The fields are tried alone and in pairs, so one field set can't hide another being lost. The
  // suffix 3 with an empty calibre shows the suffix is copied even without a calibre.
  const std::vector<Case> cases = {
      {"none set", "", "", 0, nullptr},
      {"a comment alone", "near the door", "", 0, nullptr},
      {"a calibre with its suffix", "", "63", 7, nullptr},
      {"a suffix without a calibre", "", "", 3, nullptr},
      {"a part record alone", "", "", 0, &part},
      {"a part record beside a comment", "near the door", "", 0, &part},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.guards);
    CDev element;
    element.SetComment(c.comment);
    element.SetCalibre(c.calibre);
    element.SetCalibreSuffix(c.suffix);
    element.SetPartRecord(c.record);
    // The copy is made only after every setter has run, so empty texts, a zero suffix and a null
    // record must come out equal too.
    const CDev copy(element);
    EXPECT_EQ(copy.GetComment(), c.comment);
    EXPECT_EQ(copy.GetCalibre(), c.calibre);
    EXPECT_EQ(copy.GetCalibreSuffix(), c.suffix);
    EXPECT_EQ(copy.GetPartRecord(), c.record);
  }
}

TEST(ElementExtrasTest, APartRecordLetGoLeavesTheOtherFields) {
  const StubPartRecord part;
  CDev element;
  element.SetPartRecord(&part);
  element.SetComment("near the door");
  // Clearing the record after a comment was set must not drop the comment held beside it.
  element.SetPartRecord(nullptr);
  EXPECT_EQ(element.GetPartRecord(), nullptr);
  EXPECT_EQ(element.GetComment(), "near the door");
}

// A tap-off unit's attached element is the run's to give: a copy is attached to nothing, and
// its texts, though shared, change alone.
TEST(ElementExtrasTest, ACopyIsAttachedToNothingAndItsTextsChangeAlone) {
  CDev host;
  CDev unit;
  unit.SetAttached(&host);
  unit.SetComment("first");
  CDev copy(unit);
  // The source is attached to host, yet the copy must start with no attachment.
  EXPECT_EQ(copy.GetAttached(), nullptr);
  copy.SetComment("second");
  copy.SetAttached(&unit);
  EXPECT_EQ(unit.GetComment(), "first");
  EXPECT_EQ(unit.GetAttached(), &host);
  EXPECT_EQ(copy.GetComment(), "second");
  EXPECT_EQ(copy.GetAttached(), &unit);
  // Detaching the source after the copy was changed must still leave its own comment as it was.
  unit.SetAttached(nullptr);
  EXPECT_EQ(unit.GetAttached(), nullptr);
  EXPECT_EQ(unit.GetComment(), "first");
}

}  // namespace
