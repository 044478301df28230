#include "model/undo/undo_manager.h"

#include "model/document/dorne_doc.h"
#include "model/run/run.h"
#include "model/undo/undo_actions.h"
#include "model/undo/undo_files.h"
#include "platform/archive.h"
#include "platform/ini_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <system_error>

namespace {

// The coalescing key of an action: what is being edited.
int KeyOf(int action, const CDorneDoc& document) {
  const int high = action >> 8;
  const CRun* run = document.GetCurrentRun();
  const void* object = nullptr;
  if (high == 0x44 || high == 0x54)
    object = run != nullptr ? static_cast<const void*>(run->GetCurrentElement()) : nullptr;
  if (high == 0x52) object = run;
  return static_cast<int>(reinterpret_cast<std::uintptr_t>(object) & 0x7FFFFFFF);
}

}  // namespace

CUndoManager::CUndoManager(CDorneDoc& document, std::string folder)
    : m_document(document), m_folder(std::move(folder)), m_number(CUndoFiles::NextManagerNumber()) {
  CUndoFiles::CleanUpOnce(m_folder);
}

CUndoManager::~CUndoManager() {
  for (int index = m_last; index >= 0; --index) DeleteUndoEntry(index);
  LetGoSnapshotMadeAhead();
  LetGoLastSnapshot();
}

const CUndoRecord& CUndoManager::GetRecord(int index) const {
  const CUndoRecord& record = m_records.at(static_cast<std::size_t>(index));
  if (!record.path.empty()) m_writer->WaitFor(record.path);
  return record;
}

bool CUndoManager::ReleaseDiscardedWithin(std::chrono::steady_clock::duration budget) {
  const auto until = std::chrono::steady_clock::now() + budget;
  bool freedOne = false;
  const auto spent = [&freedOne, until] {
    const bool stop = freedOne && std::chrono::steady_clock::now() >= until;
    freedOne = true;
    return stop;
  };
  while (!m_discarded.empty()) {
    const std::shared_ptr<CDorneDoc>& design = m_discarded.back();
    if (design.use_count() == 1 && !design->FreeRunsUnless(spent)) return false;
    m_discarded.pop_back();
  }
  return true;
}

void CUndoManager::WaitForFiles() const { m_writer->WaitForAll(); }

void CUndoManager::UseWriter(std::unique_ptr<CSnapshotWriter> writer) {
  if (writer) m_writer = std::move(writer);
}

int CUndoManager::DeleteUndoEntry(int index) {
  if (index < 0 || index >= kRecordCount) return 0;
  CUndoRecord& record = Record(index);
  if (record.action == 0 && record.path.empty() && !record.state) return 0;
  if (!record.path.empty()) LetGoFile(record.slot, record.path);
  if (record.state) m_discarded.push_back(std::move(record.state));
  record = CUndoRecord();
  return 1;
}

bool CUndoManager::WritesFile(int action) const {
  if (!undo_actions::IsViewAction(action)) return true;
  return m_position >= 1 &&
         !undo_actions::IsViewAction(m_records[static_cast<std::size_t>(m_position - 1)].action);
}

bool CUndoManager::Coalesces(int action) {
  const int previous = m_position >= 2 ? Record(m_position - 1).action : 0;
  const int key = KeyOf(action, m_document);
  if (undo_actions::Normalized(previous) == undo_actions::Normalized(action) && key == m_key)
    return true;
  m_key = key;
  return false;
}

int CUndoManager::SaveUndoState(int action, bool noCoalescing, bool commit) {
  ReleaseDiscarded();
  if (action == 0 || m_document.GetCurrentRun() == nullptr) return 0;
  const bool writeFile = WritesFile(action);
  if (!noCoalescing && Coalesces(action)) return 1;
  DeleteUndoEntry(0);
  CUndoRecord& pending = Record(0);
  pending.action = action;
  if (writeFile && !WriteSnapshot(pending)) {
    pending = CUndoRecord();
    return 0;
  }
  RecordViewState(pending);
  return commit ? CommitUndoState(0) : 1;
}

