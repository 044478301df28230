// What the window thread spends on undo steps in a layout opened from its file, with the
// automatic annotations the views make as they paint (about one an element): the model's
// own undo benchmarks build their documents without them.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/app_settings.h"
#include "model/document/dorne_doc.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"
#include "saved_bench_document.h"
#include "view/annotation_update.h"
#include "view/view_window.h"

namespace {

constexpr int kEditName = 21069;
constexpr int kPan = 23123;  // the view's arrow keys
constexpr int kAddStraight = 17494;

// The saved benchmark document opened as the program opens it, after its first paint.
std::unique_ptr<CDorneDoc> OpenedLayout(benchmark::State& state) {
  const std::string path = SavedBenchDocument(static_cast<int>(state.range(0)));
  auto document = std::make_unique<CDorneDoc>(BenchUndoEnvironment("tvr-opened-undo-bench"));
  if (!document->OnOpenDocument(path).ok) return nullptr;
  document->RebuildScene();
  const CAppSettings settings;
  CAnnotationRefresh().Run(*document, settings.labels, settings.support != 0);
  state.counters["annotations"] = static_cast<double>(document->Annotations().Size());
  return document;
}

// The layout window's call right after a repaint and at its idle moments.
void AfterRepaint(CUndoManager& undo) {
  undo.ReleaseDiscarded();
  undo.PrepareSnapshotFile();
}

// An edit's step (the document's name changed), then the window's work after its repaint.
void EditStep(CDorneDoc& document, const std::string& name) {
  CUndoManager& undo = document.GetUndo();
  undo.SaveUndoState(kEditName, true);
  document.SetDocPropertyModified("Name", name);
  AfterRepaint(undo);
}

// EditStep, all on the window thread.
void BM_EditStepOfOpenedLayout(benchmark::State& state) {
  auto document = OpenedLayout(state);
  if (!document) return state.SkipWithError("cannot open");
  int edits = 0;
  for (auto _ : state) EditStep(*document, "edit " + std::to_string(++edits));
}
BENCHMARK(BM_EditStepOfOpenedLayout)->Apply(LayoutRunCounts);

// A pan with the arrow keys after an edit: the view step, the window moved, then the
// window's work after the repaint.
void BM_PanStepOfOpenedLayout(benchmark::State& state) {
  auto document = OpenedLayout(state);
  if (!document) return state.SkipWithError("cannot open");
  CUndoManager& undo = document->GetUndo();
  int edits = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EditStep(*document, "edit " + std::to_string(++edits));
    state.ResumeTiming();
    undo.SaveUndoState(kPan, false, true);
    CViewWindow window = CViewWindow::FromDocument(*document);
    window.Pan(window.Size().cx / 10, 0);
    window.StoreIn(*document);
    AfterRepaint(undo);
  }
}
BENCHMARK(BM_PanStepOfOpenedLayout)->Apply(LayoutRunCounts);

// A moment of rest after an edit: the window's idle timer, which finds the next step's
// file made already.
void BM_IdleTickOfOpenedLayout(benchmark::State& state) {
  auto document = OpenedLayout(state);
  if (!document) return state.SkipWithError("cannot open");
  EditStep(*document, "edited");
  for (auto _ : state) AfterRepaint(document->GetUndo());
}
BENCHMARK(BM_IdleTickOfOpenedLayout)->Apply(LayoutRunCounts);

// Edit ▸ Undo after each edit made (untimed) by `edit`, which says whether it made one.
template <class Edit>
void TimeUndoAfter(benchmark::State& state, CDorneDoc& document, Edit edit) {
  CUndoManager& undo = document.GetUndo();
  for (auto _ : state) {
    state.PauseTiming();
    if (!edit()) return state.SkipWithError("no edit");
    state.ResumeTiming();
    benchmark::DoNotOptimize(undo.Undo());
    state.PauseTiming();
    undo.ReleaseDiscarded();  // as the window does once the step is shown
    state.ResumeTiming();
  }
}

// Edit ▸ Undo right after an edit's repaint, the next edit's snapshot made: the design
// before the edit is read back with its annotations and its scene made anew.
void BM_UndoOfOpenedLayout(benchmark::State& state) {
  auto document = OpenedLayout(state);
  if (!document) return state.SkipWithError("cannot open");
  int edits = 0;
  TimeUndoAfter(state, *document, [&] {
    EditStep(*document, "edit " + std::to_string(++edits));
    return true;
  });
}
BENCHMARK(BM_UndoOfOpenedLayout)->Apply(LayoutRunCounts);

// Edit ▸ Undo right after a straight added with the mouse and repainted: the step undone
// changed a run's elements, not only the design's properties.
void BM_UndoOfElementAddedToOpenedLayout(benchmark::State& state) {
  auto document = OpenedLayout(state);
  if (!document) return state.SkipWithError("cannot open");
  CUndoManager& undo = document->GetUndo();
  TimeUndoAfter(state, *document, [&] {
    undo.SaveUndoState(kAddStraight, true, false);
    const CDev* added = AddStraightAtCurrentElement(*document);
    document->SetModifiedFlag(true);
    document->UpdateAllViews();
    if (added == nullptr || undo.CommitUndoState(0) == 0) return false;
    AfterRepaint(undo);
    return true;
  });
}
BENCHMARK(BM_UndoOfElementAddedToOpenedLayout)->Apply(LayoutRunCounts);

}  // namespace

BENCHMARK_MAIN();
