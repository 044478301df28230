#pragma once

#include "model/document/stored_run_record.h"
#include "platform/archive.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

class CRun;

// Writes the records of a design's runs in order, each after its catalogue's file code,
// in pieces of consecutive runs spread over the processor's threads, so the bytes are those
// of one pass over the runs. A large design's save and undo snapshot then cost a share of
// the runs each. Each piece is written straight into the stream's own memory, in a window
// sized from the last writing of its runs, and moved down to follow the piece before once
// that one is placed: no piece has memory of its own, which the allocator would keep once
// freed on its thread, unless it outgrows its window.
//
// Writing a run reads that run, its elements and its bill and, through the document, only
// what stays still while the document is written (the annotation lists, indexed before the
// runs are written, the view's projection, the equipment values). The runs must be ready
// to be written (their joint options noted) before the call.
class CRunRecordsWriter {
 public:
  // pieces: how many pieces to cut the runs into; 0 lets the size of the design choose
  // (one piece, on the calling thread, below some thousands of elements).
  CRunRecordsWriter(const std::vector<CRun*>& runs, std::size_t pieces);

  // The records into the stream; expectedBytes (the last such writing's size, or 0) sizes
  // the windows of pieces whose runs were never written. What writing a run throws goes
  // on, that of the first run in order, once every piece has ended; the stream then holds
  // part of the records. A stream that flushes (CArchiveWriter::Flushes) is written and
  // flushed a batch of runs at a time, each batch in pieces as above, so that it never
  // holds much more than a batch.
  void Write(CArchiveWriter& archive, std::size_t expectedBytes) const;
  // Where each run's record goes, noted into records (one a run) as the runs are written,
  // with its print (RecordPrint of its file code and record) when asked.
  void NoteRecordsInto(std::span<CStoredRunRecord> records, bool withPrints) {
    m_records = records;
    m_withPrints = withPrints;
  }
  // Two writings of a run alike give the same print.
  static std::uint64_t RecordPrint(std::span<const std::uint8_t> bytes);

 private:
  void WriteWhole(CArchiveWriter& archive, std::size_t expectedBytes) const;
  void WriteInBatches(CArchiveWriter& archive, std::size_t expectedBytes) const;
  // The bytes a unit of a run's weight takes in a stream of that size, or a guess.
  std::size_t BytesPerWeight(std::size_t expectedBytes) const;
  // The run after the last one of the batch that begins at `first`, the runs never written
  // counted at perWeight.
  std::size_t BatchEnd(std::size_t first, std::size_t perWeight) const;

  struct CPiece {
    CArchiveWriter bytes;    // into its window of the stream's room
    std::size_t window = 0;  // where its window begins in the room
    std::atomic<bool> done = false;
    std::exception_ptr error;
  };
  // One writing's pieces, handed out in order, and how far they are placed in the stream.
  struct CRound {
    explicit CRound(std::size_t count) : pieces(count) {}
    std::vector<CPiece> pieces;
    std::size_t roomStart = 0;  // in the stream: where the room of the windows begins
    std::size_t roomSize = 0;
    std::atomic<std::size_t> next = 1;  // the first piece is the calling thread's
    std::size_t joined = 0;
  };
  // The room the piece's runs took at their last writing, with a margin to grow; from the
  // share of expectedBytes when one of them was never written.
  std::size_t WindowSize(std::size_t piece, std::size_t expectedBytes) const;
  void MakeWindows(CRound& round, CArchiveWriter& archive, std::size_t expectedBytes) const;
  void WritePiece(CArchiveWriter& archive, std::size_t piece) const;
  // Writes the piece into its window, or beyond it, and marks it done.
  void WriteOwnPiece(CRound& round, std::size_t piece) const;
  // Writes the next piece not taken yet; false when every piece is taken.
  bool WriteNextPiece(CRound& round) const;
  // Places the pieces done, in order; false when one outgrew its window too far to be
  // placed before all the rest are done (PlaceRest).
  static bool JoinDonePieces(CRound& round, CArchiveWriter& archive);
  // The piece next in order after those placed, when it fits before the next window.
  static bool PlacePiece(CRound& round, CArchiveWriter& archive);
  // The rest, once done, copied out of their windows and written one after the other.
  static void PlaceRest(CRound& round, CArchiveWriter& archive);
  void WriteAndJoin(CRound& round, CArchiveWriter& archive) const;

  const std::vector<CRun*>& m_runs;
  std::vector<std::size_t> m_firstRuns;  // of each piece, ascending, the first one 0
  std::vector<std::size_t> m_weights;    // of each piece, out of m_totalWeight
  std::size_t m_totalWeight = 0;
  std::span<CStoredRunRecord> m_records;  // none, or one a run
  bool m_withPrints = false;
};
