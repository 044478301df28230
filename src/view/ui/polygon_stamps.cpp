/*
 * Draws small, opaque, plainly coloured polygons by copying pixels that Qt drew once for the same
 * shape. KeyOf turns a figure into a key made of its corner offsets and colours, and refuses
 * figures or tools that a stamp cannot reproduce. Find, FindKept and Draw look the key up in a
 * small recent-slot array, then in the shared library, then in the stamps' own map, and draw it
 * with Qt only when it is found in none of them. Stamp writes the pixels straight into the
 * picture's bits within the band. Take later moves the shapes drawn into a library, so later
 * playbacks can reuse them.
 */
#include "view/ui/polygon_stamps.h"

#include <QPainter>

#include <algorithm>

// Usable only with no pen, or with a cosmetic (width 0) pen that is solid, has a solid pattern and
// is fully opaque; any other pen returns usable as false.
CPolygonStamps::Tools CPolygonStamps::PenTools(const QPen& pen) {
  Tools tools;
  tools.hasPen = pen.style() != Qt::NoPen;
  if (tools.hasPen && (pen.style() != Qt::SolidLine || pen.widthF() != 0.0 ||
                       pen.brush().style() != Qt::SolidPattern || pen.color().alpha() != 255))
    return tools;
  tools.pen = tools.hasPen ? pen.color().rgba() : 0;
  tools.usable = true;
  return tools;
}

// Usable only with no brush, or with a solid, fully opaque brush that has no transform.
CPolygonStamps::Tools CPolygonStamps::BrushTools(const QBrush& brush) {
  Tools tools;
  tools.hasBrush = brush.style() != Qt::NoBrush;
  if (tools.hasBrush && (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255 ||
                         !brush.transform().isIdentity()))
    return tools;
  tools.brush = tools.hasBrush ? brush.color().rgba() : 0;
  tools.usable = true;
  return tools;
}

std::optional<CPolygonStamps::Key> CPolygonStamps::KeyOf(std::span<const QPoint> points,
                                                         const Tools& tools, QPoint& origin) {
  // Takes 2 to kMaxCorners corners; the corner count goes into the key.
  if (!tools.usable || points.size() < 2 || points.size() > kMaxCorners) return std::nullopt;
  // The corners are packed as they come, a byte each, and their least x and y taken off
  // every byte at once afterwards: the carries between bytes cancel out in the words'
  // wrapping arithmetic, since every offset left fits its byte. One pass over the corners.
  int left = points[0].x(), right = left, top = points[0].y(), bottom = top;
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const QPoint& p = points[i];
    left = std::min(left, p.x());
    right = std::max(right, p.x());
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
    const std::uint64_t corner =
        static_cast<std::uint64_t>(p.x()) + (static_cast<std::uint64_t>(p.y()) << 4u);
    // Corner i fills byte i: x in the low nibble and y from bit 4 upward. Before the subtraction a
    // byte can overflow into the next one.
    packed += corner << (8u * i);
  }
  // Every offset must fit in four bits. A span of 16 or more is refused.
  if (right - left >= kMaxSide || bottom - top >= kMaxSide) return std::nullopt;
  origin = QPoint(left, top);
  const std::uint64_t everyCornersByte =
      0x0101010101010101ull >> (8u * (kMaxCorners - points.size()));
  const std::uint64_t least =
      static_cast<std::uint64_t>(left) + (static_cast<std::uint64_t>(top) << 4u);
  Key key;
  // Example: with corners (10,20) and (12,25), the least is (10,20) and the second byte becomes
  // offsets (2,5), that is 0x52.
  key.corners = packed - least * everyCornersByte;
  // Masking drops the alpha, which the tools checks already forced to 255, so two opaque colours
  // that differ only in alpha cannot occur.
  key.tools = (std::uint64_t{tools.pen} & 0xFFFFFFu) |
              ((std::uint64_t{tools.brush} & 0xFFFFFFu) << 24u) |
              (std::uint64_t{tools.hasPen} << 48u) | (std::uint64_t{tools.hasBrush} << 49u) |
              (std::uint64_t{points.size()} << 50u);
  return key;
}

