#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "model/document/doc_file_bytes.h"
#include "model/document/dorne_doc.h"
#include "platform/archive.h"
#include "sample_qd_run.h"
#include "sample_ranges.h"
#include "saved_bench_document.h"

// A name of this process's own for a layout file: benchmarks run side by side would else
// write, open and remove one another's files.
inline std::string OwnLayoutFileName(const std::string& name) {
  return name + "-" + std::to_string(getpid()) + ".run";
}

// A layout of real runs: the QD sample's runs read again and again into one document until
// it holds at least `runs` of them, saved; its path (empty when the sample cannot be read).
// Its runs keep the sample's elements, parts, bills and labels, unlike the plain straights
// of the benchmark document. The readings lie on one another, or with `spread` each
// stands at a place of its own, ten to a row 40 m apart, as a site of many like
// installations does: none covers another on the screen.
inline std::string SavedSampleLayout(int runs, bool spread = false) {
  SetUpSampleRanges();
  auto document = std::make_unique<CDorneDoc>();
  for (int copy = 0; document->GetRunCount() < runs; ++copy) {
    const int before = document->GetRunCount();
    if (!ReadFileStream(TVR_PROGRAM_DIR "/examples/qd_sample.run",
                        [&](CArchiveReader& archive) { document->Serialize(archive); }))
      return {};
    if (!spread) continue;
    const C3DPoint by((copy % 10) * 40000.0, (copy / 10) * 40000.0, 0.0);
    for (int i = before; i < document->GetRunCount(); ++i)
      document->MoveRun(*document->GetRunAt(i), by);
  }
  const std::string name = spread ? "tvr-spread-layout-" : "tvr-sample-layout-";
  return SaveBenchFile(*document, OwnLayoutFileName(name + std::to_string(runs)));
}

// That layout opened in a document of that environment, its file gone again; null when it
// cannot be made or opened.
inline std::unique_ptr<CDorneDoc> OpenedSampleLayout(int runs, bool spread = false,
                                                     CDocEnvironment environment = {}) {
  const std::string path = SavedSampleLayout(runs, spread);
  if (path.empty()) return nullptr;
  auto document = std::make_unique<CDorneDoc>(std::move(environment));
  const bool opened = document->OnOpenDocument(path).ok;
  std::filesystem::remove(path);
  return opened ? std::move(document) : nullptr;
}

// The runs of the QD sample (0 when it cannot be read).
inline int SampleLayoutRunCount() {
  SetUpSampleRanges();
  CDorneDoc document;
  if (!ReadFileStream(TVR_PROGRAM_DIR "/examples/qd_sample.run",
                      [&](CArchiveReader& archive) { document.Serialize(archive); }))
    return 0;
  return document.GetRunCount();
}

// Elements of each run of SavedQDRunsLayout: 25, 100 and 400 runs hold 5,000, 20,000 and
// 80,000 elements.
constexpr int kQDLayoutElementsPerRun = 200;

// A layout of that many QD runs of 200 elements each (blocks of six of the sample range's
// straights and elbows, parts and bills built), each run 5 m beside the last so that
// none lies on another, saved; its path.
inline std::string SavedQDRunsLayout(int runs) {
  SetUpSampleRanges();
  auto document = std::make_unique<CDorneDoc>();
  // Nobody looks at it meanwhile: its scene is not made again at each run added.
  document->HoldScene(true);
  for (int i = 0; i < runs; ++i) {
    std::unique_ptr<CRunQD> run = LayQDRun((kQDLayoutElementsPerRun - 2) / 6);
    run->RebuildParts(0);
    CRun& added = *run;
    document->AddRun(std::move(run));
    document->MoveRun(added, C3DPoint(0.0, i * 5000.0, 0.0));
  }
  document->HoldScene(false);
  return SaveBenchFile(*document, OwnLayoutFileName("tvr-qd-runs-layout-" + std::to_string(runs)));
}

// That layout opened in a document of that environment, its file gone again; null when it
// cannot be made or opened.
inline std::unique_ptr<CDorneDoc> OpenedQDRunsLayout(int runs, CDocEnvironment environment = {}) {
  const std::string path = SavedQDRunsLayout(runs);
  auto document = std::make_unique<CDorneDoc>(std::move(environment));
  const bool opened = document->OnOpenDocument(path).ok;
  std::filesystem::remove(path);
  return opened ? std::move(document) : nullptr;
}

// A document of one QD run of about that many elements (blocks of six of the sample
// range's straights and elbows) with its parts built, saved; its path.
inline std::string SavedLongQDRun(int elements) {
  SetUpSampleRanges();
  auto document = std::make_unique<CDorneDoc>();
  std::unique_ptr<CRunQD> run = LayQDRun(elements / 6);
  run->RebuildParts(0);
  document->AddRun(std::move(run));
  return SaveBenchFile(*document, OwnLayoutFileName("tvr-long-qd-run-" + std::to_string(elements)));
}
