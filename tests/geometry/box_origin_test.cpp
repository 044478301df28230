// A box keeps a whole origin as integers and any other one apart, and keeps its corner form
// and selection mark in bits of the attribute word that the word given and taken leaves out.

#include "geometry/box.h"

#include "support/archive_bytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace {

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

TEST(BoxOriginTest, EveryOriginComesBackToTheBitWithItsCorners) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double values[] = {0.0,           -0.0,         7.0,
                           -2147483648.0, 2147483647.0, 2147483648.0,
                           -2147483649.0, 0.5,          -1e300,
                           kInf,          -kInf,        std::numeric_limits<double>::quiet_NaN()};
  for (double value : values) {
    const C3DPoint origin(3.0, value, -4.0);
    CBox box;
    box.SetPlacement(origin, 2, 5, 7);
    EXPECT_TRUE(SameBits(box.GetOrigin().y, value)) << value;
    // Corner 0 is origin + (-hA, +hB, +hC), corner 1 the same with -hB.
    EXPECT_TRUE(SameBits(box.GetCorner(0).y, value + 7.0 / 2.0)) << value;
    EXPECT_TRUE(SameBits(box.GetCorner(1).y, value + -(7.0 / 2.0))) << value;
    const CBox copy = box;
    box.SetOrigin(C3DPoint(1, 2, 3));
    EXPECT_EQ(box.GetOrigin(), C3DPoint(1, 2, 3)) << value;
    EXPECT_TRUE(SameBits(copy.GetOrigin().y, value)) << value << " (a copy)";
    box = copy;
    EXPECT_TRUE(SameBits(box.GetOrigin().y, value)) << value << " (assigned)";
  }
}

TEST(BoxOriginTest, OwnBitsStayOutOfTheAttributeWord) {
  CBox box;
  box.SetSelectionState(2);
  box.SetAttributes(0xFFFFFFFFu);
  EXPECT_EQ(box.GetAttributes(), ~CBox::kOwnBitsMask);
  EXPECT_EQ(box.GetSelectionState(), 2) << "setting the word kept the mark";
  box.SetAttributes(0);
  EXPECT_EQ(box.GetSelectionState(), 2);
  box.SetSelectionState(7);
  EXPECT_EQ(box.GetSelectionState(), 1);
  EXPECT_EQ(box.GetAttributes(), 0u);
  box.SetPlacement(C3DPoint(0, 0, 0), 3, 5, 7);
  EXPECT_FALSE(box.HasTruncatedCorners());
  CBox read;
  ReadBytes(read, WrittenBytes(box));  // half units, truncated on storing
  EXPECT_TRUE(read.HasTruncatedCorners());
  EXPECT_EQ(read.GetAttributes(), 0u);
  read.SetAttributes(0xFFFFFFFFu);
  read.ClearFaceNibbles();
  EXPECT_TRUE(read.HasTruncatedCorners()) << "the word set and cleared kept the form";
  EXPECT_EQ(read.GetCorner(0), C3DPoint(-2, 3, 1));
  EXPECT_EQ(read.GetSelectionState(), 0);
}

}  // namespace
