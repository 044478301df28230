#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "model/undo/doc_state_stamp.h"
#include "view/annotation_places.h"
#include "view/ui/annotation_layer.h"
#include "view/ui/scene_paint_cache.h"

class CAnnotation;
class CAnnotationList;

// The pictures a view last showed of designs that a step of the undo history may bring
// back: an undo returns the design to where it stood before the edit, whose picture was on
// the screen a moment ago, and a redo to where it stood before the undo. Showing that
// picture again spares drawing the whole scene and every label anew.
class CStepPictures {
 public:
  // The annotations of the list in its order, and what their labels are drawn from in that
  // order (kinds, flags, texts, places), as Keep takes them.
  struct CLabels {
    std::vector<const CAnnotation*> order;
    std::uint64_t digest = 0;
    static CLabels Of(const CAnnotationList& annotations);
  };
  // What a view shows of its scene: the picture, the operations and labels kept to paint
  // it again, and where its labels are.
  struct CShown {
    CScenePaintCache& cache;
    QImage& pixels;
    CAnnotationPlaces& places;
  };

  // The picture shown, painted when the document stood at `stamp` with that run current and
  // its labels drawn over the annotations of `drawn` (in list order), kept as the view lets
  // it go: its operations, labels and places leave the view's; the pixels stay on the
  // screen until painted over. The oldest kept goes: its pixels are returned, for the
  // view's next picture.
  QImage Keep(const CDocStateStamp& stamp, int currentRun, CLabels drawn, CShown shown);
  // The picture kept of the moment `then` back in the view's, when it was painted through the
  // keys given, but for what the stamp stands for, and its labels were drawn from the same
  // as the annotations now (a design read back may hold them in another order, its marks
  // numbered otherwise); true when it was. The scene's and labels' keys become those given.
  bool PutBack(const CDocStateStamp& then, int currentRun, const CScenePaintCache::CKey& scene,
               const CAnnotationLayer::CKey& labels, const CLabels& now, CShown shown);
  // How many pictures are kept.
  std::size_t Count() const;
  void Clear() { m_pictures.clear(); }

 private:
  struct CPicture {
    std::optional<CDocStateStamp> stamp;  // none once put back: only its room is kept
    int currentRun = -1;
    CLabels drawn;
    CScenePaintCache scene;  // its operations alone
    CAnnotationLayer::CDrawn labels;
    QImage pixels;
    CAnnotationPlaces places;
  };

  // An undo and the redo after it: the two designs before and after the last edit.
  static constexpr std::size_t kKept = 2;
  std::vector<std::unique_ptr<CPicture>> m_pictures;  // the oldest first
};
