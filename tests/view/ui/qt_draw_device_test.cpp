// The scene of every primitive drawn through QPainter into an image, kept as
// build/test-output/canvas_scene.png for review, and checked at pixels that tell whether
// the context's modes reached the painter.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../canvas_scene.h"
#include "support/test_output.h"
#include "view/ui/qt_draw_device.h"
#include "view/ui/qt_font_measurer.h"

namespace {

// What the drawing leaves on the picture, drawn through a context on the picture's painter.
QImage DrawnOnto(QImage image, const std::function<void(CDrawContext&)>& draw) {
  QPainter painter(&image);
  {
    CQtDrawDevice device(painter);
    CQtFontMeasurer measurer;
    CDrawContext dc(device, measurer, {image.width(), image.height()});
    draw(dc);
  }
  painter.end();
  return image;
}

QImage Filled(CSize size, QImage::Format format, Qt::GlobalColor colour) {
  QImage image(size.cx, size.cy, format);
  image.fill(colour);
  return image;
}

QImage DrawnOnWhite(CSize size, const std::function<void(CDrawContext&)>& draw) {
  return DrawnOnto(Filled(size, QImage::Format_RGB32, Qt::white), draw);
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

// A label's lines fanned out across its rectangle, which is cut out of their clip (within
// the outer clip, when there is one).
struct CCutOutLabel {
  CRect cut;
  std::optional<CRect> clip;
  RasterOp op = RasterOp::CopyPen;
};

CCutOutLabel Label(CRect cut, std::optional<CRect> clip = std::nullopt,
                   RasterOp op = RasterOp::CopyPen) {
  return {cut, clip, op};
}

void DrawCutOutLabel(CDrawContext& dc, const CCutOutLabel& label) {
  dc.Save();
  dc.SetRasterOp(label.op);
  if (label.clip)
    dc.IntersectClipRect(label.clip->left, label.clip->top, label.clip->right, label.clip->bottom);
  dc.ExcludeClipRect(label.cut.left, label.cut.top, label.cut.right, label.cut.bottom);
  const CPoint centre{(label.cut.left + label.cut.right) / 2,
                      (label.cut.top + label.cut.bottom) / 2};
  for (int step = 0; step < 24; ++step) {
    const double angle = step * 0.2618 + 0.05;
    const auto reach = [&](double scale, double turn) {
      return static_cast<std::int32_t>(scale * turn);
    };
    dc.MoveTo(centre.x - reach(37, std::cos(angle)), centre.y - reach(29, std::sin(angle)));
    dc.LineTo(centre.x + reach(53, std::cos(angle)), centre.y + reach(41, std::sin(angle)));
  }
  dc.Restore();
}

// Labels drawn at once onto a picture leave the pixels that the same labels leave when kept
// and played back, as the scene's figures are, with every cut made a clip region.
TEST(QtDrawDeviceTest, LabelsCutOutOfTheirLinesLeaveTheClipRegionsPixels) {
  const CSize size{160, 120};
  const struct {
    const char* name;
    std::vector<CCutOutLabel> labels;
  } cases[] = {
      {"one inside", {Label({60, 50, 90, 62})}},
      {"off the top left corner", {Label({-10, -6, 14, 8})}},
      {"off the bottom right corner", {Label({150, 112, 175, 130})}},
      {"as wide as the picture", {Label({0, 50, 160, 60})}},
      {"inside an outer clip", {Label({60, 50, 90, 62}, CRect{40, 30, 120, 90})}},
      {"on the outer clip's edge", {Label({40, 50, 70, 62}, CRect{40, 30, 120, 90})}},
      {"sticking out of the outer clip", {Label({30, 50, 70, 62}, CRect{40, 30, 120, 90})}},
      {"not-xor", {Label({60, 50, 90, 62}, std::nullopt, RasterOp::NotXorPen)}},
      {"overlapping in turn",
       {Label({50, 40, 90, 60}), Label({70, 50, 110, 70}), Label({60, 45, 75, 80})}},
  };
  for (const auto& c : cases) {
    const auto draw = [&c](CDrawContext& dc) {
      dc.SelectPen(CPen{PenStyle::Solid, 0, CColor{40, 40, 200}});
      for (const CCutOutLabel& label : c.labels) DrawCutOutLabel(dc, label);
    };
    const QImage atOnce =
        DrawnOnto(Filled(size, QImage::Format_ARGB32_Premultiplied, Qt::transparent), draw);
    CQtPaintRecording recording(&atOnce);
    {
      CQtDrawDevice device(recording);
      CQtFontMeasurer measurer;
      CDrawContext dc(device, measurer, size);
      draw(dc);
    }
    QImage played = Filled(size, QImage::Format_ARGB32_Premultiplied, Qt::transparent);
    {
      QPainter painter(&played);
      recording.Play(painter);
    }
    EXPECT_TRUE(atOnce == played) << c.name;
  }
}

}  // namespace
