#include "geometry/chain_places.h"

#include "geometry/box_owner.h"

std::optional<bool> CChainPlaces::Meets(const CBoxOwner& start, int direction,
                                        const CBoxOwner& target) {
  if (direction < 0 || direction > 5) return false;
  const Place from = PlaceOf(start, direction);
  const Place to = PlaceOf(target, direction);
  if (from.state != kPlain || to.state != kPlain) return std::nullopt;
  return from.end == to.end && to.steps < from.steps;
}

void CChainPlaces::Clear() {
  for (auto& places : m_places) places.Clear();
  m_recent = {};
}

CChainPlaces::Place CChainPlaces::PlaceOf(const CBoxOwner& element, int direction) {
  for (const Recent& recent : m_recent) {
    if (recent.element == &element && recent.direction == direction) return recent.place;
  }
  const Place place = FindOrMakePlace(element, direction);
  m_recent[m_nextRecent] = {&element, direction, place};
  m_nextRecent = (m_nextRecent + 1) % m_recent.size();
  return place;
}

CChainPlaces::Place CChainPlaces::FindOrMakePlace(const CBoxOwner& element, int direction) {
  auto& places = m_places[static_cast<std::size_t>(direction)];
  if (const Place* known = places.Find(&element); known != nullptr && known->state != kPending)
    return *known;
  // Out along the links to an element whose place is known, or to the chain's end.
  m_path.clear();
  Place beyond;
  for (const CBoxOwner* at = &element;;) {
    places[at].state = kPending;
    m_path.push_back(at);
    const CBoxOwner* next = at->GetNeighbour(direction);
    if (next == nullptr) {
      beyond = {at, 0, kPlain};
      m_path.pop_back();
      places[at] = beyond;
      break;
    }
    if (const Place* known = places.Find(next); known != nullptr) {
      // A place still pending lies on this walk: the links run in a circle.
      beyond = known->state == kPending ? Place{nullptr, 0, kTangled} : *known;
      break;
    }
    at = next;
  }
  // Back along the walk, each element one step further from the end than the next.
  const int back = CBoxOwner::OppositeDirection(direction);
  for (auto it = m_path.rbegin(); it != m_path.rend(); ++it) {
    const CBoxOwner* at = *it;
    const bool linkedBack = at->GetNeighbour(direction)->GetNeighbour(back) == at;
    if (beyond.state == kPlain && linkedBack) {
      ++beyond.steps;
    } else {
      beyond = {nullptr, 0, kTangled};
    }
    places[at] = beyond;
  }
  return *places.Find(&element);
}
