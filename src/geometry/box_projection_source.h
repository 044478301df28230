#pragma once

#include "geometry/3d_point.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class CViewRotation;

// What a box's corners and projection come from beyond its whole-numbered origin and
// extents: the rotation of its last projection, and points a few boxes need held apart (the
// world corners of a box whose stored corners follow no rule, the projection of a box whose
// corners moved while it could not be projected again, or an origin that is not three whole
// numbers). A document holds tens of thousands of boxes, nearly all with a rotation and
// nothing held, so that case takes the rotation's address alone; a box that holds points
// keeps them, with its rotation, in a block of its own, which the lowest bit of the address
// marks (blocks are aligned).
class CBoxProjectionSource {
 public:
  using Corners = std::array<C3DPoint, 8>;

  CBoxProjectionSource() = default;
  CBoxProjectionSource(const CBoxProjectionSource& other) { *this = other; }
  CBoxProjectionSource& operator=(const CBoxProjectionSource& other);
  ~CBoxProjectionSource() { delete Points(); }

  // Null for a box never projected or one that holds its projection.
  const CViewRotation* Rotation() const {
    if (const CPoints* points = Points()) return points->rotation;
    return reinterpret_cast<const CViewRotation*>(m_bits);
  }
  void SetRotation(const CViewRotation* rotation) {
    if (CPoints* points = Points()) points->rotation = rotation;
    else m_bits = reinterpret_cast<std::uintptr_t>(rotation);
  }

  // Null when not held.
  const Corners* ListedCorners() const { return Points() ? Points()->listed.get() : nullptr; }
  const Corners* HeldProjection() const { return Points() ? Points()->held.get() : nullptr; }
  const C3DPoint* HeldOrigin() const {
    return Points() && Points()->origin ? &*Points()->origin : nullptr;
  }
  void KeepListedCorners(const Corners& corners) { EditPoints().listed = Copy(corners); }
  void KeepHeldProjection(const Corners& corners) { EditPoints().held = Copy(corners); }
  void KeepOrigin(const C3DPoint& origin) { EditPoints().origin = origin; }
  // Each of these costs a test alone when nothing is held, as for nearly every box.
  void ClearListedCorners() {
    if (Points() != nullptr) ClearPoints([](CPoints& points) { points.listed.reset(); });
  }
  void ClearHeldProjection() {
    if (Points() != nullptr) ClearPoints([](CPoints& points) { points.held.reset(); });
  }
  void ClearHeldOrigin() {
    if (Points() != nullptr) ClearPoints([](CPoints& points) { points.origin.reset(); });
  }

 private:
  struct CPoints {
    const CViewRotation* rotation = nullptr;
    std::unique_ptr<Corners> listed;
    std::unique_ptr<Corners> held;
    std::optional<C3DPoint> origin;
  };
  static constexpr std::uintptr_t kPointsBit = 1;
  static_assert(alignof(CPoints) > kPointsBit);

  static std::unique_ptr<Corners> Copy(const Corners& corners) {
    return std::make_unique<Corners>(corners);
  }
  CPoints* Points() const {
    return (m_bits & kPointsBit) != 0 ? reinterpret_cast<CPoints*>(m_bits & ~kPointsBit) : nullptr;
  }
  CPoints& EditPoints();
  // The points cleared; back to the rotation's address alone once nothing is held.
  void ClearPoints(void (*clear)(CPoints&));

  std::uintptr_t m_bits = 0;
};
