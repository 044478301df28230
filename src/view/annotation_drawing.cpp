#include "view/annotation_drawing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "geometry/3d_projection.h"
#include "geometry/box.h"
#include "geometry/parallel_chunks.h"
#include "model/annotation/annotation_label.h"
#include "model/annotation/annotation_list.h"
#include "model/element/dev.h"
#include "model/document/dorne_doc.h"
#include "model/run/run.h"
#include "view/annotation_geometry.h"
#include "view/annotation_label_box.h"
#include "view/annotation_places.h"
#include "view/annotation_style.h"
#include "view/draw_context.h"
#include "view/scene_drawing.h"

namespace {

constexpr double kEndOn = 0.99;
constexpr std::int64_t kScreenSpan = 2000;
constexpr std::uint32_t kFlagEllipse = 0x004;
constexpr int kMarkBoxShift = 28;
constexpr std::int32_t kOverhang = 8;  // pixels
constexpr CPen kGreyPen{PenStyle::Solid, 0, CColor{0xC0, 0xC0, 0xC0}};

double Dot(const C3DPoint& a, const C3DPoint& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double UnitDot(const C3DPoint& a, const C3DPoint& b) {
  const double length = std::sqrt(Dot(a, a)) * std::sqrt(Dot(b, b));
  return length > 0 ? Dot(a, b) / length : 0;
}

bool RunShown(const CRun* run, const CDorneDoc& document) {
  return run != nullptr && run == document.GetCurrentRun();
}

bool AllRunsBuilt(const CDorneDoc& document) {
  for (const CRun* run : document.GetRuns())
    if (run->GetPartsState() == 0) return false;
  return true;
}

bool ShownInSingleRun(const CAnnotation& a, const CDorneDoc& document) {
  const CDev* element = a.GetOwnerElement();
  switch (a.GetKind()) {
    case CAnnotation::kBranch:
    case CAnnotation::kDimension:
    case CAnnotation::kPosition: return element != nullptr && RunShown(element->GetRun(), document);
    case CAnnotation::kBom:
      return RunShown(a.GetOwnerRun(), document) && a.GetOwnerRun()->GetPartsState() != 0;
    case CAnnotation::kRunInfo:
    case CAnnotation::kSection: return RunShown(a.GetOwnerRun(), document);
    case CAnnotation::kDistance: {
      if (!a.IsLabel()) return false;
      const auto& label = static_cast<const CAnnotationLabel&>(a);
      for (int end = 0; end < 2; ++end)
        if (label.GetEnd(end) == nullptr || !RunShown(label.GetEnd(end)->GetRun(), document))
          return false;
      return true;
    }
    default:
      return a.GetOwnerKind() != EAnnotationOwner::kElement ||
             (element != nullptr && RunShown(element->GetRun(), document));
  }
}

// The tables of bills of materials read the runs' bills, and pictures read their files:
// those are measured on the pass's thread. Other labels read their annotations and the
// elements' places only: they are measured on several threads at once. Either way each
// is measured once, and its box kept for the bands.
bool MeasuredOnAnyThread(int kind) {
  return kind != CAnnotation::kBom && kind != CAnnotation::kImage;
}

// Of a pass on the screen: where the label was drawn.
void RecordPlace(CAnnotation& a, const CRect& screen, const CRect& logical,
                 CAnnotationPlaces& places) {
  places.Record(a, screen, logical);
  // The flags word is stored with the design as it always was: it keeps the drawn bit
  // of the last screen pass, which no longer says where any view shows the label.
  CAnnotationList::MarkDrawn(a);
}

// The target of a context that only measures labels.
class CMeasuringDevice : public CDrawDevice {
 public:
  void Line(const CDrawContext&, CPoint, CPoint) override {}
  void Polyline(const CDrawContext&, std::span<const CPoint>) override {}
  void Polygon(const CDrawContext&, std::span<const CPoint>) override {}
  void Rectangle(const CDrawContext&, const CRect&) override {}
  void Ellipse(const CDrawContext&, const CRect&) override {}
  void Text(const CDrawContext&, std::string_view, const CRect&, unsigned) override {}
  void ExcludeClip(const CDrawContext&, const CRect&) override {}
  void ClipChanged(const CDrawContext&) override {}
  void SetLayer(std::string_view, int) override {}
  void ScreenLine(const CDrawContext&, CPoint, CPoint) override {}
  void ScreenPolygon(const CDrawContext&, std::span<const CPoint>) override {}
  void Pixel(const CDrawContext&, CPoint, CColor) override {}
  void TextOut(const CDrawContext&, CPoint, std::string_view) override {}
  void Bitmap(const CDrawContext&, const CRect&, const CBitmapDesc&) override {}
};

class CAnnotationPainter {
 public:
  CAnnotationPainter(CDrawContext& dc, const CDorneDoc& document, const CSceneDrawOptions& options)
      : m_dc(dc), m_document(document), m_options(options), m_logical(dc.Mapping()) {
    m_dc.Save();
    m_dc.Mapping() = CDrawMapping();
  }
  ~CAnnotationPainter() { m_dc.Restore(); }
  void KeepTextsIn(CLabelTextExtents& texts) {
    m_texts = &texts;
    m_texts->BeginPass();
  }
  CAnnotationPainter(const CAnnotationPainter&) = delete;
  CAnnotationPainter& operator=(const CAnnotationPainter&) = delete;

  void SelectKind(int kind, const CAnnotation* annotation) {
    const auto* label = annotation != nullptr && annotation->IsLabel()
                            ? static_cast<const CAnnotationLabel*>(annotation)
                            : nullptr;
    const CAnnotationStyle style = AnnotationStyleOf(kind, label, m_options.elements.labels);
    m_opaque = style.opaque;
    m_margins =
        SelectAnnotationStyle(m_dc, style, kind, m_options.monochrome, m_options.annotationScale);
  }

  std::optional<CLabelBox> Measure(const CAnnotation& a, CPlacement& place) {
    const std::optional<CPlacement> found = Place(a);
    if (!found) return std::nullopt;
    place = *found;
    return MeasureAnnotation(m_dc, m_document, a, place.position, m_margins, m_options, m_texts);
  }

  void Draw(CAnnotation& a, CAnnotationPlaces* places) {
    CPlacement place;
    const std::optional<CLabelBox> box = Measure(a, place);
    if (!box) return;
    if (places != nullptr && !RecordReaching(a, place, box->rect, *places)) return;
    DrawMeasured(a, place, *box);
  }

  // Of a pass drawn in bands: the label measured and placed as Draw would, with what the
  // pass records of it and the rows it may mark; its box, when drawn, kept for the bands.
  void PlaceForBands(CPlacedLabel& label, bool onScreen, CLabelBox& kept) {
    CAnnotation& a = *label.annotation;
    CPlacement place;
    std::optional<CLabelBox> box = Measure(a, place);
    if (!box) return;
    label.measured = true;
    label.rect = box->rect;
    if (onScreen) label.logical = LogicalPlace(a, box->rect, place);
    label.drawn = !onScreen || Drawn(a, place, box->rect);
    if (a.GetKind() != CAnnotation::kTitleBlock) {
      const CRect reach = Reach(place, box->rect);
      label.top = reach.top;
      label.bottom = reach.bottom;
      label.boxTop = box->rect.top - Slack();
      label.boxBottom = box->rect.bottom + Slack();
    }
    if (!label.drawn) return;
    label.place = place;
    kept = std::move(*box);
  }

  // The parts of a label placed for the bands that may mark rows from top to bottom
  // (excluded) drawn as Draw draws them: its lines, and its box with what it holds.
  void DrawPlaced(const CPlacedLabel& label, const CLabelBox& box, std::int32_t top,
                  std::int32_t bottom) {
    const bool boxShows = label.boxBottom >= top && label.boxTop < bottom;
    // A dimension's lines may cross many bands its box is far from: only they are drawn there.
    if (!boxShows) return DrawMeasuredLines(*label.annotation, label.place, label.rect);
    DrawMeasured(*label.annotation, label.place, box);
  }

  void DrawFeedback(const CAnnotation& a, CPoint shift) {
    CPlacement place;
    std::optional<CLabelBox> box = Measure(a, place);
    if (!box) return;
    CRect& r = box->rect;
    r = {r.left + shift.x, r.top + shift.y, r.right + shift.x, r.bottom + shift.y};
    m_dc.SelectPen(kGreyPen);
    m_dc.SelectBrush(CBrush::Null());
    DrawFrame(a, r);
  }

 private:
  CPoint Device(const C3DPoint& point) const {
    return m_logical.ToDevice(m_document.Projection().ProjectPoint(point));
  }

  std::optional<CPlacement> Place(const CAnnotation& a) const {
    const int kind = a.GetKind();
    if (kind == CAnnotation::kBranch || kind == CAnnotation::kDimension ||
        kind == CAnnotation::kDistance)
      return PlaceDimension(a);
    const bool onElement = a.GetOwnerKind() == EAnnotationOwner::kElement;
    if (kind == CAnnotation::kPosition || onElement) return PlaceOnElement(a);
    return PlaceFree(a);
  }

  std::optional<CPlacement> PlaceFree(const CAnnotation& a) const {
    const CSize size = m_dc.DeviceSize();
    CPlacement place;
    place.position = {
        static_cast<std::int32_t>((size.cx - 1) * std::int64_t{a.GetOffset()[0]} / kScreenSpan),
        static_cast<std::int32_t>((size.cy - 1) * std::int64_t{a.GetOffset()[1]} / kScreenSpan)};
    return place;
  }

  std::optional<CPlacement> PlaceOnElement(const CAnnotation& a) const {
    const CDev* element = a.GetOwnerElement();
    if (element == nullptr) return std::nullopt;
    C3DPoint anchor = element->GetPosition();
    if (a.GetKind() == CAnnotation::kPosition) {
      const int kindOfElement = element->GetKind();
      if ((kindOfElement == 1 || kindOfElement >= 7) && SeenEndOn(*element)) return std::nullopt;
      const int boxNumber = static_cast<int>(a.GetFlags() >> kMarkBoxShift);
      const CBox* box = boxNumber != 0 ? element->GetBox(boxNumber) : nullptr;
      if (box != nullptr) anchor = box->GetOrigin();
    } else if (SeenEndOn(*element)) {
      return std::nullopt;
    }
    const CPoint logical = m_document.Projection().ProjectPoint(anchor);
    CPlacement place;
    place.leaderFrom = m_logical.ToDevice(logical);
    place.position =
        m_logical.ToDevice({logical.x + a.GetOffset()[0], logical.y + a.GetOffset()[1]});
    return place;
  }

  bool SeenEndOn(const CDev& element) const {
    const CBox* body = element.GetBox(CBoxOwner::kBodySlot);
    if (body == nullptr || element.GetDirection() < 0) return false;
    const double dot = UnitDot(body->GetFaceNormal(element.GetDirection()),
                               m_document.Projection().GetViewDirection());
    return std::fabs(dot) > kEndOn;
  }

  std::optional<CPlacement> PlaceDimension(const CAnnotation& a) const {
    const auto base = DimensionBasePoints(a);
    const std::optional<C3DPoint> origin = LabelPointOrigin(a);
    if (!base || !origin) return std::nullopt;
    const C3DPoint label =
        a.IsLabelPointUnset() ? ((*base)[0] + (*base)[1]) * 0.5 : AbsoluteLabelPoint(a, *origin);
    const CDimensionLine line =
        ComputeDimensionLine((*base)[0], (*base)[1], label, DimensionMode(a));
    const C3DPoint measured = line.line[1] - line.line[0];
    if (std::fabs(UnitDot(measured, m_document.Projection().GetViewDirection())) > kEndOn)
      return std::nullopt;
    CPlacement place;
    place.position = Device(label);
    place.dimension = std::array<CPoint, 4>{Device(line.base[0]), Device(line.line[0]),
                                            Device(line.line[1]), Device(line.base[1])};
    return place;
  }

  // What the label, its frame and its lines may mark (with room for glyphs that overhang
  // their cells).
  std::int32_t Slack() const { return 2 * std::max(m_margins.cx, m_margins.cy) + kOverhang; }

  CRect Reach(const CPlacement& place, const CRect& rect) const {
    const std::int32_t slack = Slack();
    CRect reach{rect.left - slack, rect.top - slack, rect.right + slack, rect.bottom + slack};
    const auto take = [&reach](CPoint p) {
      reach.left = std::min(reach.left, p.x);
      reach.top = std::min(reach.top, p.y);
      reach.right = std::max(reach.right, p.x);
      reach.bottom = std::max(reach.bottom, p.y);
    };
    take(place.position);
    if (place.leaderFrom) take(*place.leaderFrom);
    if (place.dimension)
      for (const CPoint& p : *place.dimension) take(p);
    return reach;
  }

  void DrawMeasuredLines(const CAnnotation& a, const CPlacement& place, const CRect& rect) {
    const int kind = a.GetKind();
    const bool lines = kind == CAnnotation::kBranch || kind == CAnnotation::kPosition ||
                       kind == CAnnotation::kDistance || place.leaderFrom.has_value();
    if (lines) DrawLines(place, rect, kind);
  }

  bool Reaches(const CPlacement& place, const CRect& rect) const {
    const CRect reach = Reach(place, rect);
    const CSize device = m_dc.DeviceSize();
    return reach.right >= 0 && reach.bottom >= 0 && reach.left <= device.cx &&
           reach.top <= device.cy;
  }

  // Of a pass on the screen: the label's place recorded; whether it is to be drawn. A label
  // with nothing inside the view costs only its measuring: it is still recorded for where
  // it would be. The title block's logo stands above its box.
  bool RecordReaching(CAnnotation& a, const CPlacement& place, const CRect& rect,
                      CAnnotationPlaces& places) {
    RecordPlace(a, rect, LogicalPlace(a, rect, place), places);
    return Drawn(a, place, rect);
  }

  bool Drawn(const CAnnotation& a, const CPlacement& place, const CRect& rect) const {
    return m_options.dxf || a.GetKind() == CAnnotation::kTitleBlock || Reaches(place, rect);
  }

  void DrawMeasured(const CAnnotation& a, const CPlacement& place, const CLabelBox& box) {
    const int kind = a.GetKind();
    DrawMeasuredLines(a, place, box.rect);
    if (m_opaque || kind == CAnnotation::kPosition) DrawFrame(a, box.rect);
    DrawAnnotationContent(m_dc, a, box, m_margins, m_options);
  }

  void DrawLines(const CPlacement& place, const CRect& rect, int kind) {
    m_dc.Save();
    if (!m_opaque) m_dc.ExcludeClipRect(rect.left, rect.top, rect.right, rect.bottom);
    if (place.dimension && kind != CAnnotation::kDimension) {
      const std::array<CPoint, 4>& d = *place.dimension;
      m_dc.MoveTo(d[0].x, d[0].y);
      for (std::size_t i = 1; i < d.size(); ++i) m_dc.LineTo(d[i].x, d[i].y);
      ConnectLabel(place.position, d[1], d[2]);
    } else if (place.leaderFrom) {
      m_dc.MoveTo(place.leaderFrom->x, place.leaderFrom->y);
      m_dc.LineTo(place.position.x, place.position.y);
    }
    m_dc.Restore();
  }

  // A label moved off its dimension line is joined to the line's nearest point.
  void ConnectLabel(CPoint label, CPoint from, CPoint to) {
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double squared = dx * dx + dy * dy;
    double t = squared > 0 ? ((label.x - from.x) * dx + (label.y - from.y) * dy) / squared : 0;
    t = std::clamp(t, 0.0, 1.0);
    const CPoint nearest{static_cast<std::int32_t>(from.x + t * dx),
                         static_cast<std::int32_t>(from.y + t * dy)};
    if (std::max(std::abs(nearest.x - label.x), std::abs(nearest.y - label.y)) <= 1) return;
    m_dc.MoveTo(label.x, label.y);
    m_dc.LineTo(nearest.x, nearest.y);
  }

  void DrawFrame(const CAnnotation& a, const CRect& r) {
    if ((a.GetFlags() & kFlagEllipse) != 0) {
      m_dc.Ellipse(r.left - m_margins.cx, r.top - m_margins.cy, r.right + m_margins.cx,
                   r.bottom + m_margins.cy);
    } else {
      m_dc.Rectangle(r.left, r.top, r.right, r.bottom);
    }
  }

  // Where a pass on the screen records the label in the scene's units: its rectangle, grown
  // to take a dimension's line in.
  CRect LogicalPlace(const CAnnotation& a, const CRect& r, const CPlacement& place) const {
    CRect grown = r;
    if (place.dimension &&
        (a.GetKind() == CAnnotation::kBranch || a.GetKind() == CAnnotation::kDistance)) {
      for (const CPoint& p : *place.dimension) {
        grown.left = std::min(grown.left, p.x);
        grown.top = std::min(grown.top, p.y);
        grown.right = std::max(grown.right, p.x);
        grown.bottom = std::max(grown.bottom, p.y);
      }
    }
    const CPoint a0 = m_logical.ToLogical({grown.left, grown.top});
    const CPoint a1 = m_logical.ToLogical({grown.right, grown.bottom});
    return {a0.x, a0.y, a1.x, a1.y};
  }

  CDrawContext& m_dc;
  const CDorneDoc& m_document;
  const CSceneDrawOptions& m_options;
  CDrawMapping m_logical;
  CSize m_margins{1, 1};
  bool m_opaque = false;
  CLabelTextExtents m_known;
  CLabelTextExtents* m_texts = &m_known;  // the view's, on the screen
};

}  // namespace

bool AnnotationShown(const CAnnotation& annotation, const CDorneDoc& document) {
  const bool single = document.IsCurrentRunOnly();
  // A text made while no run was shown has no run to be shown with: it shows always.
  if ((annotation.GetFlags() & CAnnotation::kFlagWithRun) != 0 &&
      annotation.GetLinkedRun() != nullptr)
    return single && RunShown(annotation.GetLinkedRun(), document) &&
           ShownInSingleRun(annotation, document);
  if (single) return ShownInSingleRun(annotation, document);
  if (annotation.GetKind() != CAnnotation::kBom) return true;
  return annotation.GetOwnerKind() == EAnnotationOwner::kTotalsPage && AllRunsBuilt(document);
}

namespace {

// A pass on the screen begins: nothing is drawn yet.
void BeginPlaces(const CAnnotationList& list, CAnnotationPlaces* places) {
  if (places == nullptr) return;
  places->Clear();
  places->Reserve(list.Size());
}

// It ends: the labels it did not draw lose their drawn bit.
void EndPlaces(const CAnnotationList& list, const CAnnotationPlaces* places) {
  if (places != nullptr) list.EndDrawnPass();
}

bool StyledByLabel(int kind) {
  return kind == CAnnotation::kText || kind == CAnnotation::kDistance;
}

// The annotations of the kind shown, from the last of the list to the first.
template <class Visit>
void ForEachShownOfKind(const CDorneDoc& document, int kind, Visit visit) {
  const CAnnotationList& list = document.Annotations();
  for (std::size_t i = list.Size(); i-- > 0;) {
    CAnnotation* a = list.At(i);
    if (a->GetKind() == kind && AnnotationShown(*a, document)) visit(*a);
  }
}

// The layered pass's order: kind by kind, each kind whose layer is on with its style, the
// annotations shown from the last of the list to the first, a text or distance with a
// style of its own.
// A DXF file cannot show a text partly covered: a filled figure drawn later takes away a
// text it overlaps altogether. So there the position marks, whose frames are filled, come
// before the dimensions, whose values stand whole beside a mark that the screen draws
// over their edge; each hides the drawing of the runs below it as on the screen.
std::array<int, CAnnotation::kKindCount> LayerOrder(bool dxf) {
  std::array<int, CAnnotation::kKindCount> order{};
  for (int kind = 0; kind < CAnnotation::kKindCount; ++kind) order[kind] = kind;
  if (dxf)
    std::rotate(order.begin(), order.begin() + CAnnotation::kPosition,
                order.begin() + CAnnotation::kPosition + 1);
  return order;
}

template <class Visit>
void WalkLayers(CAnnotationPainter& painter, const CDorneDoc& document,
                const CSceneDrawOptions& options, Visit visit) {
  for (const int kind : LayerOrder(options.dxf)) {
    if (!options.layers[static_cast<std::size_t>(kind)]) continue;
    painter.SelectKind(kind, nullptr);
    ForEachShownOfKind(document, kind, [&](CAnnotation& a) {
      if (StyledByLabel(kind)) painter.SelectKind(kind, &a);
      visit(a);
    });
  }
}

}  // namespace

void DrawAnnotationLayers(CDrawContext& dc, const CDorneDoc& document,
                          const CSceneDrawOptions& options) {
  CAnnotationPlaces* places = options.annotationPlaces;
  BeginPlaces(document.Annotations(), places);
  CAnnotationPainter painter(dc, document, options);
  if (places != nullptr) painter.KeepTextsIn(places->Texts());
  WalkLayers(painter, document, options, [&](CAnnotation& a) { painter.Draw(a, places); });
  EndPlaces(document.Annotations(), places);
}

namespace {

// Fewer labels than this are measured on one thread: the threads would not pay.
constexpr std::size_t kMinLabelsPerThread = 512;
// Labels differ in cost (a branch's dimension walks its branch) and threads in speed: the
// labels are cut into this many pieces a thread.
constexpr std::size_t kLabelPiecesPerThread = 4;

// The labels of one kind in the pass's order, each with the style of its kind or its own.
void PlaceKind(CAnnotationPainter& painter, int kind, std::span<CPlacedLabel> labels, bool onScreen,
               std::span<CLabelBox> boxes) {
  painter.SelectKind(kind, nullptr);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (StyledByLabel(kind)) painter.SelectKind(kind, labels[i].annotation);
    painter.PlaceForBands(labels[i], onScreen, boxes[i]);
  }
}

}  // namespace

