/*
 * Marks are taken without locks: Mark raises the changed flag and records the annotation's holding
 * run in a fixed table of atomic pointers, probed linearly from a hashed home slot. Once the table
 * holds half its slots, or no slot is found, everything is marked. Marked probes the same way, and
 * Look turns the changed flag into a counter.
 */
#include "model/annotation/annotation_marks.h"

#include "model/annotation/annotation.h"
#include "model/element/dev.h"

void CAnnotationMarks::Mark(const CAnnotation& annotation) {
  // Reads first, so that threads finding the flag already set do not write it again.
  if (!m_changed.load(std::memory_order_relaxed)) m_changed.store(true, std::memory_order_relaxed);
  MarkRun(RunHolding(annotation));
}

const CRun* CAnnotationMarks::RunHolding(const CAnnotation& annotation) {
  if (annotation.GetOwnerKind() == EAnnotationOwner::kRun) return annotation.GetOwnerRun();
  if (annotation.GetOwnerKind() != EAnnotationOwner::kElement) return nullptr;
  const CDev* element = annotation.GetOwnerElement();
  return element != nullptr ? element->GetRun() : nullptr;
}

std::size_t CAnnotationMarks::HomeSlot(const CRun* run) {
  const auto bits = reinterpret_cast<std::uintptr_t>(run) >> 4;
  return static_cast<std::size_t>(bits * 0x9E3779B97F4A7C15ull >> 40) & (kSlots - 1);
}

void CAnnotationMarks::MarkRun(const CRun* run) {
  if (run == nullptr) return;
  std::size_t slot = HomeSlot(run);
  for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
    const CRun* held = m_runs[slot].load(std::memory_order_relaxed);
    if (held == run) return;
    if (held != nullptr) continue;
    // Stopping at half full keeps probe chains short and leaves empty slots that end Marked's
    // search.
    if (m_runCount.load(std::memory_order_relaxed) >= kMostRuns) break;
    if (m_runs[slot].compare_exchange_strong(held, run, std::memory_order_relaxed)) {
      m_runCount.fetch_add(1, std::memory_order_relaxed);
      return;
    }
    // A failed exchange loads the slot's new value into held; a different run means probing on.
    if (held == run) return;  // another thread marked the same run there
  }
  MarkAll();
}

bool CAnnotationMarks::Marked(const CRun* run) const {
  if (run == nullptr) return false;
  std::size_t slot = HomeSlot(run);
  for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
    const CRun* held = m_runs[slot].load(std::memory_order_relaxed);
    if (held == run) return true;
    // Slots are only emptied all together, so an empty slot ends the chain.
    if (held == nullptr) return false;
  }
  return false;
}

void CAnnotationMarks::ClearAll() {
  if (m_runCount.load(std::memory_order_relaxed) != 0) {
    for (std::atomic<const CRun*>& slot : m_runs) slot.store(nullptr, std::memory_order_relaxed);
    m_runCount.store(0, std::memory_order_relaxed);
  }
  m_all.store(false, std::memory_order_relaxed);
}

std::uint64_t CAnnotationMarks::Look() {
  if (m_changed.exchange(false, std::memory_order_relaxed)) ++m_looks;
  return m_looks;
}
