// After an edit, an undo or a redo, the window draws its labels again only in the rows where
// they changed, and shows what a full repaint of the same design shows, pixel for pixel.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <memory>
#include <string>

#include "model/annotation/annotation.h"
#include "model/annotation/annotation_list.h"
#include "model/document/doc_file_bytes.h"
#include "model/document/dorne_doc.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"
#include "platform/archive.h"
#include "ranges/range_test_support.h"
#include "support/temp_folder.h"
#include "view/annotation_places.h"
#include "view/ui/child_frame.h"
#include "view/ui/dorne_view.h"
#include "view/ui/scene_paint_cache.h"
#include "view/ui/view_export.h"

namespace {

constexpr int kStepAction = 21070;
// Readings of the QD sample side by side: enough labels to be drawn in bands.
constexpr int kReadings = 12;

class StepRepaintTest : public RangeTest {
 protected:
  void SetUp() override {
    RangeTest::SetUp();
    m_environment.settingsFolder = m_folder.Folder();
  }

  // The sample read again and again, each reading beside the last, saved and opened.
  std::unique_ptr<CDorneDoc> OpenedReadings() {
    CDorneDoc made;
    for (int reading = 0; reading < kReadings; ++reading) {
      const int before = made.GetRunCount();
      EXPECT_TRUE(ReadFileStream(TVR_PROGRAM_DIR "/examples/qd_sample.run",
                                 [&made](CArchiveReader& archive) { made.Serialize(archive); }));
      for (int i = before; i < made.GetRunCount(); ++i)
        made.MoveRun(*made.GetRunAt(i), C3DPoint(reading % 4 * 40000.0, reading / 4 * 40000.0, 0));
    }
    const std::string path = m_folder.File("readings.run");
    EXPECT_TRUE(made.OnSaveDocument(path).ok);
    auto document = std::make_unique<CDorneDoc>(m_environment);
    EXPECT_TRUE(document->OnOpenDocument(path).ok);
    return document;
  }

  CTempFolder m_folder{"step-repaint"};
  CDocEnvironment m_environment;
};

// Whether the pictures show the same colours (the unused byte of their pixels aside).
bool SamePixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return false;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) return false;
  return true;
}

// The window's picture of the design, painted now.
QImage Shown(CDorneView& view) {
  view.grab();
  return view.LastPicture();
}

// The same design painted whole, through caches of its own, as the window paints it.
QImage PaintedWhole(const CDorneView& view) {
  CSceneDrawOptions options = view.DrawOptions(false);
  options.cache = nullptr;
  CAnnotationPlaces places;
  options.annotationPlaces = &places;
  options.elements.selectionShown = true;
  CScenePaintCache cache;
  QImage image(view.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintScene(painter, *view.Document(), view.ViewWindow(), view.size(), options, &cache);
  painter.end();
  return image;
}

TEST_F(StepRepaintTest, TheWindowAfterEditsUndosAndRedosShowsWhatAFullRepaintShows) {
  std::unique_ptr<CDorneDoc> document = OpenedReadings();
  ASSERT_NE(document, nullptr);
  CChildFrame frame(*document, CDorneView::CContext());
  frame.resize(900, 700);
  frame.show();
  CDorneView& view = *frame.View();
  view.ZoomAll();
  const auto run = [&document](int index) { return document->GetRunAt(index); };
  const struct {
    const char* name;
    std::function<void()> edit;
  } edits[] = {
      {"an element's length in one run",
       [&] {
         run(3)->GetDevices()[1]->SetBookedLength(2345);
         document->RebuildSceneAfterEditOf(run(3));
       }},
      {"one run moved", [&] { document->MoveRun(*run(7), C3DPoint(0, 3000, 0)); }},
      {"the design renamed, in the title block",
       [&] { document->SetDocPropertyModified("Name", "renamed"); }},
      {"a label of an element dragged",
       [&] {
         for (std::size_t i = 0; i < document->Annotations().Size(); ++i) {
           CAnnotation* a = document->Annotations().At(i);
           if (a->GetOwnerElement() == nullptr || a->GetOwnerElement()->GetRun() != run(5))
             continue;
           a->SetOffset(a->GetOffset()[0] + 400, a->GetOffset()[1] - 300);
           break;
         }
       }},
  };
  int partly = 0;
  const auto expectWhole = [&](const std::string& what) {
    // The window refreshes the labels as it paints: it paints first.
    const QImage shown = Shown(view);
    EXPECT_TRUE(SamePixels(shown, PaintedWhole(view))) << what;
    if (view.LabelRowsDrawn() < view.height()) ++partly;
  };
  expectWhole("opened");
  ASSERT_GE(document->Annotations().Size(), 1000u);
  CUndoManager& undo = document->GetUndo();
  for (const auto& row : edits) {
    ASSERT_EQ(undo.SaveUndoState(kStepAction, true), 1) << row.name;
    row.edit();
    document->SetModifiedFlag(true);
    document->UpdateAllViews();
    expectWhole(std::string("made: ") + row.name);
  }
  for (auto row = std::rbegin(edits); row != std::rend(edits); ++row) {
    ASSERT_EQ(undo.Undo(), 1) << row->name;
    expectWhole(std::string("undone: ") + row->name);
  }
  for (const auto& row : edits) {
    ASSERT_EQ(undo.Redo(), 1) << row.name;
    expectWhole(std::string("redone: ") + row.name);
  }
  // The labels of the runs that stood alike were left as drawn.
  EXPECT_GE(partly, 6);
}

}  // namespace
