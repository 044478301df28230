// The annotations of a layout: bringing the automatic ones in step and drawing every kind
// onto a picture, for 100 runs of 10 elements (x1), and 4 and 16 times that many runs; and,
// for the benchmark document of 25, 100 and 400 runs of 200 elements, the refresh after an
// edit and the repaint as the program first shows it.
//   build/bench/view/annotation_bench --benchmark_min_time=0.2

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "app/app_settings.h"
#include "bench_document.h"
#include "layout_scene.h"
#include "model/annotation/annotation_label.h"
#include "model/annotation/annotation_list.h"
#include "model/element/dev.h"
#include "model/document/dorne_doc.h"
#include "model/run/run.h"
#include "saved_bench_document.h"
#include "view/annotation_drawing.h"
#include "view/annotation_places.h"
#include "view/annotation_update.h"
#include "view/display_layers.h"
#include "view/draw_context.h"
#include "view/ui/annotation_layer.h"
#include "view/ui/qt_draw_device.h"
#include "view/ui/qt_font_measurer.h"
#include "view/ui/scene_paint_cache.h"
#include "view/ui/view_export.h"
#include "view/view_window.h"

namespace {

constexpr int kRuns = 100;
constexpr int kElementsPerRun = 10;
const QSize kSize(1280, 800);

// Runs with a catalogue (so they have their labels), built (so every element has its
// dimensions), a text and a user dimension on each.
std::unique_ptr<CDorneDoc> AnnotatedLayout(int runs) {
  auto document = BuildLayoutScene(runs, kElementsPerRun);
  for (CRun* run : document->GetRuns()) {
    run->SetCatalog("QDA");
    run->SetProp("Calibre", "06");
    run->SetPartsState(1);
    const std::vector<CDev*> chain = run->GetChainOrder();
    auto text = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
    text->SetOwnerElement(chain[1]);
    text->SetFlags(CAnnotation::kFlagAttached | CAnnotation::kFlagUserAttached);
    text->SetText("Note\non two lines");
    document->Annotations().Append(std::move(text));
    auto dimension = std::make_unique<CAnnotationLabel>(CAnnotation::kDistance);
    dimension->SetEnd(0, chain[2]);
    dimension->SetEnd(1, chain[7]);
    dimension->SetDimensionCodes({CDev::kBodySlot, 9, CDev::kBodySlot, 9});
    document->Annotations().Append(std::move(dimension));
  }
  return document;
}

CSceneDrawOptions EveryLayer() {
  CSceneDrawOptions options = SceneOptionsFromSettings(CAppSettings(), false);
  options.layers.fill(true);
  static CAnnotationPlaces places;
  options.annotationPlaces = &places;
  return options;
}

// One pass of `draw` onto the image through the program's drawing device, the window's
// mapping applied.
template <class Draw>
void DrawOnto(QImage& image, Qt::GlobalColor background, const CViewWindow& window, Draw draw) {
  image.fill(background);
  QPainter painter(&image);
  CQtDrawDevice device(painter);
  CQtFontMeasurer measurer;
  const CSize client{image.width(), image.height()};
  CDrawContext dc(device, measurer, client);
  window.ApplyTo(dc.Mapping(), client);
  draw(dc);
}

void BM_RefreshAnnotations(benchmark::State& state) {
  auto document = AnnotatedLayout(kRuns * static_cast<int>(state.range(0)));
  const CLabelStyleSlots styles = CAppSettings().labels;
  UpdateTitleBlock(*document, styles);
  for (auto _ : state) UpdateTitleBlock(*document, styles);
  state.counters["annotations"] = static_cast<double>(document->Annotations().Size());
}
BENCHMARK(BM_RefreshAnnotations)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// What the view's next paint spends on the automatic annotations after an edit (every
// notice of the document marks them stale), once its first paint has made them.
void BM_RefreshAfterEdit(benchmark::State& state) {
  auto document = BuildBenchDocument(static_cast<int>(state.range(0)));
  const CLabelStyleSlots styles = CAppSettings().labels;
  CAnnotationRefresh refresh;
  refresh.Run(*document, styles, false);
  for (auto _ : state) {
    refresh.MarkStale();
    refresh.Run(*document, styles, false);
  }
  state.counters["annotations"] = static_cast<double>(document->Annotations().Size());
}
BENCHMARK(BM_RefreshAfterEdit)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// What a paint of an unchanged document spends on the automatic annotations: the view
// refreshes them only when something they are made from changed.
void BM_RefreshUnchanged(benchmark::State& state) {
  auto document = AnnotatedLayout(kRuns * static_cast<int>(state.range(0)));
  const CLabelStyleSlots styles = CAppSettings().labels;
  CAnnotationRefresh refresh;
  refresh.Run(*document, styles, false);
  for (auto _ : state) benchmark::DoNotOptimize(refresh.Run(*document, styles, false));
}
BENCHMARK(BM_RefreshUnchanged)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

// Every label drawn anew (the view moved or turned), the whole layout in the view; then
// with the view zoomed in on a sixteenth of it, where the labels outside are only measured.
void DrawAnnotations(benchmark::State& state, double zoomStep) {
  auto document = AnnotatedLayout(kRuns * static_cast<int>(state.range(0)));
  UpdateTitleBlock(*document, CAppSettings().labels);
  const CSceneDrawOptions options = EveryLayer();
  CViewWindow window;
  if (const auto extent = GetSceneExtent(*document))
    window.ZoomAll(*extent, 0.9, {kSize.width(), kSize.height()});
  if (zoomStep > 0) window.ZoomIn(zoomStep);
  QImage image(kSize, QImage::Format_RGB32);
  for (auto _ : state)
    DrawOnto(image, Qt::white, window,
             [&](CDrawContext& dc) { DrawAnnotationLayers(dc, *document, options); });
  state.counters["annotations"] = static_cast<double>(document->Annotations().Size());
}
void BM_DrawAnnotations(benchmark::State& state) { DrawAnnotations(state, 0); }
BENCHMARK(BM_DrawAnnotations)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
void BM_DrawAnnotationsZoomedIn(benchmark::State& state) { DrawAnnotations(state, 0.75); }
BENCHMARK(BM_DrawAnnotationsZoomedIn)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// What the annotations add to the view's repaint of an unchanged scene (its kept painter
// operations played back, its kept annotations laid over them): first argument 1 with
// every annotation layer on, 0 with all off; the second the size.
void BM_RepaintKeptScene(benchmark::State& state) {
  auto document = AnnotatedLayout(kRuns * static_cast<int>(state.range(1)));
  UpdateTitleBlock(*document, CAppSettings().labels);
  CSceneDrawOptions options = EveryLayer();
  if (state.range(0) == 0) options.layers.fill(false);
  CViewWindow window;
  if (const auto extent = GetSceneExtent(*document))
    window.ZoomAll(*extent, 0.9, {kSize.width(), kSize.height()});
  QImage image(kSize, QImage::Format_RGB32);
  CScenePaintCache cache;
  const auto paint = [&] {
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintScene(painter, *document, window, kSize, options, &cache);
  };
  paint();  // what is kept is made once
  for (auto _ : state) paint();
}
BENCHMARK(BM_RepaintKeptScene)
    ->ArgsProduct({{0, 1}, {1, 4, 16}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// At 25, 100 and 400 runs, in wall time (the layer may be drawn on several threads) and
// the process's time.
void LayerSizes(benchmark::internal::Benchmark* bench) {
  bench->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
  bench->MeasureProcessCPUTime()->UseRealTime();
}

// The view's layer of annotations drawn anew at each step, the labels' places recorded
// as the view records them.
void TimeLayerDrawnAnew(benchmark::State& state, const CDorneDoc& document,
                        const CViewWindow& window, CAnnotationPlaces& places) {
  CSceneDrawOptions options = SceneOptionsFromSettings(CAppSettings(), false);
  options.annotationPlaces = &places;
  const QImage like(kSize, QImage::Format_RGB32);
  CAnnotationLayer layer;
  for (auto _ : state) {
    layer.Clear();
    layer.Update(like, kSize, document, window, options);
  }
  state.counters["annotations"] = static_cast<double>(document.Annotations().Size());
  state.counters["recorded"] = static_cast<double>(places.Count());
}

// The benchmark document opened from its file as the program first paints it: its scene
// made, its automatic annotations made (about one an element), the stored window fitted to
// the view; then what a resize or a pan repaints of the annotation layers: the view's layer
// of them drawn anew, in wall time (it may draw on several threads) and the process's time.
void BM_RepaintOpenedLayoutAnnotations(benchmark::State& state) {
  const std::string path = SavedBenchDocument(static_cast<int>(state.range(0)));
  auto document = std::make_unique<CDorneDoc>();
  if (!document->OnOpenDocument(path).ok) return state.SkipWithError("cannot open");
  document->RebuildScene();
  const CAppSettings settings;
  CAnnotationRefresh().Run(*document, settings.labels, settings.support != 0);
  const CSize client{kSize.width(), kSize.height()};
  CViewWindow window = CViewWindow::FromDocument(*document);
  const CPoint first{window.Centre().x - window.Size().cx / 2,
                     window.Centre().y - window.Size().cy / 2};
  window.ZoomToRect(first, {first.x + window.Size().cx, first.y + window.Size().cy}, client);
  CAnnotationPlaces places;
  TimeLayerDrawnAnew(state, *document, window, places);
  int inView = 0;
  const CAnnotationList& list = document->Annotations();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const CAnnotationPlaces::CPlace* place = places.Find(*list.At(i));
    if (place != nullptr && place->screen.right >= 0 && place->screen.bottom >= 0 &&
        place->screen.left <= client.cx && place->screen.top <= client.cy)
      ++inView;
  }
  state.counters["in_view"] = inView;
}
BENCHMARK(BM_RepaintOpenedLayoutAnnotations)->Apply(LayerSizes);

// The same layer for runs laid out apart, each element where its body is: the labels
// spread over the picture as in a layout drawn by hand, rather than standing at one spot
// as those of the saved document, whose elements carry no position.
void BM_RepaintSpreadLayoutAnnotations(benchmark::State& state) {
  auto document = BuildBenchDocument(static_cast<int>(state.range(0)));
  for (CRun* run : document->GetRuns()) {
    for (CDev* element : run->GetDevices()) {
      if (const CBox* body = element->GetBox(CDev::kBodySlot))
        element->SetPosition(body->GetOrigin());
    }
  }
  document->RebuildScene();
  const CAppSettings settings;
  CAnnotationRefresh().Run(*document, settings.labels, settings.support != 0);
  CViewWindow window;
  window.ZoomAll(*GetSceneExtent(*document), 0.9, {kSize.width(), kSize.height()});
  CAnnotationPlaces places;
  TimeLayerDrawnAnew(state, *document, window, places);
}
BENCHMARK(BM_RepaintSpreadLayoutAnnotations)->Apply(LayerSizes);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
