// The layout window off screen: the child frame with its view, the zoom and view
// commands, the view angle dialog, printing to PDF and the picture and DXF exports.

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QSplitter>
#include <QStandardPaths>

#include <optional>

#include "app/ui/command_ids.h"
#include "layout_scene.h"
#include "model/document/dorne_doc.h"
#include "model/document/run_document.h"
#include "support/temp_folder.h"
#include "support/test_output.h"
#include "view/draw_mapping.h"
#include "view/ui/bom_view.h"
#include "view/ui/child_frame.h"
#include "view/ui/view_angle_dlg.h"
#include "view/ui/view_export.h"

namespace {

// Pixels that are not white.
int InkedPixels(const QImage& image) {
  // Masks off the alpha byte, so a pixel counts as inked whenever any of its red, green or blue
  // channels is below full; an empty image gives 0.
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      inked += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
  }
  return inked;
}

// Each test gets a fresh scene from BuildLayoutScene(4, 30) in a 640 by 480 child frame; ZoomAll
// runs after show, once the frame has its size, so every test starts from the whole scene fitted.
class LayoutWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_document = BuildLayoutScene(4, 30);
    m_frame = std::make_unique<CChildFrame>(*m_document, CDorneView::CContext());
    m_frame->resize(640, 480);
    m_frame->show();
    m_frame->View()->ZoomAll();
  }

  // Dereferences the frame's view with no null check; every test relies on SetUp having built the
  // frame.
  CDorneView& View() { return *m_frame->View(); }

  std::unique_ptr<CDorneDoc> m_document;
  std::unique_ptr<CChildFrame> m_frame;
};

TEST_F(LayoutWindowTest, TheViewIsDrawnAboveTheBillOfMaterials) {
  ASSERT_EQ(m_frame->Splitter()->count(), 2);
  EXPECT_EQ(m_frame->Splitter()->widget(0), &View());
  EXPECT_NE(qobject_cast<CBOMView*>(m_frame->LowerPane()), nullptr);
  const QList<int> sizes = m_frame->Splitter()->sizes();
  // The view keeps about seventy percent of the splitter's height, within two points, both at 480
  // pixels and after the frame grows to 900.
  EXPECT_NEAR(double(sizes[0]) / (sizes[0] + sizes[1]), 0.7, 0.02);
  m_frame->resize(640, 900);
  const QList<int> grown = m_frame->Splitter()->sizes();
  EXPECT_NEAR(double(grown[0]) / (grown[0] + grown[1]), 0.7, 0.02);
  const QImage shown = View().Snapshot();
  // At least one pixel in fifty must be inked; for an image of 600 by 400 that is more than 4800
  // pixels.
  EXPECT_GT(InkedPixels(shown), shown.width() * shown.height() / 50);
  m_frame->grab().save(QString::fromStdString(TestOutputPath("layout_frame_offscreen.png")));
}

// A paint in the middle of an edit (the status bar shows a long edit's progress at once,
// which paints the whole window) shows the layout as it was, not the scene held
// meanwhile, which lacks the run being remade or every run. The tools' marks (the
// insertion point's cross, 45 pixels here) wait for the end of the edit.
TEST_F(LayoutWindowTest, APaintInTheMiddleOfAnEditShowsTheLayoutAsItWas) {
  // The reference picture is taken before any hold, so both holds are compared with the layout as
  // first painted.
  const QImage before = View().grab().toImage();
  const auto differing = [&before](const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y) != before.pixel(x, y);
    }
    return count;
  };
  // First a hold on run 1 alone, then a hold on every run; each optional is destroyed at the end
  // of its iteration, which ends that hold before the next begins.
  for (const bool everyRun : {false, true}) {
    std::optional<CSceneHold> hold;
    if (everyRun) hold.emplace(m_document.get());
    else hold.emplace(m_document.get(), *m_document->GetRunAt(1));
    // Up to 99 pixels may differ, room for marks such as the 45-pixel cross, while a missing run
    // would change far more.
    EXPECT_LT(differing(View().grab().toImage()), 100) << everyRun;
  }
  // With both holds released, the view paints exactly as before, pixel for pixel.
  EXPECT_EQ(View().grab().toImage(), before);
}

