#include "model/document/run_records_writer.h"

#include "geometry/parallel_chunks.h"
#include "model/run/run.h"
#include "model/run/run_factory.h"
#include "platform/archive.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <exception>
#include <span>
#include <vector>

namespace {

// Below this many elements a design is written sooner on one thread than the pieces are
// handed out and joined.
constexpr std::size_t kMinElementsApart = 10000;
// Pieces to every thread: runs of very different sizes still end near one another.
constexpr std::size_t kPiecesPerThread = 2;
// A run's file code beside its record, at most, in the room of a piece's window.
constexpr std::size_t kFileCodeRoom = 64;
// A piece's window is its runs' last size and this part more: an edit grows a run or two
// by far less, so a piece seldom outgrows its window, and the gaps left stay small.
constexpr std::size_t kWindowMarginPart = 16;
// The bytes of runs written between two flushes of a stream that flushes: enough for the
// pieces of a batch to keep every thread busy, few enough that a few batches held at once
// are little beside the design.
constexpr std::size_t kBatchBytes = 1024 * 1024;
// The bytes a batch counts for each unit of a run's weight when neither the run nor the
// design was written before: about what an element takes.
constexpr std::size_t kGuessedBytesPerWeight = 512;

std::size_t WeightOf(const CRun& run) {
  return 1 + run.GetDevices().size() + run.GetLengthRecords().size();
}

}  // namespace

std::uint64_t CRunRecordsWriter::RecordPrint(std::span<const std::uint8_t> bytes) {
  // Four lanes of words, each step a bijection of the lane for a given word: a record that
  // differs from another in one word has another print, and the lanes keep the processor's
  // multipliers busy side by side.
  constexpr std::uint64_t kOdd = 0x9E3779B97F4A7C15u;
  auto step = [](std::uint64_t lane, std::uint64_t word) {
    return (std::rotl(lane, 23) ^ word) * kOdd;
  };
  auto word = [&bytes](std::size_t at, std::size_t size) {
    std::uint64_t value = 0;
    if (size != 0) std::memcpy(&value, bytes.data() + at, size);
    return value;
  };
  std::array<std::uint64_t, 4> lanes{kOdd, kOdd ^ 1, kOdd ^ 2, kOdd ^ 3};
  std::size_t at = 0;
  for (; at + 32 <= bytes.size(); at += 32) {
    for (std::size_t k = 0; k < 4; ++k) lanes[k] = step(lanes[k], word(at + 8 * k, 8));
  }
  for (; at + 8 <= bytes.size(); at += 8) lanes[0] = step(lanes[0], word(at, 8));
  std::uint64_t print = step(step(lanes[0], word(at, bytes.size() - at)), bytes.size());
  for (std::size_t k = 1; k < 4; ++k) print = step(print, lanes[k]);
  return print;
}

CRunRecordsWriter::CRunRecordsWriter(const std::vector<CRun*>& runs, std::size_t pieces)
    : m_runs(runs) {
  std::vector<std::size_t> weights;
  weights.reserve(runs.size());
  for (const CRun* run : runs) {
    weights.push_back(WeightOf(*run));
    m_totalWeight += weights.back();
  }
  if (pieces == 0) {
    const std::size_t threads = CParallelChunks::WorkerCount() + 1;
    pieces = m_totalWeight < kMinElementsApart ? 1 : threads * kPiecesPerThread;
  }
  pieces = std::clamp<std::size_t>(pieces, 1, std::max<std::size_t>(runs.size(), 1));
  // Each piece ends once the runs so far weigh their share of the whole.
  std::size_t weight = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const std::size_t due = m_totalWeight * m_firstRuns.size() / pieces;
    if (m_firstRuns.empty() || (weight >= due && m_firstRuns.back() != i)) {
      m_firstRuns.push_back(i);
      m_weights.push_back(0);
    }
    weight += weights[i];
    m_weights.back() += weights[i];
  }
  if (m_firstRuns.empty()) {
    m_firstRuns.push_back(0);
    m_weights.push_back(0);
  }
}

