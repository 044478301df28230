#pragma once

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "geometry/pointer_map.h"
#include "platform/draw_types.h"
#include "view/label_text_extents.h"

class CAnnotation;

// Where one view drew the labels of its last pass on the screen: each drawn annotation's
// label rectangle in the view's pixels, and in the scene's logical units (grown to take a
// dimension's line in). Every view keeps its own, so that two views of one layout, each
// at its own size, find a label under the mouse where that view shows it. Printing and
// exports leave it alone.
class CAnnotationPlaces {
 public:
  struct CPlace {
    CRect screen;
    CRect logical;
  };

  // A new pass begins: nothing is drawn.
  void Clear() { m_places.Clear(); }
  // Room for that many places, so that a pass files them without growing on the way.
  void Reserve(std::size_t count) { m_places.Reserve(count); }
  void Record(const CAnnotation& annotation, const CRect& screen, const CRect& logical) {
    m_places[&annotation] = {screen, logical};
  }
  // Where the annotation was drawn, or null when the last pass did not draw it.
  const CPlace* Find(const CAnnotation& annotation) const { return m_places.Find(&annotation); }
  bool Drawn(const CAnnotation& annotation) const { return Find(annotation) != nullptr; }
  std::size_t Count() const { return m_places.Size(); }
  // The places alone swapped with the other's (the measured texts stay).
  void SwapPlaces(CAnnotationPlaces& other) { std::swap(m_places, other.m_places); }
  // The places of the annotations drawn when the list held `drawn` given to the ones that
  // hold the same positions in `now`: a design read back again has other objects for the
  // same annotations. False, and nothing changed, when the lists differ in length.
  bool FollowList(std::span<const CAnnotation* const> drawn,
                  std::span<const CAnnotation* const> now);
  // The label texts this view's passes measured, kept from one pass to the next.
  CLabelTextExtents& Texts() { return m_texts; }

 private:
  // Kept from pass to pass: a pass over 80,000 labels made and freed as many nodes.
  CPointerMap<CAnnotation, CPlace> m_places;
  CLabelTextExtents m_texts;
};
