#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/draw_types.h"
#include "view/annotation_label_box.h"

class CAnnotation;
class CDorneDoc;
class CDrawContext;
class CFontMeasurer;
struct CSceneDrawOptions;

// Whether the annotation belongs to what the document shows: in single-run display only
// the current run's labels, dimensions and texts, with all runs shown the totals table
// only when every run is built; one shown only with its run, only with that run shown.
bool AnnotationShown(const CAnnotation& annotation, const CDorneDoc& document);

// The layered pass over the scene (the context in the scene's logical units): kind by
// kind, each kind whose display layer is on, the annotations from the last of the list to
// the first. On screen (options.annotationPlaces given) it records in that view's record
// which were drawn and where (the view's mouse finds them by that); printing and exports
// leave every record as it was.
void DrawAnnotationLayers(CDrawContext& dc, const CDorneDoc& document,
                          const CSceneDrawOptions& options);

// Where a label and its lines go: device pixels.
struct CPlacement {
  CPoint position;
  std::optional<CPoint> leaderFrom;
  std::optional<std::array<CPoint, 4>> dimension;  // base, line start, line end, base
};

// The same pass on the screen made in two steps, so that the labels can be drawn in
// horizontal bands of the picture on several threads at once: every label is measured and
// its place recorded as the pass does, once; then each band draws, in the pass's order,
// the labels that may mark its rows, with the same pixels there as the pass.
struct CPlacedLabel {
  static constexpr std::int32_t kFirstRow = INT32_MIN;
  static constexpr std::int32_t kLastRow = INT32_MAX;

  CAnnotation* annotation = nullptr;
  bool measured = false;  // and placed: recorded by a pass on the screen
  bool drawn = false;     // leaving a mark on the device
  CRect rect;             // of its box
  CRect logical;          // where a pass on the screen records it in the scene's units
  // The rows it may mark, both included: with its lines, and its box with what it holds.
  std::int32_t top = kFirstRow;
  std::int32_t bottom = kLastRow;
  std::int32_t boxTop = kFirstRow;
  std::int32_t boxBottom = kLastRow;
  CPlacement place;  // when drawn
};
struct CPlacedLabels {
  std::vector<CPlacedLabel> labels;  // of every annotation the pass measures, in its order
  // Where the labels of each kind begin in labels, and last their count.
  std::vector<std::size_t> kindStarts;
  // Of each label drawn, at its place in labels, until the bands have drawn them.
  std::vector<CLabelBox> boxes;
};
// A measurer of fonts for each thread that measures labels at once.
using CMeasurerMaker = std::function<std::unique_ptr<CFontMeasurer>()>;
// The labels of the pass, into placed (emptied first, keeping its room: a view places its
// labels again at every turn). With measurers, the kinds that read only their annotations
// and the elements' places are measured on several threads at once, each thread with a
// context like the pass's; with pieceTexts too, each piece of them measures its texts
// through the extents of its number there (grown as need be), which its owner keeps from
// pass to pass for measurers of that one kind.
void PlaceAnnotationLayers(CDrawContext& dc, const CDorneDoc& document,
                           const CSceneDrawOptions& options, CPlacedLabels& placed,
                           const CMeasurerMaker& measurers = {},
                           std::vector<CLabelTextExtents>* pieceTexts = nullptr);
// The band's part (rows from top to bottom, excluded): the context is that of the pass,
// its device clipped to the band. Reads the document only, as bands do at once. Ends
// early, the band half drawn, once the stop flag given is seen set. With `reaching`, only
// the labels it numbers are looked at (in ascending order, at least those that may mark
// the band's rows): each band then reads its own labels rather than all of them.
void DrawPlacedAnnotations(CDrawContext& dc, const CDorneDoc& document,
                           const CSceneDrawOptions& options, const CPlacedLabels& placed,
                           std::int32_t top, std::int32_t bottom,
                           const std::atomic<bool>* stop = nullptr,
                           const std::vector<std::uint32_t>* reaching = nullptr);

// One annotation as feedback of the mouse: its label frame moved by shift (device pixels,
// a drag) or highlighted; nothing is recorded.
enum class EAnnotationFeedback { kDrag, kHighlight };
void DrawAnnotationFeedback(CDrawContext& dc, const CDorneDoc& document,
                            const CAnnotation& annotation, const CSceneDrawOptions& options,
                            EAnnotationFeedback feedback, CPoint shift);

// The label rectangle of an annotation as it would be drawn now (device pixels), or none
// when it would not be drawn.
std::optional<CRect> AnnotationLabelRect(CDrawContext& dc, const CDorneDoc& document,
                                         const CAnnotation& annotation,
                                         const CSceneDrawOptions& options);