int CUndoManager::FreeSlot() {
  const int slot = FirstFreeSlot();
  if (slot < kRecordCount || !m_lastSnapshot ||
      m_fileUses[static_cast<std::size_t>(m_lastSnapshot->slot)] != 1)
    return slot;
  LetGoLastSnapshot();
  return FirstFreeSlot();
}

int CUndoManager::FirstFreeSlot() const {
  int slot = 0;
  while (slot < kRecordCount && m_fileUses[static_cast<std::size_t>(slot)] >= 1) ++slot;
  return m_folder.empty() ? kRecordCount : slot;
}

bool CUndoManager::WriteSnapshot(CUndoRecord& record) {
  if (std::unique_ptr<CMadeAhead> ahead = TakeSnapshotMadeAhead()) {
    UseSnapshotMadeAhead(record, std::move(ahead));
    return true;
  }
  const int slot = FreeSlot();
  if (slot == kRecordCount) return false;
  const std::string path = m_folder + CUndoFiles::FileName(m_number, slot);
  if (!StreamSnapshot(slot, path, record.size, record.runs)) return false;
  record.stamp = CurrentStamp();
  ++m_fileUses[static_cast<std::size_t>(slot)];
  m_wantsSnapshotFile = true;
  record.slot = slot;
  record.path = path;
  return true;
}

void CUndoManager::UseSnapshotMadeAhead(CUndoRecord& record, std::unique_ptr<CMadeAhead> ahead) {
  // Its file's use, counted when it was made, goes over to the record.
  record.size = ahead->size;
  record.runs = std::move(ahead->runs);
  record.slot = ahead->slot;
  record.path = std::move(ahead->path);
  record.stamp = ahead->stamp;
  m_wantsSnapshotFile = true;
}

bool CUndoManager::StreamSnapshot(int slot, const std::string& path, std::size_t& size,
                                  std::vector<CStoredRunRecord>& runs) {
  const bool copies = LastSnapshotHolds();
  if (!m_writer->Begin(path)) return false;
  CSnapshotWriter& writer = *m_writer;
  CArchiveWriter archive = CArchiveWriter::IntoSink(
      [&writer](std::vector<std::uint8_t> written) { return writer.Append(std::move(written)); },
      writer.Room());
  const std::string from = copies ? m_lastSnapshot->path : std::string();
  const CDorneDoc::CCopyRuns copy = [&writer, &from](std::size_t offset, std::size_t bytes) {
    writer.AppendCopy(from, offset, bytes);
  };
  try {
    m_document.SerializeSnapshot(archive, copies ? m_lastSnapshot->number : 0, copy);
  } catch (...) {
    writer.End(false);
    throw;
  }
  runs = m_document.StoredRuns();
  size = archive.Size();
  writer.End(true, archive.TakeBytes());  // what was not flushed yet
  m_lastSnapshotSize = size;
  // Its use taken before the last one's is let go: the copies from that one are written
  // before its deletion is.
  ++m_fileUses[static_cast<std::size_t>(slot)];
  LetGoLastSnapshot();
  m_lastSnapshot = std::make_unique<CLastSnapshot>(
      CLastSnapshot{m_document.LastSnapshotNumber(), slot, path, size});
  return true;
}

bool CUndoManager::LastSnapshotHolds() {
  if (!m_lastSnapshot) return false;
  if (m_writer->Writing(m_lastSnapshot->path)) return true;  // a failure fails the next too
  std::error_code error;
  const std::uintmax_t written = std::filesystem::file_size(m_lastSnapshot->path, error);
  return !error && written == m_lastSnapshot->size;
}

void CUndoManager::TakeStepFileAsLastSnapshot(const CUndoRecord& record) {
  const std::uint64_t number = m_document.NoteReadFromSnapshot(record.runs);
  if (number == 0) return;
  // Its use taken before the last one's is let go: both may be of the same file.
  ++m_fileUses[static_cast<std::size_t>(record.slot)];
  LetGoLastSnapshot();
  m_lastSnapshot =
      std::make_unique<CLastSnapshot>(CLastSnapshot{number, record.slot, record.path, record.size});
}

void CUndoManager::LetGoLastSnapshot() {
  if (!m_lastSnapshot) return;
  LetGoFile(m_lastSnapshot->slot, m_lastSnapshot->path);
  m_lastSnapshot.reset();
}