void PlaceAnnotationLayers(CDrawContext& dc, const CDorneDoc& document,
                           const CSceneDrawOptions& options, CPlacedLabels& placed,
                           const CMeasurerMaker& measurers,
                           std::vector<CLabelTextExtents>* pieceTexts) {
  std::vector<CPlacedLabel>& labels = placed.labels;
  labels.clear();
  CAnnotationPlaces* places = options.annotationPlaces;
  BeginPlaces(document.Annotations(), places);
  // The pass's order, and where each kind's labels begin in it.
  std::array<std::size_t, CAnnotation::kKindCount + 1> starts{};
  for (int kind = 0; kind < CAnnotation::kKindCount; ++kind) {
    starts[static_cast<std::size_t>(kind)] = labels.size();
    if (!options.layers[static_cast<std::size_t>(kind)]) continue;
    ForEachShownOfKind(document, kind, [&](CAnnotation& a) {
      labels.emplace_back();
      labels.back().annotation = &a;
    });
  }
  starts.back() = labels.size();
  placed.kindStarts.assign(starts.begin(), starts.end());
  if (placed.boxes.size() < labels.size()) placed.boxes.resize(labels.size());
  const CDrawMapping logical = dc.Mapping();  // the painter sets the context's to pixels
  CAnnotationPainter painter(dc, document, options);
  if (places != nullptr) painter.KeepTextsIn(places->Texts());
  const bool onScreen = places != nullptr;
  const auto ofKind = [&](int kind) {
    const auto k = static_cast<std::size_t>(kind);
    return std::span<CPlacedLabel>(labels.data() + starts[k], starts[k + 1] - starts[k]);
  };
  const auto boxesOfKind = [&](int kind) {
    return std::span<CLabelBox>(placed.boxes.data() + starts[static_cast<std::size_t>(kind)],
                                ofKind(kind).size());
  };
  // The labels that may be measured on any thread, kind after kind, as one range: cut into
  // pieces that the threads take up as they come free, rather than kind by kind, each kind
  // waiting for its slowest thread and the kinds of few labels left to one.
  std::vector<int> anyThreadKinds;
  std::size_t anyThreadCount = 0;
  for (int kind = 0; kind < CAnnotation::kKindCount; ++kind) {
    if (!options.layers[static_cast<std::size_t>(kind)] || !MeasuredOnAnyThread(kind)) continue;
    anyThreadKinds.push_back(kind);
    anyThreadCount += ofKind(kind).size();
  }
  const std::size_t pieces =
      measurers
          ? CParallelChunks::PieceCount(anyThreadCount, kMinLabelsPerThread, kLabelPiecesPerThread)
          : 1;
  for (int kind = 0; kind < CAnnotation::kKindCount; ++kind) {
    if (!options.layers[static_cast<std::size_t>(kind)]) continue;
    if (pieces == 1 || !MeasuredOnAnyThread(kind))
      PlaceKind(painter, kind, ofKind(kind), onScreen, boxesOfKind(kind));
  }
  if (pieces > 1) {
    if (pieceTexts != nullptr && pieceTexts->size() < pieces) pieceTexts->resize(pieces);
    // Each piece measures with a context of its own, as the pass's would.
    CParallelChunks::Run(
        anyThreadCount, pieces, [&](std::size_t index, std::size_t from, std::size_t to) {
          CMeasuringDevice device;
          const std::unique_ptr<CFontMeasurer> measurer = measurers();
          CDrawContext own(device, *measurer, dc.DeviceSize());
          own.Mapping() = logical;
          CAnnotationPainter piece(own, document, options);
          if (pieceTexts != nullptr) piece.KeepTextsIn((*pieceTexts)[index]);
          std::size_t first = 0;  // of the kind in the range
          for (const int kind : anyThreadKinds) {
            const std::size_t count = ofKind(kind).size();
            const std::size_t begin = std::max(from, first);
            const std::size_t end = std::min(to, first + count);
            if (begin < end) {
              PlaceKind(piece, kind, ofKind(kind).subspan(begin - first, end - begin), onScreen,
                        boxesOfKind(kind).subspan(begin - first, end - begin));
            }
            first += count;
          }
        });
  }
  if (places == nullptr) return;
  for (CPlacedLabel& label : labels)
    if (label.measured) RecordPlace(*label.annotation, label.rect, label.logical, *places);
  EndPlaces(document.Annotations(), places);
}

