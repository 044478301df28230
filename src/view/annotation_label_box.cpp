/*
 * Works out the rectangle, text lines and optional picture of one annotation's label from its
 * kind: dimension-like kinds show their display text, bill-of-materials kinds a table built from a
 * run's grid or from the merged totals of all runs, picture kinds a decoded bitmap or else the
 * file name, and the remaining kinds their own split text. MeasureKind fills the box and returns
 * its size; MeasureAnnotation then anchors that size at the position according to the kind. Every
 * text width goes through CMeasuring, so the cached extents are used whenever a pass supplies
 * them.
 */
#include "view/annotation_label_box.h"

#include <algorithm>

#include "app/message_text.h"
#include "model/annotation/annotation_label.h"
#include "model/bom/bom_grid.h"
#include "model/bom/bom_totals.h"
#include "model/document/dorne_doc.h"
#include "model/run/run.h"
#include "view/annotation_bitmap.h"
#include "view/annotation_geometry.h"
#include "view/draw_context.h"
#include "view/scene_drawing.h"

namespace {

constexpr int kMsgBomItem = 31446;
constexpr int kMsgBomQuantity = 31456;
constexpr int kMsgBomReference = 31462;
constexpr std::array<int, 3> kBomFields = {22, 1, 23};
constexpr std::string_view kSectionSample = "QQQ - 0000A";
constexpr std::size_t kTitleMeasuringLines = 2;
constexpr int kFullScale = 100;

// Measures in the context's font, through the pass's known extents when there are any.
struct CMeasuring {
  const CDrawContext& dc;
  CLabelTextExtents* known;
  CSize Extent(std::string_view text) const {
    return known != nullptr ? known->Of(dc, text) : dc.GetTextExtent(text);
  }
  // The returned callable holds this CMeasuring by pointer, so it is only valid while the
  // CMeasuring it came from is alive, which covers the single MeasureLines call that uses it.
  CTextMeasure Measure() const {
    return [this](std::string_view text) { return Extent(text); };
  }
};

void AppendGridLines(const CBOMGrid& grid, std::vector<CLabelLine>& lines) {
  // Row 0 is skipped, because BomLines supplies the table's header line itself. A field with no
  // text becomes an empty cell, so every line has the same three cells.
  for (int row = 1; row < grid.GetLineCount(); ++row) {
    CLabelLine line;
    for (int field : kBomFields) line.push_back({grid.GetLineFieldText(row, field).value_or("")});
    lines.push_back(std::move(line));
  }
}

// The totals table lists the lines of every run merged by reference, as the total page
// of the bill of materials does.
void AppendTotalLines(const CDorneDoc& document, std::vector<CLabelLine>& lines) {
  const std::vector<CRun*> runs = document.GetRuns();
  if (runs.empty()) return;
  std::vector<CBOMTotalsPage> pages;
  for (const CRun* run : runs) pages.push_back({&run->GetBOM(), run->GetPartsState() != 0});
  CBOMGrid total;
  // The merged grid takes its column layout from the first run, which is why an empty run list
  // returns before reaching this point.
  total.CopyLayoutFrom(runs.front()->GetBOM());
  total.SetItemPrefix(StringText(kMsgTotalPageTitle));
  CBOMTotals().Compute(total, pages, false, false);
  AppendGridLines(total, lines);
}

std::vector<CLabelLine> BomLines(const CDorneDoc& document, const CAnnotation& annotation) {
  std::vector<CLabelLine> lines;
  lines.push_back(
      {{StringText(kMsgBomItem)}, {StringText(kMsgBomQuantity)}, {StringText(kMsgBomReference)}});
  if (const CRun* run = annotation.GetOwnerRun(); run != nullptr) {
    AppendGridLines(run->GetBOM(), lines);
  } else if (annotation.GetOwnerKind() == EAnnotationOwner::kTotalsPage) {
    AppendTotalLines(document, lines);
  }
  return lines;
}

void TakePicture(const CAnnotation& annotation, const CSceneDrawOptions& options, CLabelBox& box) {
  const std::optional<std::string> path =
      FindPictureFile(annotation.GetText(), options.documentFolder);
  // A missing file and an unreadable file both leave the picture empty. In either case the box is
  // flagged unusable and the caller shows the file name instead.
  const auto bytes = path ? ReadPictureFile(*path) : std::nullopt;
  if (bytes) box.picture = DecodeBitmap(*bytes);
  box.pictureUnusable = !box.picture;
}

CSize PictureSize(const CAnnotation& annotation, const CBitmapDesc& picture, double scale) {
  const auto* label =
      annotation.IsLabel() ? static_cast<const CAnnotationLabel*>(&annotation) : nullptr;
  const auto percent = [](std::uint32_t value) {
    // A percentage of 0 or one above 1000 counts as 100. For example, a width of 200 at 50 percent
    // and scale 1.5 gives 200*50/100*1.5 = 150, plus 2, which is 152.
    return value == 0 || value > 1000 ? kFullScale : static_cast<int>(value);
  };
  const int sx = label != nullptr ? percent(label->GetFontColor()) : kFullScale;
  const int sy = label != nullptr ? percent(label->GetBackground()) : kFullScale;
  return {static_cast<std::int32_t>(picture.width * sx / kFullScale * scale) + 2,
          static_cast<std::int32_t>(picture.height * sy / kFullScale * scale) + 2};
}

std::string PictureName(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

CSize MeasureLines(CLabelBox& box, const CMeasuring& measuring, CSize margins) {
  box.layout = MeasureLabelLines(box.lines, measuring.Measure(), margins);
  CSize size = box.layout.size;
  // Hidden lines still count toward the layout's width, but their heights are taken off the box.
  // For the title block, this means its first two lines set the width without adding to the
  // height.
  for (std::size_t i = 0; i < box.hiddenLines && i < box.layout.lineHeights.size(); ++i)
    size.cy -= box.layout.lineHeights[i];
  return size;
}

CSize MeasureKind(CLabelBox& box, const CMeasuring& dc, const CDorneDoc& document,
                  const CAnnotation& annotation, CSize margins, const CSceneDrawOptions& options) {
  switch (annotation.GetKind()) {
    case CAnnotation::kBranch:
    case CAnnotation::kDimension:
    case CAnnotation::kPosition:
    case CAnnotation::kDistance: {
      box.lines = {{{AnnotationDisplayText(annotation, document.GetUnits(), true)}}};
      return MeasureLines(box, dc, margins);
    }
    case CAnnotation::kBom:
      box.lines = BomLines(document, annotation);
      return MeasureLines(box, dc, margins);
    case CAnnotation::kImage: {
      TakePicture(annotation, options, box);
      if (box.picture) return PictureSize(annotation, *box.picture, options.annotationScale);
      box.lines = {{{PictureName(annotation.GetText())}}};
      return MeasureLines(box, dc, margins);
    }
    default: break;
  }
  box.lines = SplitLabelText(annotation.GetText());
  if (annotation.GetKind() == CAnnotation::kTitleBlock) box.hiddenLines = kTitleMeasuringLines;
  CSize size = MeasureLines(box, dc, margins);
  if (annotation.GetKind() == CAnnotation::kRunInfo) {
    const std::int32_t lineHeight = box.layout.lineHeights.empty() ? 0 : box.layout.lineHeights[0];
    // The info box is at least 240/17 line heights wide. For example, a 17-pixel line gives a
    // minimum of 240, then 4 margins are added on each axis.
    size.cx = std::max(size.cx, 80 * 3 * lineHeight / 17) + 4 * margins.cx;
    size.cy += 4 * margins.cy;
  } else if (annotation.GetKind() == CAnnotation::kSection) {
    // The section's square side is twice the width of the sample text, or the text width if that
    // is larger. The square sits below the text, so the height grows by that side.
    const std::int32_t side = 2 * dc.Extent(kSectionSample).cx;
    size.cx = std::max(size.cx, side);
    box.sectionSide = size.cx;
    size.cy += size.cx;
  }
  return size;
}

}  // namespace

CLabelBox MeasureAnnotation(CDrawContext& dc, const CDorneDoc& document,
                            const CAnnotation& annotation, CPoint position, CSize margins,
                            const CSceneDrawOptions& options, CLabelTextExtents* known) {
  CLabelBox box;
  const CSize size = MeasureKind(box, {dc, known}, document, annotation, margins, options);
  switch (annotation.GetKind()) {
    case CAnnotation::kBranch:
    case CAnnotation::kDimension:
    case CAnnotation::kPosition:
    case CAnnotation::kDistance:
      // The right and bottom edges are computed as left plus size, so odd sizes keep their exact
      // extent. For example, a width of 11 centred at x 100 gives left 95 and right 106.
      box.rect = {position.x - size.cx / 2, position.y - size.cy / 2,
                  position.x - size.cx / 2 + size.cx, position.y - size.cy / 2 + size.cy};
      break;
    case CAnnotation::kTitleBlock:
      box.rect = {position.x - size.cx, position.y - size.cy, position.x, position.y};
      break;
    default: box.rect = {position.x, position.y, position.x + size.cx, position.y + size.cy};
  }
  return box;
}
