// The layout window as a user sees it at 1280 by 800: the full picture after the view
// settles at new angles, with every label drawn anew, over an opened layout of real runs
// (the QD sample's, read again and again) and over the benchmark layout of 25, 100 and 400
// runs of 200 straights, each placed where its body stands and labelled with its branch
// (80,000 labels at 400 runs). Argument 2: 0, the whole frame (the sort and the picture);
// 1, the picture alone. Runs on the offscreen platform unless QT_QPA_PLATFORM says
// otherwise.
//   build/bench/view/layout_window_bench --benchmark_min_time=2

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QWindow>

#include <memory>

#include "geometry/box.h"
#include "layout_scene.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "saved_sample_layout.h"
#include "view/ui/child_frame.h"
#include "view/ui/dorne_view.h"

namespace {

// The frames of the window over the document, turned to and fro by a degree.
void SettledFrames(benchmark::State& state, CDorneDoc& document) {
  const bool pictureOnly = state.range(1) != 0;
  CChildFrame frame(document, CDorneView::CContext());
  frame.resize(1280, 800);
  frame.show();
  for (int i = 0; i < 1000 && !(frame.windowHandle() && frame.windowHandle()->isExposed()); ++i)
    QCoreApplication::processEvents();
  CDorneView& view = *frame.View();
  view.ZoomAll();
  view.repaint();
  int turn = 0;
  for (auto _ : state) {
    turn = 1 - turn;
    if (pictureOnly) state.PauseTiming();
    document.SetViewAngles(330 + turn, 315, 0);
    if (pictureOnly) state.ResumeTiming();
    view.repaint();
  }
  state.counters["labels"] = static_cast<double>(document.Annotations().Size());
}

void BM_SettledFrameInTheWindow(benchmark::State& state) {
  const auto document = OpenedSampleLayout(static_cast<int>(state.range(0)));
  if (!document) return state.SkipWithError("cannot open");
  SettledFrames(state, *document);
}
BENCHMARK(BM_SettledFrameInTheWindow)
    ->ArgNames({"runs", "picture"})
    ->ArgsProduct({{25, 100, 400}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_SettledFrameOfManyLabels(benchmark::State& state) {
  auto document = BuildLayoutScene(static_cast<int>(state.range(0)), 200);
  // The labels stand at the elements' places, which the benchmark layout leaves unset.
  for (CRun* run : document->GetRuns()) {
    for (CDev* element : run->GetDevices()) {
      if (const CBox* body = element->GetBox(CDev::kBodySlot))
        element->SetPosition(body->GetOrigin());
    }
  }
  SettledFrames(state, *document);
}
BENCHMARK(BM_SettledFrameOfManyLabels)
    ->ArgNames({"runs", "picture"})
    ->ArgsProduct({{25, 100, 400}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace
