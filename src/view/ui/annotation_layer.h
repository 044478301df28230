#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "view/annotation_drawing.h"
#include "view/element_draw_options.h"
#include "view/scene_drawing.h"
#include "view/ui/view_picture_key.h"
#include "view/view_window.h"

class CDorneDoc;
class CRun;
class QPainter;

// The annotations of a view drawn on a transparent picture of their own, kept while what
// they are drawn from stays the same and laid over the scene at each repaint: a repaint
// of an unchanged document (the mouse over the view, a tool's feedback, another element
// selected) then draws no label again. Like the scene's kept operations it relies on its
// owner to clear it whenever the document notifies a change; what changes without a
// notice is part of the key.
class CAnnotationLayer {
 public:
  // Drawn anew in that many horizontal bands at once (0: as many as pay).
  explicit CAnnotationLayer(int bands = 0) : m_bands(bands) {}

  struct CKey {
    CViewPictureKey picture;
    std::uint64_t annotationChanges = 0;
    bool currentRunOnly = false;
    const CRun* currentRun = nullptr;
    std::array<CLabelStyle, kLabelStyleCount> labels{};
    double scale = 1.0;
    bool operator==(const CKey&) const = default;

    static CKey Of(const CDorneDoc& document, const CViewWindow& window, QSize size,
                   const CSceneDrawOptions& options, const QImage& image);
  };

  // Lays the annotations over the picture of the scene with the painter that draws on it
  // (as a new painter would): the kept layer while its key holds, else the layer drawn
  // anew (recording where each label went when the options ask for it).
  void PaintOver(QPainter& painter, const QImage& image, QSize size, const CDorneDoc& document,
                 const CViewWindow& window, const CSceneDrawOptions& options) {
    Update(image, size, document, window, options);
    LayOver(painter);
  }
  // The first half of that: the layer drawn anew unless its key holds, with the resolution
  // of the picture given (its pixels are not read). It reads the document and the options
  // only, so that it may run on another thread while the scene's picture is painted, or
  // while the windows wait. False when the stop flag given was seen set: the layer is then
  // cleared.
  bool Update(const QImage& like, QSize size, const CDorneDoc& document, const CViewWindow& window,
              const CSceneDrawOptions& options, const std::atomic<bool>* stop = nullptr);
  // Of the first half, when the layer is to be drawn anew in bands: its labels placed now,
  // with every thread, for the Update that follows with the same arguments, which then only
  // draws them (as when the scene is to be recorded at the same time, and would hold the
  // threads the placing needs).
  void PlaceAhead(const QImage& like, QSize size, const CDorneDoc& document,
                  const CViewWindow& window, const CSceneDrawOptions& options);
  // The second: the kept layer laid over the picture.
  void LayOver(QPainter& painter) const;
  // True when the last PaintOver drew the layer anew.
  bool Redrawn() const { return m_redrawn; }
  // Whether it holds a layer, with its key.
  bool Drawn() const { return m_drawn; }
  // The layer as drawn, with its key: taken out, which leaves it cleared but for the room
  // and the measured texts that the next drawing uses, and put back in place of what it
  // holds.
  struct CDrawn {
    CKey key;
    QImage layer;
    QRect used;
  };
  CDrawn TakeDrawn();
  void PutBack(CDrawn drawn);
  void Clear() {
    m_layer = QImage();
    m_drawn = false;
    if (m_placedAhead) ReleaseBoxes();
  }

 private:
  bool Draw(const QImage& image, QSize size, const CDorneDoc& document, const CViewWindow& window,
            const CSceneDrawOptions& options, const std::atomic<bool>* stop);
  // Of Draw, the layer cleared: the labels measured once on several threads, then drawn in
  // that many horizontal bands of it at once.
  bool DrawInBands(QSize size, const CDorneDoc& document, const CViewWindow& window,
                   const CSceneDrawOptions& options, int bands, const std::atomic<bool>* stop);
  // How many bands the layer is drawn in.
  int BandCount(const CDorneDoc& document) const;
  // The layer of that size, with the resolution of the picture given.
  void PrepareLayer(const QImage& like, QSize size);
  // The labels placed for the bands (measured once on several threads).
  void Place(QSize size, const CDorneDoc& document, const CViewWindow& window,
             const CSceneDrawOptions& options);
  // The placed labels' boxes let go.
  void ReleaseBoxes();

  int m_bands = 0;
  CPlacedLabels m_placed;  // by the last drawing, kept for the room it takes
  // The extents of the texts each piece of the placing measured, kept from drawing to
  // drawing: a turning view places the same labels at every frame.
  std::vector<CLabelTextExtents> m_pieceTexts;
  bool m_placedAhead = false;  // for the drawing of that key (PlaceAhead)
  CKey m_placedAheadKey;
  CKey m_key;
  QImage m_layer;
  QRect m_used;  // where the layer holds anything
  bool m_redrawn = false;
  bool m_drawn = false;  // the key is that of the layer as it stands
};
