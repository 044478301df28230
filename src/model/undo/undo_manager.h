#pragma once

#include "model/undo/snapshot_writer.h"
#include "model/undo/undo_record.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CDorneDoc;

// The undo and redo history of one layout document: up to eleven committed steps, each
// a snapshot file of the whole document (its own stored form) with the view state of
// the moment. The files are written on a thread of their own (CSnapshotWriter), a stretch
// at a time as the snapshot is made, so that no snapshot is held whole; a restore, and
// anyone asking for a record, waits until the file is whole. Record 0 is the pending
// step; 1..last the history; the next undo restores record position - 1, read from its
// file. No step's design is read ahead of its undo: it would hold as much as the document
// itself. What is made ahead is the next edit's snapshot file (PrepareSnapshotFile),
// which that edit takes when the document has not changed since.
class CUndoManager {
 public:
  static constexpr int kRecordCount = 12;
  static constexpr int kMaxSteps = 11;

  // folder: where the snapshot files go (the settings folder, with its '/'); empty: no
  // file can be written. The first manager of a process clears leftovers of processes
  // that no longer run.
  CUndoManager(CDorneDoc& document, std::string folder);
  ~CUndoManager();
  CUndoManager(const CUndoManager&) = delete;
  CUndoManager& operator=(const CUndoManager&) = delete;

  // Before an edit. 1 when a snapshot was taken or the step coalesced with the last one,
  // 0 when nothing was recorded (no action, no current run, or the snapshot could not
  // be written: its file is deleted and the history stays as it was).
  int SaveUndoState(int action, bool noCoalescing = false, bool commit = true);
  // The pending step enters the history; 0 when there is none or its action differs
  // from a non-zero action given.
  int CommitUndoState(int action = 0);
  // Undoes (redo false) or redoes one step; 1 when a step was made. A snapshot that
  // cannot be read leaves the document as it was and is dropped from the history
  // (LastRestoreFailed tells).
  int RestoreUndoState(bool redo);
  int Undo() { return RestoreUndoState(false); }
  int Redo() { return RestoreUndoState(true); }
  bool LastRestoreFailed() const { return m_restoreFailed; }
  // Frees the designs that steps swapped out and nobody keeps. The window calls it once a
  // step is shown and when idle, so that the freeing holds up neither the picture nor the
  // edit; the next edit frees them otherwise, and so does a step when more than one waits.
  void ReleaseDiscarded() { m_discarded.clear(); }
  // The same a run at a time, until `budget` has passed (a run at least): a design of tens
  // of thousands of elements takes a good part of a second to free, which the window's
  // idle moments share out. True once none is left; a design that someone else keeps as
  // well is only let go.
  bool ReleaseDiscardedWithin(std::chrono::steady_clock::duration budget);
  // Makes the snapshot of the document as it stands ahead of the next edit, which is what
  // the window does as soon as it is idle after an edit, so that an edit soon after finds
  // it: the next edit's snapshot file, written into a slot of its own as a step's is, so
  // that nothing of it is held in memory. The next snapshot takes it instead of writing
  // the document anew when the document has not changed since (CDorneDoc::SnapshotKey).
  // 1 when it was made now; 0 also when every slot is taken, and before the first
  // snapshot.
  int PrepareSnapshotFile();
  // Whether a step was written since the last snapshot was made ahead (the window then
  // makes one at its next idle moment).
  bool WantsSnapshotFile() const { return m_wantsSnapshotFile; }
  // Whether a snapshot made ahead waits.
  bool HasSnapshotFileAhead() const { return m_madeAhead != nullptr; }
  // How many runs the last step took from the design shown as they were, instead of reading
  // them again (CDorneDoc::ReadTakingAlikeRuns); 0 when it read its snapshot whole.
  std::size_t RunsTakenAlikeAtLastStep() const { return m_runsTakenAlike; }
  // How many steps took a snapshot made ahead instead of writing one.
  int StepsTakenAhead() const { return m_takenAhead; }
  // Where the document stood when it was last as it is now, when the last step brought it
  // back to a moment it had been at and nothing has changed since: a window that kept its
  // picture of that moment may show it again.
  std::optional<CDocStateStamp> StandsAsAt() const;
  // The document's stamp, or the one of that moment while it stands as then: every picture
  // and snapshot of one design brought back goes by the same stamp.
  CDocStateStamp CurrentStamp() const;
  // Whether the step is possible, and the menu text: base (the menu's "Undo"/"Redo")
  // with the name of the step's action, at most 75 characters.
  std::pair<bool, std::string> GetUndoMenuText(
      bool redo, const std::string& base, const std::function<std::string(int)>& commandText) const;
  // Empties one record (its file goes when no other record uses it, deleted on the
  // writer's thread: see WaitForFiles); 0 for an index outside 0..11 or an empty record.
  int DeleteUndoEntry(int index);

  int GetLast() const { return m_last; }
  int GetPosition() const { return m_position; }
  // The record once its snapshot file, if any, is whole.
  const CUndoRecord& GetRecord(int index) const;
  // Returns once every snapshot file is written, and every file let go deleted.
  void WaitForFiles() const;
  // Another writer of the snapshot files (one that fails, for instance); the files of
  // the old one are finished first.
  void UseWriter(std::unique_ptr<CSnapshotWriter> writer);