std::size_t CRunRecordsWriter::WindowSize(std::size_t piece, std::size_t expectedBytes) const {
  const std::size_t end = piece + 1 < m_firstRuns.size() ? m_firstRuns[piece + 1] : m_runs.size();
  std::size_t bytes = 0;
  for (std::size_t i = m_firstRuns[piece]; i < end; ++i) {
    const std::size_t last = m_runs[i]->LastStoredSize();
    if (last == 0) {
      const std::size_t share = expectedBytes / m_totalWeight * m_weights[piece];
      return share + share / 8;
    }
    bytes += last + kFileCodeRoom;
  }
  return bytes + bytes / kWindowMarginPart;
}

void CRunRecordsWriter::MakeWindows(CRound& round, CArchiveWriter& archive,
                                    std::size_t expectedBytes) const {
  std::vector<std::size_t> sizes(round.pieces.size());
  for (std::size_t piece = 0; piece < sizes.size(); ++piece) {
    sizes[piece] = WindowSize(piece, expectedBytes);
    round.pieces[piece].window = round.roomSize;
    round.roomSize += sizes[piece];
  }
  round.roomStart = archive.Size();
  std::uint8_t* room = archive.MakeRoom(round.roomSize);
  for (std::size_t piece = 0; piece < sizes.size(); ++piece) {
    CPiece& own = round.pieces[piece];
    own.bytes = CArchiveWriter::IntoWindow({room + own.window, sizes[piece]});
  }
}

void CRunRecordsWriter::WritePiece(CArchiveWriter& archive, std::size_t piece) const {
  const std::size_t end = piece + 1 < m_firstRuns.size() ? m_firstRuns[piece + 1] : m_runs.size();
  for (std::size_t i = m_firstRuns[piece]; i < end; ++i) {
    const CRun& run = *m_runs[i];
    const std::size_t start = archive.Written().size();
    archive.WriteString(CRunFactory::FileCodeOf(run.GetPropText("Catalog")));
    run.Serialize(archive);
    if (m_records.empty()) continue;
    const std::span<const std::uint8_t> record = archive.Written().subspan(start);
    m_records[i] = {.bytes = record.size(),
                    .elements = run.OwnedElementCount(),
                    .print = m_withPrints ? RecordPrint(record) : 0};
  }
}

void CRunRecordsWriter::WriteOwnPiece(CRound& round, std::size_t piece) const {
  CPiece& own = round.pieces[piece];
  // A throw on a worker would end the program: it is kept and thrown by the caller instead.
  try {
    WritePiece(own.bytes, piece);
  } catch (...) {
    own.error = std::current_exception();
  }
  own.done.store(true, std::memory_order_release);
  own.done.notify_one();
}

bool CRunRecordsWriter::WriteNextPiece(CRound& round) const {
  const std::size_t piece = round.next.fetch_add(1, std::memory_order_relaxed);
  if (piece >= round.pieces.size()) return false;
  WriteOwnPiece(round, piece);
  return true;
}

bool CRunRecordsWriter::PlacePiece(CRound& round, CArchiveWriter& archive) {
  CPiece& piece = round.pieces[round.joined];
  const std::span<const std::uint8_t> bytes = piece.bytes.Written();
  // Every piece before ended where its window did at the latest: this one moves down.
  if (piece.bytes.InWindow()) {
    archive.MoveFromRoom(bytes.data(), bytes.size());
    return true;
  }
  // Grown out of its window: copied in only when it ends before the next window, which
  // may still be being written.
  const bool last = round.joined + 1 == round.pieces.size();
  const std::size_t limit =
      round.roomStart + (last ? round.roomSize : round.pieces[round.joined + 1].window);
  if (archive.Size() + bytes.size() > limit) return false;
  archive.WriteBytes(bytes.data(), bytes.size());
  piece.bytes = CArchiveWriter();  // its memory goes at once
  return true;
}

bool CRunRecordsWriter::JoinDonePieces(CRound& round, CArchiveWriter& archive) {
  for (; round.joined < round.pieces.size(); ++round.joined) {
    if (!round.pieces[round.joined].done.load(std::memory_order_acquire)) return true;
    if (!PlacePiece(round, archive)) return false;
  }
  return true;
}

