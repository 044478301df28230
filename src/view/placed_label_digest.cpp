/*
 * Digests what placed labels draw into 64-bit values by folding each value read into a running
 * digest through Mix. The helpers for texts, points, rects, colours, styles, places and boxes each
 * take the digest so far and return it with their values mixed in, so the order of their calls is
 * part of the result. PlacedLabelDigest chains them over one label and its box. LabelStripDigests
 * folds those label digests, in the labels' order, into one digest for each strip of rows.
 */
#include "view/placed_label_digest.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string_view>

#include "model/annotation/annotation_label.h"
#include "view/annotation_drawing.h"
#include "view/annotation_label_box.h"
#include "view/annotation_style.h"
#include "view/busbar_section.h"
#include "view/scene_drawing.h"

namespace {

// The first step folds both inputs, shifted copies of the digest among them, into one word; the
// steps after mix only that word.
std::uint64_t Mix(std::uint64_t digest, std::uint64_t value) {
  // The finaliser of splitmix64 over the two: every bit of either reaches every bit.
  std::uint64_t z = digest ^ (value + 0x9e3779b97f4a7c15ULL + (digest << 6) + (digest >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// Keeps the bits of a negative value as they are, so -1 goes in as 2^64-1 and stays apart from 1.
std::uint64_t Signed(std::int64_t value) { return static_cast<std::uint64_t>(value); }

// The length goes in before the hash, so two texts whose hashes are equal still differ if their
// lengths do.
std::uint64_t Text(std::uint64_t digest, std::string_view text) {
  return Mix(Mix(digest, text.size()), std::hash<std::string_view>{}(text));
}

std::uint64_t Point(std::uint64_t digest, CPoint point) {
  return Mix(Mix(digest, Signed(point.x)), Signed(point.y));
}

std::uint64_t Rect(std::uint64_t digest, const CRect& rect) {
  return Point(Point(digest, {rect.left, rect.top}), {rect.right, rect.bottom});
}

// Packs the channels into one 24-bit value, red highest: red 1, green 2, blue 3 go in as 0x010203.
std::uint64_t Colour(std::uint64_t digest, CColor colour) {
  return Mix(digest,
             (std::uint64_t{colour.red} << 16) | (std::uint64_t{colour.green} << 8) | colour.blue);
}

// A value no digest ever had, for what is not told apart by its values (a picture).
std::uint64_t Unmatched() {
  // Each call takes a fresh count from the atomic, even across threads, so two calls never feed
  // Mix the same value.
  static std::atomic<std::uint64_t> next{1};
  return Mix(0x5eed, next.fetch_add(1, std::memory_order_relaxed));
}

std::uint64_t Style(std::uint64_t digest, const CAnnotationStyle& style) {
  const CLogFont& f = style.font;
  for (const std::int32_t value : {f.height, f.width, f.escapement, f.orientation, f.weight})
    digest = Mix(digest, Signed(value));
  for (const std::uint8_t value : {f.italic, f.underline, f.strikeOut, f.charSet, f.outPrecision,
                                   f.clipPrecision, f.quality, f.pitchAndFamily})
    digest = Mix(digest, value);
  digest = Text(digest, f.faceName);
  digest = Colour(Colour(digest, style.fontColor), style.background);
  return Mix(digest, style.opaque ? 1 : 0);
}

std::uint64_t Place(std::uint64_t digest, const CPlacement& place) {
  digest = Point(digest, place.position);
  // Each optional part goes in as a presence flag before its points, so a missing leader and a
  // leader differ in what is fed and not only in how much.
  digest = Mix(digest, place.leaderFrom.has_value() ? 1 : 0);
  if (place.leaderFrom) digest = Point(digest, *place.leaderFrom);
  digest = Mix(digest, place.dimension.has_value() ? 1 : 0);
  if (place.dimension)
    for (const CPoint& point : *place.dimension) digest = Point(digest, point);
  return digest;
}

std::uint64_t Box(std::uint64_t digest, const CLabelBox& box) {
  digest = Rect(digest, box.rect);
  // Counts go in before their items, so a cell moved from the end of one line to the start of the
  // next changes the digest.
  digest = Mix(digest, box.lines.size());
  for (const CLabelLine& line : box.lines) {
    digest = Mix(digest, line.size());
    for (const CLabelCell& cell : line) {
      digest = Text(digest, cell.text);
      digest = Mix(Mix(digest, Signed(cell.icon)), Signed(cell.iconWidth));
    }
  }
  for (const std::int32_t column : box.layout.columns) digest = Mix(digest, Signed(column));
  digest = Mix(digest, box.layout.lineHeights.size());
  for (const std::int32_t height : box.layout.lineHeights) digest = Mix(digest, Signed(height));
  digest = Point(digest, {box.layout.size.cx, box.layout.size.cy});
  digest = Mix(Mix(digest, box.hiddenLines), Signed(box.sectionSide));
  return Mix(digest, box.pictureUnusable ? 1 : 0);
}

// The cross-section a section label draws below its text, as the program's drawer of it
// reads it from the owner run.
std::uint64_t Section(std::uint64_t digest, const CAnnotation& annotation) {
  const CRun* run = annotation.GetOwnerRun();
  const auto section = run != nullptr ? BusbarSectionOf(*run, annotation.GetText()) : std::nullopt;
  // A label with no section found mixes in a single 0 in its place.
  if (!section) return Mix(digest, 0);
  for (const std::int64_t value :
       {std::int64_t{section->range}, std::int64_t{section->width}, std::int64_t{section->height},
        std::int64_t{section->scaleWidth}, std::int64_t{section->scaleHeight},
        std::int64_t{section->neutral}, std::int64_t{section->ratingDigit}})
    digest = Mix(digest, Signed(value));
  return digest;
}

}  // namespace

std::uint64_t PlacedLabelDigest(const CPlacedLabel& label, const CLabelBox& box,
                                const CSceneDrawOptions& options) {
  const CAnnotation& a = *label.annotation;
  const int kind = a.GetKind();
  // A picture's digest matches no earlier one, so every strip it marks differs from the same strip
  // of a layer drawn before and is drawn again.
  if (kind == CAnnotation::kImage || box.picture) return Unmatched();
  // The drawn bit says only that a pass on the screen measured it.
  std::uint64_t digest = Mix(Signed(kind), a.GetFlags() & ~CAnnotation::kFlagDrawn);
  // A text or a distance has a style of its own; the other kinds take that of their slot,
  // which the layer's key holds.
  if (a.IsLabel() && (kind == CAnnotation::kText || kind == CAnnotation::kDistance))
    digest = Style(digest, AnnotationStyleOf(kind, static_cast<const CAnnotationLabel*>(&a),
                                             options.elements.labels));
  // The label's rows, and those of its box, decide which strips LabelStripDigests mixes it into.
  for (const std::int32_t row : {label.top, label.bottom, label.boxTop, label.boxBottom})
    digest = Mix(digest, Signed(row));
  digest = Rect(Place(digest, label.place), label.rect);
  digest = Box(digest, box);
  if (kind == CAnnotation::kSection) digest = Section(digest, a);
  return digest;
}

std::vector<std::uint64_t> LabelStripDigests(const CPlacedLabels& placed,
                                             std::span<const std::uint64_t> digests,
                                             std::int32_t rows, std::int32_t stripRows) {
  // A layer with no rows, or strips of no rows, has no strips.
  if (rows <= 0 || stripRows <= 0) return {};
  // Rounds the strip count up: 100 rows in strips of 32 give (99 / 32) + 1 = 4 strips, the last
  // holding rows 96 to 99.
  std::vector<std::uint64_t> strips(static_cast<std::size_t>((rows - 1) / stripRows + 1), 0);
  for (std::size_t i = 0; i < placed.labels.size(); ++i) {
    const CPlacedLabel& label = placed.labels[i];
    // Labels not drawn, or lying wholly above or below the layer, mark no strip.
    if (!label.drawn || label.bottom < 0 || label.top >= rows) continue;
    // Rows are clamped to the layer first: a label from row -5 to 40 with strips of 32 marks
    // strips 0 and 1.
    const std::int32_t first = std::max(label.top, 0) / stripRows;
    const std::int32_t last = std::min(label.bottom, rows - 1) / stripRows;
    for (std::int32_t strip = first; strip <= last; ++strip) {
      std::uint64_t& digest = strips[static_cast<std::size_t>(strip)];
      // Mix depends on the order of its inputs, so the same labels drawn in another order give a
      // strip another digest.
      digest = Mix(digest, digests[i]);
    }
  }
  return strips;
}
