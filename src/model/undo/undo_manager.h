#pragma once

#include "model/undo/snapshot_writer.h"
#include "model/undo/undo_design_ahead.h"
#include "model/undo/undo_record.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CDorneDoc;

// The undo and redo history of one layout document: up to eleven committed steps, each
// a snapshot file of the whole document (its own stored form) with the view state of
// the moment. The files are written on a thread of their own (CSnapshotWriter), a stretch
// at a time as the snapshot is made, so that no snapshot is held whole; a restore, and
// anyone asking for a record, waits until the file is whole. Record 0 is the pending
// step; 1..last the history; the next undo restores record position - 1. The design of that
// step may be made ahead: on a worker from the step's file right after the edit
// (DesignUndoAhead), or on the calling thread from its file (PrepareUndo). Each such design
// holds as much as the document itself, so the layout window makes none: it makes only the
// next edit's snapshot file ahead (PrepareSnapshotBytes), and its undo reads the step's file.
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
  // Frees the designs that steps swapped out or let go and nobody keeps. The window calls
  // it once a step is shown and when idle, so that the freeing holds up neither the
  // picture nor the edit; the next edit frees them otherwise, and so does a step when
  // more than one waits.
  void ReleaseDiscarded() {
    m_discarded.clear();
    m_letGoAhead.clear();
  }
  // Reads the step the next undo restores after an edit, with its scene, ahead of the
  // undo: the undo then swaps the design in instead of reading its file. Only that step is
  // kept read; others read before are let go. 1 when a step was read now. Frees what was
  // discarded first.
  // When the design of that step is being made on the worker (DesignUndoAhead), it takes
  // the design once done and reads nothing itself meanwhile.
  int PrepareUndo();
  // A call right after an edit's repaint: the design of the step the next undo
  // restores, the step that edit wrote, is made on a worker thread (CUndoDesignAhead)
  // from the step's file once written (from the system's cache, as it was just written),
  // so that the undo only swaps it in. The undo waits for the worker when it comes
  // sooner, and reads the file itself when the worker could not read the step. 1 when the
  // worker was given the step now; 0 when there is no such step or it was given already.
  // Frees what was discarded first.
  int DesignUndoAhead();
  // Once an edit has been shown, the step handed to the worker (DesignUndoAhead), then the
  // next edit's snapshot made (PrepareSnapshotBytes).
  void AfterEditShown() {
    DesignUndoAhead();
    PrepareSnapshotBytes();
  }
  // How many restores swapped in a design the worker made.
  int StepsDesignedAhead() const { return m_designedAhead; }
  // What the worker did so far (for tests and benchmarks).
  CUndoDesignAhead::CCounts DesignAheadCounts() const;
  // Makes the snapshot of the document as it stands ahead of the next edit: its file, and
  // at the next call the design read from it with its scene. The next snapshot takes them
  // instead of writing the document anew when the document has not changed since
  // (CDorneDoc::SnapshotKey); its undo then swaps the design in. 1 when something was made
  // now; nothing before the first snapshot.
  int PrepareSnapshot();
  // The first piece of PrepareSnapshot alone, which is what the window does as soon as it
  // is idle after an edit, so that an edit soon after finds it: the next edit's snapshot
  // file, written into a slot of its own as a step's is, so that nothing of it is held in
  // memory. 1 when it was made now; 0 also when every slot is taken.
  int PrepareSnapshotBytes();
  // Whether a step was written since the last snapshot was made ahead (the window then
  // makes one at its next idle moment).
  bool WantsSnapshotBytes() const { return m_wantsBytes; }
  // Whether a snapshot made ahead waits, with or without its design.
  bool HasSnapshotBytesAhead() const { return m_madeAhead != nullptr; }
  // How many steps took a snapshot made ahead instead of writing one.
  int StepsTakenAhead() const { return m_takenAhead; }
  // Whether a snapshot made ahead waits with its design.
  bool HasSnapshotMadeAhead() const { return m_madeAhead && m_madeAhead->design; }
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
  int FreeSlot() const;
  bool WriteSnapshot(CUndoRecord& record);
  // The designs read ahead for steps of the history, once a new step is written.
  void LetGoStepsReadAhead();
  // The snapshot written into the file as it is made; false, nothing written, when the
  // file cannot be begun. size: of the snapshot.
  bool StreamSnapshot(const std::string& path, std::size_t& size);
  struct CMadeAhead;
  // The snapshot made ahead, its file's use with it, when it still holds; it is let go
  // otherwise.
  std::unique_ptr<CMadeAhead> TakeSnapshotMadeAhead();
  // Its file deleted (unless a step has it) and its design freed with the discarded ones.
  void LetGoSnapshotMadeAhead();
  void RecordViewState(CUndoRecord& record) const;
  // The current state as a step of its own, without a file: the restore that follows
  // keeps the design it swaps out in it.
  int SaveCurrentState();
  // keepInto: the record that keeps the design swapped out.
  bool ReadSnapshot(const CUndoRecord& record, CUndoRecord* keepInto);
  // The design of the record's file; none when it cannot be read or is not the file
  // written whole.
  std::unique_ptr<CDorneDoc> ReadStep(const CUndoRecord& record);
  void ApplyViewState(const CUndoRecord& record);
  // The worker's design of the record's step into the record, waited for; any other
  // step's work is called off. A step whose file was not written whole is not taken.
  void TakeDesignAhead(CUndoRecord& record);
  // The worker's work is called off; it frees what it leaves itself.
  void CallOffDesignAhead();
  // Whether the worker has the step, at work or done (none once the history goes).
  bool IsStepAhead(std::uint64_t step) const;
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
  // Shared with the worker's reading, which waits for the file it reads.
  std::shared_ptr<CSnapshotWriter> m_writer = std::make_shared<CSnapshotWriter>();
  std::vector<std::shared_ptr<CDorneDoc>> m_discarded;
  // Designs read ahead for steps that a new step now comes before (LetGoStepsReadAhead),
  // freed with the discarded ones but not counted among them: a restore frees the
  // discarded ones itself only when more than an edit's wait.
  std::vector<std::shared_ptr<CDorneDoc>> m_letGoAhead;
  std::string m_unreadable;  // the file PrepareUndo could not read
  struct CMadeAhead {
    std::vector<std::uint8_t> key;  // the document's SnapshotKey when made
    int slot = 0;                   // its file's, counted in m_fileUses
    std::string path;
    std::size_t size = 0;
    std::shared_ptr<CDorneDoc> design;  // read from the file, with its scene
    bool unreadable = false;
  };
  std::unique_ptr<CMadeAhead> m_madeAhead;
  bool m_wantsBytes = false;
  int m_takenAhead = 0;
  std::uint64_t m_steps = 0;  // snapshot files written (CUndoRecord::step)
  // The step last written, until the worker is given it (0: none to give).
  std::uint64_t m_stepToDesign = 0;
  int m_designedAhead = 0;
  // Last: called off and its thread ended before anything else of the history goes.
  std::unique_ptr<CUndoDesignAhead> m_designAhead = std::make_unique<CUndoDesignAhead>();
};
