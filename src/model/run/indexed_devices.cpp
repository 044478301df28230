/*
 * Keeps elements sorted by stamp in one vector that holds a movable gap of empty entries, so an
 * insert near the previous one shifts only the entries between them. Removal only nulls the
 * element and keeps its stamp, which keeps the entries outside the gap in order for PlaceOf's two
 * binary searches. The vector is compacted, and the gap dropped, once empty slots outnumber live
 * ones. A gap whose begin equals its end means there is none.
 */
#include "model/run/indexed_devices.h"

#include <algorithm>

namespace {

bool StampBefore(const CIndexedDevices::CEntry& entry, std::uint32_t stamp) {
  return entry.stamp < stamp;
}

// The smallest gap opened and the least slack kept before compacting.
constexpr std::size_t kLeastRoom = 8;

}  // namespace

void CIndexedDevices::Add(std::uint32_t stamp, CDev& element) {
  ++m_count;
  // Most often the newest stamp: the end of the list.
  if (LastStamp() < stamp) {
    m_entries.push_back({stamp, &element});
    return;
  }
  const std::size_t place = PlaceOf(stamp);
  // The empty slot the element left, or one beside its place.
  if (place < m_entries.size() && m_entries[place].element == nullptr && !InGap(place)) {
    m_entries[place] = {stamp, &element};
    return;
  }
  if (place > 0 && m_entries[place - 1].element == nullptr && !InGap(place - 1)) {
    m_entries[place - 1] = {stamp, &element};
    return;
  }
  // After either branch the gap begins where the new entry belongs, and the entry takes the gap's
  // first slot.
  if (m_gapBegin == m_gapEnd) {
    OpenGap(place);
  } else {
    MoveGapTo(place);
  }
  m_entries[m_gapBegin++] = {stamp, &element};
}

void CIndexedDevices::Remove(std::uint32_t stamp) {
  const std::size_t place = PlaceOf(stamp);
  // An unknown stamp, or a slot emptied already, changes nothing.
  if (place == m_entries.size()) return;
  CEntry& entry = m_entries[place];
  if (entry.stamp != stamp || entry.element == nullptr) return;
  entry.element = nullptr;
  --m_count;
  // The difference counts the gap and the emptied slots together: with 20 live entries, 21 empty
  // slots trigger compaction.
  if (m_entries.size() - m_count > std::max<std::size_t>(m_count, kLeastRoom)) CloseEmptySlots();
}

std::uint32_t CIndexedDevices::LastStamp() const {
  // Entries past the gap hold the largest stamps; with none there, the entry before the gap has
  // them, and an empty list gives 0.
  if (m_gapEnd < m_entries.size()) return m_entries.back().stamp;
  return m_gapBegin > 0 ? m_entries[m_gapBegin - 1].stamp : 0;
}

bool CIndexedDevices::InGap(std::size_t index) const {
  return index >= m_gapBegin && index < m_gapEnd;
}

std::size_t CIndexedDevices::PlaceOf(std::uint32_t stamp) const {
  const auto first = m_entries.begin();
  const auto gap = first + static_cast<std::ptrdiff_t>(m_gapBegin);
  // The part before the gap is searched first; the result is never inside the gap.
  const auto left = std::lower_bound(first, gap, stamp, StampBefore);
  if (left != gap) return static_cast<std::size_t>(left - first);
  const auto right = std::lower_bound(first + static_cast<std::ptrdiff_t>(m_gapEnd),
                                      m_entries.end(), stamp, StampBefore);
  return static_cast<std::size_t>(right - first);
}

void CIndexedDevices::MoveGapTo(std::size_t place) {
  // `place` is outside the gap or at its end: the entries between cross it, and the
  // slots they leave join it empty.
  const auto first = m_entries.begin();
  auto at = [first](std::size_t index) { return first + static_cast<std::ptrdiff_t>(index); };
  // When moving left the gap starts at `place`; when moving right it ends there, and in both cases
  // the entries that cross it keep their order.
  if (place <= m_gapBegin) {
    const std::size_t moved = m_gapBegin - place;
    std::move_backward(at(place), at(m_gapBegin), at(m_gapEnd));
    m_gapEnd -= static_cast<std::uint32_t>(moved);
    m_gapBegin = static_cast<std::uint32_t>(place);
    std::fill(at(place), at(std::min<std::size_t>(place + moved, m_gapEnd)), CEntry{0, nullptr});
  } else {
    const std::size_t moved = place - m_gapEnd;
    std::move(at(m_gapEnd), at(place), at(m_gapBegin));
    const std::size_t left = m_gapEnd;
    m_gapBegin += static_cast<std::uint32_t>(moved);
    m_gapEnd = static_cast<std::uint32_t>(place);
    std::fill(at(std::max<std::size_t>(left, m_gapBegin)), at(place), CEntry{0, nullptr});
  }
}

void CIndexedDevices::OpenGap(std::size_t place) {
  // The room grows with the count: 1000 elements open a gap of 125 slots, and few elements open 8.
  const std::size_t room = std::max<std::size_t>(kLeastRoom, m_count / 8);
  m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(place), room,
                   CEntry{0, nullptr});
  m_gapBegin = static_cast<std::uint32_t>(place);
  m_gapEnd = static_cast<std::uint32_t>(place + room);
}

void CIndexedDevices::CloseEmptySlots() {
  std::erase_if(m_entries, [](const CEntry& entry) { return entry.element == nullptr; });
  // After compaction there is no gap, and the next out-of-order insert opens a new one.
  m_gapBegin = m_gapEnd = static_cast<std::uint32_t>(m_entries.size());
}
