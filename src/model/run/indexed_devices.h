#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class CDev;

// The elements of one reference in a run, by the stamp of their place in list order,
// sorted by stamp (a tree node per element would cost more than the element's own
// record). Iteration sees the elements only, in list order.
//
// A rebuild renames the elements of a long run one after another, forward or back, and
// takes each out of its reference and back: shifting the tail for each would make that
// quadratic. So an element leaving leaves its slot empty, to be closed up once the
// empty slots outnumber the elements, and one gap of empty slots follows the places
// where elements come in, so that only the entries between the last place and the next
// move.
class CIndexedDevices {
 public:
  // Packed to 12 bytes: a document's runs index every element they list.
#pragma pack(push, 4)
  struct CEntry {
    std::uint32_t stamp = 0;
    CDev* element = nullptr;
  };
#pragma pack(pop)
  static_assert(sizeof(CEntry) == 12);

  // What iteration gives: a copy, since a packed entry's pointer sits on four bytes and
  // a reference to it would be misaligned.
  struct CItem {
    std::uint32_t stamp;
    CDev* element;
  };

  class CIterator {
   public:
    CIterator(const CEntry* at, const CEntry* end) : m_at(at), m_end(end) { SkipEmpty(); }
    CItem operator*() const { return {m_at->stamp, m_at->element}; }
    CIterator& operator++() {
      ++m_at;
      SkipEmpty();
      return *this;
    }
    bool operator==(const CIterator& other) const { return m_at == other.m_at; }

   private:
    void SkipEmpty() {
      while (m_at != m_end && m_at->element == nullptr) ++m_at;
    }
    const CEntry* m_at;
    const CEntry* m_end;
  };

  // Elements in list order over a span of entries, empty slots skipped: a reference's
  // list, or the one entry of a reference that has one element.
  class CRange {
   public:
    CRange() = default;
    CRange(const CEntry* first, const CEntry* last) : m_first(first), m_last(last) {}
    CIterator begin() const { return {m_first, m_last}; }
    CIterator end() const { return {m_last, m_last}; }
    bool empty() const { return begin() == end(); }

   private:
    const CEntry* m_first = nullptr;
    const CEntry* m_last = nullptr;
  };

  CRange Elements() const { return {m_entries.data(), m_entries.data() + m_entries.size()}; }
  CIterator begin() const { return {m_entries.data(), m_entries.data() + m_entries.size()}; }
  CIterator end() const {
    const CEntry* last = m_entries.data() + m_entries.size();
    return {last, last};
  }
  bool empty() const { return m_count == 0; }
  std::size_t size() const { return m_count; }

  void Reserve(std::size_t count) { m_entries.reserve(count); }
  void ShrinkToFit() { m_entries.shrink_to_fit(); }
  // The stamp must not be filed already.
  void Add(std::uint32_t stamp, CDev& element);
  void Remove(std::uint32_t stamp);
  // Gives every element the stamp newStamp(element) instead, which must keep their order.
  template <class NewStamp>
  void Restamp(NewStamp&& newStamp) {
    CloseEmptySlots();  // an empty slot keeps its old stamp, which would break the order
    for (CEntry& entry : m_entries) entry.stamp = newStamp(*entry.element);
  }

 private:
  // Where the stamp goes among the entries, the gap aside: its slots hold no stamp.
  std::size_t PlaceOf(std::uint32_t stamp) const;
  // The stamp of the last slot outside the gap; 0 when there is none.
  std::uint32_t LastStamp() const;
  bool InGap(std::size_t index) const;
  void MoveGapTo(std::size_t place);
  void OpenGap(std::size_t place);
  void CloseEmptySlots();

  // Counts and places in four bytes, as many as a run's list has elements: a document
  // indexes each of its references in each run.
  std::vector<CEntry> m_entries;
  std::uint32_t m_count = 0;
  std::uint32_t m_gapBegin = 0;
  std::uint32_t m_gapEnd = 0;
};
