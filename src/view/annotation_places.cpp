#include "view/annotation_places.h"

bool CAnnotationPlaces::FollowList(std::span<const CAnnotation* const> drawn,
                                   std::span<const CAnnotation* const> now) {
  if (drawn.size() != now.size()) return false;
  // Most annotations are the same objects still; those that are not have their places
  // taken out first, all of them, so that an address a new one reuses never meets an old
  // place.
  std::vector<std::pair<const CAnnotation*, CPlace>> moved;
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    if (drawn[i] == now[i]) continue;
    if (const CPlace* place = m_places.Find(drawn[i])) {
      moved.emplace_back(now[i], *place);
      m_places.Erase(drawn[i]);
    }
  }
  for (const auto& [annotation, place] : moved) m_places[annotation] = place;
  return true;
}
