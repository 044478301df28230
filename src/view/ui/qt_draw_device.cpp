/*
 * Maps a device-independent drawing interface onto Qt through the output m_out, which wraps either
 * a painter or a recording. Logical coordinates go through the draw context's mapping, and pens,
 * brushes, hatches, patterns and text formats are converted to Qt's equivalents. Pens and solid
 * brushes are cached under packed keys, and the pen and brush in use are recorded in m_pen and
 * m_brush, so a figure whose tools have not changed sets none. Anything that changes m_out's pen
 * or brush outside this route calls ForgetTools. When the clip has a single hole, the hole's
 * pixels on a 32-bit raster image can be kept and put back later instead of clipping; they are
 * restored before the clip changes again and in the destructor.
 */
#include "view/ui/qt_draw_device.h"

#include <QFontMetrics>
#include <QImage>
#include <QPaintEngine>
#include <QPolygon>
#include <QRegion>

#include <algorithm>
#include <array>

#include "grid/ui/grid_qt_convert.h"
#include "view/draw_context.h"
#include "view/point_mapping.h"

namespace {

using tvr::grid::ToQColor;

// Red takes bits 0-7, green 8-15 and blue 16-23: (1,2,3) gives 0x030201.
std::uint32_t ColourKey(CColor colour) {
  return colour.red | (colour.green << 8u) | (colour.blue << 16u);
}

// Of a kept pen: above a line pen's colour and style (KeptPen).
constexpr std::uint64_t kTextPenKey = std::uint64_t{1} << 31u;

QPoint ToQPoint(const CDrawContext& dc, CPoint logical) {
  const CPoint device = dc.ToDevice(logical);
  return {device.x, device.y};
}

// The polygon is sized first, and the mapping then writes each point in place.
QPolygon ToQPolygon(const CDrawContext& dc, std::span<const CPoint> points) {
  QPolygon polygon(static_cast<qsizetype>(points.size()));
  CPointMapping(dc.Mapping()).MapInto(points, polygon.data());
  return polygon;
}

Qt::PenStyle ToQtPenStyle(PenStyle style) {
  switch (style) {
    case PenStyle::Solid: return Qt::SolidLine;
    case PenStyle::Dot: return Qt::DotLine;
    case PenStyle::DashDot: return Qt::DashDotLine;
    case PenStyle::DashDotDot: return Qt::DashDotDotLine;
    case PenStyle::Null: return Qt::NoPen;
  }
  // Any value not listed above becomes a solid line.
  return Qt::SolidLine;
}

Qt::BrushStyle ToQtHatch(HatchStyle hatch) {
  switch (hatch) {
    case HatchStyle::Horizontal: return Qt::HorPattern;
    case HatchStyle::Vertical: return Qt::VerPattern;
    case HatchStyle::ForwardDiagonal: return Qt::FDiagPattern;
    case HatchStyle::BackwardDiagonal: return Qt::BDiagPattern;
    case HatchStyle::Cross: return Qt::CrossPattern;
    case HatchStyle::DiagonalCross: return Qt::DiagCrossPattern;
  }
  return Qt::SolidPattern;
}

// Each pattern byte is one row, with bit 7 at the left. A set bit takes the background colour and
// a clear bit the text colour: row 0x80 puts the background colour at x 0 only.
QBrush PatternBrush(const CDrawContext& dc) {
  QImage image(8, 8, QImage::Format_RGB32);
  const QRgb zero = ToQColor(dc.State().textColor).rgb();
  const QRgb one = ToQColor(dc.State().backgroundColor).rgb();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x)
      image.setPixel(x, y, (dc.Brush().pattern[y] >> (7 - x)) & 1 ? one : zero);
  }
  return QBrush(image);
}

QBrush ToQBrush(const CDrawContext& dc) {
  const CBrush& brush = dc.Brush();
  switch (brush.style) {
    case BrushStyle::Solid: return QBrush(ToQColor(brush.color));
    case BrushStyle::Hatched: return QBrush(ToQColor(brush.color), ToQtHatch(brush.hatch));
    case BrushStyle::Pattern: return PatternBrush(dc);
    case BrushStyle::Null: break;
  }
  return Qt::NoBrush;
}

