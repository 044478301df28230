/*
 * Keeps the shared catalogue tables of each range by set name, one process-wide object under one
 * recursive lock. Take hands out a lease on a set, creating it empty on first use. When a set's
 * last lease goes, LetGo keeps a set that was read whole in a queue of at most kKeptSets, emptying
 * the oldest beyond that. Take reuses a kept set only while its catalogue folder stamp still
 * matches. A thread-local flag lets a thread refuse fills, and a counted catalogue code list
 * serves generic runs.
 */
#include "model/run/range_rules.h"

#include "app/catalogue_entry.h"

#include <algorithm>

void CRangeTables::Release() {
  patterns.clear();
  ratings.clear();
  neutrals.clear();
  options.clear();
  references.clear();
  housings.clear();
  codes.clear();
  accessoryCodes.clear();
  priceFormulas.clear();
  // Zeroing the first value ends the table there, by the rule that it stops at the first 0 value,
  // while its entries stay allocated.
  if (!temperatures.empty()) temperatures.front().value = 0.0;
}

namespace {

// Per thread, so a worker's refusal does not stop the window thread from filling.
thread_local bool t_fillsRefused = false;

}  // namespace

CRangeTableCache& CRangeTableCache::Instance() {
  static CRangeTableCache cache;
  return cache;
}

// The prior flag is saved and restored in the destructor, so with nested refusals only the
// outermost one clears the flag.
CRangeTableCache::CFillRefusal::CFillRefusal() : m_before(t_fillsRefused) { t_fillsRefused = true; }

CRangeTableCache::CFillRefusal::~CFillRefusal() { t_fillsRefused = m_before; }

bool CRangeTableCache::FillsRefused() { return t_fillsRefused; }

void CRangeTableCache::Reset() {
  const std::lock_guard lock(m_mutex);
  m_kept.clear();
  m_sets.clear();
  m_catalogueCodes.clear();
  m_catalogueUsers = 0;
}

CRangeTablesLease CRangeTableCache::Take(std::string_view setName,
                                         const std::string& catalogueFolder) {
  const std::lock_guard lock(m_mutex);
  auto it = m_sets.find(setName);
  if (it == m_sets.end()) {
    it = m_sets.emplace(std::string(setName), std::make_unique<CRangeTableSet>()).first;
  }
  CRangeTableSet& set = *it->second;
  // A set with no live run but tables read whole sits in m_kept. Taking it removes it from there,
  // so LetGo's eviction cannot empty it while it is leased.
  if (set.liveRuns == 0 && set.readFrom) {
    // Kept after its last run: taken again, or read again when its tables may differ.
    const auto kept = std::find(m_kept.begin(), m_kept.end(), &set);
    if (kept != m_kept.end()) m_kept.erase(kept);
    // Emptying also clears readFrom, so the lease constructor sees no live run and no tables and
    // marks the lease first, which asks for a fresh fill.
    if (*set.readFrom != tvr::platform::CFolderStamp::Of(catalogueFolder)) Empty(set);
  }
  return CRangeTablesLease(set);
}

void CRangeTableCache::LetGo(CRangeTableSet& set) {
  const std::lock_guard lock(m_mutex);
  // A set never noted filled holds nothing worth keeping; emptying it makes the next lease first.
  if (!set.readFrom) return Empty(set);
  m_kept.push_back(&set);
  // With kKeptSets at 4, the fifth set let go empties and drops the one let go longest ago.
  if (m_kept.size() <= kKeptSets) return;
  Empty(*m_kept.front());
  m_kept.pop_front();
}

void CRangeTableCache::ForgetKeptSets() {
  const std::lock_guard lock(m_mutex);
  for (CRangeTableSet* set : m_kept) Empty(*set);
  m_kept.clear();
}

void CRangeTableCache::Empty(CRangeTableSet& set) {
  set.tables.Release();
  set.readFrom.reset();
}

int CRangeTableCache::LiveRuns(std::string_view setName) const {
  const std::lock_guard lock(m_mutex);
  auto it = m_sets.find(setName);
  return it == m_sets.end() ? 0 : it->second->liveRuns;
}

const CRangeTables* CRangeTableCache::Find(std::string_view setName) const {
  const std::lock_guard lock(m_mutex);
  auto it = m_sets.find(setName);
  return it == m_sets.end() ? nullptr : &it->second->tables;
}

const CRangeTables* CRangeTableCache::FindLiveSibling(std::string_view prefix,
                                                      std::string_view except) const {
  const std::lock_guard lock(m_mutex);
  // Names are ordered, so those starting with the prefix form one block from lower_bound on, and
  // the first name outside it ends the search. With prefix "QG", "QGC" is visited and "QJF" stops
  // it.
  for (auto it = m_sets.lower_bound(prefix); it != m_sets.end(); ++it) {
    if (!it->first.starts_with(prefix)) break;
    if (it->first != except && it->second->liveRuns > 0) return &it->second->tables;
  }
  return nullptr;
}

std::vector<CCodeRow>& CRangeTableCache::AddCatalogueUser(
    const std::vector<CCatalogueEntry>& catalogues) {
  const std::lock_guard lock(m_mutex);
  // Post-increment: only the call that moves the count from 0 to 1 rebuilds the list; later users
  // get it as it stands.
  if (m_catalogueUsers++ == 0) {
    m_catalogueCodes.clear();
    for (const CCatalogueEntry& entry : catalogues) {
      m_catalogueCodes.push_back(CCodeRow{{entry.code, "0", entry.label, std::string()}});
    }
  }
  return m_catalogueCodes;
}

void CRangeTableCache::RemoveCatalogueUser() {
  const std::lock_guard lock(m_mutex);
  // A call at zero leaves the count alone rather than driving it negative.
  if (m_catalogueUsers <= 0) return;
  if (--m_catalogueUsers == 0) m_catalogueCodes.clear();
}

int CRangeTableCache::CatalogueUsers() const {
  const std::lock_guard lock(m_mutex);
  return m_catalogueUsers;
}
