#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

class CAnnotation;
class CRun;

// The marks a list's annotations leave when what the file keeps of them changes, or when
// they come or go: the run whose record holds the annotation, and that something changed.
// An undo snapshot then writes again only the runs marked, and knows whether a snapshot
// made earlier still holds, without looking at every annotation. The views refresh
// annotations as they paint, those of elements on several threads at once: a mark takes
// no lock, and costs a look or two when its run was marked already.
class CAnnotationMarks {
 public:
  // What the file keeps of the annotation is about to change, or it comes or goes: the run
  // of its owner as it stands then is marked.
  void Mark(const CAnnotation& annotation);
  // The order of the list changed, or the list took another's annotations: every run.
  void MarkAll() {
    m_all.store(true, std::memory_order_relaxed);
    m_changed.store(true, std::memory_order_relaxed);
  }
  // Since ClearAll: every run was marked, or more than the marks keep.
  bool All() const { return m_all.load(std::memory_order_relaxed); }
  // Whether an annotation of the run's record was marked since ClearAll (All aside).
  // Neither this nor ClearAll while another thread marks.
  bool Marked(const CRun* run) const;
  void ClearAll();
  // A number that stays the same while nothing is marked, and grows with the first look
  // after anything was.
  std::uint64_t Look();
  // An annotation's owner changed in place; whether one did since the last call.
  void MarkOwnerChanged() { m_ownerChanged.store(true, std::memory_order_relaxed); }
  bool TakeOwnerChanged() { return m_ownerChanged.exchange(false, std::memory_order_relaxed); }
  // The run whose record holds the annotation: its element's or its own; none for the
  // design's own annotations and those of the totals page.
  static const CRun* RunHolding(const CAnnotation& annotation);

 private:
  void MarkRun(const CRun* run);
  static std::size_t HomeSlot(const CRun* run);

  // The runs marked in open addressing, taken by compare-and-swap. Past half of it, every
  // run is taken as marked.
  static constexpr std::size_t kSlots = 4096;
  static constexpr std::size_t kMostRuns = kSlots / 2;
  std::array<std::atomic<const CRun*>, kSlots> m_runs{};
  std::atomic<std::size_t> m_runCount{0};
  std::atomic<bool> m_all{true};
  std::atomic<bool> m_changed{false};
  std::atomic<bool> m_ownerChanged{false};
  std::uint64_t m_looks = 0;
};
