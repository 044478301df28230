#include "view/ui/step_pictures.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>
#include <utility>

#include "geometry/parallel_chunks.h"
#include "model/annotation/annotation_list.h"

namespace {

// The kept key with the marks of what a stamp stands for taken from the key now: equal to
// it when the picture was drawn through the same window, size and options.
CScenePaintCache::CKey AsNow(CScenePaintCache::CKey kept, const CScenePaintCache::CKey& now) {
  kept.picture.listChanges = now.picture.listChanges;
  kept.selectionMarks = now.selectionMarks;
  return kept;
}

CAnnotationLayer::CKey AsNow(CAnnotationLayer::CKey kept, const CAnnotationLayer::CKey& now) {
  kept.picture.listChanges = now.picture.listChanges;
  kept.annotationChanges = now.annotationChanges;
  // The run's object may be another one read back; which run it is, the caller compares.
  kept.currentRun = now.currentRun;
  return kept;
}

// Annotations digested on one thread at a time.
constexpr std::size_t kLabelsPerBlock = 8192;

void Mix(std::uint64_t& digest, std::uint64_t value) {
  digest = (digest ^ value) * 0x9E3779B97F4A7C15ull;
  digest ^= digest >> 29;
}

// The digest of a block of the list's annotations, noted in `order` too.
std::uint64_t DigestBlock(const CAnnotationList& annotations, std::size_t block,
                          std::vector<const CAnnotation*>& order) {
  std::uint64_t digest = 0;
  const std::size_t end = std::min(order.size(), (block + 1) * kLabelsPerBlock);
  for (std::size_t i = block * kLabelsPerBlock; i < end; ++i) {
    const CAnnotation& annotation = *annotations.At(i);
    order[i] = &annotation;
    Mix(digest, static_cast<std::uint64_t>(annotation.GetKind()) << 32 | annotation.GetFlags());
    const auto& offset = annotation.GetOffset();
    Mix(digest, static_cast<std::uint64_t>(static_cast<std::uint32_t>(offset[0])) << 32 |
                    static_cast<std::uint32_t>(offset[1]));
    const C3DPoint& point = annotation.GetLabelPoint();
    for (const double coordinate : {point.x, point.y, point.z})
      Mix(digest, std::bit_cast<std::uint64_t>(coordinate));
    Mix(digest, std::hash<std::string_view>()(annotation.GetText()));
  }
  return digest;
}

}  // namespace

CStepPictures::CLabels CStepPictures::CLabels::Of(const CAnnotationList& annotations) {
  CLabels labels;
  labels.order.resize(annotations.Size());
  // A design may hold a label on each of its elements, scattered over memory: the blocks are
  // digested side by side, and their digests in their order, so that the digest does not
  // hang on how many threads made it.
  const std::size_t blocks = (labels.order.size() + kLabelsPerBlock - 1) / kLabelsPerBlock;
  std::vector<std::uint64_t> digests(blocks);
  CParallelChunks::Run(blocks, CParallelChunks::ChunkCount(blocks, 1),
                       [&](std::size_t, std::size_t from, std::size_t to) {
                         for (std::size_t block = from; block < to; ++block)
                           digests[block] = DigestBlock(annotations, block, labels.order);
                       });
  std::uint64_t digest = 0;
  for (const std::uint64_t block : digests) Mix(digest, block);
  labels.digest = digest;
  return labels;
}

QImage CStepPictures::Keep(const CDocStateStamp& stamp, int currentRun, CLabels drawn,
                           CShown shown) {
  std::unique_ptr<CPicture> picture;
  if (m_pictures.size() < kKept) {
    picture = std::make_unique<CPicture>();
  } else {
    // The oldest, or one put back, gives its room to the view: the labels' boxes and places
    // are large, and a view of a large design would make them again at once.
    picture = std::move(m_pictures.front());
    m_pictures.erase(m_pictures.begin());
  }
  QImage spare = std::move(picture->pixels);
  picture->stamp = stamp;
  picture->currentRun = currentRun;
  picture->drawn = std::move(drawn);
  picture->scene.TakeScene(shown.cache);
  picture->labels = shown.cache.Annotations().TakeDrawn();
  picture->pixels = shown.pixels;
  picture->places.SwapPlaces(shown.places);
  shown.places.Clear();
  m_pictures.push_back(std::move(picture));
  return spare;
}

bool CStepPictures::PutBack(const CDocStateStamp& then, int currentRun,
                            const CScenePaintCache::CKey& scene,
                            const CAnnotationLayer::CKey& labels, const CLabels& now,
                            CShown shown) {
  const auto found = std::find_if(m_pictures.begin(), m_pictures.end(), [&](const auto& picture) {
    return picture->stamp == then && picture->currentRun == currentRun &&
           picture->drawn.digest == now.digest && AsNow(picture->scene.Key(), scene) == scene &&
           AsNow(picture->labels.key, labels) == labels;
  });
  if (found == m_pictures.end()) return false;
  CPicture& picture = **found;
  if (!picture.places.FollowList(picture.drawn.order, now.order)) return false;
  picture.scene.Rekey(scene);
  shown.cache.TakeScene(picture.scene);
  picture.labels.key = labels;
  shown.cache.Annotations().PutBack(std::move(picture.labels));
  picture.labels = {};
  shown.pixels = std::move(picture.pixels);
  shown.places.SwapPlaces(picture.places);
  picture.places.Clear();
  picture.stamp.reset();
  picture.drawn = {};
  // Its room goes to the next picture kept.
  std::rotate(m_pictures.begin(), found, found + 1);
  return true;
}

std::size_t CStepPictures::Count() const {
  return static_cast<std::size_t>(std::count_if(
      m_pictures.begin(), m_pictures.end(), [](const auto& picture) { return picture->stamp; }));
}
