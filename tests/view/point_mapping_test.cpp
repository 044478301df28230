/*
 * Checks that CPointMapping, built from a CDrawMapping, puts each point on the same device pixel
 * as that mapping's own ToDevice. It checks one point at a time through the call operator and
 * whole figures through MapInto. A table of chosen anisotropic mappings tests truncation, the 2^30
 * bound, origins near the 32-bit limits and results held to 32 bits. A seeded random run then
 * compares 20,000 six-point figures.
 */
#include "view/point_mapping.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <random>

namespace {

constexpr std::int32_t kMax32 = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin32 = std::numeric_limits<std::int32_t>::min();

// The mode is set before the window and viewport values, and the configured mapping is returned by
// value.
CDrawMapping Anisotropic(CPoint windowOrigin, CSize windowExtent, CPoint viewportOrigin,
                         CSize viewportExtent) {
  CDrawMapping mapping;
  mapping.SetMode(MapMode::Anisotropic);
  mapping.SetWindowOrigin(windowOrigin);
  mapping.SetWindowExtent(windowExtent);
  mapping.SetViewportOrigin(viewportOrigin);
  mapping.SetViewportExtent(viewportExtent);
  return mapping;
}

// Each point of a figure lands on ToDevice's pixel, whether both axes are worked out at
// once or each on its own.
TEST(PointMappingTest, PointsLandWhereToDevicePutsThem) {
  // In the truncation row, -7 over a 2-to-1 extent gives -3.5; it must become -3, not -4.
  const struct {
    const char* guards;
    CDrawMapping mapping;
    CPoint point;
  } rows[] = {
      {"a view's mapping",
       Anisotropic({0, 0}, {1342921, 839326}, {567, 759}, {1280, -800}),
       {123456, -654321}},
      {"a quotient truncated toward zero, not down",
       Anisotropic({0, 0}, {2, 2}, {0, 0}, {1, 1}),
       {-7, 7}},
      {"a quotient just under the pair's bound",
       Anisotropic({0, 0}, {1, 1}, {0, 0}, {1, 1}),
       {(1 << 30) - 1, -(1 << 30) + 1}},
      {"a quotient at the pair's bound",
       Anisotropic({0, 0}, {1, 1}, {0, 0}, {1, 1}),
       {1 << 30, -(1 << 30)}},
      {"an origin beyond the pair's bound, the sum held",
       Anisotropic({0, 0}, {1, 1}, {kMax32 - 2, kMin32 + 2}, {1, 1}),
       {5, -5}},
      {"a result held to 32 bits",
       Anisotropic({kMin32, kMin32}, {1, 1}, {kMax32, kMin32}, {1, 1}),
       {kMax32, kMax32}},
      {"a numerator too large for the quotient in doubles",
       Anisotropic({-3, 0}, {kMax32 - 1, 3}, {10, 0}, {kMax32, kMin32}),
       {kMax32, kMin32}},
      {"the widest logical span",
       Anisotropic({kMin32, kMax32}, {1001, -1001}, {0, 0}, {1000, 1000}),
       {kMax32, kMin32}},
  };
  for (const auto& row : rows) {
    const CPointMapping mapping(row.mapping);
    const CPoint expected = row.mapping.ToDevice(row.point);
    EXPECT_EQ(mapping(row.point), expected) << row.guards;
    // MapInto writes into a caller-provided buffer of the same length as the span, so a
    // one-element array is enough here.
    std::array<CPoint, 1> into;
    mapping.MapInto(std::span(&row.point, 1), into.data());
    EXPECT_EQ(into[0], expected) << row.guards;
  }
}

// Figures of points on either side of the pair's bound, under mappings of screens and of
// zooms far in and out: a point that leaves the pair mid-figure is mapped as the others.
TEST(PointMappingTest, FiguresMapAsToDeviceUnderManyMappings) {
  // The seed is fixed, so a failing figure, printed with its index, repeats on every run.
  std::mt19937 random(20261212);
  std::uniform_int_distribution<std::int32_t> logical(kMin32, kMax32);
  std::uniform_int_distribution<std::int32_t> near(-(1 << 20), 1 << 20);
  std::uniform_int_distribution<std::int32_t> extent(1, 1 << 20);
  for (int figure = 0; figure < 20'000; ++figure) {
    // sign(3) negates the window's x extent on every third figure, and sign(2) negates the
    // viewport's y extent on every other figure. Together they mix all four sign combinations.
    const auto sign = [&](int every) { return figure % every == 0 ? -1 : 1; };
    // Viewport extents are extent/64 + 1, from 1 to 16385, while window extents reach 2^20. This
    // gives zooms far out as well as near one to one.
    const CDrawMapping view =
        Anisotropic({near(random), near(random)}, {extent(random) * sign(3), extent(random)},
                    {near(random), near(random)},
                    {extent(random) / 64 + 1, (extent(random) / 64 + 1) * sign(2)});
    std::array<CPoint, 6> points;
    // Every fourth figure draws its points from the whole 32-bit range; the rest stay within 2^20
    // of the origin.
    for (CPoint& point : points)
      point = figure % 4 == 0 ? CPoint{logical(random), logical(random)}
                              : CPoint{near(random), near(random)};
    std::array<CPoint, 6> mapped;
    CPointMapping(view).MapInto(std::span<const CPoint>(points), mapped.data());
    for (std::size_t i = 0; i < points.size(); ++i)
      ASSERT_EQ(mapped[i], view.ToDevice(points[i])) << figure << " " << i;
  }
}

}  // namespace
