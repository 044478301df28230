#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "grid/cell_text.h"
#include "grid/grid_cell.h"
#include "platform/block_pool.h"

// The text cell: a text with an optional own colour and font; its item data is the
// horizontal alignment (0 left, 1 centred, 2 right; any other value draws no text when
// fitted).
class CGridCellFormat final : public CGridCell,
                              public tvr::platform::CPooledBlocks<CGridCellFormat> {
 public:
  explicit CGridCellFormat(std::string_view text = {});

  // The cell as a text cell; null for any other cell or none. The text kind is this
  // class's alone, so the kind tells it without a run-time type search, which a bill of
  // materials would make for each of its hundreds of thousands of cells as it is read.
  static CGridCellFormat* Of(CGridCell* cell) {
    return cell != nullptr && cell->GetKind() == kText ? static_cast<CGridCellFormat*>(cell)
                                                       : nullptr;
  }
  static const CGridCellFormat* Of(const CGridCell* cell) {
    return cell != nullptr && cell->GetKind() == kText ? static_cast<const CGridCellFormat*>(cell)
                                                       : nullptr;
  }

  std::unique_ptr<CGridCell> Clone() const override;
  void Draw(CGridCanvas& canvas, int x, int y, const CGridTextStyle& style) const override;
  void DrawFitted(CGridCanvas& canvas, const CRect& rect,
                  const CGridTextStyle& style) const override;
  // The widest line by the sum of the line heights, lines cut at line feeds (an empty
  // text is one empty line), in the font the cell draws with.
  CSize Measure(const CGridTextMeasurer& measurer, const CGridTextStyle& style) const override;

  std::string_view GetText() const { return m_text.View(); }
  void SetText(std::string_view text) { m_text.Assign(text); }

  void SetTextColor(CColor color);
  bool HasTextColor() const { return m_own != nullptr && m_own->color.has_value(); }
  // Meaningful only when HasTextColor (black otherwise).
  CColor GetTextColor() const { return HasTextColor() ? *m_own->color : CColor(); }

  void SetFont(const CLogFont& font);
  bool HasFont() const { return m_own != nullptr && m_own->font.has_value(); }
  // The cell's own font; meaningful only when HasFont (a default font otherwise).
  const CLogFont& GetLogFont() const;

  // The font and colour the cell draws with, given the grid's. The own colour gives way
  // to a selection's highlight; the own font gives way while the style ignores own fonts.
  const CLogFont& DrawingFont(const CGridTextStyle& style) const;
  CColor DrawingColor(const CGridTextStyle& style) const;

 private:
  CGridCellFormat(const CGridCellFormat& other);

  // The font and colour few cells have of their own.
  struct COwnLook {
    std::optional<CLogFont> font;
    std::optional<CColor> color;
  };
  COwnLook& OwnLook();

  CCellText m_text;
  // Behind one pointer, so that a cell is a block of 40 bytes, not 72 (with the compact
  // text): a bill of materials holds thousands of cells and own looks are rare. The blocks
  // come from a pool of their size, without the heap's header on each.
  std::unique_ptr<COwnLook> m_own;
};
