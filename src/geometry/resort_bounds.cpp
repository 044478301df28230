#include "geometry/resort_bounds.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr float kMostFloat = std::numeric_limits<float>::max();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The float next to a finite one toward minus (or plus) infinity, from its bits: a call
// for each of hundreds of thousands of sides held the comparisons up.
float NextDown(float value) {
  if (value == 0.0f) return -std::numeric_limits<float>::denorm_min();
  const auto bits = std::bit_cast<std::uint32_t>(value);
  return std::bit_cast<float>(value > 0.0f ? bits - 1 : bits + 1);
}

float NextUp(float value) { return -NextDown(-value); }

// The largest float at most the value, and the least at least it (NaN stays).
float Below(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (value >= kMostFloat) return kMostFloat;
  if (value < -kMostFloat) return -kInfinity;
  const auto near = static_cast<float>(value);
  return near > value ? NextDown(near) : near;
}

float Above(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  if (value <= -kMostFloat) return -kMostFloat;
  if (value > kMostFloat) return kInfinity;
  const auto near = static_cast<float>(value);
  return near < value ? NextUp(near) : near;
}

}  // namespace

void CResortBounds::Allocate(std::size_t count) {
  Release();
  m_block = std::malloc(count == 0 ? 1 : count * sizeof(CScreenGrid::Bounds));
  if (m_block == nullptr) throw std::bad_alloc();
  m_count = count;
}

void CResortBounds::Narrow() {
  static_assert(sizeof(Outer) * 2 == sizeof(CScreenGrid::Bounds));
  // Front to back, each narrowed into memory read before: copied as bytes, so that no
  // write moves ahead of a read of the same memory as another type.
  auto* bytes = static_cast<unsigned char*>(m_block);
  for (std::size_t k = 0; k < m_count; ++k) {
    CScreenGrid::Bounds bounds;
    std::memcpy(&bounds, bytes + k * sizeof(bounds), sizeof(bounds));
    const Outer outer{Below(bounds.left), Below(bounds.top), Above(bounds.right),
                      Above(bounds.bottom)};
    std::memcpy(bytes + k * sizeof(outer), &outer, sizeof(outer));
  }
  // A block the heap mapped on its own shrinks where it stands, its pages past the end given
  // back.
  if (void* kept = std::realloc(m_block, m_count == 0 ? 1 : m_count * sizeof(Outer)))
    m_block = kept;
}

void CResortBounds::Release() {
  std::free(m_block);
  m_block = nullptr;
  m_count = 0;
}
