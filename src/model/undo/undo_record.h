#pragma once

#include "model/document/stored_run_record.h"
#include "model/undo/doc_state_stamp.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDorneDoc;

// One step of the undo history: the action that was about to happen, the view state of
// the moment and the snapshot file of the document (none for a view action that follows
// another), or the document kept whole.
struct CUndoRecord {
  int action = 0;                      // 0: an empty record
  int page = 0;                        // the bill-of-materials page shown
  std::array<std::int32_t, 4> rect{};  // left, top, right, bottom of the visible work area
  std::array<std::int32_t, 3> angles{};
  int slot = 0;          // snapshot file slot 0..11
  std::string path;      // empty: no snapshot file
  std::size_t size = 0;  // of the snapshot in the file
  // Where the file holds each run's record, with its print (or the prints of the design
  // kept), when known: the step is read without skimming its runs, and takes over the
  // scene of the runs that stand as the shown ones.
  std::vector<CStoredRunRecord> runs;
  // The design itself instead of a file: the state undone from the top of the history,
  // as it was, until a redo takes it back (when no snapshot made ahead held it).
  std::shared_ptr<CDorneDoc> state;
  // The moment of the document whose design the file or the kept design holds, when known:
  // the step brings the document back to where it stood then.
  std::optional<CDocStateStamp> stamp;
};