 private:
  bool WritesFile(int action) const;
  bool Coalesces(int action);
  // The first slot no file uses; kRecordCount when none is free or no file can be written.
  // The last snapshot's file is let go for one when it alone keeps a slot.
  int FreeSlot();
  int FirstFreeSlot() const;
  bool WriteSnapshot(CUndoRecord& record);
  // The snapshot written into the file as it is made; false, nothing written, when the
  // file cannot be begun. size: of the snapshot.
  // runs: where it put the runs' records, with their prints.
  // The runs that stand as at the last snapshot are copied from its file. On success the
  // file (of that slot) is the last snapshot.
  bool StreamSnapshot(int slot, const std::string& path, std::size_t& size,
                      std::vector<CStoredRunRecord>& runs);
  // Whether the last snapshot's file holds, or will hold once written, its bytes.
  bool LastSnapshotHolds();
  // Just after the record's file was read into the document: that file, which holds the
  // document's bytes, is the last snapshot from now on.
  void TakeStepFileAsLastSnapshot(const CUndoRecord& record);
  void LetGoLastSnapshot();
  struct CMadeAhead;
  // The snapshot made ahead, its file's use with it, when it still holds; it is let go
  // otherwise.
  std::unique_ptr<CMadeAhead> TakeSnapshotMadeAhead();
  // The record's file is the snapshot made ahead, which use it takes over.
  void UseSnapshotMadeAhead(CUndoRecord& record, std::unique_ptr<CMadeAhead> ahead);
  // Its file deleted, unless a step has it.
  void LetGoSnapshotMadeAhead();
  // One use of the slot's file let go: the file is deleted with its last use.
  void LetGoFile(int slot, const std::string& path);
  void RecordViewState(CUndoRecord& record) const;
  // The current state as a step of its own, without a file: the restore that follows
  // keeps the design it swaps out in it.
  int SaveCurrentState();
  // The same with the snapshot made ahead as its file, which the caller found to hold the
  // design as it stands; 0, nothing recorded, when there is none.
  int SaveCurrentStateFromFileAhead();
  // keepInto: the record that keeps the design swapped out. The design swapped out, which
  // the record or the discarded keep; null when the file could not be read. shownRuns: the
  // records of the design shown (ShownRuns): when known, and the design swapped out is not
  // kept, its runs that stand alike in the step are taken as they are.
  CDorneDoc* ReadSnapshot(const CUndoRecord& record, CUndoRecord* keepInto,
                          std::span<const CStoredRunRecord> shownRuns);
  // The design of the record's file, taking the shown design's runs that stand alike in it;
  // none when it cannot be read so.
  std::unique_ptr<CDorneDoc> ReadStepTakingAlikeRuns(const CUndoRecord& record,
                                                     std::span<const CStoredRunRecord> shownRuns);
  // The design of the record's file; none when it cannot be read or is not the file
  // written whole.
  std::unique_ptr<CDorneDoc> ReadStep(const CUndoRecord& record);
  void ApplyViewState(const CUndoRecord& record);
  // The runs' records of the design shown, as a snapshot of it holds them, while it has not
  // changed since (empty otherwise), and their noting for the design now shown.
  std::vector<CStoredRunRecord> ShownRuns();
  void NoteShownRuns(std::vector<CStoredRunRecord> runs);
  // Whether the file, once written, holds the snapshot's bytes (size), no more, no less.
  bool IsFileWhole(const std::string& path, std::size_t size);
  void DropRecord(int index);
  CUndoRecord& Record(int index) { return m_records[static_cast<std::size_t>(index)]; }

  CDorneDoc& m_document;
  std::string m_folder;
  unsigned m_number;
  int m_last = 0;
  int m_position = 1;
  std::array<CUndoRecord, kRecordCount> m_records{};
  std::array<int, kRecordCount> m_fileUses{};
  int m_key = 0;
  bool m_restoreFailed = false;
  std::size_t m_lastSnapshotSize = 0;
  std::unique_ptr<CSnapshotWriter> m_writer = std::make_unique<CSnapshotWriter>();
  std::vector<std::shared_ptr<CDorneDoc>> m_discarded;
  struct CMadeAhead {
    std::vector<std::uint8_t> key;  // the document's SnapshotKey when made
    std::uint64_t marks = 0;        // and its ChangeMarks, which the key holds among the rest
    CDocStateStamp stamp;           // and where the document stood
    int slot = 0;                   // its file's, counted in m_fileUses
    std::string path;
    std::size_t size = 0;
    std::vector<CStoredRunRecord> runs;
  };
  std::unique_ptr<CMadeAhead> m_madeAhead;
  // The file of the last snapshot written, with a use of its own, which the next one copies
  // the records of runs from (CDorneDoc::SerializeSnapshot).
  struct CLastSnapshot {
    std::uint64_t number = 0;  // CDorneDoc::LastSnapshotNumber of its writing
    int slot = 0;
    std::string path;
    std::size_t size = 0;
  };
  std::unique_ptr<CLastSnapshot> m_lastSnapshot;
  // The runs' records of the design shown, and its ChangeMarks while they hold.
  std::vector<CStoredRunRecord> m_shownRuns;
  std::uint64_t m_shownMarks = 0;
  // The moment the last step brought the document back to, and its stamp just after.
  struct CStandsAsAt {
    CDocStateStamp then;
    CDocStateStamp now;
  };
  std::optional<CStandsAsAt> m_standsAsAt;
  bool m_wantsSnapshotFile = false;
  int m_takenAhead = 0;
  std::size_t m_runsTakenAlike = 0;
};
