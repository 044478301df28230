/*
 * Holds a design's annotations and keeps side records in step with each change: a count of the
 * annotations mentioning each element or run, the run holding each annotation (valid while
 * m_runsHeld), and how many leading annotations stand in file order. Each annotation points at the
 * list's marks, which are told when one is linked or unlinked or the list changes wholesale.
 * m_changes rises with each change. Removal by element or run first asks the mention counts, so a
 * list that mentions nothing of it is not scanned.
 */
#include "model/annotation/annotation_list.h"

#include "geometry/parallel_chunks.h"
#include "model/annotation/annotation_label.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "model/element/pointer_set.h"

#include <algorithm>
#include <unordered_map>

namespace {

// Fewer annotations than this to a piece are looked at sooner on one thread.
constexpr std::size_t kRunsHoldingPerPiece = 4096;

// Kinds from kBom to kSection go with their owner run in RemoveRunAnnotations, whatever owner kind
// they report.
bool IsRunLabel(int kind) { return kind >= CAnnotation::kBom && kind <= CAnnotation::kSection; }

// The i-th element of the source's chain maps to the i-th of the copy's; when the chains differ in
// length, the extra elements of the longer one map to nothing.
std::unordered_map<const CDev*, CDev*> MapByChainPosition(const CRun& source, const CRun& copy) {
  const std::vector<CDev*> from = source.GetChainOrder();
  const std::vector<CDev*> to = copy.GetChainOrder();
  std::unordered_map<const CDev*, CDev*> map;
  for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) map.emplace(from[i], to[i]);
  return map;
}

// Whether the annotation goes with the dying elements (`dying` answers for an element,
// false for none): whatever one of them owns, automatic, attached or not, since it would
// point at a dead element, and with dimensions a user dimension that ends at one.
template <typename Dying>
bool GoesWithElements(const CAnnotation& item, bool withDimensions, const Dying& dying) {
  if (const CDev* owner = item.GetOwnerElement(); owner != nullptr && dying(owner)) return true;
  if (!withDimensions || item.GetKind() != CAnnotation::kDistance || !item.IsLabel()) return false;
  const auto& label = static_cast<const CAnnotationLabel&>(item);
  const CDev* first = label.GetEnd(0);
  const CDev* second = label.GetEnd(1);
  return (first != nullptr && dying(first)) || (second != nullptr && dying(second));
}

}  // namespace

// When the holding-run table is current, the new annotation's run is appended to it. This keeps
// the table as long as m_items, which holds because Append calls this just before its push_back.
void CAnnotationList::Link(CAnnotation& annotation) {
  annotation.m_marks.marks = m_marks.get();
  m_marks->Mark(annotation);
  if (m_runsHeld) m_runsHolding.push_back(CAnnotationMarks::RunHolding(annotation));
}

const std::vector<const CRun*>& CAnnotationList::RunsHolding() const {
  // Once an owner has changed, any entry may be stale, so the table is built again in full.
  if (m_marks->TakeOwnerChanged()) m_runsHeld = false;
  if (m_runsHeld) return m_runsHolding;
  m_runsHolding.resize(m_items.size());
  // After an undo, hundreds of thousands scattered over memory: looked at side by side.
  const std::size_t count = m_items.size();
  CParallelChunks::Run(count, CParallelChunks::ChunkCount(count, kRunsHoldingPerPiece),
                       [this](std::size_t, std::size_t from, std::size_t to) {
                         for (std::size_t i = from; i < to; ++i)
                           m_runsHolding[i] = CAnnotationMarks::RunHolding(*m_items[i]);
                       });
  m_runsHeld = true;
  return m_runsHolding;
}

void CAnnotationList::Unlink(CAnnotation& annotation) {
  m_marks->Mark(annotation);
  annotation.m_marks.marks = nullptr;
}

CAnnotation& CAnnotationList::Append(std::unique_ptr<CAnnotation> annotation) {
  Count(*annotation, 1);
  Link(*annotation);
  ++m_changes;
  m_items.push_back(std::move(annotation));
  return *m_items.back();
}

