// An undo or a redo reads a design back from its snapshot, most of whose runs stand as in
// the design shown. Their records are passed over: the shown design's runs are taken as they
// are, with their annotations, and only the runs that differ are read, with the records
// before and after the runs. The design is the one a whole reading gives: the runs in their
// places, their annotations in the order a reading lists them, the records after the runs
// (current run, totals page, the document's annotations) read against the runs taken.
//
// A run is taken only when nothing of it could come out otherwise: its record prints as the
// shown one in the same place, each of its annotations would be read back as the same kind
// from the record of one of its elements or its own, and no equipment box of the document
// belongs to it. The design's own values that the runs' reading hangs on (length unit,
// rate, angles, format) must be the shown design's. Its annotations, wherever the list
// holds them (a view's refresh appends the labels it makes), are put in the order a
// reading of its record lists them.

#include "model/document/dorne_doc.h"

#include "geometry/parallel_chunks.h"
#include "geometry/pointer_map.h"
#include "model/annotation/annotation.h"
#include "model/bom/bom_title_texts.h"
#include "model/document/doc_file_bytes.h"
#include "model/document/scoped_flag.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "platform/archive.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace {

// Beyond this many runs to read, a whole reading on several threads is as quick.
constexpr std::size_t kMostRunsRead = 32;

// The run whose record holds the annotation, none for the document's and the totals page's.
const CRun* RecordOwner(const CAnnotation& annotation) {
  switch (annotation.GetOwnerKind()) {
    case EAnnotationOwner::kRun: return annotation.GetOwnerRun();
    case EAnnotationOwner::kElement:
      return annotation.GetOwnerElement() != nullptr ? annotation.GetOwnerElement()->GetRun()
                                                     : nullptr;
    default: return nullptr;
  }
}

// Whether a reading of the annotation's record gives an annotation of the same form: an
// element's texts come back as labels and nothing else does, a run's never; a kind the
// reading does not know, not at all.
bool ReadsBackAsItIs(const CAnnotation& annotation) {
  if (!annotation.HasKnownKind()) return false;
  if (annotation.GetOwnerKind() == EAnnotationOwner::kRun) return !annotation.IsLabel();
  return annotation.IsLabel() == (annotation.GetKind() == CAnnotation::kText);
}

// The run's records in their order when its devices are listed as its record holds them.
std::vector<CDev*> RecordsBeforeChainThenDevices(const CRun& run) {
  const std::vector<CDev*>& lengths = run.GetLengthRecords();
  const std::vector<CDev*>& devices = run.GetDevices();
  std::vector<CDev*> records;
  records.reserve(run.RecordsBeforeChain() + devices.size());
  if (run.RecordsBeforeChain() > lengths.size()) records.push_back(run.GetStartMarker());
  records.insert(records.end(), lengths.begin(), lengths.end());
  records.insert(records.end(), devices.begin(), devices.end());
  return records;
}

// Whether the run stands as a reading of its record makes it, its devices listed as the
// reading lists them (the chain's after the records before it, which it does not list);
// if so, puts its annotations (indexes into the list) in the order that reading lists them
// once the list is turned round: the lists of its records from the last read to the first
// (its own list is read after its elements'), the annotations of one list in the order they
// are listed now, which a writing and a reading keep. False too when one of them belongs to
// an element that the record does not hold, or the record would hold an element twice.
// elementOwners: of each annotation of the list, the element that owns it, if any.
// knownAsRead: the run is known to stand so (CDorneDoc::RunKnownAsRead), which a walk of
// its chain need not find again: its records are then those before the chain and its
// devices, as listed.
bool StandsAsReadPuttingInReadOrder(const CRun& run, bool knownAsRead,
                                    std::span<const CDev* const> elementOwners,
                                    std::vector<std::size_t>& annotations) {
  const std::vector<CDev*>& devices = run.GetDevices();
  const std::vector<CDev*> records =
      knownAsRead ? RecordsBeforeChainThenDevices(run) : run.GetRecordOrder();
  if (devices.size() + run.RecordsBeforeChain() != records.size() ||
      !std::equal(devices.begin(), devices.end(),
                  records.end() - static_cast<std::ptrdiff_t>(devices.size())))
    return false;
  CPointerMap<CDev, std::uint32_t> readAt;
  readAt.Reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::uint32_t& at = readAt[records[i]];
    if (at != 0) return false;
    at = static_cast<std::uint32_t>(i + 1);
  }
  const auto ownListAt = static_cast<std::uint32_t>(records.size() + 1);
  std::vector<std::pair<std::uint32_t, std::size_t>> placed;
  placed.reserve(annotations.size());
  for (const std::size_t k : annotations) {
    std::uint32_t at = ownListAt;
    if (const CDev* owner = elementOwners[k]) {
      const std::uint32_t* found = readAt.Find(owner);
      if (found == nullptr) return false;
      at = *found;
    }
    placed.emplace_back(at, k);
  }
  const auto readLater = [](const auto& a, const auto& b) { return a.first > b.first; };
  // As a reading left them, unless labels were made or moved since.
  if (std::is_sorted(placed.begin(), placed.end(), readLater)) return true;
  std::stable_sort(placed.begin(), placed.end(), readLater);
  for (std::size_t i = 0; i < placed.size(); ++i) annotations[i] = placed[i].second;
  return true;
}

