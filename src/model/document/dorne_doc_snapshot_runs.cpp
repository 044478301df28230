// The runs' records of an undo snapshot written after another: a run that stands as it
// stood at that writing has the same record, which is copied from that snapshot instead of
// being written again, so that a step after an edit of one run costs that run. A run
// stands when no edit of the whole design and no edit of that run was marked since, and
// nothing its record hangs on besides its own contents changed: the runs in their order,
// the view's angles (boxes keep their projected corners), the units, the rate, the
// equipment boxes, its current element, bill, totals and annotations (the views refresh
// those as they paint, unmarked).

#include "model/document/dorne_doc.h"

#include "geometry/parallel_chunks.h"
#include "model/annotation/annotation.h"
#include "model/annotation/annotation_label.h"
#include "model/bom/bom_grid.h"
#include "model/document/run_records_writer.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "platform/archive.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string_view>
#include <unordered_map>

namespace {

// Fewer annotations than this to a piece are printed sooner on one thread.
constexpr std::size_t kAnnotationsPerPiece = 4096;

std::uint64_t PrintOf(const CArchiveWriter& bytes) {
  return CRunRecordsWriter::RecordPrint(bytes.Written());
}

// Folds a print into a run's, in order.
std::uint64_t Folded(std::uint64_t into, std::uint64_t print) {
  const std::array<std::uint64_t, 2> pair{into, print};
  return CRunRecordsWriter::RecordPrint(
      {reinterpret_cast<const std::uint8_t*>(pair.data()), sizeof pair});
}

std::uint64_t PrintOfBytes(std::string_view text) {
  return CRunRecordsWriter::RecordPrint(
      {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// A print of what the file keeps of an annotation (its record, and its label's), with its
// owner and the run it links to: taken of the fields themselves, which give the same bytes
// whenever they are the same, so that tens of thousands of texts are not written for it.
std::uint64_t AnnotationPrint(const CAnnotation& item) {
  const C3DPoint& point = item.GetLabelPoint();
  const auto label = item.IsLabel() ? static_cast<const CAnnotationLabel*>(&item) : nullptr;
  const std::array<std::uint64_t, 12> fields{
      static_cast<std::uint64_t>(item.GetOwnerKind()),
      reinterpret_cast<std::uintptr_t>(item.GetOwnerElement()),
      reinterpret_cast<std::uintptr_t>(item.GetOwnerRun()),
      reinterpret_cast<std::uintptr_t>(item.GetLinkedRun()),
      static_cast<std::uint32_t>(item.GetKind()) | std::uint64_t{item.GetFlags()} << 32,
      static_cast<std::uint32_t>(item.GetOffset()[0]) |
          std::uint64_t{static_cast<std::uint32_t>(item.GetOffset()[1])} << 32,
      std::bit_cast<std::uint64_t>(point.x),
      std::bit_cast<std::uint64_t>(point.y),
      std::bit_cast<std::uint64_t>(point.z),
      item.GetText().size(),
      label != nullptr ? (std::uint64_t{1} << 32 | label->GetOpaque()) : 0,
      label != nullptr ? (std::uint64_t{label->GetFontColor()} << 32 | label->GetBackground()) : 0};
  std::uint64_t print = CRunRecordsWriter::RecordPrint(
      {reinterpret_cast<const std::uint8_t*>(fields.data()), sizeof fields});
  print = Folded(print, PrintOfBytes(item.GetText()));
  return label != nullptr ? Folded(print, PrintOfBytes(label->GetFontText())) : print;
}

}  // namespace

void CDorneDoc::SetRunModified(CRun& run) {
  m_runsMarked.insert(&run);
  ++m_modifiedMarks;
  if (m_modified) return;
  m_modified = true;
  Notify(EDocNotice::kModifiedChanged);
}

void CDorneDoc::SerializeSnapshot(CArchiveWriter& archive, std::uint64_t last,
                                  const CCopyRuns& copy) {
  m_copyRuns = &copy;
  m_copyFrom = last;
  struct CEnd {
    CDorneDoc& document;
    ~CEnd() { document.m_copyRuns = nullptr; }
  } end{*this};
  const int marker = m_snapshotMarker;
  m_snapshotMarker = kSnapshotMarker;
  try {
    Serialize(archive);
  } catch (...) {
    m_snapshotMarker = marker;
    throw;
  }
  m_snapshotMarker = marker;
}

void CDorneDoc::NoteRunsAsTheyStand(CRunsAtSnapshot& into) {
  into.runs.assign(m_runList.begin(), m_runList.end());
  into.currentElements.clear();
  into.bills.clear();
  for (const CRun* run : m_runList) {
    into.currentElements.push_back(run->GetCurrentElement());
    into.bills.push_back(run->GetBOM().GetChangeStamp());
  }
  into.totals = m_totals;
  into.angles = {m_projection.GetViewAngle(0), m_projection.GetViewAngle(1),
                 m_projection.GetViewAngle(2)};
  into.fileVersion = m_fileVersion;
  into.unitId = m_unitId;
  into.rate = m_rate;
  CArchiveWriter extras;
  for (const CExtraBox& extra : m_extraBoxes) {
    extras.WriteBytes(&extra.element, sizeof extra.element);
    for (std::int32_t value : extra.values) extras.WriteLong(value);
  }
  into.extras = PrintOf(extras);
  // Each annotation's print folded into its run's in the list's order, the order of the
  // records; kept for the key taken after the writing (SnapshotKeyAsWritten).
  m_annotationPrints = AnnotationPrints(&m_annotationRuns);
  into.annotations.assign(m_runList.size(), 0);
  for (std::size_t i = 0; i < m_annotationPrints.size(); ++i) {
    const std::size_t run = m_annotationRuns[i];
    if (run < m_runList.size())
      into.annotations[run] = Folded(into.annotations[run], m_annotationPrints[i]);
  }
}

std::vector<std::uint64_t> CDorneDoc::AnnotationPrints(std::vector<std::size_t>* runs) const {
  std::unordered_map<const CRun*, std::size_t> runIndex;
  if (runs != nullptr) {
    for (std::size_t i = 0; i < m_runList.size(); ++i) runIndex.emplace(m_runList[i], i);
    runs->assign(m_annotations.Size(), m_runList.size());
  }
  // Side by side, each on its own: a design may hold a label on each of its tens of
  // thousands of elements.
  const std::size_t count = m_annotations.Size();
  std::vector<std::uint64_t> prints(count);
  CParallelChunks::Run(count, CParallelChunks::ChunkCount(count, kAnnotationsPerPiece),
                       [&](std::size_t, std::size_t from, std::size_t to) {
                         for (std::size_t i = from; i < to; ++i) {
                           const CAnnotation& item = *m_annotations.At(i);
                           prints[i] = AnnotationPrint(item);
                           if (runs == nullptr) continue;
                           const CRun* run = item.GetOwnerKind() == EAnnotationOwner::kElement
                                                 ? item.GetOwnerElement()->GetRun()
                                             : item.GetOwnerKind() == EAnnotationOwner::kRun
                                                 ? item.GetOwnerRun()
                                                 : nullptr;
                           if (const auto found = runIndex.find(run); found != runIndex.end())
                             (*runs)[i] = found->second;
                         }
                       });
  return prints;
}

std::vector<bool> CDorneDoc::RunsStandingAsAtSnapshot(const CRunsAtSnapshot& now) const {
  const CRunsAtSnapshot& then = m_atSnapshot;
  std::vector<bool> standing(m_runList.size(), false);
  const bool sameFrame =
      !m_allRunsMarked && m_copyRuns != nullptr && then.number != 0 && m_copyFrom == then.number &&
      now.runs == then.runs && then.offsets.size() == then.runs.size() &&
      now.angles == then.angles && now.fileVersion == then.fileVersion &&
      now.unitId == then.unitId && now.rate == then.rate && now.extras == then.extras &&
      now.totals.size() == then.totals.size() && now.totals.size() == m_runList.size() + 1;
  if (!sameFrame) return standing;
  for (std::size_t i = 0; i < m_runList.size(); ++i) {
    standing[i] = !m_runsMarked.contains(m_runList[i]) &&
                  now.currentElements[i] == then.currentElements[i] &&
                  now.bills[i] == then.bills[i] && now.totals[i + 1] == then.totals[i + 1] &&
                  now.annotations[i] == then.annotations[i];
  }
  return standing;
}

void CDorneDoc::WriteRuns(CArchiveWriter& archive, bool snapshot) {
  m_storedRuns.assign(m_runList.size(), {});
  if (!snapshot) {
    m_annotationArchive->PrepareForWriting();
    return WriteRunRecords(archive, 0, m_runList.size(), false);
  }
  std::size_t offset = archive.Size();
  CRunsAtSnapshot now;
  NoteRunsAsTheyStand(now);
  const std::vector<bool> standing = RunsStandingAsAtSnapshot(now);
  m_runsCopied = archive.Flushes()
                     ? static_cast<std::size_t>(std::count(standing.begin(), standing.end(), true))
                     : 0;
  if (archive.Flushes() && std::find(standing.begin(), standing.end(), true) != standing.end()) {
    WriteRunsCopying(archive, standing);
  } else {
    m_annotationArchive->PrepareForWriting();
    WriteRunRecords(archive, 0, m_runList.size(), true);
  }
  now.records = m_storedRuns;
  for (const CStoredRunRecord& record : m_storedRuns) {
    now.offsets.push_back(offset);
    offset += record.bytes;
  }
  now.number = m_atSnapshot.number + 1;
  m_atSnapshot = std::move(now);
  m_allRunsMarked = false;
  m_runsMarked.clear();
}

void CDorneDoc::WriteRunsCopying(CArchiveWriter& archive, const std::vector<bool>& standing) {
  // The annotations of the runs copied are not written.
  std::vector<bool> passed(m_annotationRuns.size(), false);
  for (std::size_t i = 0; i < passed.size(); ++i)
    passed[i] = m_annotationRuns[i] < standing.size() && standing[m_annotationRuns[i]];
  m_annotationArchive->PrepareForWriting(std::move(passed));
  for (std::size_t first = 0; first < standing.size();) {
    std::size_t end = first;
    while (end < standing.size() && standing[end] == standing[first]) ++end;
    if (!standing[first]) {
      WriteRunRecords(archive, first, end - first, true);
    } else {
      std::size_t bytes = 0;
      for (std::size_t i = first; i < end; ++i) {
        m_storedRuns[i] = m_atSnapshot.records[i];
        bytes += m_storedRuns[i].bytes;
      }
      archive.Flush();
      (*m_copyRuns)(m_atSnapshot.offsets[first], bytes);
      archive.CountPlacedBySink(bytes);
    }
    first = end;
  }
}
