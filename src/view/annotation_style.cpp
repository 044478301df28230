/*
 * Turns an annotation kind into its drawing style and DXF layer, then selects both into a draw
 * context. AnnotationStyleOf picks a slot's style, with fixed or per-label exceptions and a
 * fallback font. SelectAnnotationStyle scales the points to device pixels, applies the colours and
 * fill, and returns the label margins.
 */
#include "view/annotation_style.h"

#include <algorithm>
#include <cmath>

#include "model/annotation/annotation_label.h"
#include "platform/text_conversions.h"
#include "view/draw_context.h"

namespace {

constexpr int kScreenDotsPerInch = 96;
constexpr int kPointsPerInch = 72;
constexpr int kMarginFraction = 30;
constexpr std::int32_t kMaxPoints = 500;
constexpr CColor kBlack{0, 0, 0};
constexpr CColor kWhite{255, 255, 255};
constexpr CColor kPictureNameColour{255, 0, 0};

constexpr std::array<CAnnotationDxfLayer, 10> kLayers{{{"DIMS1", 7},
                                                       {"DIMS2", 5},
                                                       {"POS", 3},
                                                       {"BOM", 3},
                                                       {"INFO", 2},
                                                       {"SECTION", 2},
                                                       {"TEXT", 7},
                                                       {"IMAGE", 7},
                                                       {"CART", 2},
                                                       {"DIMS3", 7}}};

bool UsableFont(const CLogFont& font) {
  // A font is usable only when it has a face name and a height from 1 to 500 points.
  return !font.faceName.empty() && font.height > 0 && font.height <= kMaxPoints;
}

CAnnotationStyle FromSlot(const CLabelStyle& slot) {
  CAnnotationStyle style{slot.font, slot.fontColor, slot.background, slot.opaque};
  if (!UsableFont(style.font)) style.font = TextToLogFont("Arial,9,0");
  return style;
}

const CLabelStyle& Slot(const CLabelSlots& slots, int kind) {
  // The kind is clamped into the slot range, so a kind below 0 uses the first slot and a kind past
  // the end uses the last slot.
  return slots[static_cast<std::size_t>(std::clamp(kind, 0, int(kLabelStyleCount) - 1))];
}

}  // namespace

CAnnotationStyle AnnotationStyleOf(int kind, const CAnnotationLabel* label,
                                   const CLabelSlots& slots) {
  if (kind == CAnnotation::kImage) {
    CAnnotationStyle style;
    style.font = TextToLogFont("Arial,10,0");
    style.fontColor = kPictureNameColour;
    return style;
  }
  if (kind == CAnnotation::kDistance) {
    CAnnotationStyle style = FromSlot(Slot(slots, CAnnotation::kBranch));
    style.fontColor = Slot(slots, CAnnotation::kDistance).fontColor;
    return style;
  }
  CAnnotationStyle style = FromSlot(Slot(slots, kind));
  if (kind != CAnnotation::kText || label == nullptr) return style;
  const CLogFont font = label->GetFont();
  if (UsableFont(font)) style.font = font;
  style.fontColor = CColor::FromColorRef(label->GetFontColor());
  style.background = CColor::FromColorRef(label->GetBackground());
  // Only the low byte of the stored opaque value decides whether the box is filled.
  style.opaque = (label->GetOpaque() & 0xFFu) != 0;
  return style;
}

CAnnotationDxfLayer AnnotationLayerOf(int kind) {
  // Any kind without a table entry gets layer "0" with colour number 7.
  if (kind < 0 || kind >= static_cast<int>(kLayers.size())) return {"0", 7};
  return kLayers[static_cast<std::size_t>(kind)];
}

CSize SelectAnnotationStyle(CDrawContext& dc, const CAnnotationStyle& style, int kind,
                            bool monochrome, double scale) {
  CLogFont font = style.font;
  font.height = std::max<std::int32_t>(
      1, static_cast<std::int32_t>(font.height * kScreenDotsPerInch * scale / kPointsPerInch));
  dc.SelectFont(font);
  const CColor ink = monochrome ? kBlack : style.fontColor;
  const CColor paper = monochrome ? kWhite : style.background;
  dc.SetTextColor(ink);
  // Text is always drawn transparently; an opaque box gets its fill from the brush instead.
  dc.SetBackgroundMode(BackgroundMode::Transparent);
  dc.SelectPen(CPen{PenStyle::Solid, 0, ink});
  dc.SelectBrush(style.opaque ? CBrush::Solid(paper) : CBrush::Null());
  const CAnnotationDxfLayer layer = AnnotationLayerOf(kind);
  dc.SetLayer(layer.name, layer.color);
  const auto margin = std::max<std::int32_t>(
      1, static_cast<std::int32_t>(kScreenDotsPerInch * scale / kMarginFraction));
  return {margin, margin};
}
