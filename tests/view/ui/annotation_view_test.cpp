// The layout view of a document with every kind of annotation: what it draws, and the
// mouse on the labels it drew.

#include <gtest/gtest.h>

#include <QImage>

#include "app/app_settings.h"
#include "model/annotation/annotation_label.h"
#include "model/annotation/annotation_list.h"
#include "model/element/dev.h"
#include "model/document/dorne_doc.h"
#include "geometry/box.h"
#include "model/run/run.h"
#include "ranges/range_context.h"
#include "ranges/range_registry.h"
#include "model/run/range_rules.h"
#include "samplewriter/sample_layout.h"
#include "support/test_output.h"
#include "view/ui/child_frame.h"
#include "view/ui/dorne_view.h"

namespace {

// Before each test, the fixture clears the range singletons, lays out one sample run with a note,
// a dimension, free text and a picture, and shows a child frame over it. TearDown clears the
// singletons again, so no test sees another's cached tables.
class AnnotationViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CRangeTableCache::Instance().Reset();
    CRangeContext::Instance().Reset();
    RegisterRangeRuns();
    CRangeContext::Instance().SetCatalogueFolder(TVR_PROGRAM_DIR "/DBF/");
    m_document = std::make_unique<CDorneDoc>();
    m_document->OnNewDocument("");
    while (!m_document->GetRuns().empty()) m_document->RemoveRun(m_document->GetRuns().front());
    // The ASSERT requires an empty string back; any other string is printed by the failure.
    ASSERT_EQ(LayOutSample(*m_document,
                           "run QDA 06\nstart 0\ngo 4 4500\ngo 1 1000\ngo 4 3000\nend 3\n"
                           "note 2 On the elbow\ndimension 1 3\n"
                           "text 60 60 Free|text\npicture 700 1500 nowhere.bmp\n"),
              "");
    for (CRun* run : m_document->GetRuns()) run->RebuildParts(0);
    // Every label style is made visible, so each annotation kind can be drawn and checked below.
    for (CLabelStyle& style : m_settings.labels) style.visible = true;
    CDorneView::CContext context;
    context.settings = &m_settings;
    m_frame = std::make_unique<CChildFrame>(*m_document, context);
    m_frame->resize(1000, 700);
    m_frame->show();
    m_frame->View()->ZoomAll();
  }
  void TearDown() override {
    // The frame was built over a reference to the document, so it is destroyed first.
    m_frame.reset();
    m_document.reset();
    CRangeTableCache::Instance().Reset();
    CRangeContext::Instance().Reset();
  }
  int Count(int kind) const {
    int count = 0;
    const CAnnotationList& list = m_document->Annotations();
    for (std::size_t i = 0; i < list.Size(); ++i) count += list.At(i)->GetKind() == kind ? 1 : 0;
    return count;
  }

  CAppSettings m_settings;
  std::unique_ptr<CDorneDoc> m_document;
  std::unique_ptr<CChildFrame> m_frame;
};

TEST_F(AnnotationViewTest, EveryKindIsDrawnOverTheLayout) {
  const QImage shown = m_frame->View()->Snapshot();
  EXPECT_TRUE(shown.save(QString::fromStdString(TestOutputPath("annotations_view.png"))));
  for (int kind : {CAnnotation::kBranch, CAnnotation::kBom, CAnnotation::kRunInfo,
                   CAnnotation::kSection, CAnnotation::kTitleBlock})
    EXPECT_GE(Count(kind), 1) << kind;
  const CAnnotationList& list = m_document->Annotations();
  for (std::size_t i = 0; i < list.Size(); ++i) {
    const CAnnotation& a = *list.At(i);
    // A run's own table shows only while that run alone is shown.
    const bool runTable = a.GetKind() == CAnnotation::kBom && a.GetOwnerRun() != nullptr;
    // kFlagDrawn must be set on every annotation except a run-owned bill table, because the whole
    // layout is shown rather than one run alone.
    EXPECT_EQ((a.GetFlags() & CAnnotation::kFlagDrawn) != 0, !runTable) << "kind " << a.GetKind();
  }
}

// A click that selects an element lays the kept labels over the scene again (a large
// layout has tens of thousands); the notice of an edit draws them anew.
TEST_F(AnnotationViewTest, ASelectionKeepsTheDrawnLabels) {
  // The back buffer is set before the first grab, and that grab must draw the labels anew.
  m_settings.backBuffer = 1;
  CDorneView& view = *m_frame->View();
  view.grab();
  EXPECT_TRUE(view.LabelsDrawnAnew());
  CDev* element = m_document->GetRuns().front()->GetChainOrder().at(2);
  // Each of the eight corners is divided by 8 before it is added, so the centre can fall short by
  // under 8 units, still inside the body.
  CPoint centre{0, 0};
  for (const CPoint& corner : element->GetBox(CDev::kBodySlot)->GetWindowCorners()) {
    centre.x += corner.x / 8;
    centre.y += corner.y / 8;
  }
  // A result of 1 means the click selected something, and the next check confirms it was this
  // element.
  ASSERT_EQ(m_document->ToolSelectAt(centre, 0), 1);
  ASSERT_EQ(m_document->Selection().Element(), element);
  const QImage selected = view.grab().toImage();
  EXPECT_FALSE(view.LabelsDrawnAnew());
  // UpdateAllViews acts as an edit's notice: the picture must stay the same, but the labels must
  // be drawn anew.
  m_document->UpdateAllViews();
  EXPECT_EQ(view.grab().toImage(), selected);
  EXPECT_TRUE(view.LabelsDrawnAnew()) << "an edit's notice";
}

}  // namespace
