#include "view/element_draw_cache.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "model/element/dev.h"
#include "model/run/run.h"
#include "view/calibre_band.h"
#include "view/element_draw_support.h"

namespace {

const CSupportData kNoSupports;

std::uint64_t NewEra() {
  static std::atomic<std::uint64_t> eras{0};
  return eras.fetch_add(1, std::memory_order_relaxed) + 1;
}

// A map keeps its buckets when cleared, and clearing writes them all again: a view clears
// the cache at every notice, hundreds of times as an undo brings every run back.
template <class Map>
void ClearUnlessEmpty(Map& map) {
  if (!map.empty()) map.clear();
}

// The entries of the shards, each map that holds any moved into `into`.
template <class Shards, class Map>
void MoveOutEntries(Shards& shards, std::vector<Map>& into) {
  for (auto& shard : shards) {
    const std::lock_guard lock(shard.mutex);
    if (!shard.entries.empty()) into.push_back(std::move(shard.entries));
    shard.entries = {};
  }
}

}  // namespace

CElementDrawCache::CElementDrawCache() : m_era(NewEra()) {}

CElementDrawCache::~CElementDrawCache() {
  if (m_freeing.valid()) m_freeing.wait();
}

CElementDrawCache::ElementKey CElementDrawCache::KeyOf(const CDev* element) {
  if (element == nullptr) return {};
  const int parts = element->GetRun() != nullptr ? element->GetRun()->GetPartsState() : 0;
  return {element,
          element->GetPosition(),
          element->GetLength(),
          element->GetBookedLength(),
          element->GetStyle(),
          parts};
}

template <class Key, class Entry, class Current, class Make>
const Entry& CElementDrawCache::Kept(CShards<Key, Entry>& shards, const Key& key,
                                     std::uintptr_t bits, Current current, Make make) {
  // Boxes and elements lie at least 16 bytes apart, often in one block after another.
  CShard<Key, Entry>& shard = shards[((bits >> 4) ^ (bits >> 10)) % kShards];
  {
    const std::lock_guard lock(shard.mutex);
    const auto found = shard.entries.find(key);
    if (found != shard.entries.end() && current(found->second)) return found->second;
  }
  Entry made = make();
  const std::lock_guard lock(shard.mutex);
  m_computations.fetch_add(1, std::memory_order_relaxed);
  Entry& entry = shard.entries[key];
  if (!current(entry)) entry = std::move(made);
  m_holdsEntries.store(true, std::memory_order_relaxed);
  return entry;
}

const CSupportData& CElementDrawCache::Supports(const CBox& box, int slot) {
  const CDev* support = FindSupportElement(box, slot);
  if (support == nullptr) return kNoSupports;
  // Most elements have no supports: they need not wait for the lock that the threads
  // drawing the other boxes share.
  std::optional<std::string> text = support->GetFieldText("SUPP");
  if (!text || text->empty()) return kNoSupports;
  const ElementKey key = KeyOf(support);
  const ElementKey boxKey = KeyOf(dynamic_cast<const CDev*>(box.GetOwner()));
  auto current = [&](const SupportEntry& entry) {
    return entry.key == key && entry.boxKey == boxKey;
  };
  return Kept(m_supports, &box, reinterpret_cast<std::uintptr_t>(&box), current,
              [&] {
                return SupportEntry{key, boxKey, ComputeSupports(box, slot, *support, *text)};
              })
      .data;
}

const COutletLayout& CElementDrawCache::Outlets(const COutletChain& chain, int side) {
  const std::uintptr_t id =
      reinterpret_cast<std::uintptr_t>(chain.joint) * 2 + static_cast<std::uintptr_t>(side & 1);
  const ElementKey key = KeyOf(chain.joint);
  auto current = [&](const OutletEntry& entry) {
    return entry.key == key && entry.length == chain.length;
  };
  return Kept(m_outlets, id, id, current,
              [&] {
                return OutletEntry{key, chain.length,
                                   ComputeOutletLayout(MakeOutletQuery(chain, side))};
              })
      .layout;
}

// Threads drawing stretches of the scene at once ask about nearly every box: each
// remembers its last answers to each question (every use is an instantiation of its own)
// by run, rather than queue for the lock every time. Boxes of runs laid over or beside one
// another come in turn in the painting order, so a thread remembers many runs, not only
// the last. An answer is found outside the lock; the first one stored stands.
template <class T, class Find>
T CElementDrawCache::PerRun(std::unordered_map<const void*, T>& kept, const void* run, Find find) {
  struct CLastAnswer {
    std::uint64_t era = 0;
    const void* run = nullptr;
    T value{};
  };
  constexpr std::size_t kRemembered = 256;
  thread_local std::array<CLastAnswer, kRemembered> remembered;
  const std::uint64_t era = m_era.load(std::memory_order_relaxed);
  const auto bits = reinterpret_cast<std::uintptr_t>(run);
  CLastAnswer& last = remembered[((bits >> 4) ^ (bits >> 12)) % kRemembered];
  if (last.era == era && last.run == run) return last.value;
  auto keptAnswer = [&]() -> T {
    {
      const std::lock_guard lock(m_mutex);
      const auto found = kept.find(run);
      if (found != kept.end()) return found->second;
    }
    const T value = find();
    const std::lock_guard lock(m_mutex);
    return kept.try_emplace(run, value).first->second;
  };
  last = {era, run, keptAnswer()};
  return last.value;
}

void CElementDrawCache::FreeAside(
    std::vector<std::unordered_map<const CBox*, SupportEntry>> supports,
    std::vector<std::unordered_map<std::uintptr_t, OutletEntry>> outlets) {
  if (supports.empty() && outlets.empty()) return;
  // One freeing at a time: a cache cleared again and again frees no faster than it fills.
  if (m_freeing.valid()) m_freeing.wait();
  try {
    m_freeing = std::async(std::launch::async, [supports = std::move(supports),
                                                outlets = std::move(outlets)]() mutable {
      supports.clear();
      outlets.clear();
    });
  } catch (const std::system_error&) {
    // No thread could be had: the entries went with the task that never ran, freed here.
  }
}

bool CElementDrawCache::SpecialCalibre(const CDev& element) {
  return PerRun(m_specialCalibre, element.GetRun(), [&] { return IsSpecialCalibre(element); });
}

int CElementDrawCache::NeutralSide(const CDev& element) {
  if (element.GetRun() == nullptr) return -1;
  return PerRun(m_neutralSides, element.GetRun(), [&] {
    const int side = element_draw::RunPropertyInt(element, "COTE_NEUTRE", -1);
    return side >= 0 && side <= 3 ? side : -1;
  });
}

void CElementDrawCache::Clear() {
  // The shards are looked through only when an entry was stored since the last clear (set
  // once it is stored, under its shard's lock): a view clears at every notice of the
  // document, hundreds of times in a row as an undo brings the runs back.
  if (m_holdsEntries.exchange(false, std::memory_order_relaxed)) {
    std::vector<std::unordered_map<const CBox*, SupportEntry>> supports;
    std::vector<std::unordered_map<std::uintptr_t, OutletEntry>> outlets;
    MoveOutEntries(m_supports, supports);
    MoveOutEntries(m_outlets, outlets);
    FreeAside(std::move(supports), std::move(outlets));
  }
  const std::lock_guard lock(m_mutex);
  ClearUnlessEmpty(m_specialCalibre);
  ClearUnlessEmpty(m_neutralSides);
  m_era.store(NewEra(), std::memory_order_relaxed);
}
