#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "geometry/pointer_map.h"
#include "model/run/indexed_devices.h"
#include "model/run/reference_table.h"

class CDev;

// The index of a run's two element lists (devices and length records) by trimmed
// reference: each reference leads to the elements that carry it in list order, so that
// a booking, a quantity or a renaming finds its records without a pass over every
// device. It keeps the tap-off units of the device list beside it, so that deleting an
// element finds the units attached to it the same way.
class CRunRefIndex {
 public:
  static constexpr int kDeviceList = 0;
  static constexpr int kLengthList = 1;
  using CIndexedDevices = ::CIndexedDevices;
  using CRange = CIndexedDevices::CRange;

  // Elements keep their place in list order in four bytes: once the stamps up to the last
  // one are given out, the listed elements are stamped again from 1, in the same order.
  explicit CRunRefIndex(std::uint32_t lastStamp = std::numeric_limits<std::uint32_t>::max())
      : m_lastStamp(lastStamp) {}

  // Files the element at the end of the list, out of any place it had before.
  void Insert(CDev& element, int list);
  void Erase(CDev& element);
  // Files a listed element under its new reference, keeping its place in list order.
  void Rekey(CDev& element);
  // Forgets every element of the list without touching them: they may be gone already,
  // or listed by another run. Their keys point into the index: an element still listed
  // here must not be erased from it afterwards.
  void Clear(int list);

  // Gives back the room kept for elements to come under each reference, once a run has
  // been read: most references of a document keep the elements they were read with.
  void ShrinkToFit();

  // The elements filed under the reference trimmed, in list order; empty when none.
  CRange Find(std::string_view reference, int list) const;
  // The first element in list order whose whole reference is the text (blanks count).
  CDev* First(std::string_view reference, int list) const;
  // In no particular order.
  const std::vector<CDev*>& TapOffUnits() const { return m_tapOffUnits; }
  // A mark of what the lists hold under which reference, in which order: the same exactly
  // as long as no element was filed, unfiled, rekeyed or cleared since; never 0, and never
  // shared by two states of any indexes, so that what was found under it may be kept.
  std::uint64_t GetState() const;

 private:
  void Unfile(CDev& element);
  void File(CDev& element);
  void RenumberStamps();
  void AddTapOffUnit(CDev& unit);
  void RemoveTapOffUnit(const CDev& unit);

  // Keyed by shared texts, most of them the elements' own: a document's runs hold tens of
  // thousands of keys, a string each otherwise.
  std::array<CReferenceTable, 2> m_lists;
  std::uint64_t m_nextStamp = 1;
  std::uint32_t m_lastStamp;
  // Taken anew when asked after a change, so that filing costs no shared counter.
  mutable std::uint64_t m_state = 0;
  mutable bool m_changedSinceState = true;
  // The units, and each one's place among them: a run may hold tens of thousands.
  std::vector<CDev*> m_tapOffUnits;
  CPointerMap<CDev, std::uint32_t> m_tapOffPlaces;
};
