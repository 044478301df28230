#pragma once

#include "geometry/screen_grid.h"

#include <cmath>
#include <cstddef>
#include <span>

// The screen bounds of a re-sort's boxes, one for each box: exact while the grid is laid out
// and filed from them, then narrowed in the same memory to floats rounded outward, half the
// room, the other half given back. The comparisons read them through the re-sort's peak, and
// an overlap the floats leave in doubt is told by the box's own bounds.
class CResortBounds {
 public:
  enum class EOverlap { kNo, kYes, kInDoubt };

  CResortBounds() = default;
  ~CResortBounds() { Release(); }
  CResortBounds(const CResortBounds&) = delete;
  CResortBounds& operator=(const CResortBounds&) = delete;

  // Room for that many exact bounds, not set.
  void Allocate(std::size_t count);
  std::span<CScreenGrid::Bounds> Exact() { return {Block<CScreenGrid::Bounds>(), m_count}; }
  std::span<const CScreenGrid::Bounds> Exact() const {
    return {Block<const CScreenGrid::Bounds>(), m_count};
  }
  // The exact bounds narrowed, which Exact no longer gives.
  void Narrow();
  bool Finite(std::size_t k) const { return !std::isnan(Narrowed(k).left); }
  // Whether these exact bounds strictly overlap (StrictlyOverlaps) the exact bounds of k.
  EOverlap Overlap(const CScreenGrid::Bounds& bounds, std::size_t k) const;
  void Release();

 private:
  struct Outer {
    float left;
    float top;
    float right;
    float bottom;
  };
  template <class T>
  T* Block() const {
    return static_cast<T*>(m_block);
  }
  const Outer& Narrowed(std::size_t k) const { return Block<const Outer>()[k]; }

  void* m_block = nullptr;
  std::size_t m_count = 0;
};

inline CResortBounds::EOverlap CResortBounds::Overlap(const CScreenGrid::Bounds& bounds,
                                                      std::size_t k) const {
  const Outer& outer = Narrowed(k);
  // The exact bounds lie within the floats, each side less than a float's step inside: the
  // overlap is sure when it holds that step further in, and none when it fails at the floats
  // (a box without finite bounds has no number on the left, and fails).
  if (!(bounds.left < outer.right && outer.left < bounds.right && bounds.top < outer.bottom &&
        outer.top < bounds.bottom))
    return EOverlap::kNo;
  // More than a float's step at that value: 2^-22 of it, and the least step.
  auto step = [](float value) {
    return (value < 0 ? -double{value} : double{value}) * 0x1p-22 + 0x1p-148;
  };
  if (bounds.left < outer.right - step(outer.right) &&
      outer.left + step(outer.left) < bounds.right &&
      bounds.top < outer.bottom - step(outer.bottom) && outer.top + step(outer.top) < bounds.bottom)
    return EOverlap::kYes;
  return EOverlap::kInDoubt;
}
