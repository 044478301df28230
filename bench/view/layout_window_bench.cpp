// The layout window as a user sees it at 1280 by 800.
// - Frames: the full picture after the view settles at new angles, with every label drawn
//   anew, and the frames of a turn of the mouse (from the window's own mouse events and
//   paint, the labels included), over an opened layout of real runs: the QD sample's, read
//   again and again into 25, 100 and 400 runs, which carry the labels real layouts carry
//   (about 24 a run), each reading at a place of its own as the installations of a site
//   stand, so that the picture and its labels spread over the sheet as a real design's
//   do. Argument 2 of the settled frame: 0, the whole frame (the sort and the picture);
//   1, the picture alone.
// - Edits: edits and undos in the window over a layout of 25, 100 and 400 QD runs of 200
//   elements each (5,000, 20,000 and 80,000 elements, the argument), the totals page shown.
// Every benchmark gives the wall time and the processor time of the whole process (its
// threads included) beside it. Runs on the offscreen platform unless QT_QPA_PLATFORM
// says otherwise.
//   build/bench/view/layout_window_bench --benchmark_min_time=2

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <memory>

#include "geometry/box.h"
#include "geometry/display_list.h"
#include "model/annotation/annotation_label.h"
#include "model/annotation/annotation_list.h"
#include "view/draw_context.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"
#include "saved_sample_layout.h"
#include "shell/ui/work_status_notifier.h"
#include "view/ui/child_frame.h"
#include "view/ui/dorne_view.h"
#include "view/view_tools.h"

