// Opening a layout document from its file with the ordinary allocator: the time a user
// waits (wall time: the runs of a large file are read on several threads, whose processor
// time is given beside it), which the counting allocator of doc_load_bench inflates.
// Opening a layout, as the user waits for it, is the file read and its scene made, which
// its window shows at once (as the start-up reading makes it ahead); the one-run files
// and the readings one by one time the reading alone.
// Beside the benchmark document: a layout of the QD sample's real runs repeated, against
// cat reading it, and one run of many elements (those files are removed once measured: the
// largest takes 35 MB). A layout of QD runs of 5,000, 20,000 and 80,000 elements opened
// and saved after an edit (Ctrl+S), each against reading or writing the same bytes in
// this process, into memory the process reuses as a program reading files does. A design
// is opened after the last one was closed, as a user opens one design after another.
//   build/bench/model/doc_open_time_bench --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "cat_program.h"
#include "saved_bench_document.h"
#include "saved_sample_layout.h"
#include "model/document/doc_file_bytes.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "platform/archive.h"

namespace {

// Opened again and again; with its scene, the layout its window shows.
void TimeOpening(benchmark::State& state, const std::string& path, bool withScene = false) {
  if (path.empty()) {
    state.SkipWithError("no file to open");
    return;
  }
  for (auto _ : state) {
    auto document = std::make_unique<CDorneDoc>();
    if (!document->OnOpenDocument(path).ok) state.SkipWithError("cannot open");
    if (withScene) document->MakeSceneAhead();
    state.PauseTiming();
    document.reset();  // freeing is not opening
    state.ResumeTiming();
  }
}

void BM_OpenDocumentFileTime(benchmark::State& state) {
  TimeOpening(state, SavedBenchDocument(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_OpenDocumentFileTime)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A layout of real runs, whose elements carry parts, bills and labels of their range.
void BM_OpenSampleLayoutTime(benchmark::State& state) {
  const std::string path = SavedSampleLayout(static_cast<int>(state.range(0)));
  TimeOpening(state, path, true);
  if (!path.empty()) state.counters["file_MB"] = std::filesystem::file_size(path) / 1e6;
  std::filesystem::remove(path);
}
BENCHMARK(BM_OpenSampleLayoutTime)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same file read by cat, as a user times it: the yardstick of the opening above.
void BM_CatSampleLayoutProgram(benchmark::State& state) {
  const std::string path = SavedSampleLayout(static_cast<int>(state.range(0)));
  TimeCatProgram(state, path);
  std::filesystem::remove(path);
}
BENCHMARK(BM_CatSampleLayoutProgram)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One run of 3,000 elements, then four and sixteen times as many: read on one thread,
// its cost should grow with its elements and no faster.
void BM_OpenRunOfManyElements(benchmark::State& state) {
  const std::string path = SavedRunOfManyElements(static_cast<int>(state.range(0)));
  TimeOpening(state, path);
  std::filesystem::remove(path);
  state.counters["us_per_element"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenRunOfManyElements)
    ->Arg(3000)
    ->Arg(12000)
    ->Arg(48000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same with a QD run of the sample range, parts and bill built.
void BM_OpenQDRunOfManyElements(benchmark::State& state) {
  const std::string path = SavedLongQDRun(static_cast<int>(state.range(0)));
  TimeOpening(state, path);
  std::filesystem::remove(path);
  state.counters["us_per_element"] = benchmark::Counter(
      static_cast<double>(state.range(0)) * 1e-6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenQDRunOfManyElements)
    ->Arg(3000)
    ->Arg(12000)
    ->Arg(48000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same files read one run after the other on the calling thread alone, as an undo step
// is read: what reading runs on several threads gains.
void TimeReadingOneByOne(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    auto document = std::make_unique<CDorneDoc>();
    if (!ReadFileStream(path, [&](CArchiveReader& archive) { document->Serialize(archive); }))
      state.SkipWithError("cannot read");
    state.PauseTiming();
    document.reset();
    state.ResumeTiming();
  }
}

void BM_ReadDocumentFileOneByOne(benchmark::State& state) {
  TimeReadingOneByOne(state, SavedBenchDocument(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_ReadDocumentFileOneByOne)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ReadSampleLayoutOneByOne(benchmark::State& state) {
  const std::string path = SavedSampleLayout(static_cast<int>(state.range(0)));
  TimeReadingOneByOne(state, path);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadSampleLayoutOneByOne)
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The layout of QD runs of that many elements in all, saved; its path.
std::string SavedQDRunsOfElements(benchmark::State& state) {
  return SavedQDRunsLayout(static_cast<int>(state.range(0)) / kQDLayoutElementsPerRun);
}

// That layout saved once for the benchmarks that only read it (each repetition would
// make it anew); the files go when the program ends.
const std::string& SharedQDRunsOfElements(benchmark::State& state) {
  struct CSharedFiles {
    std::map<std::int64_t, std::string> paths;
    ~CSharedFiles() {
      for (const auto& [elements, path] : paths) std::filesystem::remove(path);
    }
  };
  static CSharedFiles files;
  std::string& path = files.paths[state.range(0)];
  if (path.empty()) path = SavedQDRunsOfElements(state);
  return path;
}

void BM_OpenQDRunsLayoutTime(benchmark::State& state) {
  const std::string& path = SharedQDRunsOfElements(state);
  TimeOpening(state, path, true);
  state.counters["file_MB"] = std::filesystem::file_size(path) / 1e6;
}
BENCHMARK(BM_OpenQDRunsLayoutTime)->Apply(LayoutElementSizes);

// The yardstick of opening: the same file's bytes read in this process into memory it
// reuses, as a program reading files does (fresh memory each time, or memory cleared
// first, would time the system's handing pages out or the clearing instead).
void BM_ReadQDRunsLayoutBytes(benchmark::State& state) {
  const std::string& path = SharedQDRunsOfElements(state);
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    const bool whole =
        file != nullptr && std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file == nullptr || std::fclose(file) != 0 || !whole) state.SkipWithError("cannot read");
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_ReadQDRunsLayoutBytes)->Apply(LayoutElementSizes);

// File ▸ Save (Ctrl+S) right after an edit of the current run with the mouse (a straight
// added at its current element, untimed), over the file opened.
void BM_SaveAfterEditTime(benchmark::State& state) {
  const std::string path = SavedQDRunsOfElements(state);
  auto document = std::make_unique<CDorneDoc>();
  if (!document->OnOpenDocument(path).ok) return state.SkipWithError("cannot open");
  for (auto _ : state) {
    state.PauseTiming();
    if (AddStraightAtCurrentElement(*document) == nullptr) return state.SkipWithError("no edit");
    document->SetModifiedFlag(true);
    state.ResumeTiming();
    if (!document->OnSaveDocument(path).ok) return state.SkipWithError("cannot save");
  }
  state.counters["file_MB"] = std::filesystem::file_size(path) / 1e6;
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveAfterEditTime)->Apply(LayoutElementSizes);

// The yardstick of the save: the same file's bytes written plainly into a file of their
// own, made anew each time.
void BM_PlainWriteOfQDRunsLayoutBytes(benchmark::State& state) {
  const std::string path = SavedQDRunsOfElements(state);
  std::vector<std::uint8_t> bytes;
  if (!ReadWholeFile(path, bytes)) state.SkipWithError("cannot read");
  const std::string written = path + ".plain";
  for (auto _ : state) {
    std::FILE* file = std::fopen(written.c_str(), "wb");
    const bool whole =
        file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (file == nullptr || std::fclose(file) != 0 || !whole) state.SkipWithError("cannot write");
  }
  std::filesystem::remove(written);
  std::filesystem::remove(path);
}
BENCHMARK(BM_PlainWriteOfQDRunsLayoutBytes)->Apply(LayoutElementSizes);

}  // namespace
