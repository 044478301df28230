// The runs' records of an undo snapshot written after another: a run that stands as it
// stood at that writing has the same record, which is copied from that snapshot instead of
// being written again, so that a step after an edit of one run costs that run. A run
// stands when no edit of the whole design and no edit of that run was marked since, and
// nothing its record hangs on besides its own contents changed: the runs in their order,
// the view's angles (boxes keep their projected corners), the units, the rate, the
// equipment boxes, its current element, bill and totals. The views refresh annotations as
// they paint, unmarked by the document: the annotations mark their runs themselves
// (CAnnotationMarks).

#include "model/document/dorne_doc.h"

#include "model/annotation/annotation_archive.h"
#include "model/bom/bom_grid.h"
#include "model/document/run_records_writer.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "platform/archive.h"

#include <algorithm>
#include <unordered_set>

namespace {

std::uint64_t PrintOf(const CArchiveWriter& bytes) {
  return CRunRecordsWriter::RecordPrint(bytes.Written());
}

}  // namespace

void CDorneDoc::SetRunModified(CRun& run) {
  m_runsMarked.insert(&run);
  m_annotationOrder.MarkRun(run);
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
}

std::vector<bool> CDorneDoc::RunsStandingAsAtSnapshot(const CRunsAtSnapshot& now) const {
  const CRunsAtSnapshot& then = m_atSnapshot;
  std::vector<bool> standing(m_runList.size(), false);
  const bool sameFrame = !m_allRunsMarked && !m_annotations.Marks().All() &&
                         m_copyRuns != nullptr && then.number != 0 && m_copyFrom == then.number &&
                         now.runs == then.runs && then.records.size() == then.runs.size() &&
                         now.angles == then.angles && now.fileVersion == then.fileVersion &&
                         now.unitId == then.unitId && now.rate == then.rate &&
                         now.extras == then.extras && now.totals.size() == then.totals.size() &&
                         now.totals.size() == m_runList.size() + 1;
  if (!sameFrame) return standing;
  for (std::size_t i = 0; i < m_runList.size(); ++i) {
    standing[i] = !m_runsMarked.contains(m_runList[i]) &&
                  !m_annotations.Marks().Marked(m_runList[i]) &&
                  now.currentElements[i] == then.currentElements[i] &&
                  now.bills[i] == then.bills[i] && now.totals[i + 1] == then.totals[i + 1];
  }
  return standing;
}

void CDorneDoc::WriteRuns(CArchiveWriter& archive, bool snapshot) {
  m_storedRuns.assign(m_runList.size(), {});
  if (!snapshot) {
    m_annotationArchive->PrepareForWriting();
    return WriteRunRecords(archive, 0, m_runList.size(), false);
  }
  std::size_t at = archive.Size();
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
    // Worked out for the next step, which copies most runs, while the whole design is
    // written anyway.
    m_annotations.RunsHolding();
  }
  for (CStoredRunRecord& record : m_storedRuns) {
    record.at = at;
    at += record.bytes;
  }
  now.records = m_storedRuns;
  // A run that stands as at the last snapshot stands as it was known to then.
  now.asRead.assign(standing.size(), false);
  for (std::size_t i = 0; i < standing.size() && i < m_atSnapshot.asRead.size(); ++i)
    now.asRead[i] = standing[i] && m_atSnapshot.asRead[i];
  StandAsAtSnapshot(std::move(now));
}

void CDorneDoc::StandAsAtSnapshot(CRunsAtSnapshot now) {
  now.number = m_atSnapshot.number + 1;
  m_atSnapshot = std::move(now);
  m_allRunsMarked = false;
  m_runsMarked.clear();
  m_annotations.Marks().ClearAll();
}

std::uint64_t CDorneDoc::NoteReadFromSnapshot(std::span<const CStoredRunRecord> runs) {
  if (runs.size() != m_runList.size()) return 0;
  CRunsAtSnapshot now;
  NoteRunsAsTheyStand(now);
  now.records.assign(runs.begin(), runs.end());
  // The runs that came lent stood as read when they were taken, and nothing changed since.
  if (m_runsLent.size() == m_runList.size()) now.asRead = std::move(m_runsLent);
  m_runsLent.clear();
  StandAsAtSnapshot(std::move(now));
  return m_atSnapshot.number;
}

bool CDorneDoc::RunKnownAsRead(std::size_t index) const {
  const CRunsAtSnapshot& then = m_atSnapshot;
  return !m_allRunsMarked && index < m_runList.size() && then.runs.size() == m_runList.size() &&
         then.asRead.size() == m_runList.size() && then.asRead[index] &&
         then.runs[index] == m_runList[index] && !m_runsMarked.contains(m_runList[index]);
}

void CDorneDoc::WriteRunsCopying(CArchiveWriter& archive, const std::vector<bool>& standing) {
  // The annotations of the runs copied are not written.
  std::unordered_set<const CRun*> passed;
  for (std::size_t i = 0; i < standing.size(); ++i)
    if (standing[i]) passed.insert(m_runList[i]);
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
      (*m_copyRuns)(m_atSnapshot.records[first].at, bytes);
      archive.CountPlacedBySink(bytes);
    }
    first = end;
  }
}
