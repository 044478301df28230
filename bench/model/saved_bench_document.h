#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_document.h"
#include "platform/archive.h"

// The document saved to a file of the benchmarks' own by that name; its path.
inline std::string SaveBenchFile(CDorneDoc& document, const std::string& name) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  CArchiveWriter writer;
  document.Serialize(writer);
  const auto bytes = writer.TakeBytes();
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  return path.string();
}

// A document environment whose undo snapshots go to a folder of that name, in the temporary
// folder, of the benchmarks' own.
inline CDocEnvironment BenchUndoEnvironment(const std::string& folderName) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / folderName;
  std::filesystem::create_directories(folder);
  CDocEnvironment environment;
  environment.settingsFolder = folder.string() + "/";
  return environment;
}

// Layouts of 5,000, 20,000 and 80,000 elements, or of 25, 100 and 400 runs (the benchmark
// document's runs hold 200 elements each), the first argument, timed as the user waits,
// with the processor time of the whole process beside.
inline void TimedAsTheUserWaits(benchmark::internal::Benchmark* benchmark) {
  benchmark->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}
inline void LayoutElementSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("elements")->Arg(5000)->Arg(20000)->Arg(80000);
  TimedAsTheUserWaits(benchmark);
}
inline void LayoutRunCounts(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("runs")->Arg(25)->Arg(100)->Arg(400);
  TimedAsTheUserWaits(benchmark);
}

// The name of the file SavedBenchDocument writes, in the temporary folder.
inline std::string SavedBenchDocumentName(int runs) {
  return "tvr-load-bench-" + std::to_string(runs) + ".run";
}

// The benchmark document of `runs` runs saved; its path.
inline std::string SavedBenchDocument(int runs) {
  return SaveBenchFile(*BuildBenchDocument(runs), SavedBenchDocumentName(runs));
}

// A document of one run of that many elements, built as the benchmark document's runs are,
// saved; its path.
inline std::string SavedRunOfManyElements(int elements) {
  auto document = std::make_unique<CDorneDoc>();
  BuildBenchRun(*document, 0, elements);
  return SaveBenchFile(*document, "tvr-long-run-" + std::to_string(elements) + ".run");
}
