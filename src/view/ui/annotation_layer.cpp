#include "view/ui/annotation_layer.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "geometry/parallel_chunks.h"
#include "model/annotation/annotation_list.h"
#include "model/document/dorne_doc.h"
#include "view/annotation_drawing.h"
#include "view/annotation_places.h"
#include "view/draw_context.h"
#include "view/placed_label_digest.h"
#include "view/ui/covered_area.h"
#include "view/ui/even_bands.h"
#include "view/ui/qt_draw_device.h"
#include "view/ui/qt_font_measurer.h"

namespace {

// Fewer labels than this a band are drawn by fewer bands: the threads would not pay.
constexpr std::size_t kMinLabelsPerBand = 500;

// The first row of each band and, last, the row count: bands of about as many labels each,
// counted by their top rows. Those above the picture count on its first row, those below
// it on none. One band has every row: it draws the labels that reach any.
std::vector<int> LabelBandTops(const CPlacedLabels& placed, int rows, int bands) {
  const std::vector<int> one{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
  if (bands <= 1 || rows <= 1) return one;
  std::vector<int> perRow(static_cast<std::size_t>(rows), 0);
  for (const CPlacedLabel& label : placed.labels) {
    if (label.drawn && label.top < rows) ++perRow[static_cast<std::size_t>(std::max(label.top, 0))];
  }
  const std::vector<int> tops = EvenBandTops(perRow, bands);
  return tops.size() == 2 ? one : tops;
}

// The labels that may mark each band's rows (tops as LabelBandTops gives them), in their
// order: each band then reads only its own.
std::vector<std::vector<std::uint32_t>> LabelsOfBands(const CPlacedLabels& placed,
                                                      const std::vector<int>& tops) {
  const std::size_t count = tops.size() - 1;
  std::vector<std::vector<std::uint32_t>> bands(count);
  const auto bandOf = [&tops](std::int32_t row) {
    return std::upper_bound(tops.begin(), tops.end(), row) - tops.begin() - 1;
  };
  for (std::size_t i = 0; i < placed.labels.size(); ++i) {
    const CPlacedLabel& label = placed.labels[i];
    if (!label.drawn) continue;
    const std::ptrdiff_t last = std::min<std::ptrdiff_t>(bandOf(label.bottom), count - 1);
    for (std::ptrdiff_t band = std::max<std::ptrdiff_t>(bandOf(label.top), 0); band <= last; ++band)
      bands[static_cast<std::size_t>(band)].push_back(static_cast<std::uint32_t>(i));
  }
  return bands;
}

// Of DrawInBands: the labels placed drawn in that many horizontal bands of the layer at once.
void DrawPlacedInBands(QImage& layer, const CPlacedLabels& placed, const CDorneDoc& document,
                       const CViewWindow& window, const CSceneDrawOptions& options, int bands,
                       const std::atomic<bool>* stop) {
  const QSize size = layer.size();
  const CSize deviceSize{size.width(), size.height()};
  const std::vector<int> tops = LabelBandTops(placed, size.height(), bands);
  const std::size_t count = tops.size() - 1;
  const std::vector<std::vector<std::uint32_t>> labelsOfBands =
      count > 1 ? LabelsOfBands(placed, tops) : std::vector<std::vector<std::uint32_t>>();
  uchar* bits = layer.bits();
  CParallelChunks::Run(count, count, [&](std::size_t band, std::size_t, std::size_t) {
    // The whole picture, clipped to the band, as the scene's bands are played.
    QImage whole(bits, layer.width(), layer.height(), layer.bytesPerLine(), layer.format());
    whole.setDotsPerMeterX(layer.dotsPerMeterX());
    whole.setDotsPerMeterY(layer.dotsPerMeterY());
    QPainter painter(&whole);
    const int top = tops[band];
    const int bottom = tops[band + 1];
    // One band draws as the pass always did, unclipped.
    std::optional<CQtDrawDevice> device;
    if (count == 1) {
      device.emplace(painter);
    } else {
      device.emplace(painter, QRect(0, top, size.width(), bottom - top));
    }
    CQtFontMeasurer measurer;
    CDrawContext dc(*device, measurer, deviceSize);
    window.ApplyTo(dc.Mapping(), deviceSize);
    DrawPlacedAnnotations(dc, document, options, placed, top, bottom, stop,
                          count > 1 ? &labelsOfBands[band] : nullptr);
  });
}

// Pixels of the layer, from left to right and from top to bottom (both excluded).
struct CArea {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

// The areas of the tiles whose digests differ, row of tiles after row, tiles side by side
// in a row joined.
std::vector<CArea> ChangedAreas(const std::vector<std::uint64_t>& was,
                                const std::vector<std::uint64_t>& now, QSize tile, QSize size) {
  const int across = (size.width() - 1) / tile.width() + 1;
  std::vector<CArea> areas;
  for (std::size_t at = 0; at < now.size(); ++at) {
    if (was[at] == now[at]) continue;
    const int column = static_cast<int>(at % static_cast<std::size_t>(across));
    const int row = static_cast<int>(at / static_cast<std::size_t>(across));
    const CArea area{column * tile.width(), row * tile.height(),
                     std::min((column + 1) * tile.width(), size.width()),
                     std::min((row + 1) * tile.height(), size.height())};
    if (!areas.empty() && areas.back().top == area.top && areas.back().right == area.left) {
      areas.back().right = area.right;
    } else {
      areas.push_back(area);
    }
  }
  return areas;
}

// The labels of the band's list whose columns meet the area's.
std::vector<std::uint32_t> LabelsMeeting(const std::vector<std::uint32_t>& ofBand,
                                         const std::vector<std::pair<int, int>>& columns,
                                         const CArea& area) {
  std::vector<std::uint32_t> meeting;
  for (const std::uint32_t label : ofBand) {
    const auto [left, right] = columns[label];
    if (left < area.right && right >= area.left) meeting.push_back(label);
  }
  return meeting;
}

// Of DrawInBands, comparable: the areas cleared and their labels drawn again, in at most that
// many horizontal bands at once, each of about as many labels to draw. Each area is drawn as
// the drawing of the whole layer draws it, clipped to it (see DrawPlacedInBands).
void RedrawPlacedAreas(QImage& layer, const CPlacedLabels& placed, const CDorneDoc& document,
                       const CViewWindow& window, const CSceneDrawOptions& options, int bands,
                       const std::vector<CArea>& areas, const std::atomic<bool>* stop) {
  if (areas.empty()) return;
  const QSize size = layer.size();
  const CSize deviceSize{size.width(), size.height()};
  std::vector<char> redrawn(static_cast<std::size_t>(size.height()), 0);
  for (const CArea& area : areas)
    std::fill(redrawn.begin() + area.top, redrawn.begin() + area.bottom, 1);
  std::vector<int> perRow(redrawn.size(), 0);
  std::vector<std::pair<int, int>> columns(placed.labels.size());
  for (std::size_t i = 0; i < placed.labels.size(); ++i) {
    const CPlacedLabel& label = placed.labels[i];
    if (!label.drawn) continue;
    columns[i] = LabelColumns(label, size.width());
    if (label.top >= size.height()) continue;
    const auto row = static_cast<std::size_t>(std::max(label.top, 0));
    if (redrawn[row] != 0) ++perRow[row];
  }
  const std::vector<int> tops = EvenBandTops(perRow, bands);
  const std::size_t count = tops.size() - 1;
  const std::vector<std::vector<std::uint32_t>> labelsOfBands = LabelsOfBands(placed, tops);
  uchar* bits = layer.bits();
  const auto bytesPerLine = static_cast<std::size_t>(layer.bytesPerLine());
  const std::size_t bytesPerPixel = static_cast<std::size_t>(layer.depth() / 8);
  CParallelChunks::Run(count, count, [&](std::size_t band, std::size_t, std::size_t) {
    QImage whole(bits, layer.width(), layer.height(), layer.bytesPerLine(), layer.format());
    whole.setDotsPerMeterX(layer.dotsPerMeterX());
    whole.setDotsPerMeterY(layer.dotsPerMeterY());
    QPainter painter(&whole);
    CQtFontMeasurer measurer;
    for (CArea area : areas) {
      area.top = std::max(area.top, tops[band]);
      area.bottom = std::min(area.bottom, tops[band + 1]);
      if (area.top >= area.bottom) continue;
      // Transparent, as the whole layer is before its labels are drawn.
      for (int row = area.top; row < area.bottom; ++row) {
        std::memset(bits + static_cast<std::size_t>(row) * bytesPerLine +
                        static_cast<std::size_t>(area.left) * bytesPerPixel,
                    0, static_cast<std::size_t>(area.right - area.left) * bytesPerPixel);
      }
      const std::vector<std::uint32_t> meeting = LabelsMeeting(labelsOfBands[band], columns, area);
      CQtDrawDevice device(
          painter, QRect(area.left, area.top, area.right - area.left, area.bottom - area.top));
      CDrawContext dc(device, measurer, deviceSize);
      window.ApplyTo(dc.Mapping(), deviceSize);
      DrawPlacedAnnotations(dc, document, options, placed, area.top, area.bottom, stop, &meeting);
    }
  });
}

// Whether a layer drawn for one key may be drawn again for the other only where its labels
// differ: the same window, picture and label styles, whatever the document holds.
bool DrawnAlike(CAnnotationLayer::CKey drawn, CAnnotationLayer::CKey wanted) {
  drawn.picture.listChanges = wanted.picture.listChanges;
  drawn.annotationChanges = wanted.annotationChanges;
  drawn.currentRunOnly = wanted.currentRunOnly;
  drawn.currentRun = wanted.currentRun;
  return drawn == wanted;
}

}  // namespace

CAnnotationLayer::CKey CAnnotationLayer::CKey::Of(const CDorneDoc& document,
                                                  const CViewWindow& window, QSize size,
                                                  const CSceneDrawOptions& options,
                                                  const QImage& image) {
  CKey key;
  key.picture = CViewPictureKey::Of(document, window, size, options, image);
  key.annotationChanges = document.Annotations().Changes();
  key.currentRunOnly = document.IsCurrentRunOnly();
  // While every run is shown, which one is current changes no label.
  key.currentRun = key.currentRunOnly ? document.GetCurrentRun() : nullptr;
  key.labels = options.elements.labels;
  key.scale = options.annotationScale;
  return key;
}

void CAnnotationLayer::PlaceAhead(const QImage& like, QSize size, const CDorneDoc& document,
                                  const CViewWindow& window, const CSceneDrawOptions& options) {
  m_placedAhead = false;
  const CKey key = CKey::Of(document, window, size, options, like);
  if ((m_drawn && key == m_key) || document.Annotations().Size() == 0 || BandCount(document) == 1)
    return;
  PrepareLayer(like, size);
  Place(size, document, window, options);
  m_placedAhead = true;
  m_placedAheadKey = key;
}

bool CAnnotationLayer::Update(const QImage& like, QSize size, const CDorneDoc& document,
                              const CViewWindow& window, const CSceneDrawOptions& options,
                              const std::atomic<bool>* stop) {
  const CKey key = CKey::Of(document, window, size, options, like);
  m_redrawn = !m_drawn || !(key == m_key);
  // What was placed ahead serves only the drawing it was placed for.
  if (m_placedAhead && (!m_redrawn || !(key == m_placedAheadKey))) ReleaseBoxes();
  if (!m_redrawn) return true;
  const bool comparable = !m_layer.isNull() && DrawnAlike(key, m_key);
  if (!Draw(like, size, document, window, options, stop, comparable)) {
    Clear();
    return false;
  }
  m_key = key;
  m_drawn = true;
  return true;
}

void CAnnotationLayer::LayOver(QPainter& painter) const {
  if (!m_used.isEmpty()) painter.drawImage(m_used.topLeft(), m_layer, m_used);
}

int CAnnotationLayer::BandCount(const CDorneDoc& document) const {
  // A layout of fewer annotations than two bands take has its labels drawn in one pass,
  // each measured once.
  return m_bands > 0 ? m_bands
                     : static_cast<int>(CParallelChunks::ChunkCount(document.Annotations().Size(),
                                                                    kMinLabelsPerBand));
}

void CAnnotationLayer::PrepareLayer(const QImage& like, QSize size) {
  if (m_layer.size() != size) m_layer = QImage(size, QImage::Format_ARGB32_Premultiplied);
  // The same resolution gives the fonts of the picture.
  m_layer.setDotsPerMeterX(like.dotsPerMeterX());
  m_layer.setDotsPerMeterY(like.dotsPerMeterY());
}

void CAnnotationLayer::Place(QSize size, const CDorneDoc& document, const CViewWindow& window,
                             const CSceneDrawOptions& options) {
  const CSize deviceSize{size.width(), size.height()};
  QPainter painter(&m_layer);
  CQtDrawDevice device(painter);
  CQtFontMeasurer measurer;
  CDrawContext dc(device, measurer, deviceSize);
  window.ApplyTo(dc.Mapping(), deviceSize);
  PlaceAnnotationLayers(
      dc, document, options, m_placed, [] { return std::make_unique<CQtFontMeasurer>(); },
      &m_pieceTexts);
}

bool CAnnotationLayer::Draw(const QImage& image, QSize size, const CDorneDoc& document,
                            const CViewWindow& window, const CSceneDrawOptions& options,
                            const std::atomic<bool>* stop, bool comparable) {
  // Without annotations the layer would stay transparent: clearing a picture of the view's
  // size and searching it for what it holds would be work for nothing at each turn.
  m_pixelsDrawn = size.width() * size.height();
  if (document.Annotations().Size() == 0) {
    m_used = QRect();
    m_pixelsDrawn = 0;
    m_tileDigests.clear();
    if (options.annotationPlaces != nullptr) options.annotationPlaces->Clear();
    return true;
  }
  PrepareLayer(image, size);
  const CSize deviceSize{size.width(), size.height()};
  const int bands = BandCount(document);
  if (bands == 1) {
    m_tileDigests.clear();
    m_layer.fill(Qt::transparent);
    QPainter painter(&m_layer);
    CQtDrawDevice device(painter);
    CQtFontMeasurer measurer;
    CDrawContext dc(device, measurer, deviceSize);
    window.ApplyTo(dc.Mapping(), deviceSize);
    DrawSceneAnnotations(dc, document, options);
  } else if (!DrawInBands(size, document, window, options, bands, stop, comparable)) {
    return false;
  }
  m_used = CoveredArea(m_layer);
  return true;
}

bool CAnnotationLayer::DrawInBands(QSize size, const CDorneDoc& document, const CViewWindow& window,
                                   const CSceneDrawOptions& options, int bands,
                                   const std::atomic<bool>* stop, bool comparable) {
  CPlacedLabels& placed = m_placed;
  // Placed ahead for this very drawing, or placed now.
  if (!m_placedAhead) Place(size, document, window, options);
  m_placedAhead = false;
  // The digests are worked out only where the next drawing may well be comparable too:
  // not at each frame of a turn, which changes every label's place.
  std::vector<std::uint64_t> digests;
  if (comparable) digests = TileDigestsOfPlaced(options);
  const bool redrawChanged = comparable && digests.size() == m_tileDigests.size();
  const std::vector<CArea> changed = redrawChanged
                                         ? ChangedAreas(m_tileDigests, digests, kDigestTile, size)
                                         : std::vector<CArea>();
  m_tileDigests.clear();
  const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
  if (!stopped()) {
    if (redrawChanged) {
      m_pixelsDrawn = 0;
      for (const CArea& area : changed)
        m_pixelsDrawn += (area.right - area.left) * (area.bottom - area.top);
      RedrawPlacedAreas(m_layer, placed, document, window, options, bands, changed, stop);
    } else {
      m_layer.fill(Qt::transparent);
      DrawPlacedInBands(m_layer, placed, document, window, options, bands, stop);
    }
  }
  ReleaseBoxes();
  if (stopped()) return false;
  m_tileDigests = std::move(digests);
  return true;
}

std::vector<std::uint64_t> CAnnotationLayer::TileDigestsOfPlaced(
    const CSceneDrawOptions& options) const {
  const std::vector<CPlacedLabel>& labels = m_placed.labels;
  std::vector<std::uint64_t> digests(labels.size(), 0);
  CParallelChunks::Run(labels.size(), CParallelChunks::ChunkCount(labels.size(), kMinLabelsPerBand),
                       [&](std::size_t, std::size_t from, std::size_t to) {
                         for (std::size_t i = from; i < to; ++i) {
                           if (labels[i].drawn)
                             digests[i] = PlacedLabelDigest(labels[i], m_placed.boxes[i], options);
                         }
                       });
  return LabelTileDigests(m_placed, digests, m_layer.width(), m_layer.height(), kDigestTile.width(),
                          kDigestTile.height());
}

void CAnnotationLayer::ReleaseBoxes() {
  m_placedAhead = false;
  // The boxes hold each label's lines and cells: tens of megabytes for the largest layouts,
  // which the view would hold for nothing, whether drawn or called off.
  std::vector<CLabelBox>& boxes = m_placed.boxes;
  CParallelChunks::Run(boxes.size(), CParallelChunks::ChunkCount(boxes.size(), kMinLabelsPerBand),
                       [&boxes](std::size_t, std::size_t from, std::size_t to) {
                         for (std::size_t i = from; i < to; ++i) boxes[i] = CLabelBox();
                       });
}
