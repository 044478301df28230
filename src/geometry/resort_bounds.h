#pragma once

#include "geometry/screen_grid.h"

// A re-sort reads the bounds of the boxes met through their narrowed floats, taken as they
// were projected, rather than from the boxes, scattered in memory; an overlap the floats
// leave in doubt is told by the box's own bounds.
enum class EResortOverlap { kNo, kYes, kInDoubt };

// Whether these exact bounds strictly overlap (StrictlyOverlaps) the exact bounds that were
// narrowed to `outer`.
inline EResortOverlap OverlapOfNarrowed(const CScreenGrid::Bounds& bounds,
                                        const CScreenGrid::NarrowBounds& outer) {
  // The exact bounds lie within the floats, each side less than a float's step inside: the
  // overlap is sure when it holds that step further in, and none when it fails at the floats
  // (a box without finite bounds has no number on the left, and fails).
  if (!(bounds.left < outer.right && outer.left < bounds.right && bounds.top < outer.bottom &&
        outer.top < bounds.bottom))
    return EResortOverlap::kNo;
  // More than a float's step at that value: 2^-22 of it, and the least step.
  auto step = [](float value) {
    return (value < 0 ? -double{value} : double{value}) * 0x1p-22 + 0x1p-148;
  };
  if (bounds.left < outer.right - step(outer.right) &&
      outer.left + step(outer.left) < bounds.right &&
      bounds.top < outer.bottom - step(outer.bottom) && outer.top + step(outer.top) < bounds.bottom)
    return EResortOverlap::kYes;
  return EResortOverlap::kInDoubt;
}