std::unique_ptr<CAnnotation> CAnnotationList::Remove(const CAnnotation* annotation) {
  for (std::size_t i = m_items.size(); i-- > 0;) {
    if (m_items[i].get() != annotation) continue;
    std::unique_ptr<CAnnotation> taken = std::move(m_items[i]);
    m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i));
    if (m_runsHeld) m_runsHolding.erase(m_runsHolding.begin() + static_cast<std::ptrdiff_t>(i));
    // Removing an annotation that stood before the in-order boundary moves the boundary down by
    // one. Removing one after it leaves the boundary where it was, so the prefix still covers only
    // annotations that were in order.
    if (i < m_inFileOrder) --m_inFileOrder;
    Count(*taken, -1);
    Unlink(*taken);
    ++m_changes;
    return taken;
  }
  return nullptr;
}

void CAnnotationList::RemoveAll(std::span<const CAnnotation* const> annotations) {
  if (annotations.empty()) return;
  // A pointer map makes each item's test constant time, so removing many is one pass over the
  // list; a pointer given twice collapses to one entry.
  CPointerMap<CAnnotation, bool> going;
  going.Reserve(annotations.size());
  for (const CAnnotation* annotation : annotations) going[annotation] = true;
  if (EraseWhere([&going](const CAnnotation& item) { return going.Find(&item) != nullptr; }) != 0)
    ++m_changes;
}

template <typename Going>
std::size_t CAnnotationList::EraseWhere(const Going& going) {
  // Compacts in place: survivors move down to kept-1 in their order, and their holding runs move
  // with them. The boundary is worked out on a copy. Example: with the boundary at 5 and items 1
  // and 7 removed, only 1 lies before it, giving 4.
  std::size_t kept = 0;
  std::size_t inFileOrder = m_inFileOrder;
  for (std::size_t i = 0; i < m_items.size(); ++i) {
    if (going(*m_items[i])) {
      if (i < m_inFileOrder) --inFileOrder;
      Count(*m_items[i], -1);
      Unlink(*m_items[i]);
      m_items[i].reset();
    } else if (kept++ != i) {
      m_items[kept - 1] = std::move(m_items[i]);
      if (m_runsHeld) m_runsHolding[kept - 1] = m_runsHolding[i];
    }
  }
  const std::size_t gone = m_items.size() - kept;
  if (gone == 0) return 0;
  m_inFileOrder = inFileOrder;
  m_items.resize(kept);
  if (m_runsHeld) m_runsHolding.resize(kept);
  return gone;
}

void CAnnotationList::Clear() {
  m_marks->MarkAll();
  m_runsHeld = false;
  m_runsHolding.clear();
  m_items.clear();
  m_mentions.Clear();
  m_inFileOrder = 0;
  ++m_changes;
}

bool CAnnotationList::ClearUnless(const std::function<bool()>& stop) {
  // Drops items in batches of 512 from the end and asks stop between batches. When stop answers
  // true, the items already dropped stay gone, the holding table and boundary are already reset,
  // and false is returned.
  constexpr std::size_t kPerLook = 512;
  m_runsHeld = false;
  m_inFileOrder = 0;
  while (!m_items.empty()) {
    m_items.resize(m_items.size() > kPerLook ? m_items.size() - kPerLook : 0);
    if (!m_items.empty() && stop()) return false;
  }
  Clear();
  return true;
}

