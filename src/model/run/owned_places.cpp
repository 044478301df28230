#include "model/run/owned_places.h"

void COwnedPlaces::Insert(const Owned& owned, std::uint32_t place) {
  if ((m_size + 1) * 4 > m_slots.size() * 3) Grow(owned);
  std::size_t i = Home(owned[place].get());
  while (m_slots[i] != 0) i = Next(i);
  m_slots[i] = place + 1;
  ++m_size;
}

std::size_t COwnedPlaces::SlotOf(const CDev* element, std::uint32_t place) const {
  if (m_slots.empty()) return 0;
  for (std::size_t i = Home(element); m_slots[i] != 0; i = Next(i)) {
    if (m_slots[i] == place + 1) return i;
  }
  return m_slots.size();
}

void COwnedPlaces::Erase(const Owned& owned, const CDev* element, std::uint32_t place) {
  std::size_t i = SlotOf(element, place);
  if (i >= m_slots.size()) return;
  // Backward-shift deletion: later entries of the cluster move into the hole when their
  // home does not lie between the hole and them.
  for (std::size_t j = Next(i); m_slots[j] != 0; j = Next(j)) {
    const std::size_t home = Home(owned[m_slots[j] - 1].get());
    if (((j - home) & m_mask) >= ((j - i) & m_mask)) {
      m_slots[i] = m_slots[j];
      i = j;
    }
  }
  m_slots[i] = 0;
  --m_size;
}

void COwnedPlaces::Renumber(const CDev* element, std::uint32_t from, std::uint32_t to) {
  const std::size_t i = SlotOf(element, from);
  if (i < m_slots.size()) m_slots[i] = to + 1;
}

void COwnedPlaces::Grow(const Owned& owned) {
  std::vector<std::uint32_t> old = std::move(m_slots);
  m_slots.assign(old.empty() ? 64 : old.size() * 2, 0);
  m_mask = m_slots.size() - 1;
  // The places are distinct and the new table has room for all: each goes to the first
  // empty slot from its home.
  for (const std::uint32_t entry : old) {
    if (entry == 0) continue;
    std::size_t i = Home(owned[entry - 1].get());
    while (m_slots[i] != 0) i = Next(i);
    m_slots[i] = entry;
  }
}
