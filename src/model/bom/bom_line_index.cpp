/*
 * Keeps bill lines in an open-addressed table keyed by trimmed reference, cut at the group suffix
 * when that is set. Insert and Erase hash a line's key and find the line by pointer through
 * SlotOf. Grow keeps the table at most three quarters full, so every probe meets an empty slot.
 * EmptySlot shifts later entries back so lookups stay correct without markers. Find and
 * AppendRowsOf walk one key's probe chain through ForEachOfKey and filter by row.
 */
#include "model/bom/bom_line_index.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "model/bom/bom_group.h"

namespace {

// A power of two, like every size Grow picks, so that masking a hash gives a slot.
constexpr std::size_t kLeastSlots = 16;

}  // namespace

std::string_view CBOMLineIndex::CKeys::Of(std::string_view reference) const {
  if (cutsGroupSuffix) reference = CutGroupSuffix(reference);
  return TrimBOMBlanks(reference);
}

void CBOMLineIndex::SetCutsGroupSuffix(bool cut) {
  m_cutsGroupSuffix = cut;
  // Stored hashes were taken under the old key rule, so the table is freed rather than rehashed;
  // the next Grow builds it again.
  m_slots = std::vector<CSlot>();
  m_mask = 0;
  m_size = 0;
}

std::string CBOMLineIndex::KeyOf(std::string_view reference) const {
  return std::string(CKeys{m_cutsGroupSuffix}.Of(reference));
}

std::uint32_t CBOMLineIndex::HashOf(std::string_view key) const {
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
}

void CBOMLineIndex::Clear() {
  std::fill(m_slots.begin(), m_slots.end(), CSlot{});
  m_size = 0;
}

void CBOMLineIndex::Grow(std::size_t count) {
  std::size_t size = std::max(m_slots.size(), kLeastSlots);
  while (count * 4 > size * 3) size *= 2;
  if (size == m_slots.size()) return;
  std::vector<CSlot> old = std::exchange(m_slots, std::vector<CSlot>(size));
  m_mask = size - 1;
  m_size = 0;
  for (const CSlot& slot : old) {
    // Rehashes from the stored hash without reading any reference; Place counts m_size up again.
    if (slot.line != nullptr) Place(*slot.line, slot.hash);
  }
}

void CBOMLineIndex::Place(CBOMLine& line, std::uint32_t hash) {
  std::size_t i = Home(hash);
  while (m_slots[i].line != nullptr) i = Next(i);
  m_slots[i] = {&line, hash};
  ++m_size;
}

std::size_t CBOMLineIndex::SlotOf(const CBOMLine& line, std::uint32_t hash) const {
  // With no table, 0 equals m_slots.size(), the not-indexed answer.
  if (m_slots.empty()) return 0;
  for (std::size_t i = Home(hash); m_slots[i].line != nullptr; i = Next(i)) {
    if (m_slots[i].line == &line) return i;
  }
  return m_slots.size();
}

// Backward-shift deletion: the lines after the slot that the probe from their home passed
// over it move back, so that no probe stops short of them.
void CBOMLineIndex::EmptySlot(std::size_t slot) {
  std::size_t hole = slot;
  for (std::size_t i = Next(hole); m_slots[i].line != nullptr; i = Next(i)) {
    const std::size_t fromHome = (i - Home(m_slots[i].hash)) & m_mask;
    // Moves the entry when its home lies at or before the hole. With mask 15 and hole 3, an entry
    // at 5 with home 2 (3 >= 2) moves; one with home 4 (1 < 2) stays.
    if (fromHome >= ((i - hole) & m_mask)) {
      m_slots[hole] = m_slots[i];
      hole = i;
    }
  }
  m_slots[hole] = {};
  --m_size;
}

void CBOMLineIndex::Insert(CBOMLine& line) {
  const std::uint32_t hash = HashOf(CKeys{m_cutsGroupSuffix}.Of(&line));
  // A line already indexed is left as it is, so no line holds two slots.
  if (SlotOf(line, hash) < m_slots.size()) return;
  Grow(m_size + 1);
  Place(line, hash);
}

void CBOMLineIndex::InsertNew(CBOMLine& line) {
  Grow(m_size + 1);
  Place(line, HashOf(CKeys{m_cutsGroupSuffix}.Of(&line)));
}

void CBOMLineIndex::Erase(const CBOMLine& line) {
  const std::size_t slot = SlotOf(line, HashOf(CKeys{m_cutsGroupSuffix}.Of(&line)));
  if (slot < m_slots.size()) EmptySlot(slot);
}

template <class Visit>
void CBOMLineIndex::ForEachOfKey(std::string_view key, Visit&& visit) const {
  if (m_slots.empty()) return;
  const CKeys keys{m_cutsGroupSuffix};
  const std::uint32_t hash = HashOf(key);
  for (std::size_t i = Home(hash); m_slots[i].line != nullptr; i = Next(i)) {
    // Equal hashes can come from different keys, so the key text is compared too.
    if (m_slots[i].hash == hash && keys.Of(m_slots[i].line) == key) visit(*m_slots[i].line);
  }
}

CBOMLine* CBOMLineIndex::Find(std::string_view text, int first, int last) const {
  CBOMLine* best = nullptr;
  ForEachOfKey(CKeys{m_cutsGroupSuffix}.Of(text), [&](CBOMLine& line) {
    if (line.row < first || line.row > last) return;
    if (best == nullptr || line.row < best->row) best = &line;
  });
  return best;
}

void CBOMLineIndex::AppendRowsOf(std::string_view reference, int first, int last,
                                 std::vector<int>& rows) const {
  ForEachOfKey(CKeys{m_cutsGroupSuffix}.Of(reference), [&](const CBOMLine& line) {
    // Compares the whole reference, so lines whose keys match only after trimming or cutting are
    // skipped.
    if (line.row >= first && line.row <= last && line.reference == reference)
      rows.push_back(line.row);
  });
}