void CAnnotationList::AppendAllOf(CAnnotationList& other) {
  if (other.m_items.empty()) return;
  std::vector<std::unique_ptr<CAnnotation>>& items = other.m_items;
  // No room is made here for exactly these: at each of a reading's runs that would move
  // the whole list again. A reading makes room for all of them first (Reserve).
  // It appends tens of thousands, most mentioning an element of their own: the table of
  // mentions, larger than the cache, has the slots of the next few fetched while one is
  // counted.
  constexpr std::size_t kAhead = 8;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i + 2 * kAhead < items.size()) __builtin_prefetch(items[i + 2 * kAhead].get());
    if (i + kAhead < items.size())
      __builtin_prefetch(m_mentions.HomeSlot(items[i + kAhead]->GetOwnerElement()));
    // The item is counted before it is moved, as items[i] is empty afterwards. Its marks pointer
    // is set without marking it, since the MarkAll below covers every run.
    Count(*items[i], 1);
    items[i]->m_marks.marks = m_marks.get();
    m_items.push_back(std::move(items[i]));
  }
  // A reading's lists: every run is marked at once rather than one by one.
  m_marks->MarkAll();
  m_inFileOrder = 0;
  m_runsHeld = false;
  ++m_changes;
  other.Clear();
}

void CAnnotationList::MarkDrawn(CAnnotation& annotation) {
  annotation.m_drawnInPass = true;
  annotation.SetFlags(annotation.GetFlags() | CAnnotation::kFlagDrawn);
}

// Clears kFlagDrawn from each annotation not passed to MarkDrawn since the last call, then resets
// the pass marks. Call MarkDrawn for each annotation drawn, then call this once.
void CAnnotationList::EndDrawnPass() const {
  for (const std::unique_ptr<CAnnotation>& item : m_items) {
    if (!item->m_drawnInPass) item->SetFlags(item->GetFlags() & ~CAnnotation::kFlagDrawn);
    item->m_drawnInPass = false;
  }
}

void CAnnotationList::Reserve(std::size_t count) {
  m_items.reserve(count);
  m_mentions.Reserve(count);
}

void CAnnotationList::Reverse() {
  m_marks->MarkAll();
  m_runsHeld = false;
  std::reverse(m_items.begin(), m_items.end());
  m_inFileOrder = m_items.size();
  ++m_changes;
}

void CAnnotationList::Rebuild(std::span<const CPick> order, CAnnotationList& other) {
  std::vector<std::unique_ptr<CAnnotation>> items;
  items.reserve(order.size());
  // Each pick moves one pointer out of this list or the other and leaves null behind. The other's
  // nulls are then erased, so it keeps only what was not picked.
  for (const CPick& pick : order)
    items.push_back(std::move((pick.other ? other.m_items : m_items)[pick.index]));
  std::erase(other.m_items, nullptr);
  // This list counts what the other counted, less what it keeps, with what this one held.
  std::swap(m_mentions, other.m_mentions);
  other.m_mentions.Clear();
  // Each annotation the other list keeps is moved from the swapped counts back to the other's.
  for (const auto& kept : other.m_items) {
    Count(*kept, -1);
    other.Count(*kept, 1);
  }
  // Each annotation marks the runs of its list's marks from now on: the other's may go with
  // its design. When most come from the other list, the lists trade marks, so that only the
  // few others are told (a design read back takes hundreds of thousands, scattered over
  // memory).
  const auto taken = static_cast<std::size_t>(
      std::count_if(order.begin(), order.end(), [](const CPick& pick) { return pick.other; }));
  // Example: 900 picks come from the other list and 100 from this one, with 50 left in the other.
  // Since 900 > 150, the marks are swapped, and only those 150 annotations are repointed instead
  // of the 900.
  const bool trade = taken > order.size() - taken + other.m_items.size();
  if (trade) {
    m_marks.swap(other.m_marks);
    for (const auto& kept : other.m_items) kept->m_marks.marks = other.m_marks.get();
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (!order[i].other) Count(*items[i], 1);
    // An annotation is repointed when its origin's marks are not this list's after any swap. A
    // pick from the other needs it unless the marks were traded; a pick from this list needs it
    // only if they were.
    if (order[i].other != trade) items[i]->m_marks.marks = m_marks.get();
  }
  m_items = std::move(items);
  m_inFileOrder = 0;
  other.m_inFileOrder = 0;
  m_marks->MarkAll();
  other.m_marks->MarkAll();
  m_runsHeld = false;
  other.m_runsHeld = false;
  ++m_changes;
  ++other.m_changes;
}

