#pragma once

struct CRangeTables;
struct CRangeTableSet;

namespace tvr::platform {
class CFolderStamp;
}

// One run's use of a cache set (move only). Counts one more live run of the set when
// made; when destroyed or released, one fewer, and the cache keeps or empties the set
// when no live run is left (CRangeTableCache::LetGo).
class CRangeTablesLease {
 public:
  CRangeTablesLease() = default;
  explicit CRangeTablesLease(CRangeTableSet& set);
  ~CRangeTablesLease() { Release(); }
  CRangeTablesLease(CRangeTablesLease&& other) noexcept;
  CRangeTablesLease& operator=(CRangeTablesLease&& other) noexcept;
  CRangeTablesLease(const CRangeTablesLease&) = delete;
  CRangeTablesLease& operator=(const CRangeTablesLease&) = delete;

  // Null for an empty lease.
  CRangeTables* Tables() const;
  // True when the set had no live run before this lease, nor tables kept: the holder
  // fills the tables.
  bool IsFirst() const { return m_first; }
  // The set's tables were read whole from the catalogue folder as it then stood.
  void NoteFilled(tvr::platform::CFolderStamp readFrom);
  void Release();

 private:
  CRangeTableSet* m_set = nullptr;
  bool m_first = false;
};
