#include "view/ui/annotation_layer.h"

#include <QPainter>

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "geometry/parallel_chunks.h"
#include "model/annotation/annotation_list.h"
#include "model/document/dorne_doc.h"
#include "view/annotation_drawing.h"
#include "view/annotation_places.h"
#include "view/draw_context.h"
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
  if (!Draw(like, size, document, window, options, stop)) {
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
                            const std::atomic<bool>* stop) {
  // Without annotations the layer would stay transparent: clearing a picture of the view's
  // size and searching it for what it holds would be work for nothing at each turn.
  if (document.Annotations().Size() == 0) {
    m_used = QRect();
    if (options.annotationPlaces != nullptr) options.annotationPlaces->Clear();
    return true;
  }
  PrepareLayer(image, size);
  m_layer.fill(Qt::transparent);
  const CSize deviceSize{size.width(), size.height()};
  const int bands = BandCount(document);
  if (bands == 1) {
    QPainter painter(&m_layer);
    CQtDrawDevice device(painter);
    CQtFontMeasurer measurer;
    CDrawContext dc(device, measurer, deviceSize);
    window.ApplyTo(dc.Mapping(), deviceSize);
    DrawSceneAnnotations(dc, document, options);
  } else if (!DrawInBands(size, document, window, options, bands, stop)) {
    return false;
  }
  m_used = CoveredArea(m_layer);
  return true;
}

bool CAnnotationLayer::DrawInBands(QSize size, const CDorneDoc& document, const CViewWindow& window,
                                   const CSceneDrawOptions& options, int bands,
                                   const std::atomic<bool>* stop) {
  CPlacedLabels& placed = m_placed;
  // Placed ahead for this very drawing, or placed now.
  if (!m_placedAhead) Place(size, document, window, options);
  m_placedAhead = false;
  const auto stopped = [stop] { return stop != nullptr && stop->load(std::memory_order_relaxed); };
  if (!stopped()) DrawPlacedInBands(m_layer, placed, document, window, options, bands, stop);
  ReleaseBoxes();
  return !stopped();
}

CAnnotationLayer::CDrawn CAnnotationLayer::TakeDrawn() {
  CDrawn drawn{m_key, std::move(m_layer), m_used};
  m_used = QRect();
  Clear();
  return drawn;
}

void CAnnotationLayer::PutBack(CDrawn drawn) {
  Clear();
  m_key = drawn.key;
  m_layer = std::move(drawn.layer);
  m_used = drawn.used;
  m_drawn = true;
  m_redrawn = false;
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
