#pragma once

#include <cstddef>
#include <cstdint>

// Where a run's record lies in a stream just written: its bytes, its file code first, and
// the elements it holds. A reading of that very stream then hands each run its bytes at
// once, where a stream of unknown origin has each record skimmed to find its end. An undo
// snapshot's records carry their prints too (CRunRecordsWriter::RecordPrint): the runs
// whose records print alike in two snapshots stand alike in both designs.
struct CStoredRunRecord {
  std::size_t at = 0;  // where it begins in an undo snapshot's stream
  std::size_t bytes = 0;
  std::size_t elements = 0;
  std::uint64_t print = 0;
};
