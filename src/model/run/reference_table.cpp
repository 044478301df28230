/*
 * Files elements by trimmed reference key in one open-addressing table whose size is a power of
 * two. A lookup walks from the key's hash home to the first unused slot, comparing the stored hash
 * and then the text. A slot holds its one element inline and switches to a CIndexedDevices list at
 * the second element. Emptying a slot shifts later members of its cluster back, so no probe is cut
 * short.
 */
#include "model/run/reference_table.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// At least 16 slots, and always a power of two, so that hash & m_mask picks a home.
constexpr std::size_t kLeastSlots = 16;
// A key that has a second element seldom stops there: room for a few saves the growing
// steps, each a new block, that the next elements would cost.
constexpr std::size_t kFirstRoom = 8;

}  // namespace

// The hash is cut to 32 bits and kept in the slot, so growing rehashes without reading keys, and
// most mismatches fail before the text comparison.
std::uint32_t CReferenceTable::HashOf(std::string_view key) {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

const std::string& CReferenceTable::File(std::string_view key, const CSharedText& whole,
                                         std::uint32_t stamp, CDev& element) {
  const std::uint32_t hash = HashOf(key);
  std::size_t at = SlotOf(key, hash);
  // Growing comes first because it may move every slot, so the free slot is looked for afterwards.
  if (at == m_slots.size()) {
    Grow(m_size + 1);
    CSlot& slot = m_slots[FirstFreeFrom(Home(hash))];
    // An equal length is taken to mean the key is all of whole's text, so it is shared rather than
    // copied.
    slot.key = key.size() == whole.str().size() ? whole : CSharedText(std::string(key));
    slot.hash = hash;
    slot.one = {stamp, &element};
    ++m_size;
    return slot.key.str();
  }
  CSlot& slot = m_slots[at];
  // On the second element, the inline one moves into a new list first, so both are ordered by
  // stamp there.
  if (slot.many == nullptr) {
    slot.many = std::make_unique<CIndexedDevices>();
    slot.many->Reserve(kFirstRoom);
    slot.many->Add(slot.one.stamp, *slot.one.element);
    slot.one = {};
  }
  slot.many->Add(stamp, element);
  return slot.key.str();
}

void CReferenceTable::Unfile(std::string_view key, std::uint32_t stamp) {
  const std::size_t at = SlotOf(key, HashOf(key));
  if (at == m_slots.size()) return;
  CSlot& slot = m_slots[at];
  if (slot.many != nullptr) {
    slot.many->Remove(stamp);
    // The slot is emptied only once its list has no element left.
    if (!slot.many->empty()) return;
  } else if (slot.one.stamp != stamp) {
    return;
  }
  EmptySlot(at);
}

CReferenceTable::CRange CReferenceTable::Find(std::string_view key) const {
  const std::size_t at = SlotOf(key, HashOf(key));
  return at == m_slots.size() ? CRange() : m_slots[at].Elements();
}

void CReferenceTable::Clear() {
  m_slots = std::vector<CSlot>();
  m_mask = 0;
  m_size = 0;
}

void CReferenceTable::ShrinkToFit() {
  for (CSlot& slot : m_slots) {
    if (slot.many != nullptr) slot.many->ShrinkToFit();
  }
}

std::size_t CReferenceTable::SlotOf(std::string_view key, std::uint32_t hash) const {
  // Here 0 equals m_slots.size(), so an empty table reports the key as absent.
  if (m_slots.empty()) return 0;
  for (std::size_t i = Home(hash); m_slots[i].Used(); i = Next(i)) {
    if (m_slots[i].hash == hash && m_slots[i].key.str() == key) return i;
  }
  return m_slots.size();
}

std::size_t CReferenceTable::FirstFreeFrom(std::size_t slot) const {
  while (m_slots[slot].Used()) slot = Next(slot);
  return slot;
}

void CReferenceTable::Grow(std::size_t count) {
  std::size_t size = std::max(m_slots.size(), kLeastSlots);
  while (count * 4 > size * 3) size *= 2;
  // The table is already big enough, so nothing moves.
  if (size == m_slots.size()) return;
  std::vector<CSlot> old = std::exchange(m_slots, std::vector<CSlot>(size));
  m_mask = size - 1;
  for (CSlot& slot : old) {
    // Used slots are placed again in old slot order, each at the first free slot from its home
    // under the new mask.
    if (slot.Used()) m_slots[FirstFreeFrom(Home(slot.hash))] = std::move(slot);
  }
}

// Backward-shift deletion: the keys after the slot that the probe from their home passed
// over it move back, so that no probe stops short of them.
void CReferenceTable::EmptySlot(std::size_t slot) {
  std::size_t hole = slot;
  for (std::size_t i = Next(hole); m_slots[i].Used(); i = Next(i)) {
    // The entry moves when the hole lies on its probe path. With 16 slots, hole 14 and an entry at
    // 1 whose home is 13: (1-13)&15 = 4 >= (1-14)&15 = 3, so it moves to 14.
    if (((i - Home(m_slots[i].hash)) & m_mask) >= ((i - hole) & m_mask)) {
      m_slots[hole] = std::move(m_slots[i]);
      hole = i;
    }
  }
  // The last hole becomes a default slot that Used() reports unused, so later probes stop there.
  m_slots[hole] = CSlot();
  --m_size;
}
