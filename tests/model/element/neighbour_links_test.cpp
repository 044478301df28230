// An element's neighbour links against a plain array of six: the same neighbour at every
// face after each link, unlink or turn, held in place or in a block.

#include "model/element/neighbour_links.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using Links = CNeighbourLinks::Links;

// Addresses that are never followed.
CDev* Element(int n) { return reinterpret_cast<CDev*>(static_cast<std::uintptr_t>(16 * (n + 1))); }

void ExpectSame(const CNeighbourLinks& links, const Links& plain, int step) {
  for (int face = 0; face < CNeighbourLinks::kFaceCount; ++face)
    EXPECT_EQ(links.Get(face), plain[static_cast<std::size_t>(face)])
        << "face " << face << " after step " << step;
}

TEST(NeighbourLinks, OneOrTwoInEitherOrderThenUnlinked) {
  CNeighbourLinks links;
  Links plain{};
  const int faces[][2] = {{4, 1}, {1, 4}, {0, 5}, {5, 0}, {2, 3}};
  int step = 0;
  for (const auto& pair : faces) {
    for (int face : pair) {
      links.Set(face, Element(face));
      plain[static_cast<std::size_t>(face)] = Element(face);
      ExpectSame(links, plain, ++step);
    }
    links.Set(pair[1], Element(9));  // replaced in place
    plain[static_cast<std::size_t>(pair[1])] = Element(9);
    ExpectSame(links, plain, ++step);
    for (int face : pair) {
      links.Set(face, nullptr);
      plain[static_cast<std::size_t>(face)] = nullptr;
      ExpectSame(links, plain, ++step);
    }
  }
}

TEST(NeighbourLinks, RandomLinksAndTurns) {
  CNeighbourLinks links;
  Links plain{};
  std::uint32_t state = 2024;
  for (int step = 0; step < 2000; ++step) {
    state = state * 1103515245u + 12345u;
    const int face = static_cast<int>(state >> 16) % 6;
    const bool link = (state >> 8) % 3 != 0;
    if ((state >> 4) % 50 == 0) {
      // A turn: the links move to faces in reverse order, the first dropped.
      Links turned{};
      for (int f = 1; f < 6; ++f) turned[static_cast<std::size_t>(5 - f)] = plain[f];
      links.Assign(turned);
      plain = turned;
    } else {
      CDev* neighbour = link ? Element(step % 40) : nullptr;
      links.Set(face, neighbour);
      plain[static_cast<std::size_t>(face)] = neighbour;
    }
    ExpectSame(links, plain, step);
  }
}

}  // namespace
