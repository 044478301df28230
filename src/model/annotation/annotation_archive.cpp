/*
 * Writes and reads the annotation lists that the design file keeps for each element, each run, the
 * totals page and the document. For writing, IndexForWriting sorts the list once into per-owner
 * stretches plus totals and document lists. Linked runs and dimension ends go out as indexes into
 * the runs given at construction and into each run's chain order. Each Read...List appends what it
 * keeps to the list, and FinishLoad must come after all of them.
 */
#include "model/annotation/annotation_archive.h"

#include "model/annotation/annotation_label.h"
#include "model/annotation/annotation_list.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "platform/archive.h"

#include <algorithm>
#include <utility>

namespace {

// Files older than this version have no element, run or totals lists; files older than the next
// have no document list. For these, ReadCount returns 0 without reading.
constexpr int kElementListVersion = 490;
constexpr int kDocumentListVersion = 491;
// Kind, flags, the shortest text and the offset.
constexpr std::uint64_t kMinRecordBytes = 17;

}  // namespace

CAnnotationArchive::CAnnotationArchive(CAnnotationList& list, const std::vector<CRun*>& runs,
                                       int fileVersion)
    : m_list(list), m_runs(runs), m_version(fileVersion) {}

void CAnnotationArchive::IndexForWriting() {
  // The index is built once per archive, so changes made to the list after the first write are not
  // seen.
  if (m_indexed) return;
  m_indexed = true;
  auto ownerOf = [](const CAnnotation& item) -> const void* {
    switch (item.GetOwnerKind()) {
      case EAnnotationOwner::kElement: return item.GetOwnerElement();
      case EAnnotationOwner::kRun: return item.GetOwnerRun();
      default: return nullptr;
    }
  };

  // The runs passed, known without a look at their annotations: most of a snapshot's
  // runs are copied, and their annotations are most of the list. Those of a run lie side
  // by side in the list, mostly.
  const std::vector<const CRun*>* held = m_passed.empty() ? nullptr : &m_list.RunsHolding();
  const CRun* lastRun = nullptr;
  bool lastPassed = false;
  auto passed = [&](std::size_t i) {
    const CRun* run = (*held)[i];
    // Caches the last answer, so a stretch of neighbouring entries from one run costs a single set
    // lookup.
    if (run != lastRun) {
      lastRun = run;
      lastPassed = run != nullptr && m_passed.contains(run);
    }
    return lastPassed;
  };
  // The owned ones gathered first, from the last to the first, then counted, then each owner
  // given its stretch as it is first met, then filled: the annotations of an owner keep the
  // order of this pass. What is made is the size of what is written, not of the list.
  std::vector<std::pair<const void*, const CAnnotation*>> owned;
  if (held == nullptr) owned.reserve(m_list.Size());
  // Walks from the last entry to the first; the i-- > 0 test stops after index 0 and does nothing
  // for an empty list.
  for (std::size_t i = m_list.Size(); i-- > 0;) {
    if (held != nullptr && passed(i)) continue;
    const CAnnotation* item = m_list.At(i);
    if (const void* owner = ownerOf(*item)) {
      owned.emplace_back(owner, item);
      // Records whether any element owns an annotation, so WriteElementList can skip the lookup
      // when none does.
      m_elementOwners = m_elementOwners || item->GetOwnerKind() == EAnnotationOwner::kElement;
    } else if (item->GetOwnerKind() == EAnnotationOwner::kTotalsPage) {
      m_totals.push_back(item);
    } else if (item->GetOwnerKind() == EAnnotationOwner::kDocument && item->IsLabel()) {
      m_document.push_back(item);
    }
  }
  m_byOwner.Reserve(owned.size());
  // Counts per owner before any stretch is placed, so each stretch can be sized when its owner is
  // first met.
  for (const auto& [owner, item] : owned) ++m_byOwner[owner].count;
  m_ownedItems.resize(owned.size());
  std::uint32_t next = 0;
  for (const auto& [owner, item] : owned) {
    COwnedRange& range = *m_byOwner.Find(owner);
    // Example: owned holds A, B, A. A gets first 0 and next becomes 2, then B gets first 2, and
    // the second A lands at index 1, giving A, A, B.
    if (range.filled == 0) {
      range.first = next;
      next += range.count;
    }
    m_ownedItems[range.first + range.filled++] = item;
  }
}

// Returns the owner's stretch of m_ownedItems, or an empty span for an owner with nothing;
// meaningful only after IndexForWriting.
std::span<const CAnnotation* const> CAnnotationArchive::OwnedBy(const void* owner) const {
  const COwnedRange* range = m_byOwner.Find(owner);
  if (range == nullptr) return {};
  return std::span<const CAnnotation* const>(m_ownedItems).subspan(range->first, range->count);
}

int CAnnotationArchive::RunIndex(const CRun* run) const {
  const auto it = std::find(m_runs.begin(), m_runs.end(), run);
  return it == m_runs.end() ? -1 : static_cast<int>(it - m_runs.begin());
}