// Centre takes priority over right and vertical centre over bottom; with no flags the text is
// placed at the top left. kCenter | kBottom gives AlignHCenter | AlignBottom.
int QtTextFlags(unsigned format) {
  int flags = Qt::AlignLeft;
  if (format & text_format::kCenter) {
    flags = Qt::AlignHCenter;
  } else if (format & text_format::kRight) {
    flags = Qt::AlignRight;
  }
  if (format & text_format::kVerticalCenter) {
    flags |= Qt::AlignVCenter;
  } else if (format & text_format::kBottom) {
    flags |= Qt::AlignBottom;
  } else {
    flags |= Qt::AlignTop;
  }
  if (format & text_format::kSingleLine) flags |= Qt::TextSingleLine;
  if (format & text_format::kWordBreak) flags |= Qt::TextWordWrap;
  if (format & text_format::kNoClip) flags |= Qt::TextDontClip;
  return flags;
}

}  // namespace

// Delegates first, so the painter's state is saved and the render hints are set before the band's
// clip is applied.
CQtDrawDevice::CQtDrawDevice(QPainter& painter, const QRect& band) : CQtDrawDevice(painter) {
  m_band = band;
  m_painter->setClipRect(band);
  m_out.KeepWithinBand(band);
}

CQtDrawDevice::CQtDrawDevice(QPainter& painter)
    : CDrawDevice(false),
      m_painter(&painter),
      m_direct(std::make_unique<CQtPaintRecording>(painter)),
      m_out(*m_direct) {
  // Paired with the restore in the destructor, so the caller's painter state comes back.
  m_painter->save();
  m_painter->setRenderHint(QPainter::Antialiasing, false);
  m_painter->setRenderHint(QPainter::TextAntialiasing, true);
}

// Has no painter, so the destructor restores nothing and CutOutByKeeping always declines.
CQtDrawDevice::CQtDrawDevice(CQtPaintRecording& recording) : CDrawDevice(false), m_out(recording) {}

CQtDrawDevice::~CQtDrawDevice() {
  // Kept pixels go back before the painter is restored, while the painter's device is still the
  // image.
  PutBackKeptPixels();
  if (m_painter != nullptr) m_painter->restore();
}

inline void CQtDrawDevice::UsePen(const CDrawContext& dc) {
  // A hairline pen already in use, as nearly every face's is, is recognised here without a
  // call: the call saved and restored more registers than the comparison takes.
  const CPen& pen = dc.Pen();
  // The fast path covers only hairlines, whose device width is 0 without going through the
  // mapping. Every other width goes to ChangePen, which compares the mapped width.
  if (pen.width == 0 && m_pen && m_pen->pen == pen && m_pen->width == 0 &&
      m_pen->op == dc.State().rasterOp)
    return;
  ChangePen(dc);
}

void CQtDrawDevice::ChangePen(const CDrawContext& dc) {
  const CPen& pen = dc.Pen();
  // A nonzero width is mapped to the device and kept at 1 or more, so a thin pen does not turn
  // into a hairline.
  const int width = pen.width == 0 ? 0 : std::max(1, dc.Mapping().SizeToDevice({pen.width, 0}).cx);
  const RasterOp op = dc.State().rasterOp;
  // Compared in place, as the brush is: nearly every figure keeps the pen in use.
  if (m_pen && m_pen->pen == pen && m_pen->width == width && m_pen->op == op) return;
  // Colour in bits 0-23, style from bit 24 and width from bit 32.
  const std::uint64_t key = ColourKey(pen.color) |
                            std::uint64_t{static_cast<std::uint32_t>(pen.style)} << 24u |
                            std::uint64_t{static_cast<std::uint32_t>(width)} << 32u;
  // make is called only the first time a key is seen; after that the kept pen is reused.
  m_out.SetPen(KeptPen(key, [&] {
    return QPen(ToQColor(pen.color), width, ToQtPenStyle(pen.style), Qt::FlatCap, Qt::MiterJoin);
  }));
  m_out.SetCompositionMode(op == RasterOp::NotXorPen ? QPainter::RasterOp_NotSourceXorDestination
                                                     : QPainter::CompositionMode_SourceOver);
  m_pen = CPenInUse{pen, width, op};
}