// Fewer annotations than this to a piece are looked at sooner on one thread.
constexpr std::size_t kAnnotationsPerPiece = 4096;
// Runs of about two hundred elements each: fewer to a piece pay no thread.
constexpr std::size_t kRunsPerPiece = 4;
// Of each annotation of the shown list: the index of the run whose record holds it (all of
// kRunBits for none), with these marks.
constexpr std::uint64_t kUntakeable = std::uint64_t{1} << 63;  // it keeps its run from being taken
constexpr std::uint64_t kLinked = std::uint64_t{1} << 62;      // it carries the with-run flag
constexpr std::uint64_t kRunBits = kLinked - 1;

}  // namespace

// What the reading with alike runs notes for the annotations to be put in order.
struct CDorneDoc::CAlikeReading {
  std::vector<bool> alike;
  // Of each annotation of the shown list, the run whose record holds it, with marks, and
  // the element that owns it, if any: the annotations lie scattered over memory, and are
  // looked at once.
  std::vector<std::uint64_t> owners;
  std::vector<const CDev*> elementOwners;
  // Of each run taken: its annotations (indexes into the shown list) in the order a reading
  // lists them.
  std::vector<std::vector<std::size_t>> ofRun;
  // Of each run read: where its annotations lie in the list as read; then the records after
  // the runs'.
  std::vector<std::size_t> listFrom;
  std::vector<std::size_t> listTo;
  std::size_t tailFrom = 0;
};

void CDorneDoc::AlikeRuns(const CDorneDoc& shown, std::span<const CStoredRunRecord> stored,
                          std::span<const CStoredRunRecord> shownRuns,
                          CAlikeReading& reading) const {
  std::vector<bool>& alike = reading.alike;
  alike.assign(stored.size(), false);
  if (shownRuns.size() != shown.m_runList.size()) return;
  // Runs added or removed at the end leave the others in their places.
  const std::size_t common = std::min(stored.size(), shownRuns.size());
  std::unordered_map<const CRun*, std::size_t> index;
  for (std::size_t i = 0; i < common; ++i)
    alike[i] = stored[i].print == shownRuns[i].print && stored[i].bytes == shownRuns[i].bytes;
  for (std::size_t i = 0; i < shown.m_runList.size(); ++i) index.emplace(shown.m_runList[i], i);
  const auto indexOf = [&index](const CRun* run) -> std::uint64_t {
    const auto it = run != nullptr ? index.find(run) : index.end();
    return it != index.end() ? it->second : kRunBits;
  };
  for (const CExtraBox& extra : shown.m_extraBoxes) {
    const std::uint64_t run = indexOf(extra.element->GetRun());
    if (run < alike.size()) alike[run] = false;
  }
  // A design may hold a label on each of its tens of thousands of elements: they are looked
  // at side by side, each on its own.
  const CAnnotationList& list = shown.m_annotations;
  std::vector<std::uint64_t>& owners = reading.owners;
  owners.assign(list.Size(), kRunBits);
  std::vector<const CDev*>& elementOwners = reading.elementOwners;
  elementOwners.assign(list.Size(), nullptr);
  CParallelChunks::Run(list.Size(), CParallelChunks::ChunkCount(list.Size(), kAnnotationsPerPiece),
                       [&](std::size_t, std::size_t from, std::size_t to) {
                         const CRun* lastOwner = nullptr;
                         std::uint64_t lastIndex = kRunBits;
                         for (std::size_t k = from; k < to; ++k) {
                           const CAnnotation& annotation = *list.At(k);
                           // The annotations of a run mostly follow one another.
                           const CRun* owner = RecordOwner(annotation);
                           if (owner != lastOwner) {
                             lastOwner = owner;
                             lastIndex = indexOf(owner);
                           }
                           std::uint64_t marked = lastIndex;
                           if (!ReadsBackAsItIs(annotation)) marked |= kUntakeable;
                           if ((annotation.GetFlags() & CAnnotation::kFlagWithRun) != 0)
                             marked |= kLinked;
                           owners[k] = marked;
                           if (annotation.GetOwnerKind() == EAnnotationOwner::kElement)
                             elementOwners[k] = annotation.GetOwnerElement();
                         }
                       });
  for (const std::uint64_t owner : owners) {
    if ((owner & kUntakeable) != 0 && (owner & kRunBits) < alike.size())
      alike[owner & kRunBits] = false;
  }
  PutAlikeAnnotationsInReadOrder(shown, reading);
}