std::uint32_t CAnnotationArchive::StoredFlags(const CAnnotation& annotation, int linkedRun) {
  const std::uint32_t flags = annotation.GetFlags();
  // The flags go out unchanged unless the run bit is set, a linked run exists and its index was
  // found.
  if ((flags & CAnnotation::kFlagWithRun) == 0 || annotation.GetLinkedRun() == nullptr ||
      linkedRun < 0)
    return flags;
  // The top byte is replaced by the 1-based index: run index 4 stores 5 << 24, that is 0x05000000,
  // with the low bits kept.
  return (flags & ~CAnnotation::kRunIndexMask) |
         (static_cast<std::uint32_t>(linkedRun + 1) << CAnnotation::kRunIndexShift);
}

void CAnnotationArchive::WriteBase(CArchiveWriter& archive, const CAnnotation& annotation) {
  const bool linked = (annotation.GetFlags() & CAnnotation::kFlagWithRun) != 0 &&
                      annotation.GetLinkedRun() != nullptr;
  const int index = linked ? RunIndex(annotation.GetLinkedRun()) : -1;
  annotation.WriteRecord(archive, StoredFlags(annotation, index));
}

void CAnnotationArchive::WriteElementList(CArchiveWriter& archive, const CDev& element) {
  IndexForWriting();
  // Most designs annotate runs only: their elements' lists are empty, unasked.
  const std::span<const CAnnotation* const> items =
      m_elementOwners ? OwnedBy(&element) : std::span<const CAnnotation* const>();
  archive.WriteDword(static_cast<std::uint32_t>(items.size()));
  for (const CAnnotation* item : items) {
    WriteBase(archive, *item);
    // In an element list only texts carry a label part. A text that is not a label gets the label
    // part of a fresh kText label, so the record keeps the reader's shape.
    if (item->GetKind() != CAnnotation::kText) continue;
    // A reader takes every text of an element's list as a label.
    if (item->IsLabel()) static_cast<const CAnnotationLabel*>(item)->WriteLabel(archive);
    else CAnnotationLabel(CAnnotation::kText).WriteLabel(archive);
  }
}

void CAnnotationArchive::WriteRunList(CArchiveWriter& archive, const CRun& run) {
  IndexForWriting();
  const std::span<const CAnnotation* const> items = OwnedBy(&run);
  archive.WriteDword(static_cast<std::uint32_t>(items.size()));
  for (const CAnnotation* item : items) WriteBase(archive, *item);
}

void CAnnotationArchive::WriteTotalsList(CArchiveWriter& archive) {
  IndexForWriting();
  archive.WriteDword(static_cast<std::uint32_t>(m_totals.size()));
  for (const CAnnotation* item : m_totals) WriteBase(archive, *item);
}

void CAnnotationArchive::WriteDocumentList(CArchiveWriter& archive) {
  IndexForWriting();
  archive.WriteDword(static_cast<std::uint32_t>(m_document.size()));
  for (const CAnnotation* item : m_document) {
    // m_document holds only labels, as IndexForWriting gathers it, so each entry is read as a
    // label.
    const auto& label = static_cast<const CAnnotationLabel&>(*item);
    WriteBase(archive, label);
    label.WriteLabel(archive);
    if (label.GetKind() == CAnnotation::kDistance) WriteDimensionEnds(archive, label);
  }
}

int CAnnotationArchive::ChainIndex(const CDev& element) {
  const CRun* run = element.GetRun();
  if (run == nullptr) return -1;
  // Each run's chain order is fetched once and every element in it is indexed, so later elements
  // of the same run cost a single map lookup.
  if (m_chains.find(run) == m_chains.end()) {
    std::vector<CDev*>& order = m_chains[run] = run->GetChainOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
      m_chainIndex.emplace(order[i], static_cast<int>(i));
  }
  const auto it = m_chainIndex.find(&element);
  return it == m_chainIndex.end() ? -1 : it->second;
}

CDev* CAnnotationArchive::ElementAt(std::uint32_t run, std::uint32_t index) {
  if (run >= m_runs.size()) return nullptr;
  const CRun* owner = m_runs[run];
  auto it = m_chains.find(owner);
  if (it == m_chains.end()) it = m_chains.emplace(owner, owner->GetChainOrder()).first;
  // A run or index out of range gives null, which drops the distance label on reading.
  return index < it->second.size() ? it->second[index] : nullptr;
}