template <typename Make>
const QPen& CQtDrawDevice::KeptPen(std::uint64_t key, Make make) {
  auto found = m_pens.find(key);
  if (found == m_pens.end()) found = m_pens.emplace(key, make()).first;
  return found->second;
}

const QBrush& CQtDrawDevice::SolidBrush(CColor colour) {
  const std::uint32_t key = ColourKey(colour);
  auto found = m_solidBrushes.find(key);
  if (found == m_solidBrushes.end()) found = m_solidBrushes.emplace(key, ToQColor(colour)).first;
  return found->second;
}

// Called after text or images change m_out's pen or brush, so that the next figure sets both
// again.
void CQtDrawDevice::ForgetTools() {
  m_pen.reset();
  m_brush.reset();
}

template <typename Draw>
void CQtDrawDevice::FillAndOutline(const CDrawContext& dc, Draw draw) {
  UsePen(dc);
  const CBrush& brush = dc.Brush();
  // Hatches and patterns leave the gaps to the background colour in opaque mode.
  if (brush.style == BrushStyle::Hatched && dc.State().backgroundMode == BackgroundMode::Opaque) {
    // The first draw fills with the background colour and no outline. m_brush is then reset, so
    // the hatch brush is set below and the figure is drawn a second time.
    const QPen pen = m_out.Pen();
    m_out.SetPen(QPen(Qt::NoPen));
    m_out.SetBrush(QBrush(ToQColor(dc.State().backgroundColor)));
    draw();
    m_out.SetPen(pen);
    m_brush.reset();
  }
  // Compared in place: nearly every figure keeps the brush in use, and a copy of the
  // context's brush and colours made only to be compared cost more than the comparison.
  const CDrawState& state = dc.State();
  // The text and background colours are compared as well, because pattern brushes are built from
  // them.
  if (!m_brush || m_brush->brush != brush || m_brush->textColor != state.textColor ||
      m_brush->backgroundColor != state.backgroundColor) {
    // Faces take turns between a few shades: each is made and kept once, known by its colour.
    if (brush.style == BrushStyle::Solid) {
      const std::uint32_t name = ColourKey(brush.color);
      // When the output has no brush under that name yet, the kept solid brush is passed along
      // with the name.
      if (!m_out.SetNamedBrush(name)) m_out.SetNamedBrush(SolidBrush(brush.color), name);
    } else {
      m_out.SetBrush(ToQBrush(dc));
    }
    m_brush = CBrushInUse{brush, state.textColor, state.backgroundColor};
  }
  draw();
}

