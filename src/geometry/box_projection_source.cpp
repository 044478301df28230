/*
 * Deep-copies a box's held block and builds or drops that block on demand. m_bits is either a bare
 * rotation address or a block address tagged with kPointsBit.
 */
#include "geometry/box_projection_source.h"

CBoxProjectionSource& CBoxProjectionSource::operator=(const CBoxProjectionSource& other) {
  if (this == &other) return *this;
  // This starts as other's bare rotation, but a held block is copied so the two sources never
  // share one block or delete it twice.
  std::uintptr_t bits = other.m_bits;
  if (const CPoints* points = other.Points()) {
    auto copy = std::make_unique<CPoints>();
    copy->rotation = points->rotation;
    if (points->listed) copy->listed = Copy(*points->listed);
    if (points->held) copy->held = Copy(*points->held);
    copy->origin = points->origin;
    bits = reinterpret_cast<std::uintptr_t>(copy.release()) | kPointsBit;
  }
  // The old block is freed only after the copy exists, which is why self-assignment must return
  // first.
  delete Points();
  m_bits = bits;
  return *this;
}

CBoxProjectionSource::CPoints& CBoxProjectionSource::EditPoints() {
  if (CPoints* points = Points()) return *points;
  auto* points = new CPoints;
  // The block takes over the rotation that m_bits held untagged.
  points->rotation = Rotation();
  m_bits = reinterpret_cast<std::uintptr_t>(points) | kPointsBit;
  return *points;
}

void CBoxProjectionSource::ClearPoints(void (*clear)(CPoints&)) {
  CPoints* points = Points();
  clear(*points);
  // The block is kept while anything is still held; otherwise m_bits goes back to the rotation
  // alone.
  if (points->listed || points->held || points->origin) return;
  m_bits = reinterpret_cast<std::uintptr_t>(points->rotation);
  delete points;
}