bool CAnnotationList::Reorder(std::span<const std::uint32_t> order) {
  // The boundary is set to the full size before the check, so even an unchanged order counts as in
  // file order. The identity order moves nothing and returns false without touching m_changes.
  m_inFileOrder = m_items.size();
  bool moved = false;
  for (std::size_t i = 0; i < order.size() && !moved; ++i) moved = order[i] != i;
  if (!moved) return false;
  std::vector<std::unique_ptr<CAnnotation>> items(order.size());
  // Slot i takes the annotation at order[i]: for example, order {2,0,1} puts the third annotation
  // first.
  for (std::size_t i = 0; i < order.size(); ++i) items[i] = std::move(m_items[order[i]]);
  m_items = std::move(items);
  if (m_runsHeld) {
    std::vector<const CRun*> held(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) held[i] = m_runsHolding[order[i]];
    m_runsHolding = std::move(held);
  }
  ++m_changes;
  return true;
}

bool CAnnotationList::Contains(const CAnnotation* annotation) const {
  return std::any_of(m_items.begin(), m_items.end(),
                     [annotation](const auto& item) { return item.get() == annotation; });
}

void CAnnotationList::Count(const CAnnotation& annotation, int delta) {
  // Adds delta to each object the annotation mentions. A count that falls to zero or below is
  // erased, so Mentions answers by presence alone. Callers take -1 before changing an annotation's
  // owners or ends and +1 after, as RetargetRun and ResolveLinkedRun do.
  auto count = [this, delta](const void* object) {
    if (object == nullptr) return;
    if ((m_mentions[object] += delta) <= 0) m_mentions.Erase(object);
  };
  count(annotation.GetOwnerElement());
  count(annotation.GetOwnerRun());
  count(annotation.GetLinkedRun());
  if (annotation.IsLabel()) {
    const auto& label = static_cast<const CAnnotationLabel&>(annotation);
    count(label.GetEnd(0));
    count(label.GetEnd(1));
  }
}

void CAnnotationList::RecountMentions() {
  // An owner changed in place may belong to another run's record.
  m_inFileOrder = 0;
  m_mentions.Clear();
  for (const auto& item : m_items) Count(*item, 1);
  ++m_changes;
}

bool CAnnotationList::Mentions(const void* object) const {
  return m_mentions.Find(object) != nullptr;
}

void CAnnotationList::EraseAt(std::size_t index) {
  Count(*m_items[index], -1);
  Unlink(*m_items[index]);
  m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index));
  if (m_runsHeld) m_runsHolding.erase(m_runsHolding.begin() + static_cast<std::ptrdiff_t>(index));
  if (index < m_inFileOrder) --m_inFileOrder;
}

void CAnnotationList::RemoveElementAnnotations(const CDev& element, bool withDimensions) {
  if (!Mentions(&element)) return;
  EraseWhere([&element, withDimensions](const CAnnotation& item) {
    return GoesWithElements(item, withDimensions,
                            [&element](const CDev* other) { return other == &element; });
  });
}

void CAnnotationList::RemoveElementsAnnotations(std::span<const CDev* const> elements,
                                                bool withDimensions) {
  CPointerSet dying;
  for (const CDev* element : elements) {
    if (Mentions(element)) dying.Insert(element);
  }
  if (dying.Size() == 0) return;
  EraseWhere([&dying, withDimensions](const CAnnotation& item) {
    return GoesWithElements(item, withDimensions,
                            [&dying](const CDev* element) { return dying.Contains(element); });
  });
}

