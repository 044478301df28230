#include "model/annotation/annotation_file_order.h"

#include "model/annotation/annotation_list.h"
#include "model/annotation/annotation_marks.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "geometry/pointer_map.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

// Where an annotation falls in the order a reading gives, above its place in the list: its
// group, then its run, then its owner. The design's own annotations and the totals page's
// come first, as the reading ends with them and turns its list round; annotations of a run
// that is not the design's, which no file keeps, come last.
using CFiledKey = std::uint64_t;
constexpr int kGroupShift = 62;
constexpr int kRunShift = 40;
constexpr CFiledKey kFrontGroup = 0;
constexpr CFiledKey kRunGroup = 1;
constexpr CFiledKey kNoRunGroup = 2;
constexpr CFiledKey kOwnerMask = (CFiledKey(1) << kRunShift) - 1;
constexpr CFiledKey kRunMask = (CFiledKey(1) << (kGroupShift - kRunShift)) - 1;

// The runs of the design by place, and the elements of the runs asked for by the place of
// their record's end; flat tables, as every annotation of the design may be asked for.
class CFiledPlaces {
 public:
  explicit CFiledPlaces(const std::vector<CRun*>& runs) : m_runCount(runs.size()) {
    m_runs.Reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) m_runs[runs[i]] = static_cast<std::uint32_t>(i);
  }

  // The group and run of an annotation held by that run (null: none).
  CFiledKey RunPlace(const CRun* run) const {
    if (run == nullptr) return kFrontGroup << kGroupShift;
    const std::uint32_t* found = m_runs.Find(run);
    if (found == nullptr) return kNoRunGroup << kGroupShift;
    const auto fromLast = static_cast<CFiledKey>(m_runCount - 1 - *found);
    return (kRunGroup << kGroupShift) | (std::min(fromLast, kRunMask) << kRunShift);
  }

  CFiledKey KeyOf(const CAnnotation& annotation, const CRun* run) {
    const CFiledKey place = RunPlace(run);
    if (run == nullptr) {
      // The reading takes the design's labels last, the totals page's before them; any
      // other annotation of the design is not kept by the file.
      const bool designLabel =
          annotation.GetOwnerKind() == EAnnotationOwner::kDocument && annotation.IsLabel();
      const bool totals = annotation.GetOwnerKind() == EAnnotationOwner::kTotalsPage;
      return place | (designLabel ? 0 : totals ? 1 : 2);
    }
    if (place >> kGroupShift != kRunGroup) return place;
    // The run's own annotations, then its elements' from the last record written.
    if (annotation.GetOwnerKind() != EAnnotationOwner::kElement) return place;
    return place | ElementPlace(*run, annotation.GetOwnerElement());
  }

 private:
  CFiledKey ElementPlace(const CRun& run, const CDev* element) {
    if (m_ranked.Insert(&run)) {
      const std::vector<const CDev*> ends = run.RecordEndsAsWritten();
      m_ends.Reserve(m_ends.Size() + ends.size());
      for (std::size_t i = 0; i < ends.size(); ++i)
        m_ends[ends[i]] = static_cast<CFiledKey>(ends.size() - i);
    }
    const CFiledKey* found = m_ends.Find(element);
    return found == nullptr ? kOwnerMask : *found;
  }

  std::size_t m_runCount;
  CPointerMap<CRun, std::uint32_t> m_runs;
  CPointerSet m_ranked;
  CPointerMap<CDev, CFiledKey> m_ends;
};

// The run's place and the order in which its records end.
std::uint64_t PrintOf(const CRun& run, std::size_t place) {
  std::uint64_t print = 0x9E3779B97F4A7C15ull ^ place;
  for (const CDev* end : run.RecordEndsAsWritten())
    print = (print ^ reinterpret_cast<std::uintptr_t>(end)) * 0x100000001B3ull;
  return print;
}

}  // namespace

void CAnnotationFileOrder::Swap(CAnnotationFileOrder& other) noexcept {
  std::swap(m_all, other.m_all);
  std::swap(m_runs, other.m_runs);
  std::swap(m_prints, other.m_prints);
}

