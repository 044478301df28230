#include "geometry/box_projection_source.h"

CBoxProjectionSource& CBoxProjectionSource::operator=(const CBoxProjectionSource& other) {
  if (this == &other) return *this;
  std::uintptr_t bits = other.m_bits;
  if (const CPoints* points = other.Points()) {
    auto copy = std::make_unique<CPoints>();
    copy->rotation = points->rotation;
    if (points->listed) copy->listed = Copy(*points->listed);
    if (points->held) copy->held = Copy(*points->held);
    bits = reinterpret_cast<std::uintptr_t>(copy.release()) | kPointsBit;
  }
  delete Points();
  m_bits = bits;
  return *this;
}

void CBoxProjectionSource::SetRotation(const CViewRotation* rotation) {
  if (CPoints* points = Points()) points->rotation = rotation;
  else m_bits = reinterpret_cast<std::uintptr_t>(rotation);
}

void CBoxProjectionSource::ClearListedCorners() {
  if (CPoints* points = Points()) points->listed.reset();
  DropEmptyPoints();
}

void CBoxProjectionSource::ClearHeldProjection() {
  if (CPoints* points = Points()) points->held.reset();
  DropEmptyPoints();
}

CBoxProjectionSource::CPoints& CBoxProjectionSource::EditPoints() {
  if (CPoints* points = Points()) return *points;
  auto* points = new CPoints;
  points->rotation = Rotation();
  m_bits = reinterpret_cast<std::uintptr_t>(points) | kPointsBit;
  return *points;
}

void CBoxProjectionSource::DropEmptyPoints() {
  const CPoints* points = Points();
  if (points == nullptr || points->listed || points->held) return;
  m_bits = reinterpret_cast<std::uintptr_t>(points->rotation);
  delete points;
}