void CDorneDoc::PutAlikeAnnotationsInReadOrder(const CDorneDoc& shown,
                                               CAlikeReading& reading) const {
  const std::size_t count = reading.alike.size();
  reading.ofRun.assign(count, {});
  for (std::size_t k = 0; k < reading.owners.size(); ++k) {
    const std::uint64_t run = reading.owners[k] & kRunBits;
    if (run < count && reading.alike[run]) reading.ofRun[run].push_back(k);
  }
  std::vector<char> ordered(count, 1);
  CParallelChunks::Run(count, CParallelChunks::ChunkCount(count, kRunsPerPiece),
                       [&](std::size_t, std::size_t from, std::size_t to) {
                         for (std::size_t i = from; i < to; ++i) {
                           if (!reading.alike[i]) continue;
                           ordered[i] = StandsAsReadPuttingInReadOrder(
                               *shown.m_runList[i], shown.RunKnownAsRead(i), reading.elementOwners,
                               reading.ofRun[i]);
                         }
                       });
  for (std::size_t i = 0; i < count; ++i) {
    if (ordered[i] == 0) reading.alike[i] = false;
  }
}

bool CDorneDoc::ReadTakingAlikeRuns(const std::string& path, CDorneDoc& shown,
                                    std::span<const CStoredRunRecord> stored,
                                    std::span<const CStoredRunRecord> shownRuns) {
  m_runsTakenAtReading = 0;
  if (!m_runList.empty() || m_projection.GetDisplayList().BoxCount() != 0) return false;
  CAlikeReading reading;
  AlikeRuns(shown, stored, shownRuns, reading);
  const auto taken =
      static_cast<std::size_t>(std::count(reading.alike.begin(), reading.alike.end(), true));
  if (taken == 0 || stored.size() - taken > kMostRunsRead) return false;
  const CBOMTitleTexts titles;
  const CBOMTitleTexts::CUse titlesInUse(&titles);
  const CScopedFlag flag(m_reading);
  CArchiveSession session(m_annotationArchive);
  bool read = false;
  try {
    read = ReadWithAlikeRuns(path, shown, stored, reading);
  } catch (const std::exception&) {
    read = false;
  }
  if (!read) {
    LendBack(shown, reading.alike);
    return false;
  }
  const std::vector<CAnnotation*> linked = TakeAlikeAnnotations(shown, reading);
  // As the archive's FinishLoad, with the links of those alone.
  m_annotations.Reverse();
  m_annotations.ResolveLinkedRuns(m_runList, linked);
  ComputeTotalsAfterReading();
  Notify(EDocNotice::kLoaded);
  m_runsTakenAtReading = taken;
  return true;
}

