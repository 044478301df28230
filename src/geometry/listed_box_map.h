#pragma once

#include "geometry/uninitialized_allocator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A map from the boxes of one display list to small values, in a flat array in which each
// box notes its own place (CBox::GetListSlot): a look-up reads the box and one entry
// instead of searching a hash table, and boxes that go in one after the other stand side
// by side. Places freed by Erase are given out again; Clear keeps the storage.
//
// A box is in one list at a time, as its one in-list bit says: a box that goes into a
// second map is no longer found in the first. A box whose place holds another box (a copy
// of a listed box, or a box listed elsewhere) is not a member.
template <class Box, class Value>
class CListedBoxMap {
 public:
  Value* Find(const Box* box) {
    if (box == nullptr) return nullptr;
    const std::uint32_t slot = box->GetListSlot();
    if (slot >= m_entries.size() || m_entries[slot].box != box) return nullptr;
    return &m_entries[slot].value;
  }
  const Value* Find(const Box* box) const { return const_cast<CListedBoxMap*>(this)->Find(box); }

  // The value of the box, default-constructed when new. A null box is never a member: its
  // value is a scratch one that the map does not keep.
  Value& operator[](Box* box) {
    if (box == nullptr) return m_scratch = Value();
    if (Value* found = Find(box)) return *found;
    std::uint32_t slot;
    if (!m_free.empty()) {
      slot = m_free.back();
      m_free.pop_back();
    } else {
      slot = static_cast<std::uint32_t>(m_entries.size());
      m_entries.emplace_back();
    }
    m_entries[slot] = {box, Value()};
    box->SetListSlot(slot);
    ++m_size;
    return m_entries[slot].value;
  }

  // The entry of `from` (a member) becomes that of `to` (a member of no map), value and place.
  void Rekey(const Box* from, Box* to) {
    const std::uint32_t slot = from->GetListSlot();
    m_entries[slot].box = to;
    to->SetListSlot(slot);
  }

  void Erase(const Box* box) {
    if (Find(box) == nullptr) return;
    const std::uint32_t slot = box->GetListSlot();
    m_entries[slot] = {nullptr, Value()};
    m_free.push_back(slot);
    --m_size;
  }

  // Calls set(value) for every box's value (and for freed places' left-over values): one
  // sweep over the array, no box read.
  template <class Set>
  void SetEveryValue(Set&& set) {
    for (Entry& entry : m_entries) set(entry.value);
  }

  // Of a map to be filled at once: emptied, with the places 0 to count - 1 counted as
  // members, for EnterAt to fill each before anything reads them (they are not cleared
  // first: the table of a large scene, made on one thread, held the threads up).
  void MakePlaces(std::size_t count) {
    Clear();
    m_entries.resize(count);
    m_size = count;
  }
  // The box enters at that place of MakePlaces with that value. Boxes may enter on several
  // threads, each at places of its own; a box entered at two places, which then notes one
  // of them, is found out by HoldsAt once they are done.
  void EnterAt(std::uint32_t slot, Box* box, const Value& value) {
    m_entries[slot] = {box, value};
    box->SetListSlotShared(slot);
  }
  // Whether the box entered at that place notes it as its own.
  bool HoldsAt(std::uint32_t slot) const {
    const Box* box = m_entries[slot].box;
    return box != nullptr && box->GetListSlot() == slot;
  }

  // Room for that many boxes in all, made at once.
  void Reserve(std::size_t count) { m_entries.reserve(count); }

  void Clear() {
    m_entries.clear();
    m_free.clear();
    m_size = 0;
  }
  std::size_t Size() const { return m_size; }

 private:
  struct Entry {
    const Box* box = nullptr;
    Value value{};
  };

 public:
  static constexpr std::size_t kEntrySize = sizeof(Entry);

 private:
  std::vector<Entry, CUninitializedAllocator<Entry>> m_entries;
  std::vector<std::uint32_t> m_free;
  std::size_t m_size = 0;
  Value m_scratch{};
};
