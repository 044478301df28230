#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/element/shared_text.h"
#include "model/run/indexed_devices.h"

class CDev;

// The elements of one list of a run by key (a trimmed reference), each key's in list
// order by their stamps. One flat table with open addressing: a key with one element, as
// most accessories typed into a bill are, holds it in its slot, and only a key with more
// has a list of its own. A run of tens of thousands of references then holds a block or
// two rather than a few per reference, and frees them at once.
class CReferenceTable {
 public:
  using CRange = CIndexedDevices::CRange;

  // Files the element under the key at its stamp, which the key does not hold yet. A new
  // key is kept as `whole` when that is the key's whole text, a copy otherwise. Gives the
  // key's text as the table keeps it: it stays where it is while the key has elements.
  const std::string& File(std::string_view key, const CSharedText& whole, std::uint32_t stamp,
                          CDev& element);
  // Takes the element of that stamp out of the key; the key goes with its last element.
  void Unfile(std::string_view key, std::uint32_t stamp);
  // The key's elements in list order; empty for an unknown key.
  CRange Find(std::string_view key) const;
  void Clear();
  // Gives back the room kept for elements to come under each key of more than one.
  void ShrinkToFit();

  template <class Visit>
  void ForEachElement(Visit&& visit) const {
    for (const CSlot& slot : m_slots) {
      for (const auto& [stamp, element] : slot.Elements()) visit(*element);
    }
  }
  // Gives every element the stamp newStamp(element) instead, which must keep their order.
  template <class NewStamp>
  void Restamp(NewStamp&& newStamp) {
    for (CSlot& slot : m_slots) {
      if (slot.many != nullptr) slot.many->Restamp(newStamp);
      else if (slot.one.element != nullptr) slot.one.stamp = newStamp(*slot.one.element);
    }
  }

 private:
  // Empty when it holds no element; the one element in `one` while `many` is null.
  struct CSlot {
    CSharedText key;
    std::unique_ptr<CIndexedDevices> many;
    CIndexedDevices::CEntry one;
    std::uint32_t hash = 0;

    bool Used() const { return one.element != nullptr || many != nullptr; }
    CRange Elements() const { return many != nullptr ? many->Elements() : CRange(&one, &one + 1); }
  };

  static std::uint32_t HashOf(std::string_view key);
  std::size_t Home(std::uint32_t hash) const { return hash & m_mask; }
  std::size_t Next(std::size_t slot) const { return (slot + 1) & m_mask; }
  // The slot of the key; m_slots.size() when the key has none.
  std::size_t SlotOf(std::string_view key, std::uint32_t hash) const;
  std::size_t FirstFreeFrom(std::size_t slot) const;
  void Grow(std::size_t count);
  void EmptySlot(std::size_t slot);

  std::vector<CSlot> m_slots;
  std::size_t m_mask = 0;
  std::size_t m_size = 0;
};