bool CDorneDoc::ReadWithAlikeRuns(const std::string& path, CDorneDoc& shown,
                                  std::span<const CStoredRunRecord> stored,
                                  CAlikeReading& reading) {
  std::size_t at = 0;
  std::uint32_t count = 0;
  const bool head = ReadFileStreamFrom(path, 0, [&](CArchiveReader& archive) {
    ReadVersion(archive);
    m_annotationArchive =
        std::make_unique<CAnnotationArchive>(m_annotations, m_runList, m_fileVersion);
    ReadHead(archive);
    count = archive.ReadDword();
    at = archive.Position();
  });
  if (!head || count != stored.size() || m_fileVersion != kFileSubVersion ||
      m_unitId != shown.m_unitId || m_rate != shown.m_rate)
    return false;
  m_runs.reserve(count);
  m_runList.reserve(count);
  reading.listFrom.assign(count, 0);
  reading.listTo.assign(count, 0);
  std::vector<CRun*> runsRead;
  for (std::size_t i = 0; i < count; ++i) {
    if (reading.alike[i]) {
      // Lent until the contents are swapped: the run answers to this design meanwhile, which
      // shows nothing of what its reading does.
      CRun* run = shown.m_runList[i];
      run->MoveWithDesign(this);
      m_runList.push_back(run);
      m_runs.push_back(nullptr);
    } else {
      reading.listFrom[i] = m_annotations.Size();
      const std::size_t end = at + stored[i].bytes;
      bool whole = false;
      const bool opened = ReadFileStreamFrom(path, at, [&](CArchiveReader& archive) {
        ReadRuns(archive, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(i + 1));
        whole = archive.Position() == end;
      });
      if (!opened || !whole) return false;
      runsRead.push_back(m_runList.back());
      reading.listTo[i] = m_annotations.Size();
    }
    at += stored[i].bytes;
  }
  reading.tailFrom = m_annotations.Size();
  bool ended = false;
  const bool tail = ReadFileStreamFrom(path, at, [&](CArchiveReader& archive) {
    ReadTailRecords(archive);
    ended = archive.AtEnd();
  });
  if (!tail || !ended) return false;
  for (int i = 0; i < 3; ++i) {
    if (m_projection.GetViewAngle(i) != shown.m_projection.GetViewAngle(i)) return false;
  }
  FinishReading(runsRead);
  return true;
}

std::vector<CAnnotation*> CDorneDoc::TakeAlikeAnnotations(CDorneDoc& shown,
                                                          const CAlikeReading& reading) {
  const std::size_t count = reading.alike.size();
  const auto taken = [&](std::uint64_t owner) {
    return (owner & kRunBits) < count && reading.alike[owner & kRunBits];
  };
  CAnnotationList& list = shown.m_annotations;
  std::vector<CAnnotation*> linked;
  for (std::size_t k = 0; k < m_annotations.Size(); ++k) linked.push_back(m_annotations.At(k));
  std::unordered_map<const CRun*, std::size_t> index;
  for (std::size_t k = 0; k < reading.owners.size(); ++k) {
    const std::uint64_t owner = reading.owners[k];
    if (!taken(owner) || (owner & kLinked) == 0) continue;
    // The link to a run comes back by the index the record keeps, as a reading links it.
    if (index.empty()) {
      for (std::size_t i = 0; i < shown.m_runList.size(); ++i) index.emplace(shown.m_runList[i], i);
    }
    CAnnotation& annotation = *list.At(k);
    const auto run = index.find(annotation.GetLinkedRun());
    annotation.SetFlags(CAnnotationArchive::StoredFlags(
        annotation, run == index.end() ? -1 : static_cast<int>(run->second)));
    linked.push_back(&annotation);
  }
  // The list as a whole reading has it before it is turned round (FinishLoad): the runs'
  // annotations as their records come.
  std::vector<CAnnotationList::CPick> order;
  order.reserve(m_annotations.Size() + list.Size());
  for (std::size_t i = 0; i < count; ++i) {
    if (reading.alike[i]) {
      const std::vector<std::size_t>& ofRun = reading.ofRun[i];
      for (auto k = ofRun.rbegin(); k != ofRun.rend(); ++k) order.push_back({true, *k});
    } else {
      for (std::size_t k = reading.listFrom[i]; k < reading.listTo[i]; ++k)
        order.push_back({false, k});
    }
  }
  for (std::size_t k = reading.tailFrom; k < m_annotations.Size(); ++k) order.push_back({false, k});
  m_annotations.Rebuild(order, list);
  return linked;
}

void CDorneDoc::LendBack(CDorneDoc& shown, const std::vector<bool>& alike) {
  for (std::size_t i = 0; i < alike.size() && i < shown.m_runList.size(); ++i) {
    if (alike[i]) shown.m_runList[i]->MoveWithDesign(&shown);
  }
  // Nothing of this design names the shown runs any more.
  m_currentRun = nullptr;
  m_annotations.Clear();
  for (std::size_t i = m_runs.size(); i-- > 0;) {
    if (m_runs[i] == nullptr) m_runList.erase(m_runList.begin() + static_cast<std::ptrdiff_t>(i));
  }
  std::erase(m_runs, nullptr);
}
