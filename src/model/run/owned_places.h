#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "geometry/pointer_map.h"

class CDev;

// The place of each element a run owns in its list of them, by the element's address: a
// hash table with open addressing whose slots hold places alone (1 + the place; 0 for an
// empty slot), each address being read from the list at its place. A document's runs own
// tens of thousands of elements, and a slot of four bytes takes a third of one that holds
// the address beside the place. Every call takes the list: each filed place must hold its
// element there, but for the place that Erase and Renumber are told of.
class COwnedPlaces {
 public:
  using Owned = std::vector<std::unique_ptr<CDev>>;

  // The element's place, none when it is not filed. The address is compared, never followed.
  std::optional<std::uint32_t> Find(const Owned& owned, const CDev* element) const {
    if (element == nullptr || m_slots.empty()) return std::nullopt;
    for (std::size_t i = Home(element); m_slots[i] != 0; i = Next(i)) {
      const std::uint32_t place = m_slots[i] - 1;
      if (place < owned.size() && owned[place].get() == element) return place;
    }
    return std::nullopt;
  }
  // Files the element at that place of the list, which is not filed yet.
  void Insert(const Owned& owned, std::uint32_t place);
  // Takes the element filed at that place out; nothing when it is not filed there. The
  // list's entry at that place is not read.
  void Erase(const Owned& owned, const CDev* element, std::uint32_t place);
  // The element filed at `from` is filed at `to` instead (no entry of the list is read).
  void Renumber(const CDev* element, std::uint32_t from, std::uint32_t to);
  // Room for that many elements in all, without growing on the way.
  void Reserve(const Owned& owned, std::size_t count) {
    while (count * 4 > m_slots.size() * 3) Grow(owned);
  }
  // The slot where the element's search begins, null in an empty table: a caller filing many
  // elements in a table larger than the cache prefetches the slots of the next few first.
  const void* HomeSlot(const CDev* element) const {
    return m_slots.empty() ? nullptr : &m_slots[Home(element)];
  }
  std::size_t Size() const { return m_size; }

 private:
  std::size_t Home(const CDev* element) const { return AddressHome(element, m_mask); }
  std::size_t Next(std::size_t slot) const { return (slot + 1) & m_mask; }
  // The slot that files the place, starting from the element's home; m_slots.size() if none.
  std::size_t SlotOf(const CDev* element, std::uint32_t place) const;
  void Grow(const Owned& owned);

  std::vector<std::uint32_t> m_slots;
  std::size_t m_mask = 0;
  std::size_t m_size = 0;
};