void DrawPlacedAnnotations(CDrawContext& dc, const CDorneDoc& document,
                           const CSceneDrawOptions& options, const CPlacedLabels& placed,
                           std::int32_t top, std::int32_t bottom, const std::atomic<bool>* stop,
                           const std::vector<std::uint32_t>* reaching) {
  // How many labels are looked at between two looks at the stop flag.
  constexpr std::size_t kStopCheckEvery = 256;
  CAnnotationPainter painter(dc, document, options);
  const std::vector<CPlacedLabel>& labels = placed.labels;
  std::size_t looked = 0;
  std::size_t nextReaching = 0;  // in reaching
  for (int kind = 0; kind < CAnnotation::kKindCount; ++kind) {
    if (!options.layers[static_cast<std::size_t>(kind)]) continue;
    painter.SelectKind(kind, nullptr);
    const std::size_t end = placed.kindStarts[static_cast<std::size_t>(kind) + 1];
    std::size_t next = placed.kindStarts[static_cast<std::size_t>(kind)];
    while (true) {
      if (reaching != nullptr) {
        if (nextReaching == reaching->size() || (*reaching)[nextReaching] >= end) break;
        next = (*reaching)[nextReaching++];
      } else if (next == end) {
        break;
      }
      const std::size_t at = next++;
      if (stop != nullptr && looked++ % kStopCheckEvery == 0 &&
          stop->load(std::memory_order_relaxed))
        return;
      const CPlacedLabel& label = labels[at];
      if (!label.drawn || label.bottom < top || label.top >= bottom) continue;
      if (StyledByLabel(kind)) painter.SelectKind(kind, label.annotation);
      painter.DrawPlaced(label, placed.boxes[at], top, bottom);
    }
  }
}

void DrawAnnotationFeedback(CDrawContext& dc, const CDorneDoc& document,
                            const CAnnotation& annotation, const CSceneDrawOptions& options,
                            EAnnotationFeedback feedback, CPoint shift) {
  CAnnotationPainter painter(dc, document, options);
  painter.SelectKind(annotation.GetKind(), &annotation);
  painter.DrawFeedback(annotation, feedback == EAnnotationFeedback::kDrag ? shift : CPoint{});
}

std::optional<CRect> AnnotationLabelRect(CDrawContext& dc, const CDorneDoc& document,
                                         const CAnnotation& annotation,
                                         const CSceneDrawOptions& options) {
  CAnnotationPainter painter(dc, document, options);
  painter.SelectKind(annotation.GetKind(), &annotation);
  CPlacement place;
  const std::optional<CLabelBox> box = painter.Measure(annotation, place);
  if (!box) return std::nullopt;
  return box->rect;
}