void CAnnotationArchive::WriteDimensionEnds(CArchiveWriter& archive,
                                            const CAnnotationLabel& label) {
  const CAnnotationLabel::CDimensionCodes& codes = label.GetDimensionCodes();
  for (std::int32_t code : {codes.firstBox, codes.firstPoint, codes.secondBox, codes.secondPoint})
    archive.WriteLong(code);
  label.GetPoint(2).Serialize(archive);
  for (int end = 0; end < 2; ++end) {
    const CDev* element = label.GetEnd(end);
    const int run = element != nullptr ? RunIndex(element->GetRun()) : -1;
    const int index = element != nullptr ? ChainIndex(*element) : -1;
    archive.WriteDword(static_cast<std::uint32_t>(std::max(run, 0)));
    archive.WriteDword(static_cast<std::uint32_t>(std::max(index, 0)));
  }
}

std::uint32_t CAnnotationArchive::ReadCount(CArchiveReader& archive, int sinceVersion) {
  if (m_version < sinceVersion) return 0;
  const std::uint32_t count = archive.ReadDword();
  // Most elements carry none: no count to weigh against the rest of the stream.
  if (count != 0) archive.RequireCount(count, kMinRecordBytes, "annotations");
  return count;
}

void CAnnotationArchive::ReadElementList(CArchiveReader& archive, CDev& element) {
  const std::uint32_t count = ReadCount(archive, kElementListVersion);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::unique_ptr<CAnnotation> item = CAnnotation::ReadRecord(archive, m_version);
    // Each text in an element list has a label part, so its base record is moved into a label and
    // the label part is read next.
    if (item->GetKind() == CAnnotation::kText) {
      auto label = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
      label->TakeRecordFields(*item);
      label->ReadLabel(archive);
      item = std::move(label);
    }
    if (!item->HasKnownKind()) continue;
    // The owner is set before Append, while the annotation is in no list, so no change is marked.
    item->SetOwnerElement(&element);
    m_list.Append(std::move(item));
  }
}

// Reads and discards a list laid out like an element or run list; withLabels must match whether
// its texts carry label parts, or the stream falls out of step.
void CAnnotationArchive::SkipList(CArchiveReader& archive, bool withLabels) {
  const std::uint32_t count = ReadCount(archive, kElementListVersion);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::unique_ptr<CAnnotation> item = CAnnotation::ReadRecord(archive, m_version);
    if (withLabels && item->GetKind() == CAnnotation::kText) {
      CAnnotationLabel(CAnnotation::kText).ReadLabel(archive);
    }
  }
}

void CAnnotationArchive::ReadRunList(CArchiveReader& archive, CRun& run) {
  const std::uint32_t count = ReadCount(archive, kElementListVersion);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::unique_ptr<CAnnotation> item = CAnnotation::ReadRecord(archive, m_version);
    if (!item->HasKnownKind()) continue;
    item->SetOwnerRun(&run);
    m_list.Append(std::move(item));
  }
}

void CAnnotationArchive::ReadTotalsList(CArchiveReader& archive) {
  const std::uint32_t count = ReadCount(archive, kElementListVersion);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::unique_ptr<CAnnotation> item = CAnnotation::ReadRecord(archive, m_version);
    if (!item->HasKnownKind()) continue;
    item->SetOwnerTotalsPage();
    m_list.Append(std::move(item));
  }
}

void CAnnotationArchive::ReadDocumentList(CArchiveReader& archive) {
  const std::uint32_t count = ReadCount(archive, kDocumentListVersion);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::unique_ptr<CAnnotation> base = CAnnotation::ReadRecord(archive, m_version);
    // Every document record is a label, even one of an unknown kind, so its label part is read
    // before the record can be dropped.
    auto label = std::make_unique<CAnnotationLabel>(base->GetKind());
    label->TakeRecordFields(*base);
    label->ReadLabel(archive);
    label->SetOwnerDocument();
    if (label->GetKind() == CAnnotation::kDistance) {
      ReadDimensionEnds(archive, *label);
      // A distance whose two ends are not both found is dropped, after its ends are read.
      if (label->GetEnd(0) == nullptr || label->GetEnd(1) == nullptr) continue;
    }
    if (!label->HasKnownKind()) continue;
    m_list.Append(std::move(label));
  }
}

void CAnnotationArchive::ReadDimensionEnds(CArchiveReader& archive, CAnnotationLabel& label) {
  CAnnotationLabel::CDimensionCodes codes;
  codes.firstBox = archive.ReadLong();
  codes.firstPoint = archive.ReadLong();
  codes.secondBox = archive.ReadLong();
  codes.secondPoint = archive.ReadLong();
  label.SetDimensionCodes(codes);
  C3DPoint third;
  third.Serialize(archive);
  label.SetPoint(2, third);
  for (int end = 0; end < 2; ++end) {
    const std::uint32_t run = archive.ReadDword();
    const std::uint32_t index = archive.ReadDword();
    label.SetEnd(end, ElementAt(run, index));
  }
}

void CAnnotationArchive::FinishLoad() {
  // Reverse undoes the last-to-first order in which IndexForWriting gathered each owner's entries.
  m_list.Reverse();
  // Linked runs are resolved against the runs given at construction, after every list has been
  // read.
  m_list.ResolveLinkedRuns(m_runs);
}
