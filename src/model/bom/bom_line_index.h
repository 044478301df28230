#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/bom/bom_line.h"

// The lines of a bill-of-materials grid by reference, so that finding the line of a
// reference costs one hash look-up instead of a walk over every line.
//
// Keys are references trimmed of blanks at both ends and, on a total page, cut at
// their group suffix first. The index keeps pointers to lines (which the grid owns and
// keeps at stable addresses) and reads their row fields, so moving lines needs no
// upkeep; a line's reference must not change while the line is indexed (Erase, change,
// Insert).
class CBOMLineIndex {
 public:
  // Whether keys are cut at the group suffix; empties the index.
  void SetCutsGroupSuffix(bool cut);
  bool CutsGroupSuffix() const { return m_cutsGroupSuffix; }

  std::string KeyOf(std::string_view reference) const;

  void Clear();
  // Room for that many more lines, so that lines added in bulk do not regrow the index
  // step by step.
  void ReserveMore(std::size_t count) { Grow(m_size + count); }
  void Insert(CBOMLine& line);
  // Insert for a line known not to be indexed: no look among the lines of its key.
  void InsertNew(CBOMLine& line);
  void Erase(const CBOMLine& line);

  // The indexed line of the text's key with the smallest row within first..last; null
  // when none.
  CBOMLine* Find(std::string_view text, int first, int last) const;
  // Appends the rows within first..last of the indexed lines whose whole reference is the
  // text, blanks and group suffix included, in no particular order.
  void AppendRowsOf(std::string_view reference, int first, int last, std::vector<int>& rows) const;

 private:
  // A line's key read from its reference, and a text's, the group suffix cut or not.
  struct CKeys {
    bool cutsGroupSuffix;
    std::string_view Of(std::string_view reference) const;
    std::string_view Of(const CBOMLine* line) const { return Of(line->reference); }
  };
  // A line (null in an empty slot) beside the hash of its key: probing and growing read the
  // hash here rather than the line's reference, which lies elsewhere in memory.
  struct CSlot {
    CBOMLine* line = nullptr;
    std::uint32_t hash = 0;
  };

  std::uint32_t HashOf(std::string_view key) const;
  std::size_t Home(std::uint32_t hash) const { return hash & m_mask; }
  std::size_t Next(std::size_t slot) const { return (slot + 1) & m_mask; }
  // The slot that holds the line; m_slots.size() when it is not indexed.
  std::size_t SlotOf(const CBOMLine& line, std::uint32_t hash) const;
  // Calls visit(line) for every line of the key, in no particular order.
  template <class Visit>
  void ForEachOfKey(std::string_view key, Visit&& visit) const;
  void Grow(std::size_t count);
  void Place(CBOMLine& line, std::uint32_t hash);
  void EmptySlot(std::size_t slot);

  bool m_cutsGroupSuffix = false;
  // Open addressing with linear probing, a line an entry (a key nearly always has one):
  // a bill of tens of thousands of lines holds one block, not one per line, and frees
  // it at once.
  std::vector<CSlot> m_slots;
  std::size_t m_mask = 0;
  std::size_t m_size = 0;
};