std::unique_ptr<CUndoManager::CMadeAhead> CUndoManager::TakeSnapshotMadeAhead() {
  if (m_madeAhead && m_document.HasSnapshotKey(m_madeAhead->key)) {
    ++m_takenAhead;
    return std::move(m_madeAhead);
  }
  LetGoSnapshotMadeAhead();
  return nullptr;
}

void CUndoManager::LetGoSnapshotMadeAhead() {
  if (!m_madeAhead) return;
  LetGoFile(m_madeAhead->slot, m_madeAhead->path);
  m_madeAhead.reset();
}

void CUndoManager::LetGoFile(int slot, const std::string& path) {
  int& uses = m_fileUses[static_cast<std::size_t>(slot)];
  // Deleted once written, on the writer's thread (freeing a large file's pages takes a
  // while), unless the slot's next file is written over it first.
  if (uses == 1) m_writer->Remove(path);
  if (uses > 0) --uses;
}

int CUndoManager::PrepareSnapshotFile() {
  m_wantsSnapshotFile = false;
  // The first writing of a document settles what it works out (the totals among the
  // properties, in the order they come): it stays with the first edit, as it was.
  if (m_lastSnapshotSize == 0 || m_document.GetCurrentRun() == nullptr) return 0;
  if (m_madeAhead && !m_document.HasSnapshotKey(m_madeAhead->key)) LetGoSnapshotMadeAhead();
  const int slot = FreeSlot();
  if (m_madeAhead || slot == kRecordCount) return 0;
  auto ahead = std::make_unique<CMadeAhead>();
  ahead->slot = slot;
  ahead->path = m_folder + CUndoFiles::FileName(m_number, slot);
  if (!StreamSnapshot(slot, ahead->path, ahead->size, ahead->runs)) return 0;
  ++m_fileUses[static_cast<std::size_t>(slot)];
  // Taken after the writing, which settles what it works out (the totals).
  ahead->marks = m_document.ChangeMarks();
  ahead->key = m_document.SnapshotKey();
  ahead->stamp = CurrentStamp();
  m_shownRuns = ahead->runs;
  m_shownMarks = m_document.ChangeMarks();
  m_madeAhead = std::move(ahead);
  return 1;
}

void CUndoManager::RecordViewState(CUndoRecord& record) const {
  const auto& centre = m_document.GetViewCentre();
  const auto& size = m_document.GetViewSize();
  record.page = m_document.GetBomPage();
  // The far corner from the near one, so that an odd size comes back whole.
  const std::int32_t left = centre[0] - size[0] / 2;
  const std::int32_t top = centre[1] - size[1] / 2;
  record.rect = {left, top, left + size[0], top + size[1]};
  for (int i = 0; i < 3; ++i)
    record.angles[static_cast<std::size_t>(i)] = m_document.Projection().GetViewAngle(i);
}

int CUndoManager::CommitUndoState(int action) {
  CUndoRecord& pending = Record(0);
  if (pending.action == 0 || (action != 0 && action != pending.action)) return 0;
  for (int index = m_last; index >= m_position; --index) DeleteUndoEntry(index);
  m_last = m_position - 1;
  if (m_last == kMaxSteps) {
    DeleteUndoEntry(1);
    for (int index = 1; index < kMaxSteps; ++index) Record(index) = std::move(Record(index + 1));
    Record(kMaxSteps) = CUndoRecord();
    --m_last;
    --m_position;
  }
  ++m_last;
  ++m_position;
  Record(m_last) = std::move(pending);
  pending = CUndoRecord();  // its file belongs to the committed record now
  return 1;
}

std::pair<bool, std::string> CUndoManager::GetUndoMenuText(
    bool redo, const std::string& base, const std::function<std::string(int)>& commandText) const {
  const bool possible = redo ? m_position < m_last : m_position > 1;
  const int index = redo ? m_position : m_position - 1;
  const int action =
      index >= 0 && index < kRecordCount ? m_records[static_cast<std::size_t>(index)].action : 0;
  return {possible, undo_actions::MenuText(base, action, commandText)};
}

