#include "model/annotation/annotation_file_order.h"

#include "model/annotation/annotation_list.h"
#include "model/annotation/annotation_marks.h"
#include "model/element/dev.h"
#include "model/run/run.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

// Where an annotation falls in the order a reading gives: groups, then runs, then owners,
// then its place in the list. The design's own annotations and the totals page's come
// first, as the reading ends with them and turns its list round; annotations of a run
// that is not the design's, which no file keeps, come last.
struct CFiledKey {
  std::uint32_t group = 0;
  std::uint32_t run = 0;    // from the last run of the design to the first
  std::uint32_t owner = 0;  // the run itself, then its elements from the last written
  std::uint32_t index = 0;
  bool operator<(const CFiledKey& other) const {
    return std::tie(group, run, owner, index) <
           std::tie(other.group, other.run, other.owner, other.index);
  }
};

constexpr std::uint32_t kFrontGroup = 0;
constexpr std::uint32_t kRunGroup = 1;
constexpr std::uint32_t kNoRunGroup = 2;
constexpr std::uint32_t kUnwritten = std::numeric_limits<std::uint32_t>::max();

// The runs of the design by place, and the elements of the runs asked for by the place of
// their record's end.
class CFiledPlaces {
 public:
  explicit CFiledPlaces(const std::vector<CRun*>& runs) : m_runCount(runs.size()) {
    m_runs.reserve(runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
      m_runs.emplace(runs[i], static_cast<std::uint32_t>(i));
  }

  // The group and run part of the key of an annotation held by that run (null: none).
  std::pair<std::uint32_t, std::uint32_t> RunPlace(const CRun* run) const {
    if (run == nullptr) return {kFrontGroup, 0};
    const auto found = m_runs.find(run);
    if (found == m_runs.end()) return {kNoRunGroup, 0};
    return {kRunGroup, static_cast<std::uint32_t>(m_runCount - 1 - found->second)};
  }

  CFiledKey KeyOf(const CAnnotation& annotation, const CRun* run, std::uint32_t index) {
    CFiledKey key;
    std::tie(key.group, key.run) = RunPlace(run);
    key.index = index;
    if (key.group == kFrontGroup) {
      // The reading takes the design's labels last, the totals page's before them; any
      // other annotation of the design is not kept by the file.
      const bool designLabel =
          annotation.GetOwnerKind() == EAnnotationOwner::kDocument && annotation.IsLabel();
      const bool totals = annotation.GetOwnerKind() == EAnnotationOwner::kTotalsPage;
      key.owner = designLabel ? 0 : totals ? 1 : 2;
    } else if (key.group == kRunGroup) {
      key.owner = annotation.GetOwnerKind() == EAnnotationOwner::kElement
                      ? ElementPlace(*run, annotation.GetOwnerElement())
                      : 0;
    }
    return key;
  }

 private:
  std::uint32_t ElementPlace(const CRun& run, const CDev* element) {
    if (m_ranked.Insert(&run)) {
      const std::vector<const CDev*> ends = run.RecordEndsAsWritten();
      for (std::size_t i = 0; i < ends.size(); ++i)
        m_ends[ends[i]] = static_cast<std::uint32_t>(ends.size() - i);
    }
    const auto found = m_ends.find(element);
    return found == m_ends.end() ? kUnwritten : found->second;
  }

  std::size_t m_runCount;
  std::unordered_map<const CRun*, std::uint32_t> m_runs;
  CPointerSet m_ranked;
  std::unordered_map<const CDev*, std::uint32_t> m_ends;
};

}  // namespace

void CAnnotationFileOrder::Swap(CAnnotationFileOrder& other) noexcept {
  std::swap(m_all, other.m_all);
  std::swap(m_runs, other.m_runs);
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
  bool whole = m_all || inOrder == 0;
  MarkRead();

  CFiledPlaces places(runs);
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
  auto gather = [&] {
    taken.clear();
    kept.clear();
    for (std::size_t i = 0; i < count; ++i) {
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
      taken.emplace_back(places.KeyOf(annotation, run, static_cast<std::uint32_t>(i)), i);
    }
    return true;
  };
  if (!gather()) {
    whole = true;
    gather();
  }
  std::sort(taken.begin(), taken.end());

  // The annotations kept stand in order among themselves, those of each run together: the
  // annotations taken go in before the first kept one that comes after them.
  auto placeOfKept = [&](std::uint32_t index) {
    const auto [group, run] = places.RunPlace(held[index]);
    return std::make_pair(group, run);
  };
  std::vector<std::uint32_t> order;
  order.reserve(count);
  std::size_t k = 0;
  for (std::size_t t = 0; t < taken.size();) {
    const std::pair<std::uint32_t, std::uint32_t> block{taken[t].first.group, taken[t].first.run};
    const auto next =
        std::partition_point(kept.begin() + static_cast<std::ptrdiff_t>(k), kept.end(),
                             [&](std::uint32_t index) { return placeOfKept(index) <= block; });
    const auto until = static_cast<std::size_t>(next - kept.begin());
    order.insert(order.end(), kept.begin() + static_cast<std::ptrdiff_t>(k), next);
    k = until;
    for (; t < taken.size() && taken[t].first.group == block.first &&
           taken[t].first.run == block.second;
         ++t)
      order.push_back(taken[t].second);
  }
  order.insert(order.end(), kept.begin() + static_cast<std::ptrdiff_t>(k), kept.end());
  return list.Reorder(order);
}
