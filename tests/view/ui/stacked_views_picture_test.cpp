// Every preset view of the sample layouts, of the QD sample laid again and again one
// behind the other, and of runs laid side by side, drawn with the stacks of boxes ordered
// by depth and with every pair of boxes compared: the pictures differ only on the outlines
// that boxes share, where two touching boxes may be drawn in either order, and no box
// that every pair compared drew after one it hides is drawn before it, but where the two
// only touch.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../layout_scene.h"
#include "geometry/box.h"
#include "geometry/display_list.h"
#include "geometry/display_list_stacks.h"
#include "geometry/screen_grid.h"
#include "model/document/doc_file_bytes.h"
#include "model/document/dorne_doc.h"
#include "model/element/dev.h"
#include "model/run/run.h"
#include "platform/archive.h"
#include "ranges/range_test_support.h"
#include "view/draw_context.h"
#include "view/scene_drawing.h"
#include "view/ui/view_export.h"
#include "view/view_presets.h"
#include "view/view_window.h"

namespace {

const QSize kSize(900, 611);

struct CLayoutCase {
  std::string name;
  std::function<std::unique_ptr<CDorneDoc>()> make;
  bool stacked;  // the views along its rows meet stacks
};

// While it lives, the display lists order stacks as asked.
class CStackOrder {
 public:
  explicit CStackOrder(bool byDepth) { OrderDisplayListStacksByDepth(byDepth); }
  ~CStackOrder() { OrderDisplayListStacksByDepth(true); }
  CStackOrder(const CStackOrder&) = delete;
  CStackOrder& operator=(const CStackOrder&) = delete;
};

// The sample's copies read into the document, each of `copies` readings `apart` millimetres
// further along y than the last, the first moved by `at`, its scene made.
std::unique_ptr<CDorneDoc> ReadCopies(const std::string& sample, int copies, double apart,
                                      std::unique_ptr<CDorneDoc> document,
                                      const C3DPoint& at = C3DPoint(0.0, 0.0, 0.0)) {
  const int first = document->GetRunCount();
  const std::string path = TVR_PROGRAM_DIR "/examples/" + sample + ".run";
  for (int copy = 0; copy < copies; ++copy) {
    const int before = document->GetRunCount();
    EXPECT_TRUE(ReadFileStream(path, [&](CArchiveReader& archive) {
      document->Serialize(archive);
    })) << path;
    for (int i = before; i < document->GetRunCount(); ++i)
      document->MoveRun(*document->GetRunAt(i), at + C3DPoint(0.0, copy * apart, 0.0));
  }
  // A piece of the first copy selected, drawn apart from its copies behind or before it.
  CDev* piece = document->GetRunAt(first)->GetDevices().front();
  piece->SelectElement(true, piece->GetBox(CDev::kBodySlot));
  document->RebuildScene();
  return document;
}

std::unique_ptr<CDorneDoc> ReadCopies(const std::string& sample, int copies, double apart) {
  return ReadCopies(sample, copies, apart, std::make_unique<CDorneDoc>());
}

// The document turned to those angles, its scene sorted in the order asked for.
void Turn(CDorneDoc& document, const CViewAngles& angles, bool byDepth) {
  const CStackOrder order(byDepth);
  document.SetViewAngles(angles[0], angles[1], angles[2]);
  document.Projection().GetDisplayList().Size();  // a rebuild put off runs now
}

QImage Picture(const CDorneDoc& document) {
  CViewWindow window;
  window.ZoomAll(*GetSceneExtent(document), 0.9, {kSize.width(), kSize.height()});
  QImage image(kSize, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintScene(painter, document, window, kSize, CSceneDrawOptions());
  return image;
}

// How many boxes' edges pass within a pixel of each pixel of the picture.
QImage EdgesMet(const CDorneDoc& document) {
  CViewWindow window;
  window.ZoomAll(*GetSceneExtent(document), 0.9, {kSize.width(), kSize.height()});
  CDrawMapping mapping;
  window.ApplyTo(mapping, {kSize.width(), kSize.height()});
  QImage counts(kSize, QImage::Format_ARGB32_Premultiplied);
  counts.fill(Qt::transparent);
  QPainter painter(&counts);
  painter.setCompositionMode(QPainter::CompositionMode_Plus);
  painter.setPen(QPen(QColor(1, 1, 1, 1), 3));
  painter.setBrush(Qt::NoBrush);
  std::set<const CBox*> seen;
  for (const CDisplayNode* node = document.Projection().GetDisplayList().Head(); node != nullptr;
       node = node->next) {
    const CBox& box = *node->box;
    if (!box.HasFiniteProjection() || !seen.insert(&box).second) continue;
    const auto corners = box.GetWindowCorners();
    QPainterPath path;  // stroked as one: each pixel counts the box once
    for (const auto& face : CBox::kFaceCorners) {
      for (int k = 0; k < 4; ++k) {
        const CPoint at = mapping.ToDevice(corners[static_cast<std::size_t>(face[k])]);
        if (k == 0) path.moveTo(at.x, at.y);
        else path.lineTo(at.x, at.y);
      }
      path.closeSubpath();
    }
    painter.drawPath(path);
  }
  return counts;
}

std::size_t EdgeCount(const CDorneDoc& document) {
  std::size_t edges = 0;
  for (const CDisplayNode* node = document.Projection().GetDisplayList().Head(); node != nullptr;
       node = node->next)
    edges += node->edges.size();
  return edges;
}

// Each box's place in the list, by its first node.
std::map<const CBox*, std::size_t> PlacesInList(const CDorneDoc& document) {
  std::map<const CBox*, std::size_t> places;
  std::size_t place = 0;
  for (const CDisplayNode* node = document.Projection().GetDisplayList().Head(); node != nullptr;
       node = node->next)
    places.emplace(node->box, place++);
  return places;
}

// The boxes of two documents made alike, paired by their places in the lists made alike.
std::map<const CBox*, const CBox*> PairedBoxes(const CDorneDoc& one, const CDorneDoc& other) {
  std::map<const CBox*, const CBox*> pairs;
  const CDisplayNode* b = other.Projection().GetDisplayList().Head();
  for (const CDisplayNode* a = one.Projection().GetDisplayList().Head();
       a != nullptr && b != nullptr; a = a->next, b = b->next)
    pairs.emplace(a->box, b->box);
  return pairs;
}

// Whether the two boxes' bounds on screen overlap by more than a touch both ways.
bool Overlap(const CBox& a, const CBox& b) {
  constexpr double kTouch = 0.01;
  const CScreenGrid::Bounds p = CScreenGrid::BoundsOf(a);
  const CScreenGrid::Bounds q = CScreenGrid::BoundsOf(b);
  return std::min(p.right, q.right) - std::max(p.left, q.left) > kTouch &&
         std::min(p.bottom, q.bottom) - std::max(p.top, q.top) > kTouch;
}

// How many of the pairwise list's edges (a box drawn after one it stands in front of) the
// other list breaks, drawing the box in front first, but where the two boxes only touch.
int EdgesBroken(const CDorneDoc& pairwise, const CDorneDoc& byDepth,
                const std::map<const CBox*, const CBox*>& pairs) {
  const std::map<const CBox*, std::size_t> places = PlacesInList(byDepth);
  int broken = 0;
  for (const CDisplayNode* node = pairwise.Projection().GetDisplayList().Head(); node != nullptr;
       node = node->next) {
    for (const CDisplayNode* behind : node->edges) {
      if (places.at(pairs.at(node->box)) < places.at(pairs.at(behind->box)) &&
          Overlap(*node->box, *behind->box))
        ++broken;
    }
  }
  return broken;
}

class StackedViewsPictureTest : public RangeTest {};

TEST_F(StackedViewsPictureTest, PicturesDifferOnlyOnSharedOutlines) {
  ConnectRunsAsTheStartUpDoes();
  std::vector<CLayoutCase> cases;
  for (const char* sample : {"qd_sample", "qjf_sample", "qp_sample", "qw_sample", "qg_sample",
                             "qm_sample", "qm_bars_sample", "qg_bars_sample"}) {
    cases.push_back({sample, [sample] { return ReadCopies(sample, 1, 0); }, false});
  }
  cases.push_back(
      {"qd_sample in a row of 40", [] { return ReadCopies("qd_sample", 40, 40000); }, true});
  cases.push_back({"20 runs side by side", [] { return BuildLayoutScene(20, 200); }, true});
  // Boxes of no stack before, behind and among the stacks of the rows.
  cases.push_back({"20 runs side by side and the QD sample among them",
                   [] {
                     return ReadCopies("qd_sample", 1, 0, BuildLayoutScene(20, 200),
                                       C3DPoint(20000.0, 15000.0, 2000.0));
                   },
                   true});
  for (const CLayoutCase& layout : cases) {
    SCOPED_TRACE(layout.name);
    // Both made alike; each view is sorted the one way or the other.
    const std::unique_ptr<CDorneDoc> pairwise = layout.make();
    const std::unique_ptr<CDorneDoc> byDepth = layout.make();
    const std::map<const CBox*, const CBox*> pairs = PairedBoxes(*pairwise, *byDepth);
    for (int preset = 0; preset < kViewPresetCount; ++preset) {
      SCOPED_TRACE("preset " + std::to_string(preset));
      const CViewAngles angles = *ViewPresetAngles(preset);
      Turn(*pairwise, angles, false);
      Turn(*byDepth, angles, true);
      const QImage expected = Picture(*pairwise);
      const QImage drawn = Picture(*byDepth);
      const QImage shared = EdgesMet(*byDepth);
      int differing = 0;
      int offOutlines = 0;
      for (int y = 0; y < kSize.height(); ++y) {
        for (int x = 0; x < kSize.width(); ++x) {
          if (expected.pixel(x, y) == drawn.pixel(x, y)) continue;
          ++differing;
          if (qRed(shared.pixel(x, y)) < 2) ++offOutlines;
        }
      }
      EXPECT_EQ(offOutlines, 0) << differing << " pixels differ";
      EXPECT_EQ(EdgesBroken(*pairwise, *byDepth, pairs), 0);
      // The views along the rows order the stacks by depth, with fewer edges.
      if (layout.stacked && (preset == 8 || preset == 9)) {
        EXPECT_LT(EdgeCount(*byDepth), EdgeCount(*pairwise));
      }
    }
  }
}

}  // namespace
