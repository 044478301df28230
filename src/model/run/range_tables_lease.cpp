/*
 * Counts the live runs of a cache set under the cache's lock. Each lease adds one when made and
 * takes one off when released, handing the set to LetGo at zero.
 */
#include "model/run/range_tables_lease.h"

#include "model/run/range_rules.h"

#include <utility>

CRangeTablesLease::CRangeTablesLease(CRangeTableSet& set) : m_set(&set) {
  const auto lock = CRangeTableCache::Instance().Lock();
  // First only when nobody uses the set and it holds no tables read whole; a kept set yields a
  // lease that is not first.
  m_first = set.liveRuns == 0 && !set.readFrom;
  ++set.liveRuns;
}

CRangeTablesLease::CRangeTablesLease(CRangeTablesLease&& other) noexcept
    : m_set(std::exchange(other.m_set, nullptr)), m_first(other.m_first) {}

CRangeTablesLease& CRangeTablesLease::operator=(CRangeTablesLease&& other) noexcept {
  if (this != &other) {
    Release();
    m_set = std::exchange(other.m_set, nullptr);
    m_first = other.m_first;
  }
  return *this;
}

void CRangeTablesLease::NoteFilled(tvr::platform::CFolderStamp readFrom) {
  if (m_set == nullptr) return;
  const auto lock = CRangeTableCache::Instance().Lock();
  m_set->readFrom = std::move(readFrom);
}

CRangeTables* CRangeTablesLease::Tables() const {
  return m_set != nullptr ? &m_set->tables : nullptr;
}

void CRangeTablesLease::Release() {
  // The pointer is nulled first, so a second Release, or the destructor after one, does nothing.
  CRangeTableSet* set = std::exchange(m_set, nullptr);
  if (set == nullptr) return;
  const auto lock = CRangeTableCache::Instance().Lock();
  if (set->liveRuns > 0) --set->liveRuns;
  if (set->liveRuns == 0) CRangeTableCache::Instance().LetGo(*set);
}