CPolygonStamps::Pixels CPolygonStamps::Draw(const Key& key, const QPen& pen, const QBrush& brush) {
  // 16 + 1 + 2 * 4 = 25 pixels square, with the shape drawn 4 pixels in from the corner.
  const int side = kMaxSide + 1 + 2 * kMargin;
  QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  {
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(key.HasPen() ? pen : QPen(Qt::NoPen));
    painter.setBrush(key.HasBrush() ? brush : QBrush(Qt::NoBrush));
    std::array<QPoint, kMaxCorners> corners{};
    for (std::size_t i = 0; i < key.Count(); ++i)
      corners[i] = key.Corner(i) + QPoint(kMargin, kMargin);
    painter.drawPolygon(corners.data(), static_cast<int>(key.Count()), Qt::OddEvenFill);
  }
  Pixels made;
  made.usable = true;
  for (int y = 0; y < side; ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < side; ++x) {
      const int alpha = qAlpha(row[x]);
      if (alpha == 0) continue;
      // A pixel at the picture's edge may have been cut off there.
      const bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
      // Returns an unusable Pixels. It is still stored under its key, so Qt does not draw the same
      // refused shape again; the painter draws it each time instead.
      if (alpha != 255 || edge) return {};
      // Offsets are relative to the figure's least x and y, so they run from -kMargin to side - 1
      // - kMargin.
      made.pixels.push_back({x - kMargin, y - kMargin, row[x]});
    }
  }
  return made;
}

const CPolygonStamps::Pixels& CPolygonStamps::FindKept(const Key& key, const QPen& pen,
                                                       const QBrush& brush) {
  // The library is only read from here. New shapes go into the stamps' own map.
  if (m_library != nullptr) {
    const auto kept = m_library->m_shapes.find(key);
    if (kept != m_library->m_shapes.end()) return kept->second;
  }
  auto found = m_shapes.find(key);
  // The reference stays good while other shapes are added, since an unordered_map does not move
  // its elements on insert; Find's recent slots depend on this.
  if (found == m_shapes.end()) found = m_shapes.emplace(key, Draw(key, pen, brush)).first;
  return found->second;
}

bool CPolygonStamps::Stamp(std::span<const QPoint> points, const Tools& tools, const QPen& pen,
                           const QBrush& brush, const QRect& band) {
  QPoint origin;
  const std::optional<Key> key = KeyOf(points, tools, origin);
  if (!key) return false;
  // Near the picture's edges Qt's own clipping decides.
  if (origin.x() < kMargin || origin.y() < kMargin || origin.x() + kMaxSide + kMargin >= m_width ||
      origin.y() + kMaxSide + kMargin >= m_height)
    return false;
  const Pixels& stamp = Find(*key, pen, brush);
  if (!stamp.usable) return false;
  const int top = band.isNull() ? 0 : band.top();
  const int bottom = band.isNull() ? m_height - 1 : band.bottom();
  for (const Pixel& pixel : stamp.pixels) {
    const int y = origin.y() + pixel.dy;
    // Rows outside the band are skipped. A null band covers every row of the picture.
    if (y < top || y > bottom) continue;
    auto* row = reinterpret_cast<QRgb*>(m_bits + y * m_bytesPerLine);
    // The stored premultiplied value replaces the pixel outright. This is valid because every
    // stored pixel is opaque.
    row[origin.x() + pixel.dx] = pixel.colour;
  }
  return true;
}

void CPolygonStamps::CLibrary::Take(CPolygonStamps& stamps) {
  // Clears the library when adding every drawn shape could take it past kMaxShapes, so its size
  // never exceeds that limit.
  if (m_shapes.size() + stamps.m_shapes.size() > kMaxShapes) m_shapes.clear();
  // merge moves only keys the library lacks. Any left over are cleared on the next line.
  m_shapes.merge(stamps.m_shapes);
  stamps.m_shapes.clear();
  // The shapes met last now lie in the library, which may let them go.
  stamps.m_recent = {};
}
