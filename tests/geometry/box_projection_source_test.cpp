/*
 * Checks how a box projection source keeps a rotation pointer, listed corners and a held
 * projection. Each row applies a series of sets and clears to a fresh source, then checks which of
 * the three it reports and the exact corners. Each result must also survive copying and
 * assignment. Each row's text names the fault that a failing check would show.
 */
#include "geometry/box_projection_source.h"

#include "geometry/view_rotation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Corners = CBoxProjectionSource::Corners;

// Corner n gets x = first + n, so the first x tells the sets apart; CornersFrom(2) has corners at
// x 2, 3, 4 and so on.
Corners CornersFrom(double first) {
  Corners corners;
  for (std::size_t n = 0; n < corners.size(); ++n) corners[n] = C3DPoint(first + n, -first, 0.5);
  return corners;
}

// What a source holds, each point set by its first x (0 for none).
struct CHolds {
  // Whether Rotation() should return the given rotation's address rather than null.
  bool rotation;
  double listed;
  double held;
};

void ExpectHolds(const CBoxProjectionSource& source, const CViewRotation* rotation,
                 const CHolds& holds, const std::string& fault) {
  EXPECT_EQ(source.Rotation(), holds.rotation ? rotation : nullptr) << fault;
  const Corners* listed = source.ListedCorners();
  const Corners* held = source.HeldProjection();
  // Presence is checked before content, so a missing set fails here and is never dereferenced.
  EXPECT_EQ(listed != nullptr, holds.listed != 0) << fault;
  EXPECT_EQ(held != nullptr, holds.held != 0) << fault;
  if (listed != nullptr) {
    EXPECT_EQ(*listed, CornersFrom(holds.listed)) << fault;
  }
  if (held != nullptr) {
    EXPECT_EQ(*held, CornersFrom(holds.held)) << fault;
  }
}

TEST(BoxProjectionSourceTest, KeepsTheRotationBesideHeldPointsAndCopiesThemApart) {
  // The source keeps only this object's address, so Rotation() is compared by pointer.
  const CViewRotation& rotation = CViewRotation::ForAngles(30, 45, 0);
  struct Row {
    const char* fault;
    void (*change)(CBoxProjectionSource&, const CViewRotation&);
    CHolds holds;
  };
  const Row rows[] = {
      {"the rotation alone is lost",
       [](CBoxProjectionSource& s, const CViewRotation& r) { s.SetRotation(&r); },
       {true, 0, 0}},
      {"listed corners lose the rotation set before",
       [](CBoxProjectionSource& s, const CViewRotation& r) {
         s.SetRotation(&r);
         s.KeepListedCorners(CornersFrom(1));
       },
       {true, 1, 0}},
      {"a rotation set after the points is not theirs",
       [](CBoxProjectionSource& s, const CViewRotation& r) {
         s.KeepHeldProjection(CornersFrom(2));
         s.SetRotation(&r);
       },
       {true, 0, 2}},
      {"clearing one set of points clears the other",
       [](CBoxProjectionSource& s, const CViewRotation& r) {
         s.KeepListedCorners(CornersFrom(1));
         s.KeepHeldProjection(CornersFrom(2));
         s.SetRotation(&r);
         // Clearing the held projection still leaves the listed corners (x 1) and the rotation in
         // place.
         s.ClearHeldProjection();
       },
       {true, 1, 0}},
      {"the rotation goes with the last points cleared",
       [](CBoxProjectionSource& s, const CViewRotation& r) {
         s.KeepHeldProjection(CornersFrom(2));
         s.SetRotation(&r);
         s.ClearHeldProjection();
         // The rotation stays even once both sets of corners are gone.
         s.ClearListedCorners();
       },
       {true, 0, 0}},
      {"a held projection without a rotation shows one",
       [](CBoxProjectionSource& s, const CViewRotation&) { s.KeepHeldProjection(CornersFrom(3)); },
       {false, 0, 3}},
  };
  for (const Row& row : rows) {
    CBoxProjectionSource source;
    row.change(source, rotation);
    ExpectHolds(source, &rotation, row.holds, row.fault);
    CBoxProjectionSource copy(source);
    // The source is emptied after copying, so the copy must not depend on it.
    source.ClearListedCorners();
    source.ClearHeldProjection();
    source.SetRotation(nullptr);
    ExpectHolds(copy, &rotation, row.holds, std::string(row.fault) + " (a copy)");
    CBoxProjectionSource assigned;
    // These corners (x 9) must be replaced by the assignment, even by none when the row expects
    // none.
    assigned.KeepListedCorners(CornersFrom(9));
    assigned = copy;
    ExpectHolds(assigned, &rotation, row.holds, std::string(row.fault) + " (assigned)");
  }
}

}  // namespace
