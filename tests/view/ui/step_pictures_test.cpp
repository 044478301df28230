// An undo or a redo in the layout window shows again the picture of the design it brings
// back, as the window painted it before: it must be the picture a full redraw of the
// design gives, with every label where that redraw finds it, and it must not be shown once
// anything else has changed.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <functional>
#include <memory>
#include <string>

#include "app/app_settings.h"
#include "model/annotation/annotation_list.h"
#include "model/document/dorne_doc.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"
#include "ranges/range_test_support.h"
#include "samplewriter/sample_layout.h"
#include "support/temp_folder.h"
#include "view/annotation_places.h"
#include "view/draw_mapping.h"
#include "view/ui/child_frame.h"
#include "view/ui/dorne_view.h"

namespace {

constexpr int kCmdSelect = 32780;
constexpr int kCmdAddStraight = 32781;
constexpr int kCmdDeleteElement = 32862;

class StepPicturesTest : public RangeTest {
 protected:
  void SetUp() override {
    RangeTest::SetUp();
    {
      // A design saved, and opened as the user opens one; its second run's free end takes
      // the straights the mouse adds.
      CDorneDoc laid;
      laid.OnNewDocument("");
      while (!laid.GetRuns().empty()) laid.RemoveRun(laid.GetRuns().front());
      ASSERT_EQ(LayOutSample(laid,
                             "run QDA 06\nstart 0\ngo 4 4500\ngo 1 1000\nend 3\n"
                             "run QDA 06\nstart 0\ngo 4 3000\ngo 2 2000\ngo 4 2500\n"
                             "note 2 On the elbow\ndimension 1 3\ntext 60 60 Free|text\n"),
                "");
      for (CRun* run : laid.GetRuns()) run->RebuildParts(0);
      ASSERT_TRUE(laid.OnSaveDocument(m_folder.File("laid.run")).ok);
    }
    CDocEnvironment environment;
    environment.settingsFolder = m_folder.Folder();
    m_document = std::make_unique<CDorneDoc>(environment);
    ASSERT_TRUE(m_document->OnOpenDocument(m_folder.File("laid.run")).ok);
    for (CLabelStyle& style : m_settings.labels) style.visible = true;
    m_settings.backBuffer = 1;
    CDorneView::CContext context;
    context.settings = &m_settings;
    m_frame = std::make_unique<CChildFrame>(*m_document, context);
    m_frame->resize(800, 600);
    m_frame->show();
    m_document->SetCurrentRun(m_document->GetRunAt(1));
    Settle();
  }

  void TearDown() override {
    m_frame.reset();
    m_document.reset();
    RangeTest::TearDown();
  }

  CDorneView& View() { return *m_frame->View(); }

  // Both windows painted, then what the layout window does when idle.
  void Settle() {
    QCoreApplication::processEvents();
    View().repaint();
    m_document->GetUndo().ReleaseDiscarded();
    m_document->GetUndo().PrepareSnapshotFile();
  }

  // The picture the window shows now.
  QImage Kept() { return Picture(View()); }
  static QImage Picture(CDorneView& view) {
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  }

  // A view of the document made now, of the window's size, which draws it whole; its
  // picture, and whether the window finds every label where that view does.
  struct CRedrawn {
    QImage picture;
    bool labelsAlike = false;
  };
  CRedrawn Redrawn() {
    CDorneView::CContext context;
    context.settings = &m_settings;
    CDorneView fresh(*m_document, context);
    fresh.resize(View().size());
    CRedrawn redrawn{Picture(fresh)};
    const CAnnotationList& list = m_document->Annotations();
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < list.Size(); ++i) {
      const auto* kept = View().LabelPlaces().Find(*list.At(i));
      const auto* other = fresh.LabelPlaces().Find(*list.At(i));
      if ((kept == nullptr) != (other == nullptr)) return redrawn;
      if (kept == nullptr) continue;
      if (!(kept->screen == other->screen) || !(kept->logical == other->logical)) return redrawn;
      ++drawn;
    }
    redrawn.labelsAlike = drawn > 0;
    return redrawn;
  }

