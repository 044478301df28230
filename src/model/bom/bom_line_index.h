#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>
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

  void Clear() { m_lines.clear(); }
  // Room for that many more lines, so that lines added in bulk do not regrow the index
  // step by step.
  void ReserveMore(std::size_t count) { m_lines.reserve(m_lines.size() + count); }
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
  // Hashes and compares lines and texts by their keys: a bill holds a line for each
  // reference, and an entry holding its key beside the line took twice the room.
  struct CKeyHash {
    using is_transparent = void;
    CKeys keys;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(keys.Of(text));
    }
    std::size_t operator()(const CBOMLine* line) const {
      return std::hash<std::string_view>{}(keys.Of(line));
    }
  };
  struct CKeyEqual {
    using is_transparent = void;
    CKeys keys;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return keys.Of(a) == keys.Of(b);
    }
  };
  using CLines = std::unordered_multiset<CBOMLine*, CKeyHash, CKeyEqual>;
  CLines MakeLines() const;

  bool m_cutsGroupSuffix = false;
  // A key nearly always has one line: an entry each, rather than a list each.
  CLines m_lines = MakeLines();
};