int CUndoManager::SaveCurrentStateFromFileAhead() {
  if (m_document.GetCurrentRun() == nullptr || !m_madeAhead) return 0;
  DeleteUndoEntry(0);
  CUndoRecord& record = Record(0);
  record.action = undo_actions::kCurrentState;
  ++m_takenAhead;
  UseSnapshotMadeAhead(record, std::move(m_madeAhead));
  RecordViewState(record);
  return CommitUndoState(0);
}

int CUndoManager::SaveCurrentState() {
  if (m_document.GetCurrentRun() == nullptr) return 0;
  DeleteUndoEntry(0);
  Record(0).action = undo_actions::kCurrentState;
  Record(0).stamp = CurrentStamp();
  RecordViewState(Record(0));
  return CommitUndoState(0);
}

int CUndoManager::RestoreUndoState(bool redo) {
  // What an edit just let go is freed after the step is shown (the window), not before;
  // only more than that waits no longer.
  if (m_discarded.size() > 1) ReleaseDiscarded();
  m_restoreFailed = false;
  m_runsTakenAlike = 0;
  bool keepCurrent = false;
  if (!GetUndoMenuText(redo, {}, {}).first) return 0;
  const std::vector<CStoredRunRecord> shownRuns = ShownRuns();
  // The runs' records of the design shown, known for sure when the snapshot made ahead
  // still holds the design: the step then takes the runs that stand alike in it.
  const bool standsAhead = m_madeAhead && m_madeAhead->marks == m_document.ChangeMarks() &&
                           m_document.HasSnapshotKey(m_madeAhead->key);
  const std::vector<CStoredRunRecord> storedRuns =
      standsAhead ? m_madeAhead->runs : std::vector<CStoredRunRecord>();
  if (redo) {
    ++m_position;
  } else {
    if (m_position == m_last && Record(m_last).action == undo_actions::kCurrentState) {
      DeleteUndoEntry(m_last);
      --m_last;
    }
    if (m_position > m_last) {
      // The design as it is now comes back with the redo: from the snapshot made ahead of
      // it when that still holds, which lets the restore below take its runs alike;
      // else kept as it stands when the restore swaps it out, else written as any step.
      int saved = standsAhead ? SaveCurrentStateFromFileAhead() : 0;
      keepCurrent = saved == 0 && !Record(m_position - 1).path.empty();
      if (saved == 0)
        saved = keepCurrent ? SaveCurrentState()
                            : SaveUndoState(undo_actions::kCurrentState, true, true);
      if (saved == 0) return 0;
      --m_position;
    }
    --m_position;
  }
  const int index = m_position;
  CUndoRecord record = Record(index);
  CDorneDoc* swappedOut = nullptr;
  if (record.state) {
    m_document.SwapContent(*record.state);
    swappedOut = record.state.get();
    Record(index).state.reset();
    m_discarded.push_back(std::move(record.state));
  } else if (!record.path.empty()) {
    CUndoRecord* keepInto = keepCurrent ? &Record(m_last) : nullptr;
    swappedOut = ReadSnapshot(record, keepInto, storedRuns);
    if (swappedOut == nullptr) {
      m_restoreFailed = true;
      if (redo) --m_position;
      else ++m_position;
      DropRecord(index);
      return 0;
    }
    if (keepInto != nullptr) keepInto->runs = shownRuns;
    TakeStepFileAsLastSnapshot(record);
  }
  m_wantsSnapshotFile = true;  // an edit may well follow: its snapshot is the design now shown
  ApplyViewState(record);
  // The scene of the design swapped out serves for the runs that stand alike in both.
  const bool takenOver =
      swappedOut != nullptr && m_document.TakeOverScene(*swappedOut, shownRuns, record.runs);
  if (!takenOver) m_document.RebuildSceneUnlessKept();
  m_document.UpdateAllViews();
  NoteShownRuns(std::move(record.runs));
  // A step with a design brought back the document as it stood when that was made. Its
  // scene, if put off, is made now, as the paint that follows would make it.
  if (record.stamp && swappedOut != nullptr) {
    static_cast<void>(m_document.Projection().GetDisplayList().Size());
    m_standsAsAt = CStandsAsAt{*record.stamp, CDocStateStamp::Of(m_document)};
  }
  return 1;
}