TEST_F(LayoutWindowTest, ZoomCommandsChangeWhatIsDrawnAndUndoNothingOfTheDesign) {
  const QImage before = View().Snapshot();
  const CSize size = View().ViewWindow().Size();
  // Zooming in shrinks the logical width of the view window, so the shapes grow and more pixels
  // are inked.
  ASSERT_TRUE(m_frame->OnCommand(kIdZoomIn));
  EXPECT_LT(View().ViewWindow().Size().cx, size.cx);
  const QImage zoomed = View().Snapshot();
  EXPECT_NE(zoomed, before);
  EXPECT_GT(InkedPixels(zoomed), InkedPixels(before));
  ASSERT_TRUE(m_frame->OnCommand(kIdZoomOut));
  // Zoom out and then zoom all return to the fitted window, which must reproduce the first
  // snapshot exactly.
  ASSERT_TRUE(m_frame->OnCommand(kIdZoomAll));
  EXPECT_EQ(View().Snapshot(), before);
  // View steps change no design: closing after them asks nothing.
  EXPECT_FALSE(m_document->IsModified());
}

TEST_F(LayoutWindowTest, CtrlWheelZoomsAboutThePointUnderThePointer) {
  const QPoint pointer(100, 80);
  // Maps the fixed pointer pixel back to logical units through the view window's current mapping
  // at the view's client size.
  auto logicalUnderPointer = [this, pointer] {
    CDrawMapping mapping;
    View().ViewWindow().ApplyTo(mapping, View().ClientSize());
    return mapping.ToLogical({pointer.x(), pointer.y()});
  };
  const CSize size = View().ViewWindow().Size();
  // One notch in, then one notch out, with Control held; each event goes straight to the view.
  for (int delta : {120, -120}) {
    const CPoint before = logicalUnderPointer();
    const int widthBefore = View().ViewWindow().Size().cx;
    QWheelEvent wheel(pointer, View().mapToGlobal(pointer), QPoint(), QPoint(0, delta),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&View(), &wheel);
    const CPoint after = logicalUnderPointer();
    // A pixel's worth of units of the coarser scale at most: the mapping truncates.
    const int pixel = std::max(widthBefore, View().ViewWindow().Size().cx) / View().width() + 1;
    EXPECT_NEAR(after.x, before.x, pixel) << delta;
    EXPECT_NEAR(after.y, before.y, pixel) << delta;
  }
  // After the in-and-out pair the width is back within two percent of the start, so the two steps
  // roughly cancel.
  EXPECT_LE(std::abs(View().ViewWindow().Size().cx - size.cx), size.cx / 50);
}

TEST_F(LayoutWindowTest, PresetsTurnTheSceneAndAreFoundAgain) {
  const QImage before = View().Snapshot();
  ASSERT_TRUE(m_frame->OnCommand(kIdViewOrthoFirst + 4));  // preset 12: from the front
  EXPECT_EQ(m_document->GetViewPreset(), 12);
  EXPECT_EQ(m_document->Projection().GetViewAngle(0), 0);
  EXPECT_NE(View().Snapshot(), before);
  CCommandState state;
  ASSERT_TRUE(m_frame->UpdateCommand(kIdViewOrthoFirst + 4, state));
  // UpdateCommand fills the state, and the preset just applied is reported as checked.
  EXPECT_EQ(state.checked, std::optional<bool>(true));
  ASSERT_TRUE(m_frame->UpdateCommand(57648, state));
  EXPECT_FALSE(state.enabled);  // no second window of a layout
}

TEST_F(LayoutWindowTest, TheAngleDialogShowsTurnsAndFollowsThePresets) {
  m_document->SetViewAngles(330, 315, 0);
  CViewAngleDlg dialog(&View());
  EXPECT_EQ(dialog.ShownAngles(), (CViewAngles{30, -45, 0}));
  EXPECT_EQ(dialog.ChosenEntry(), 0);
  EXPECT_EQ(m_document->GetViewPreset(), -2);
  // Choosing an entry only fills the shown angles; the document's angles change at Apply, where a
  // shown -90 is stored as 90.
  dialog.ChooseEntry(5);
  EXPECT_EQ(dialog.ShownAngles(), (CViewAngles{-90, 0, 0}));
  EXPECT_EQ(m_document->Projection().GetViewAngle(0), 330);  // nothing applied yet
  ASSERT_TRUE(dialog.Apply());
  EXPECT_EQ(m_document->Projection().GetViewAngle(0), 90);
  EXPECT_EQ(dialog.ChosenEntry(), 5);
  // Angles that match no entry leave the choice at -1 after Apply, and a shown 10 is stored as
  // 350.
  dialog.SetShownAngles({10, 20, 30});
  ASSERT_TRUE(dialog.Apply());
  EXPECT_EQ(dialog.ChosenEntry(), -1);
  EXPECT_EQ(m_document->Projection().GetViewAngle(0), 350);
  dialog.SetShownAngles({181, 0, 0});  // out of range: held by the edit
  EXPECT_EQ(dialog.ShownAngles()[0], 180);
  // A dialog with no view gives 0 from exec.
  CViewAngleDlg without(nullptr);
  EXPECT_EQ(without.exec(), 0);
}