namespace {

constexpr int kCmdOrbit = 33024;
constexpr int kCmdSelect = 32780;
constexpr int kCmdDeleteElement = 32862;
constexpr int kCmdAddStraight = 32781;

// The window over the document (or the main window around it), shown and fitted to the
// layout.
void ShowFitted(CChildFrame& frame, QWidget* top = nullptr) {
  QWidget& shown = top != nullptr ? *top : frame;
  shown.resize(1280, 800);
  shown.show();
  for (int i = 0; i < 1000 && !(shown.windowHandle() && shown.windowHandle()->isExposed()); ++i)
    QCoreApplication::processEvents();
  frame.View()->ZoomAll();
  frame.View()->repaint();
}

// The frames of the window over the document, turned to and fro by a degree.
void SettledFrames(benchmark::State& state, CDorneDoc& document) {
  const bool pictureOnly = state.range(1) != 0;
  CChildFrame frame(document, CDorneView::CContext());
  ShowFitted(frame);
  CDorneView& view = *frame.View();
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

// Presses the left button on the middle of a box, from halfway down the display list on,
// until the turn tool finds an element there to turn about; where it pressed.
QPointF PressOnAnElement(CDorneDoc& document, CDorneView& view) {
  const CDisplayList& list = document.Projection().GetDisplayList();
  const CDisplayNode* node = list.Head();
  for (std::size_t i = 0; i < list.Size() / 2; ++i) node = node->next;
  CDrawMapping mapping;
  view.ViewWindow().ApplyTo(mapping, view.ClientSize());
  for (; node != nullptr; node = node->next) {
    const auto& corners = node->box->GetWindowCorners();
    const CPoint device =
        mapping.ToDevice({(corners[0].x + corners[6].x) / 2, (corners[0].y + corners[6].y) / 2});
    const QPointF at(device.x, device.y);
    QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    if (view.Tools().OrbitActive()) return at;
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &release);
  }
  return {};
}

// The frames of a turn with the mouse: the pointer moved a pixel to and fro with the left
// button down in the turn tool, then the window repainted. With `rest`, the pointer is then
// held still until the window shows the full picture, labels included, as the user meets
// it: from the pause (30 ms) the view sorts the scene, records the picture and draws the
// labels aside, and shows them at the rest (150 ms). The time reported is then what the
// full picture takes past the rest, the paint at the rest included.
void TurnFrames(benchmark::State& state, CDorneDoc& document, bool rest) {
  constexpr double kRestSeconds = 0.150;
  CChildFrame frame(document, CDorneView::CContext());
  ShowFitted(frame);
  CDorneView& view = *frame.View();
  frame.OnCommand(kCmdOrbit);
  const QPointF at = PressOnAnElement(document, view);
  int step = 0;
  for (auto _ : state) {
    step = 1 - step;
    const QPointF to = at + QPointF(step, step);
    QElapsedTimer since;
    since.start();
    QMouseEvent move(QEvent::MouseMove, to, view.mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &move);
    view.repaint();
    if (!rest) continue;
    while (view.ShowsLightPicture()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();  // the paint the rest asked for
    state.SetIterationTime(std::max(0.0, since.nsecsElapsed() / 1e9 - kRestSeconds));
  }
  if (!rest && !view.ShowsLightPicture()) state.SkipWithError("the view did not turn");
  QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &release);
  state.counters["labels"] = static_cast<double>(document.Annotations().Size());
}

// The real layout of that many runs, its readings side by side; null when it cannot be
// opened.
std::unique_ptr<CDorneDoc> OpenedSpreadLayout(int runs) { return OpenedSampleLayout(runs, true); }

void BM_SettledFrameInTheWindow(benchmark::State& state) {
  const auto document = OpenedSpreadLayout(static_cast<int>(state.range(0)));
  if (!document) return state.SkipWithError("cannot open");
  SettledFrames(state, *document);
}
BENCHMARK(BM_SettledFrameInTheWindow)
    ->ArgNames({"runs", "picture"})
    ->ArgsProduct({{25, 100, 400}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The turn's frames over the real layout of that many runs.
void TurnFramesOfSampleLayout(benchmark::State& state, bool rest) {
  const auto document = OpenedSpreadLayout(static_cast<int>(state.range(0)));
  if (!document) return state.SkipWithError("cannot open");
  TurnFrames(state, *document, rest);
}

void BM_TurnFrameInTheWindow(benchmark::State& state) { TurnFramesOfSampleLayout(state, false); }
BENCHMARK(BM_TurnFrameInTheWindow)->Apply(LayoutRunCounts);

void BM_FullPictureAfterTheRest(benchmark::State& state) { TurnFramesOfSampleLayout(state, true); }
BENCHMARK(BM_FullPictureAfterTheRest)
    ->ArgName("runs")
    ->Arg(25)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(24)  // each waits for the rest
    ->UseManualTime();

// The layout of QD runs of that many elements in all, read as the program opens a file,
// with a folder for the undo steps' snapshots; null when it cannot be made or opened.
std::unique_ptr<CDorneDoc> OpenedEditLayout(int elements) {
  return OpenedQDRunsLayout(elements / kQDLayoutElementsPerRun,
                            BenchUndoEnvironment("tvr-window-edit-bench"));
}

// The milliseconds of each share of the window's work after an edit, added up.
struct CWorkAfterShares {
  double events = 0;    // what waited for the idle moment
  double freeing = 0;   // the slice of the designs let go freed then
  double snapshot = 0;  // the next step's snapshot written ahead
  double later = 0;     // the rest of the designs let go freed, at the next idle moments
};

// What an idle moment of the window spends freeing the designs let go, as the window's.
constexpr std::chrono::milliseconds kFreeingSlice(8);

// The window's work once an edit is shown: at its first idle moment, what waited for it (the
// pages of the runs an undo brought back laid out), a slice of what the edit let go freed,
// and the next step's snapshot written ahead; then the rest freed at the next idle moments,
// untimed when `state` is given. Each share added to `shares` when given.
void FinishAfterRepaint(CDorneDoc& document, CWorkAfterShares* shares = nullptr,
                        benchmark::State* state = nullptr) {
  QElapsedTimer share;
  share.start();
  auto lap = [&share, shares](double CWorkAfterShares::*into) {
    if (shares != nullptr) shares->*into += share.nsecsElapsed() / 1e6;
    share.restart();
  };
  QCoreApplication::processEvents();
  lap(&CWorkAfterShares::events);
  CUndoManager& undo = document.GetUndo();
  bool freed = undo.ReleaseDiscardedWithin(kFreeingSlice);
  lap(&CWorkAfterShares::freeing);
  undo.PrepareSnapshotFile();
  lap(&CWorkAfterShares::snapshot);
  if (freed) return;
  if (state != nullptr) state->PauseTiming();
  share.restart();
  while (!freed) freed = undo.ReleaseDiscardedWithin(kFreeingSlice);
  lap(&CWorkAfterShares::later);
  if (state != nullptr) state->ResumeTiming();
}

// The shares of the window's work after each of the benchmark's edits, as counters.
void ReportWorkAfterShares(benchmark::State& state, const CWorkAfterShares& shares) {
  const auto perEdit = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["events_ms"] = shares.events / perEdit;
  state.counters["freeing_ms"] = shares.freeing / perEdit;
  state.counters["snapshot_ms"] = shares.snapshot / perEdit;
  state.counters["freed_later_ms"] = shares.later / perEdit;
}

// How much of what follows an edit a benchmark of edits in the window times.
enum class EShown {
  kEditAlone,  // the edit alone
  kRepainted,  // the edit and the repaint of the layout
  kSettled,    // those and the window's work at its first idle moment: what the user waits for
};

// The edits of one run in the window over the layout of QD runs, the totals page shown
// and a run other than the last current: before each, `prepare` (untimed); then the
// edit itself, with what the window's panes do at its notices (reported apart as
// edit_ms), and as much of what follows as `shown` says, its shares reported apart too
// (repaint_ms, and events_ms, freeing_ms and snapshot_ms of the idle moment).
template <class Prepare, class Edit>
void EditsInTheWindow(benchmark::State& state, Prepare prepare, Edit edit,
                      EShown shown = EShown::kRepainted) {
  const auto document = OpenedEditLayout(static_cast<int>(state.range(0)));
  if (!document) return state.SkipWithError("cannot open");
  // In a main window whose status bar shows the progress of long edits at once, as the
  // program's does.
  QMainWindow main;
  auto* child = new CChildFrame(*document, CDorneView::CContext());
  main.setCentralWidget(child);
  CWorkStatusNotifier notifier(main.statusBar());
  SetWorkNotifier(&notifier);
  CChildFrame& frame = *child;
  ShowFitted(frame, &main);
  document->SetCurrentRun(document->GetRunAt(1));
  // Shown so, and idle, as the window is when the user goes on.
  frame.View()->repaint();
  FinishAfterRepaint(*document);
  double editTime = 0;
  double repaintTime = 0;
  std::size_t keptShown = 0;
  CWorkAfterShares shares;
  for (auto _ : state) {
    state.PauseTiming();
    prepare(*document, frame);
    state.ResumeTiming();
    const std::size_t shownBefore = frame.View()->StepPicturesShown();
    QElapsedTimer share;
    share.start();
    if (!edit(*document, frame)) {
      state.SkipWithError("no edit made");
      break;
    }
    editTime += share.nsecsElapsed() / 1e6;
    if (shown == EShown::kEditAlone) continue;
    share.restart();
    frame.View()->repaint();
    repaintTime += share.nsecsElapsed() / 1e6;
    keptShown += frame.View()->StepPicturesShown() - shownBefore;
    if (shown == EShown::kSettled) FinishAfterRepaint(*document, &shares, &state);
  }
  SetWorkNotifier(nullptr);
  const auto perEdit = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
  state.counters["runs"] = static_cast<double>(document->GetRunCount());
  state.counters["labels"] = static_cast<double>(document->Annotations().Size());
  state.counters["edit_ms"] = editTime / perEdit;
  // The share of the edits after which the window showed a picture it had kept.
  state.counters["kept_shown"] = static_cast<double>(keptShown) / perEdit;
  if (shown != EShown::kEditAlone) state.counters["repaint_ms"] = repaintTime / perEdit;
  if (shown == EShown::kSettled) ReportWorkAfterShares(state, shares);
}

// The select tool on, and the first piece of the current run that has a body of its own (a
// built run's list begins with its start and units, which a click cannot select) selected
// as a click on its body selects it; whether one was.
bool SelectFirstPiece(CDorneDoc& document, CChildFrame& frame) {
  frame.OnCommand(kCmdSelect);
  for (CDev* piece : document.GetCurrentRun()->GetDevices()) {
    if (CBox* body = piece->GetBox(CDev::kBodySlot); body != nullptr)
      return piece->SelectElement(true, body) != 0;
  }
  return false;
}

// The annotations of the window's design (its labels made at the first paint) put in the
// order a reading gives them, as the paint after an edit does: the edit (untimed) a
// straight added at the current element with a text of its own, the run it changed told
// (as a mouse edit tells it) or not (every run is ordered again).
void TimeAnnotationOrder(benchmark::State& state, bool wholeDesign) {
  EditsInTheWindow(
      state,
      [wholeDesign](CDorneDoc& document, CChildFrame&) {
        CDev* added = AddStraightAtCurrentElement(document);
        if (added == nullptr) return;
        auto text = std::make_unique<CAnnotationLabel>(CAnnotation::kText);
        text->SetOwnerElement(added);
        document.Annotations().Append(std::move(text));
        if (wholeDesign) document.SetModifiedFlag(true);
        else document.SetRunModified(*document.GetCurrentRun());
      },
      [](CDorneDoc& document, CChildFrame&) {
        benchmark::DoNotOptimize(document.PutAnnotationsInFileOrder());
        return true;
      },
      EShown::kEditAlone);
}
void BM_AnnotationOrderAfterARunEdit(benchmark::State& state) { TimeAnnotationOrder(state, false); }
BENCHMARK(BM_AnnotationOrderAfterARunEdit)->Apply(LayoutElementSizes);
void BM_AnnotationOrderAfterAWholeEdit(benchmark::State& state) {
  TimeAnnotationOrder(state, true);
}
BENCHMARK(BM_AnnotationOrderAfterAWholeEdit)->Apply(LayoutElementSizes);

// Edit ▸ Undo after an edit of the design's name, made and repainted untimed with the
// window's work after the repaint.
void BM_UndoInTheWindow(benchmark::State& state) {
  constexpr int kEditName = 21069;
  int edits = 0;
  EditsInTheWindow(
      state,
      [&edits](CDorneDoc& document, CChildFrame& frame) {
        document.GetUndo().SaveUndoState(kEditName, true);
        document.SetDocPropertyModified("Name", "edit " + std::to_string(++edits));
        frame.View()->repaint();
        FinishAfterRepaint(document);
      },
      [](CDorneDoc& document, CChildFrame&) { return document.GetUndo().Undo() != 0; });
}
BENCHMARK(BM_UndoInTheWindow)->Apply(LayoutElementSizes);

// Edit ▸ Delete the element on a piece of the current run, selected beforehand and put
// back by an undo after each delete (untimed): the run's parts were built, so its bill
// of materials is rebuilt too, with the status bar showing that at once.
void BM_DeleteInTheWindow(benchmark::State& state) {
  bool deleted = false;
  EditsInTheWindow(
      state,
      [&deleted](CDorneDoc& document, CChildFrame& frame) {
        if (deleted) document.GetUndo().Undo();
        SelectFirstPiece(document, frame);
        frame.View()->repaint();
        FinishAfterRepaint(document);
      },
      [&deleted](CDorneDoc& document, CChildFrame& frame) {
        const std::size_t before = document.GetCurrentRun()->GetDevices().size();
        frame.OnCommand(kCmdDeleteElement);  // which records its own undo step
        deleted = document.GetCurrentRun()->GetDevices().size() < before;
        return deleted;
      });
}
BENCHMARK(BM_DeleteInTheWindow)->Apply(LayoutElementSizes);

// Edit ▸ Undo of that delete: the run's piece comes back with its bill, the rest of the
// design read back as it stood. The piece is shown selected before the delete, as a user
// sees it before choosing the command, so that the undo finds the picture it left.
void BM_UndoOfDeleteInTheWindow(benchmark::State& state) {
  EditsInTheWindow(
      state,
      [](CDorneDoc& document, CChildFrame& frame) {
        SelectFirstPiece(document, frame);
        frame.View()->repaint();
        FinishAfterRepaint(document);
        frame.OnCommand(kCmdDeleteElement);
        frame.View()->repaint();
        FinishAfterRepaint(document);
      },
      [](CDorneDoc& document, CChildFrame&) { return document.GetUndo().Undo() != 0; });
}
BENCHMARK(BM_UndoOfDeleteInTheWindow)->Apply(LayoutElementSizes);

// A straight added with the mouse, as a user adds one: the add-straight tool on, the window
// repainted, and a click a metre from the cursor along the first axis that takes a straight there;
// whether the current run grew.
bool AddStraightWithTheMouse(CDorneDoc& document, CChildFrame& frame) {
  frame.OnCommand(kCmdAddStraight);
  // The window repaints with the tool's colours before any click can come.
  QCoreApplication::processEvents();
  CDorneView& view = *frame.View();
  CDrawMapping mapping;
  view.ViewWindow().ApplyTo(mapping, view.ClientSize());
  const std::size_t before = document.GetCurrentRun()->GetDevices().size();
  const C3DPoint axes[] = {{1000, 0, 0},  {-1000, 0, 0}, {0, 1000, 0},
                           {0, -1000, 0}, {0, 0, 1000},  {0, 0, -1000}};
  for (const C3DPoint& axis : axes) {
    const CPoint device =
        mapping.ToDevice(document.Projection().ProjectPoint(document.GetCursorPoint() + axis));
    const QPointF at(device.x, device.y);
    QMouseEvent press(QEvent::MouseButtonPress, at, view.mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, view.mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &release);
    if (document.GetCurrentRun()->GetDevices().size() > before) return true;
  }
  return false;
}

// A straight added with the mouse, repainted, with the window's work after the repaint.
bool ShownMouseEdit(CDorneDoc& document, CChildFrame& frame) {
  if (!AddStraightWithTheMouse(document, frame)) return false;
  frame.View()->repaint();
  FinishAfterRepaint(document);
  return true;
}

// An undo or a redo, repainted, with the window's work after the repaint (untimed).
void ShownStep(CDorneDoc& document, CChildFrame& frame, bool redo) {
  if (redo) document.GetUndo().Redo();
  else document.GetUndo().Undo();
  frame.View()->repaint();
  FinishAfterRepaint(document);
}

// Edit ▸ Undo of a straight added with the mouse, shown untimed before: timed until the
// window is idle again, the undo's own share reported as edit_ms.
void BM_UndoOfMouseEditInTheWindow(benchmark::State& state) {
  bool made = true;
  EditsInTheWindow(
      state,
      [&made](CDorneDoc& document, CChildFrame& frame) { made = ShownMouseEdit(document, frame); },
      [&made](CDorneDoc& document, CChildFrame&) { return made && document.GetUndo().Undo() != 0; },
      EShown::kSettled);
}
BENCHMARK(BM_UndoOfMouseEditInTheWindow)->Apply(LayoutElementSizes);

// Edit ▸ Redo of that straight, undone untimed before: timed as the undo is.
void BM_RedoOfMouseEditInTheWindow(benchmark::State& state) {
  bool made = false;
  EditsInTheWindow(
      state,
      [&made](CDorneDoc& document, CChildFrame& frame) {
        if (made) return ShownStep(document, frame, false);
        made = ShownMouseEdit(document, frame);
        if (made) ShownStep(document, frame, false);
      },
      [&made](CDorneDoc& document, CChildFrame&) { return made && document.GetUndo().Redo() != 0; },
      EShown::kSettled);
}
BENCHMARK(BM_RedoOfMouseEditInTheWindow)->Apply(LayoutElementSizes);

// The window's work after a straight added with the mouse is shown (the next step's
// snapshot written ahead among it), on the window's thread; the edit and its repaint
// untimed, and undone untimed before the next.
// Its shares are reported apart (events_ms, freeing_ms, snapshot_ms): the freeing is a slice
// of the design the undo before kept for a redo, which the edit let go; the rest of it,
// freed at the next idle moments, untimed (freed_later_ms).
void BM_WorkAfterMouseEditInTheWindow(benchmark::State& state) {
  bool made = false;
  CWorkAfterShares shares;
  EditsInTheWindow(
      state,
      [&made](CDorneDoc& document, CChildFrame& frame) {
        if (made) ShownStep(document, frame, false);
        made = AddStraightWithTheMouse(document, frame);
        frame.View()->repaint();
      },
      [&made, &shares, &state](CDorneDoc& document, CChildFrame&) {
        if (made) FinishAfterRepaint(document, &shares, &state);
        return made && document.GetUndo().HasSnapshotFileAhead();
      },
      EShown::kEditAlone);
  ReportWorkAfterShares(state, shares);
}
BENCHMARK(BM_WorkAfterMouseEditInTheWindow)->Apply(LayoutElementSizes);

}  // namespace