void CAnnotationList::RemoveRunAnnotations(const CRun& run) {
  if (!Mentions(&run)) return;
  // Walks from the end so that EraseAt does not shift the indices still to visit.
  for (std::size_t i = m_items.size(); i-- > 0;) {
    CAnnotation& item = *m_items[i];
    // Run labels and annotations the run owns go with it. One only linked to the run goes with it
    // when it has kFlagWithRun; otherwise it loses the link, and its counts are moved around the
    // change.
    if (item.GetOwnerRun() == &run &&
        (IsRunLabel(item.GetKind()) || item.GetOwnerKind() == EAnnotationOwner::kRun)) {
      EraseAt(i);
    } else if (item.GetLinkedRun() == &run) {
      if ((item.GetFlags() & CAnnotation::kFlagWithRun) != 0) {
        EraseAt(i);
      } else {
        Count(item, -1);
        item.SetLinkedRun(nullptr);
        Count(item, 1);
      }
    }
  }
}

void CAnnotationList::RetargetRun(const CRun& oldRun, CRun& newRun) {
  if (!Mentions(&oldRun)) return;
  for (auto& item : m_items) {
    Count(*item, -1);
    if (item->GetLinkedRun() == &oldRun) item->SetLinkedRun(&newRun);
    if (item->GetOwnerRun() == &oldRun) item->SetOwnerRun(&newRun);
    Count(*item, 1);
  }
}

void CAnnotationList::CopyRunAnnotations(const CRun& source, CRun& copy) {
  const auto map = MapByChainPosition(source, copy);
  auto mapped = [&map](const CDev* element) -> CDev* {
    const auto it = map.find(element);
    return it == map.end() ? nullptr : it->second;
  };
  std::vector<std::unique_ptr<CAnnotation>> copies;
  // Clones element annotations (non-label kinds up to kPosition) onto the copy's element at the
  // same chain place. It also clones user dimensions whose ends both map, owned by the document.
  // Anything with an unmapped element is skipped.
  for (std::size_t i = m_items.size(); i-- > 0;) {
    const CAnnotation& item = *m_items[i];
    if (item.GetKind() <= CAnnotation::kPosition && !item.IsLabel()) {
      CDev* owner = mapped(item.GetOwnerElement());
      if (owner == nullptr) continue;
      auto clone = std::make_unique<CAnnotation>(item);
      clone->SetOwnerElement(owner);
      copies.push_back(std::move(clone));
    } else if (item.GetKind() == CAnnotation::kDistance && item.IsLabel()) {
      const auto& label = static_cast<const CAnnotationLabel&>(item);
      CDev* first = mapped(label.GetEnd(0));
      CDev* second = mapped(label.GetEnd(1));
      if (first == nullptr || second == nullptr) continue;
      auto clone = std::make_unique<CAnnotationLabel>(label);
      clone->SetEnd(0, first);
      clone->SetEnd(1, second);
      clone->SetOwnerDocument();
      copies.push_back(std::move(clone));
    }
  }
  // Clones are appended after the scan, since appending inside it could move the vector under the
  // item being read.
  for (auto& clone : copies) Append(std::move(clone));
}

void CAnnotationList::ResolveLinkedRuns(const std::vector<CRun*>& runs) {
  for (auto& item : m_items) ResolveLinkedRun(*item, runs);
}

void CAnnotationList::ResolveLinkedRuns(const std::vector<CRun*>& runs,
                                        std::span<CAnnotation* const> only) {
  for (CAnnotation* annotation : only) ResolveLinkedRun(*annotation, runs);
}

void CAnnotationList::ResolveLinkedRun(CAnnotation& annotation, const std::vector<CRun*>& runs) {
  // The flags carry the run as one plus its index, above kRunIndexShift. A stored 0, or anything
  // past the run count, gives no linked run; a stored 3 links runs[2].
  if ((annotation.GetFlags() & CAnnotation::kFlagWithRun) == 0) return;
  const std::uint32_t index = annotation.GetFlags() >> CAnnotation::kRunIndexShift;
  Count(annotation, -1);
  annotation.SetLinkedRun(index >= 1 && index <= runs.size() ? runs[index - 1] : nullptr);
  Count(annotation, 1);
}