TEST_F(LayoutWindowTest, PicturesHaveTheAskedSizeAndOnlyKnownFormatsAreWritten) {
  CTempFolder folder;
  const struct {
    const char* name;
    QSize size;
    bool written;
  } rows[] = {{"view.jpg", {320, 200}, true},
              {"view.JPEG", {64, 64}, true},
              {"view.bmp", {1, 1}, true},
              {"view.png", {100, 100}, false},
              {"missing/view.bmp", {100, 100}, false}};
  for (const auto& row : rows) {
    // Each path lies in a fresh temporary folder; its missing subfolder is never created, so that
    // write fails.
    const QString path = QString::fromStdString(folder.File(row.name));
    std::string fault;
    const bool written = ExportViewPicture(*m_document, View().ViewWindow(), row.size,
                                           View().DrawOptions(true), path, fault);
    EXPECT_EQ(written, row.written) << row.name;
    // fault is made anew for each row: a failed write must leave a reason in it, a successful one
    // leave it empty.
    EXPECT_EQ(fault.empty(), row.written) << row.name;
    if (!row.written) continue;
    // Reading the file back checks the stored size, the 1 by 1 bitmap included.
    const QImage read(path);
    EXPECT_EQ(read.size(), row.size) << row.name;
  }
}

TEST_F(LayoutWindowTest, PrintingToPdfWritesOnePageWithTheHeader) {
  CTempFolder folder;
  m_document->SetDocPropertyModified("Name", "North hall");
  m_document->SetDocPropertyModified("NumAff", "J-4711");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString path = QString::fromStdString(folder.File("layout.pdf"));
  printer.setOutputFileName(path);
  ASSERT_TRUE(m_frame->Print(printer));
  // The PDF is written before this check, so printing itself is tested even where pdftotext is
  // absent and only the text checks are skipped.
  if (QStandardPaths::findExecutable("pdftotext").isEmpty())
    GTEST_SKIP() << "pdftotext is not installed";
  QProcess reader;
  reader.start("pdftotext", {path, "-"});
  ASSERT_TRUE(reader.waitForFinished(30000));
  const QString text = QString::fromUtf8(reader.readAllStandardOutput());
  EXPECT_TRUE(text.contains("North hall")) << text.toStdString();
  EXPECT_TRUE(text.contains("J-4711")) << text.toStdString();
  // pdftotext ends each page with a form feed, so exactly one form feed means one page.
  EXPECT_EQ(text.count(QLatin1Char('\f')), 1);
}

TEST_F(LayoutWindowTest, TheDxfExportReadsBackInAnIndependentReader) {
  CTempFolder folder;
  const QString path = QString::fromStdString(folder.File("layout.dxf"));
  std::string fault;
  // The fault string carries the reason into the failure message if the export fails.
  ASSERT_TRUE(m_frame->ExportDxf(path, fault)) << fault;
  if (!QFile::exists("/usr/bin/python3")) GTEST_SKIP() << "python3 is not installed";
  QProcess reader;
  // ezdxf reads the file and the script prints how many LINE entities the model space holds; a
  // read error exits nonzero and its standard error is reported.
  reader.start("/usr/bin/python3", {"-c",
                                    "import sys, ezdxf\n"
                                    "doc = ezdxf.readfile(sys.argv[1])\n"
                                    "print(len(doc.modelspace().query('LINE')))\n",
                                    path});
  ASSERT_TRUE(reader.waitForFinished(60000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  // The frame's four lines and the visible edges of the boxes.
  EXPECT_GT(reader.readAllStandardOutput().trimmed().toInt(), 100);
  // The export changed nothing of the document's scene.
  EXPECT_EQ(m_document->Projection().GetViewAngle(1), 315);
}

}  // namespace
