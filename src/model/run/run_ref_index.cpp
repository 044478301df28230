#include "model/run/run_ref_index.h"

#include "model/element/dev.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

// Shared by every index, so that no two indexes' states meet: 0 is never taken.
std::atomic<std::uint64_t> g_nextState{1};

}  // namespace

void CRunRefIndex::Insert(CDev& element, int list) {
  Erase(element);
  m_changedSinceState = true;
  if (m_nextStamp > m_lastStamp) RenumberStamps();
  element.m_listed = static_cast<std::uint8_t>(list + 1);
  element.m_listStamp = static_cast<std::uint32_t>(m_nextStamp++);
  File(element);
  if (list == kDeviceList && element.GetKind() == CDev::kTapOff) AddTapOffUnit(element);
}

void CRunRefIndex::Erase(CDev& element) {
  if (element.m_listed == 0) return;
  m_changedSinceState = true;
  RemoveTapOffUnit(element);
  Unfile(element);
  element.m_listed = 0;
}

void CRunRefIndex::Rekey(CDev& element) {
  if (element.m_listed == 0) return;
  m_changedSinceState = true;
  Unfile(element);
  File(element);
}

void CRunRefIndex::File(CDev& element) {
  auto& index = m_lists[static_cast<std::size_t>(element.m_listed - 1)];
  // The key is the element's own text, shared, unless it has blanks to trim.
  element.m_indexKey = &index.File(TrimBlanks(element.GetReference()), element.m_reference,
                                   element.m_listStamp, element);
}

void CRunRefIndex::AddTapOffUnit(CDev& unit) {
  std::uint32_t& place = m_tapOffPlaces[&unit];
  if (place != 0) return;
  m_tapOffUnits.push_back(&unit);
  place = static_cast<std::uint32_t>(m_tapOffUnits.size());  // 1 + the place: 0 is none
}

void CRunRefIndex::RemoveTapOffUnit(const CDev& unit) {
  const std::uint32_t* place = m_tapOffPlaces.Find(&unit);
  if (place == nullptr || *place == 0) return;
  CDev* last = m_tapOffUnits.back();
  m_tapOffUnits[*place - 1] = last;
  *m_tapOffPlaces.Find(last) = *place;
  m_tapOffUnits.pop_back();
  m_tapOffPlaces.Erase(&unit);
}

// Once in billions of filings. The order of the stamps is all that counts, so each list
// keeps its entries where they are and takes the new stamps in place.
void CRunRefIndex::RenumberStamps() {
  std::vector<CDev*> listed;
  for (const CReferenceTable& index : m_lists)
    index.ForEachElement([&](CDev& element) { listed.push_back(&element); });
  std::sort(listed.begin(), listed.end(),
            [](const CDev* a, const CDev* b) { return a->m_listStamp < b->m_listStamp; });
  m_nextStamp = 1;
  for (CDev* element : listed) element->m_listStamp = static_cast<std::uint32_t>(m_nextStamp++);
  for (CReferenceTable& index : m_lists)
    index.Restamp([](const CDev& element) { return element.m_listStamp; });
}

void CRunRefIndex::Clear(int list) {
  m_changedSinceState = true;
  m_lists[static_cast<std::size_t>(list)].Clear();
  if (list != kDeviceList) return;
  m_tapOffUnits = std::vector<CDev*>();
  m_tapOffPlaces = CPointerMap<CDev, std::uint32_t>();
}

void CRunRefIndex::ShrinkToFit() {
  for (CReferenceTable& index : m_lists) index.ShrinkToFit();
}

void CRunRefIndex::Unfile(CDev& element) {
  auto& index = m_lists[static_cast<std::size_t>(element.m_listed - 1)];
  if (element.m_indexKey == nullptr) return;
  const std::string_view key = *element.m_indexKey;
  index.Unfile(key, element.m_listStamp);
  element.m_indexKey = nullptr;
}

CRunRefIndex::CRange CRunRefIndex::Find(std::string_view reference, int list) const {
  return m_lists[static_cast<std::size_t>(list)].Find(TrimBlanks(reference));
}

CDev* CRunRefIndex::First(std::string_view reference, int list) const {
  // In list order: the first whose whole reference matches, most often the very first.
  for (const auto& [stamp, device] : Find(reference, list)) {
    if (device->GetReference() == reference) return device;
  }
  return nullptr;
}

std::uint64_t CRunRefIndex::GetState() const {
  if (m_changedSinceState) {
    m_state = g_nextState.fetch_add(1, std::memory_order_relaxed);
    m_changedSinceState = false;
  }
  return m_state;
}