void CRunRecordsWriter::PlaceRest(CRound& round, CArchiveWriter& archive) {
  std::vector<std::vector<std::uint8_t>> rest;
  for (std::size_t piece = round.joined; piece < round.pieces.size(); ++piece) {
    CPiece& own = round.pieces[piece];
    own.done.wait(false, std::memory_order_acquire);
    const std::span<const std::uint8_t> bytes = own.bytes.Written();
    rest.emplace_back(bytes.begin(), bytes.end());
    own.bytes = CArchiveWriter();
  }
  // Copied out first: the stream may grow over the windows, or move.
  for (const std::vector<std::uint8_t>& bytes : rest)
    archive.WriteBytes(bytes.data(), bytes.size());
  round.joined = round.pieces.size();
}

// The calling thread writes the first piece, then takes pieces as the other threads do;
// between two it places the pieces done, in order, so that most of the moving happens
// while other pieces are still being written.
void CRunRecordsWriter::WriteAndJoin(CRound& round, CArchiveWriter& archive) const {
  WriteOwnPiece(round, 0);
  bool placing = true;
  do placing = placing && JoinDonePieces(round, archive);
  while (WriteNextPiece(round));
  // Every piece is taken: those not done are being written on threads that wait on none.
  while (placing && round.joined < round.pieces.size()) {
    round.pieces[round.joined].done.wait(false, std::memory_order_acquire);
    placing = JoinDonePieces(round, archive);
  }
  if (!placing) PlaceRest(round, archive);
}

void CRunRecordsWriter::Write(CArchiveWriter& archive, std::size_t expectedBytes) const {
  if (archive.Flushes()) WriteInBatches(archive, expectedBytes);
  else WriteWhole(archive, expectedBytes);
}

std::size_t CRunRecordsWriter::BytesPerWeight(std::size_t expectedBytes) const {
  const std::size_t perWeight = expectedBytes / std::max<std::size_t>(m_totalWeight, 1);
  return perWeight != 0 ? perWeight : kGuessedBytesPerWeight;
}

std::size_t CRunRecordsWriter::BatchEnd(std::size_t first, std::size_t perWeight) const {
  std::size_t bytes = 0;
  std::size_t end = first;
  while (end < m_runs.size() && bytes < kBatchBytes) {
    const std::size_t last = m_runs[end]->LastStoredSize();
    bytes += last != 0 ? last : perWeight * WeightOf(*m_runs[end]);
    ++end;
  }
  return end;
}

void CRunRecordsWriter::WriteInBatches(CArchiveWriter& archive, std::size_t expectedBytes) const {
  // As many pieces to a batch as the whole would have had: a design small enough to be
  // written on one thread stays on one.
  const std::size_t pieces = m_firstRuns.size() == 1 ? 1 : CParallelChunks::WorkerCount() + 1;
  // Guessed too for the windows of a design never written: windows of nothing would send
  // every piece into memory of its own, grown on the threads and held by them once freed.
  const std::size_t perWeight = BytesPerWeight(expectedBytes);
  for (std::size_t first = 0; first < m_runs.size();) {
    const std::size_t end = BatchEnd(first, perWeight);
    const std::vector<CRun*> batch(m_runs.begin() + static_cast<std::ptrdiff_t>(first),
                                   m_runs.begin() + static_cast<std::ptrdiff_t>(end));
    CRunRecordsWriter writer(batch, pieces * kPiecesPerThread);
    if (!m_records.empty())
      writer.NoteRecordsInto(m_records.subspan(first, end - first), m_withPrints);
    writer.WriteWhole(archive, perWeight * writer.m_totalWeight);
    // The last batch goes with what follows the runs: a design of one batch is one stretch.
    if (end < m_runs.size()) archive.Flush();
    first = end;
  }
}

void CRunRecordsWriter::WriteWhole(CArchiveWriter& archive, std::size_t expectedBytes) const {
  const std::size_t pieces = m_firstRuns.size();
  if (pieces == 1) return WritePiece(archive, 0);
  CRound round(pieces);
  MakeWindows(round, archive, expectedBytes);
  const std::size_t threads = std::min(pieces, CParallelChunks::WorkerCount() + 1);
  CParallelChunks::Run(threads, threads, [&](std::size_t chunk, std::size_t, std::size_t) {
    if (chunk == 0) return WriteAndJoin(round, archive);  // on the calling thread
    while (WriteNextPiece(round)) {}
  });
  for (const CPiece& piece : round.pieces) {
    if (piece.error) std::rethrow_exception(piece.error);
  }
}