bool CAnnotationFileOrder::Settle(CAnnotationList& list, const std::vector<CRun*>& runs) {
  const std::size_t count = list.Size();
  const std::size_t inOrder = list.InFileOrder();
  if (!m_all && m_runs.Size() == 0 && inOrder == count) return false;
  const std::vector<const CRun*>& held = list.RunsHolding();
  // The runs whose annotations are ordered again; the others stand in order already.
  CPointerSet again;
  for (const CRun* run : runs) {
    if (m_runs.Contains(run)) again.Insert(run);
  }
  bool front = false;
  for (std::size_t i = inOrder; i < count; ++i) {
    if (held[i] == nullptr) front = true;
    else again.Insert(held[i]);
  }
  bool whole = inOrder == 0;
  if (m_all && !whole) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const std::uint64_t* noted = m_prints.Find(runs[i]);
      if (noted == nullptr || *noted != PrintOf(*runs[i], i)) again.Insert(runs[i]);
    }
  }
  MarkRead();

  CFiledPlaces places(runs);
  // By key, then by place in the list: an owner's annotations keep their order.
  std::vector<std::pair<CFiledKey, std::uint32_t>> taken;
  std::vector<std::uint32_t> kept;
  // The annotations of a run lie together: the question is asked once per stretch.
  const CRun* lastHeld = nullptr;
  bool lastAgain = false;
  auto orderedAgain = [&](const CRun* run) {
    if (run == nullptr) return front;
    if (run != lastHeld) {
      lastHeld = run;
      lastAgain = again.Contains(run);
    }
    return lastAgain;
  };
  std::size_t takenBeforeAppended = 0;
  auto gather = [&] {
    taken.clear();
    kept.clear();
    taken.reserve(whole ? count : count - inOrder);
    if (!whole) kept.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      if (i == inOrder) takenBeforeAppended = taken.size();
      const bool take = whole || i >= inOrder || orderedAgain(held[i]);
      if (!take) {
        kept.push_back(static_cast<std::uint32_t>(i));
        continue;
      }
      const CAnnotation& annotation = *list.At(i);
      // An element moved to a run not ordered again leaves its annotations out of place
      // (the list notes the run it left): every run is then ordered again.
      const CRun* run = CAnnotationMarks::RunHolding(annotation);
      if (!whole && (run == nullptr ? !front : !again.Contains(run))) return false;
      taken.emplace_back(places.KeyOf(annotation, run), static_cast<std::uint32_t>(i));
    }
    if (inOrder >= count) takenBeforeAppended = taken.size();
    return true;
  };
  if (!gather()) {
    whole = true;
    gather();
  }
  // Those that stood in order mostly still do: the ones appended since are sorted alone
  // and merged in.
  const auto appended = taken.begin() + static_cast<std::ptrdiff_t>(takenBeforeAppended);
  if (std::is_sorted(taken.begin(), appended)) {
    std::sort(appended, taken.end());
    std::inplace_merge(taken.begin(), appended, taken.end());
  } else {
    std::sort(taken.begin(), taken.end());
  }

  // The annotations kept stand in order among themselves, those of each run together: the
  // annotations taken go in before the first kept one that comes after them.
  const CFiledKey kBlockMask = ~kOwnerMask;
  std::vector<std::uint32_t> order;
  order.reserve(count);
  std::size_t k = 0;
  for (std::size_t t = 0; t < taken.size();) {
    const CFiledKey block = taken[t].first & kBlockMask;
    const auto next = std::partition_point(
        kept.begin() + static_cast<std::ptrdiff_t>(k), kept.end(),
        [&](std::uint32_t index) { return places.RunPlace(held[index]) <= block; });
    order.insert(order.end(), kept.begin() + static_cast<std::ptrdiff_t>(k), next);
    k = static_cast<std::size_t>(next - kept.begin());
    for (; t < taken.size() && (taken[t].first & kBlockMask) == block; ++t)
      order.push_back(taken[t].second);
  }
  order.insert(order.end(), kept.begin() + static_cast<std::ptrdiff_t>(k), kept.end());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (whole || again.Contains(runs[i])) m_prints[runs[i]] = PrintOf(*runs[i], i);
  }
  return list.Reorder(order);
}
