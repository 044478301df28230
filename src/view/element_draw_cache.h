#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <future>
#include <mutex>
#include <vector>
#include <unordered_map>

#include "geometry/3d_point.h"
#include "view/outlet_drawing.h"
#include "view/outlet_layout.h"
#include "view/support_drawing.h"

class CBox;
class CDev;

// What the element drawing keeps between paints: the support points of each box (its
// "SUPP" text parsed once) and the outlet layout of each length. An entry is used again
// while the element it was made from keeps its position, drawn and costed lengths and
// style; everything is
// dropped by Clear, which the owner calls whenever the document's scene is rebuilt (runs,
// properties or parts changed).
// Boxes may be drawn on several threads at once with one cache: an entry is computed
// outside the lock and stored only while it is still missing or out of date, so that an
// entry handed out stays as it is for the rest of the paint.
class CElementDrawCache {
 public:
  CElementDrawCache();
  ~CElementDrawCache();
  CElementDrawCache(const CElementDrawCache&) = delete;
  CElementDrawCache& operator=(const CElementDrawCache&) = delete;
  // The supports of the box in that slot (none when it shows none).
  const CSupportData& Supports(const CBox& box, int slot);
  // The outlet layout of the chain (its joint must be set) for a side.
  const COutletLayout& Outlets(const COutletChain& chain, int side);
  // Whether the element's run is of a special calibre (grey bands).
  bool SpecialCalibre(const CDev& element);
  // The side of the element's run that holds the neutral ("COTE_NEUTRE" 0..3), or -1.
  int NeutralSide(const CDev& element);
  void Clear();
  // How many support texts and outlet layouts were computed since construction.
  std::size_t Computations() const { return m_computations.load(std::memory_order_relaxed); }

 private:
  struct ElementKey {
    const CDev* element = nullptr;
    C3DPoint position;
    std::int32_t length = 0;
    // Supports and outlets stand at costed distances: a costed length that changes
    // alone moves them.
    std::int32_t bookedLength = 0;
    std::uint32_t style = 0;
    int partsState = 0;
    bool operator==(const ElementKey&) const = default;
  };
  static ElementKey KeyOf(const CDev* element);
  // An answer about a run, kept in `kept` and remembered by each thread; find() gives it
  // the first time.
  template <class T, class Find>
  T PerRun(std::unordered_map<const void*, T>& kept, const void* run, Find find);
  struct SupportEntry {
    ElementKey key;
    ElementKey boxKey;  // the box's own element: the box moves with it
    CSupportData data;
  };
  struct OutletEntry {
    ElementKey key;
    std::int32_t length = 0;
    COutletLayout layout;
  };

  // The supports and outlets are asked about box by box by every drawing thread: they are
  // kept in shards of their own lock each, chosen by key, so that the threads seldom wait
  // for one another (one lock for all took more time than the computations after a Clear).
  template <class Key, class Entry>
  struct alignas(64) CShard {
    std::mutex mutex;
    std::unordered_map<Key, Entry> entries;
  };
  static constexpr std::size_t kShards = 64;
  template <class Key, class Entry>
  using CShards = std::array<CShard<Key, Entry>, kShards>;
  // The entry kept for the key (its address or number in bits) while current() says it
  // holds, else the one make() gives, stored unless another thread stored a current one
  // meanwhile: an entry handed out stays as it is for the rest of the paint.
  template <class Key, class Entry, class Current, class Make>
  const Entry& Kept(CShards<Key, Entry>& shards, const Key& key, std::uintptr_t bits,
                    Current current, Make make);

  // The entries a Clear let go, freed on a thread of their own: a cache of a design of tens
  // of thousands of elements takes some 15 ms to free, which an undo's first notice paid.
  void FreeAside(std::vector<std::unordered_map<const CBox*, SupportEntry>> supports,
                 std::vector<std::unordered_map<std::uintptr_t, OutletEntry>> outlets);

  mutable std::mutex m_mutex;  // of the answers by run
  CShards<const CBox*, SupportEntry> m_supports;
  CShards<std::uintptr_t, OutletEntry> m_outlets;
  std::unordered_map<const void*, bool> m_specialCalibre;  // by run
  std::unordered_map<const void*, int> m_neutralSides;     // by run
  // A number of this cache's own, new at every Clear: a thread's memo of its last answer
  // about a run holds while it carries the number.
  std::atomic<std::uint64_t> m_era;
  std::atomic<std::size_t> m_computations = 0;
  std::atomic<bool> m_holdsEntries = false;  // of the shards, since the last Clear
  std::future<void> m_freeing;
};