CDocStateStamp CUndoManager::CurrentStamp() const {
  const std::optional<CDocStateStamp> then = StandsAsAt();
  return then ? *then : CDocStateStamp::Of(m_document);
}

std::optional<CDocStateStamp> CUndoManager::StandsAsAt() const {
  if (!m_standsAsAt || CDocStateStamp::Of(m_document) != m_standsAsAt->now) return std::nullopt;
  return m_standsAsAt->then;
}

std::vector<CStoredRunRecord> CUndoManager::ShownRuns() {
  if (m_shownRuns.empty() || m_document.ChangeMarks() != m_shownMarks) return {};
  return m_shownRuns;
}

void CUndoManager::NoteShownRuns(std::vector<CStoredRunRecord> runs) {
  m_shownRuns = std::move(runs);
  m_shownMarks = m_document.ChangeMarks();
}

CDorneDoc* CUndoManager::ReadSnapshot(const CUndoRecord& record, CUndoRecord* keepInto,
                                      std::span<const CStoredRunRecord> shownRuns) {
  // A design kept for a redo must stay whole: none of its runs can be taken.
  std::unique_ptr<CDorneDoc> restored =
      keepInto == nullptr ? ReadStepTakingAlikeRuns(record, shownRuns) : nullptr;
  if (!restored) restored = ReadStep(record);
  if (!restored) return nullptr;  // the document stays as it is
  m_document.SwapContent(*restored);
  CDorneDoc* swappedOut = restored.get();
  if (keepInto != nullptr) keepInto->state = std::move(restored);
  else m_discarded.push_back(std::move(restored));
  return swappedOut;
}

std::unique_ptr<CDorneDoc> CUndoManager::ReadStep(const CUndoRecord& record) {
  // A file cut, shortened or grown since it was written would restore a damaged design.
  if (!IsFileWhole(record.path, record.size)) return nullptr;
  std::unique_ptr<CDorneDoc> restored = m_document.MakeSibling();
  restored->ExpectStoredRuns(record.runs);
  try {
    if (!restored->ReadFromFile(record.path)) return nullptr;
  } catch (const std::exception&) {
    return nullptr;
  }
  return restored;
}

std::unique_ptr<CDorneDoc> CUndoManager::ReadStepTakingAlikeRuns(
    const CUndoRecord& record, std::span<const CStoredRunRecord> shownRuns) {
  if (shownRuns.empty() || record.runs.empty() || !IsFileWhole(record.path, record.size))
    return nullptr;
  std::unique_ptr<CDorneDoc> restored = m_document.MakeSibling();
  if (!restored->ReadTakingAlikeRuns(record.path, m_document, record.runs, shownRuns))
    return nullptr;
  m_runsTakenAlike = restored->RunsTakenAtReading();
  return restored;
}

bool CUndoManager::IsFileWhole(const std::string& path, std::size_t size) {
  m_writer->WaitFor(path);
  std::error_code error;
  const std::uintmax_t written = std::filesystem::file_size(path, error);
  return !error && written == size;
}

void CUndoManager::ApplyViewState(const CUndoRecord& record) {
  m_document.SetBomPage(record.page);
  // The bill-of-materials page the step was taken on comes back with it.
  if (record.page > 0) {
    if (CRun* run = m_document.GetRunAt(record.page - 1)) m_document.SetCurrentRun(run);
  }
  m_document.Projection().SetViewAngles(record.angles[0], record.angles[1], record.angles[2], false,
                                        false);
  const auto& r = record.rect;
  const std::int32_t width = r[2] - r[0];
  const std::int32_t height = r[3] - r[1];
  m_document.SetViewCentre(r[0] + width / 2, r[1] + height / 2);
  m_document.SetViewSize(width, height);
}

void CUndoManager::DropRecord(int index) {
  if (index < 1 || index > m_last) return;
  DeleteUndoEntry(index);
  for (int i = index; i < m_last; ++i) Record(i) = std::move(Record(i + 1));
  Record(m_last) = CUndoRecord();
  --m_last;
  if (m_position > index) --m_position;
  if (m_position < 1) m_position = 1;
}
