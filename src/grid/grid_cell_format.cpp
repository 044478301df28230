/*
 * The text cell's out-of-line members: a copy gets its own copy of the own look, and drawing and
 * measuring take their font and colour from DrawingFont and DrawingColor. Setting a colour or font
 * creates the own look only on first use, so cells without one keep a null pointer.
 */
#include "grid/grid_cell_format.h"

#include <algorithm>

CGridCellFormat::CGridCellFormat(std::string_view text) : CGridCell(kText), m_text(text) {}

// The own look is copied into a new block, so changing a clone's colour or font leaves the
// original unchanged.
CGridCellFormat::CGridCellFormat(const CGridCellFormat& other)
    : CGridCell(other),
      m_text(other.m_text),
      m_own(other.m_own ? std::make_unique<COwnLook>(*other.m_own) : nullptr) {}

std::unique_ptr<CGridCell> CGridCellFormat::Clone() const {
  return std::unique_ptr<CGridCell>(new CGridCellFormat(*this));
}

void CGridCellFormat::Draw(CGridCanvas& canvas, int x, int y, const CGridTextStyle& style) const {
  canvas.DrawText(x, y, GetText(), DrawingFont(style), DrawingColor(style));
}

void CGridCellFormat::DrawFitted(CGridCanvas& canvas, const CRect& rect,
                                 const CGridTextStyle& style) const {
  const unsigned alignment = GetItemData();
  if (alignment > 2) return;
  canvas.DrawTextInRect(rect, GetText(), static_cast<int>(alignment), DrawingFont(style),
                        DrawingColor(style));
}

CSize CGridCellFormat::Measure(const CGridTextMeasurer& measurer,
                               const CGridTextStyle& style) const {
  const CLogFont& font = DrawingFont(style);
  CSize total;
  std::string_view rest = GetText();
  // A trailing line feed adds one more empty line: "ab\n" measures "ab" and then "", whose height
  // adds to the total.
  while (true) {
    const std::size_t feed = rest.find('\n');
    const CSize line = measurer.MeasureLine(font, rest.substr(0, feed));
    total.cx = std::max(total.cx, line.cx);
    total.cy += line.cy;
    if (feed == std::string_view::npos) break;
    rest.remove_prefix(feed + 1);
  }
  return total;
}

CGridCellFormat::COwnLook& CGridCellFormat::OwnLook() {
  if (!m_own) m_own = std::make_unique<COwnLook>();
  return *m_own;
}

void CGridCellFormat::SetTextColor(CColor color) { OwnLook().color = color; }

void CGridCellFormat::SetFont(const CLogFont& font) { OwnLook().font = font; }

const CLogFont& CGridCellFormat::GetLogFont() const {
  // A static default, so the returned reference stays valid even when the cell has no font.
  static const CLogFont kNone;
  return HasFont() ? *m_own->font : kNone;
}

const CLogFont& CGridCellFormat::DrawingFont(const CGridTextStyle& style) const {
  return HasFont() && !style.ignoreOwnFonts ? *m_own->font : style.font;
}

CColor CGridCellFormat::DrawingColor(const CGridTextStyle& style) const {
  return HasTextColor() && !style.selected ? *m_own->color : style.color;
}