  // A straight added a metre on from the cursor with the add-straight tool and a click.
  bool AddStraight() {
    m_frame->OnCommand(kCmdAddStraight);
    QCoreApplication::processEvents();
    CDrawMapping mapping;
    View().ViewWindow().ApplyTo(mapping, View().ClientSize());
    const std::size_t before = m_document->GetCurrentRun()->GetDevices().size();
    for (const C3DPoint& axis : {C3DPoint(1000, 0, 0), C3DPoint(0, 1000, 0), C3DPoint(0, 0, 1000),
                                 C3DPoint(-1000, 0, 0), C3DPoint(0, -1000, 0)}) {
      const CPoint device = mapping.ToDevice(
          m_document->Projection().ProjectPoint(m_document->GetCursorPoint() + axis));
      const QPointF at(device.x, device.y);
      QMouseEvent press(QEvent::MouseButtonPress, at, View().mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&View(), &press);
      QMouseEvent release(QEvent::MouseButtonRelease, at, View().mapToGlobal(at), Qt::LeftButton,
                          Qt::NoButton, Qt::NoModifier);
      QCoreApplication::sendEvent(&View(), &release);
      if (m_document->GetCurrentRun()->GetDevices().size() > before) return true;
    }
    return false;
  }

  // The first piece of the current run with a body selected, then deleted.
  bool DeleteAPiece() {
    m_frame->OnCommand(kCmdSelect);
    for (CDev* piece : m_document->GetCurrentRun()->GetDevices()) {
      if (CBox* body = piece->GetBox(CDev::kBodySlot); body != nullptr) {
        piece->SelectElement(true, body);
        break;
      }
    }
    Settle();
    const std::size_t before = m_document->GetCurrentRun()->GetDevices().size();
    m_frame->OnCommand(kCmdDeleteElement);
    return m_document->GetCurrentRun()->GetDevices().size() < before;
  }

  CTempFolder m_folder{"step-pictures"};
  std::unique_ptr<CDorneDoc> m_document;
  CAppSettings m_settings;
  std::unique_ptr<CChildFrame> m_frame;
};

TEST_F(StepPicturesTest, UndoAndRedoShowThePicturesAFullRedrawGives) {
  struct CCase {
    const char* edit;
    std::function<bool()> make;
  };
  const CCase cases[] = {
      {"a straight added with the mouse", [this] { return AddStraight(); }},
      {"a selected piece deleted", [this] { return DeleteAPiece(); }},
  };
  for (const CCase& c : cases) {
    SCOPED_TRACE(c.edit);
    ASSERT_TRUE(c.make());
    Settle();
    // The design just edited lists its annotations as a reading of it does: from the
    // first step on, each shows the picture kept of the design it brings back.
    for (const bool redo : {false, true, false, true}) {
      SCOPED_TRACE(redo ? "redo" : "undo");
      const std::size_t shown = View().StepPicturesShown();
      const std::size_t labelLayers = View().LabelLayersDrawn();
      ASSERT_EQ(redo ? m_document->GetUndo().Redo() : m_document->GetUndo().Undo(), 1);
      const QImage stepped = Kept();
      EXPECT_EQ(View().StepPicturesShown(), shown + 1);
      EXPECT_EQ(View().LabelLayersDrawn(), labelLayers);
      const CRedrawn redrawn = Redrawn();
      EXPECT_EQ(stepped, redrawn.picture);
      EXPECT_TRUE(redrawn.labelsAlike);
      Settle();
    }
    // The next case starts from the design before this one's edit.
    ASSERT_EQ(m_document->GetUndo().Undo(), 1);
    Settle();
  }
}

TEST_F(StepPicturesTest, AnythingChangedAfterTheStepIsDrawnAnew) {
  ASSERT_TRUE(AddStraight());
  Settle();
  const std::size_t shown = View().StepPicturesShown();
  ASSERT_EQ(m_document->GetUndo().Undo(), 1);
  // Before the window paints, another run is made current.
  m_document->SetCurrentRun(m_document->GetRunAt(0));
  const QImage stepped = Kept();
  EXPECT_EQ(View().StepPicturesShown(), shown);
  const CRedrawn redrawn = Redrawn();
  EXPECT_EQ(stepped, redrawn.picture);
  EXPECT_TRUE(redrawn.labelsAlike);
}

}  // namespace
