// The scene of every primitive drawn through QPainter into an image, kept as
// build/test-output/canvas_scene.png for review, and checked at pixels that tell whether
// the context's modes reached the painter.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <functional>
#include <string>

#include "../canvas_scene.h"
#include "support/test_output.h"
#include "view/ui/qt_draw_device.h"
#include "view/ui/qt_font_measurer.h"

namespace {

// What the drawing leaves on a white picture of that size, drawn through a context on the
// picture's painter.
QImage DrawnOnWhite(CSize size, const std::function<void(CDrawContext&)>& draw) {
  QImage image(size.cx, size.cy, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  {
    CQtDrawDevice device(painter);
    CQtFontMeasurer measurer;
    CDrawContext dc(device, measurer, size);
    draw(dc);
  }
  painter.end();
  return image;
}

QImage DrawSceneImage() {
  return DrawnOnWhite(kCanvasSceneSize, [](CDrawContext& dc) {
    SetCanvasSceneMapping(dc);
    DrawCanvasScene(dc);
  });
}

// A picture keeps no layers: the names its figures give leave the context's as it was, and
// drawing code that puts a layer back puts back that one.
TEST(QtDrawDeviceTest, LayersNamedOnAPictureLeaveTheContextsName) {
  DrawnOnWhite({8, 8}, [](CDrawContext& dc) {
    const std::string before = dc.LayerName();
    for (const char* name : {"RUN", "JOINTS", "", "A LAYER WITH A LONGER NAME"}) {
      dc.SetLayer(name, 7);
      EXPECT_EQ(dc.LayerName(), before) << name;
    }
  });
}

TEST(QtDrawDeviceTest, TheSceneReachesTheImageWithTheContextsModes) {
  const QImage image = DrawSceneImage();
  EXPECT_TRUE(image.save(QString::fromStdString(TestOutputPath("canvas_scene.png")), "PNG"));

  // Device pixel of logical (x, y): (250 + x / 2, 200 - y / 2).
  const struct {
    int x, y;
    QRgb expected;
    const char* guards;
  } pixels[] = {
      {250, 50, qRgb(0, 0, 0), "a solid line at logical y 300"},
      {100, 325, qRgb(0, 160, 0), "the inside of the filled ellipse, with a null pen"},
      {250, 15, qRgb(255, 255, 255), "a line inside the excluded rectangle is clipped"},
      {180, 15, qRgb(0, 0, 0), "the same line outside the excluded rectangle"},
      {25, 25, qRgb(255, 0, 0), "a pixel of the screen only"},
      {25, 100, qRgb(255, 255, 255), "a not-xor band drawn twice leaves the background"},
      {375, 100, qRgb(255, 0, 0), "a not-xor band drawn once shows in the pen's colour"},
      {250, 350, qRgb(255, 255, 0), "the filled rectangle that hides a text"},
  };
  for (const auto& p : pixels) {
    EXPECT_EQ(image.pixel(p.x, p.y), p.expected) << p.guards << " at " << p.x << "," << p.y;
  }
}

// Labels drawn in turn each cut their own lines out of the clip, the clip switched off
// between them.
TEST(QtDrawDeviceTest, EachLabelInTurnCutsItsLineOut) {
  const QImage image = DrawnOnWhite({100, 40}, [](CDrawContext& dc) {
    dc.SelectPen(CPen{PenStyle::Solid, 0, CColor{0, 0, 0}});
    for (int x = 10; x < 100; x += 30) {
      dc.Save();
      dc.ExcludeClipRect(x, 10, x + 10, 30);
      dc.MoveTo(x - 5, 20);
      dc.LineTo(x + 15, 20);
      dc.Restore();
    }
  });
  for (int x = 10; x < 100; x += 30) {
    EXPECT_EQ(image.pixel(x + 5, 20), qRgb(255, 255, 255)) << "label at " << x;
    EXPECT_EQ(image.pixel(x - 3, 20), qRgb(0, 0, 0)) << "line beside the label at " << x;
  }
}

}  // namespace