QRect CQtDrawDevice::DeviceBox(const CDrawContext& dc, const CRect& rect) const {
  const QPoint a = ToQPoint(dc, {rect.left, rect.top});
  const QPoint b = ToQPoint(dc, {rect.right, rect.bottom});
  // The right and bottom edges are outside the figure, as on Windows.
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

void CQtDrawDevice::Line(const CDrawContext& dc, CPoint from, CPoint to) {
  UsePen(dc);
  m_out.DrawLine(ToQPoint(dc, from), ToQPoint(dc, to));
}

void CQtDrawDevice::Polyline(const CDrawContext& dc, std::span<const CPoint> points) {
  UsePen(dc);
  const QPolygon polygon = ToQPolygon(dc, points);
  m_out.DrawPolyline(std::span<const QPoint>(polygon.constData(), polygon.size()));
}

void CQtDrawDevice::Polygon(const CDrawContext& dc, std::span<const CPoint> points) {
  const CPointMapping& mapping = PointMapping(dc);
  // A face's few points go on the stack, where writing them cannot touch the mapping, which
  // is then read once rather than for every point.
  if (points.size() <= kFewPoints) {
    std::array<QPoint, kFewPoints> few;
    mapping.MapInto(points, few.data());
    const std::span<const QPoint> mapped(few.data(), points.size());
    return FillAndOutline(dc, [&] { m_out.DrawPolygon(mapped); });
  }
  // m_polygon is reused from figure to figure, so larger polygons do not allocate each time.
  m_polygon.resize(points.size());
  // Copied: the vector's points could lie where the kept mapping does, as far as the
  // compiler knows, which would read it again for every point.
  const CPointMapping local = mapping;
  local.MapInto(points, m_polygon.data());
  FillAndOutline(
      dc, [&] { m_out.DrawPolygon(std::span<const QPoint>(m_polygon.data(), m_polygon.size())); });
}

void CQtDrawDevice::Rectangle(const CDrawContext& dc, const CRect& rect) {
  const QRect box = DeviceBox(dc, rect);
  // A drawn QRect's outline reaches one pixel past right() and bottom(), so shrinking by one makes
  // it end on the box's last pixel.
  FillAndOutline(dc, [&] { m_out.DrawRect(box.adjusted(0, 0, -1, -1)); });
}

void CQtDrawDevice::Ellipse(const CDrawContext& dc, const CRect& rect) {
  const QRect box = DeviceBox(dc, rect);
  FillAndOutline(dc, [&] { m_out.DrawEllipse(box.adjusted(0, 0, -1, -1)); });
}

void CQtDrawDevice::UseTextStyle(const CDrawContext& dc) {
  // The text pen replaces the line pen, and raster-op pens must not apply to text, so the tools
  // are forgotten and SourceOver is set.
  ForgetTools();
  m_out.SetCompositionMode(QPainter::CompositionMode_SourceOver);
  // Labels come by the thousand in a few fonts: a font is made only when it changes.
  const CLogFont font = dc.DeviceFont();
  // A new Qt font is made only when the device font differs from the last one set.
  if (!m_textFont || !(*m_textFont == font)) {
    m_out.SetFont(tvr::grid::ToQFont(font));
    m_textFont = font;
  }
  const CColor ink = dc.State().textColor;
  m_out.SetPen(KeptPen(ColourKey(ink) | kTextPenKey, [&] { return QPen(ToQColor(ink)); }));
  const bool opaque = dc.State().backgroundMode == BackgroundMode::Opaque;
  m_out.SetBackgroundMode(opaque ? Qt::OpaqueMode : Qt::TransparentMode);
  m_out.SetBackground(ToQColor(dc.State().backgroundColor));
}

void CQtDrawDevice::Text(const CDrawContext& dc, std::string_view text, const CRect& rect,
                         unsigned format) {
  UseTextStyle(dc);
  const QPoint a = ToQPoint(dc, {rect.left, rect.top});
  const QPoint b = ToQPoint(dc, {rect.right, rect.bottom});
  const QRect box(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
  // The box includes both mapped corners, so removing one from its size excludes the right and
  // bottom edges. Mapped corners (0,0) and (100,20) give a QRectF 100 wide and 20 high.
  m_out.DrawText(QRectF(box.x(), box.y(), box.width() - 1, box.height() - 1), QtTextFlags(format),
                 tvr::grid::ToQString(text));
}

void CQtDrawDevice::TextOut(const CDrawContext& dc, CPoint point, std::string_view text) {
  UseTextStyle(dc);
  const QString qtext = tvr::grid::ToQString(text);
  const QFontMetrics metrics(m_out.Font());
  QPoint at = ToQPoint(dc, point);
  const unsigned align = dc.State().textAlign;
  const int width = metrics.horizontalAdvance(qtext);
  // Qt places text by its baseline and left edge. Centre shifts left by half the advance, so a
  // width of 41 moves 20 pixels, and right shifts by the whole width.
  if ((align & text_align::kHorizontalMask) == text_align::kCenter) {
    at.rx() -= width / 2;
  } else if ((align & text_align::kHorizontalMask) == text_align::kRight) {
    at.rx() -= width;
  }
  // Top alignment moves the baseline down by the ascent and bottom moves it up by the descent.
  // Baseline alignment leaves the point where it is.
  if ((align & text_align::kVerticalMask) == text_align::kTop) {
    at.ry() += metrics.ascent();
  } else if ((align & text_align::kVerticalMask) == text_align::kBottom) {
    at.ry() -= metrics.descent();
  }
  m_out.DrawText(at, qtext);
}

// The rect is ignored; the whole clip is rebuilt from the context's state, which already lists the
// excluded rects.
void CQtDrawDevice::ExcludeClip(const CDrawContext& dc, const CRect&) { ClipChanged(dc); }

void CQtDrawDevice::ClipChanged(const CDrawContext& dc) {
  // A hole from the previous clip is filled back in before a new clip is set.
  PutBackKeptPixels();
  const CDrawState& state = dc.State();
  if (!state.clip && state.excluded.empty()) {
    m_out.SetClipping(false);
    return;
  }
  // With no clip rectangle, the whole device is used.
  const CRect whole = state.clip.value_or(CRect{0, 0, dc.DeviceSize().cx, dc.DeviceSize().cy});
  // Only a single hole is handled by keeping pixels. Several holes are cut out of a QRegion.
  if (state.excluded.size() == 1 && CutOutByKeeping(dc, whole, state.excluded.front())) return;
  QRegion region(whole.left, whole.top, whole.Width(), whole.Height());
  for (const CRect& rect : state.excluded)
    region -= QRegion(rect.left, rect.top, rect.Width(), rect.Height());
  m_out.SetClipRegion(region);
}

bool CQtDrawDevice::CutOutByKeeping(const CDrawContext& dc, const CRect& whole, const CRect& cut) {
  // Keeping pixels requires device coordinates to address the image's pixels directly: a painter
  // on a QImage, the raster engine, no world transform, 32 bits per pixel and a pixel ratio of 1.
  if (m_painter == nullptr || m_painter->device()->devType() != QInternal::Image ||
      m_painter->paintEngine()->type() != QPaintEngine::Raster ||
      (m_painter->worldMatrixEnabled() && !m_painter->worldTransform().isIdentity()))
    return false;
  const auto* image = static_cast<const QImage*>(m_painter->device());
  if (image->depth() != 32 || image->devicePixelRatio() != 1.0) return false;
  // Lines are cut short where they leave the clip's bounds, which may move the pixels of
  // what is left of them: a hole strictly inside keeps the bounds those of the whole.
  if (!(whole.left < cut.left && cut.right < whole.right && whole.top < cut.top &&
        cut.bottom < whole.bottom))
    return false;
  QRect kept(cut.left, cut.top, cut.Width(), cut.Height());
  // Only the part of the hole inside the band is kept, since the painter cannot draw outside the
  // band.
  if (!m_band.isNull()) kept &= m_band;
  m_kept.Keep(*image, kept);
  const QRect bounds(whole.left, whole.top, whole.Width(), whole.Height());
  // When the bounds are the whole image and there is no explicit clip, clipping is turned off.
  if (dc.State().clip || bounds != image->rect()) {
    m_out.SetClipRegion(QRegion(bounds));
  } else {
    m_out.SetClipping(false);
  }
  return true;
}

void CQtDrawDevice::PutBackKeptPixels() {
  // m_kept can hold pixels only after CutOutByKeeping has checked m_painter and its image, so the
  // cast reads that same image.
  if (!m_kept.IsEmpty()) m_kept.PutBack(*static_cast<const QImage*>(m_painter->device()));
}

void CQtDrawDevice::Pixel(const CDrawContext& dc, CPoint point, CColor color) {
  const QPoint at = ToQPoint(dc, point);
  m_out.FillPixel(at, ToQColor(color));
}

void CQtDrawDevice::Bitmap(const CDrawContext& dc, const CRect& rect, const CBitmapDesc& bitmap) {
  const QRect box = DeviceBox(dc, rect);
  const QImage image = tvr::grid::ToQImage(bitmap);
  // The image replaces m_out's drawing state, so the next figure must set its pen and brush again.
  ForgetTools();
  m_out.SetCompositionMode(QPainter::CompositionMode_SourceOver);
  if (!image.isNull()) {
    m_out.DrawImage(box, image);
    return;
  }
  // An image that could not be converted is drawn as a red box with both diagonals.
  m_out.SetPen(QPen(Qt::red, 0));
  m_out.SetBrush(Qt::NoBrush);
  m_out.DrawRect(box);
  m_out.DrawLine(box.topLeft(), box.bottomRight());
  m_out.DrawLine(box.topRight(), box.bottomLeft());
}
