#include "view/ui/scene_paint_cache.h"

#include "geometry/box.h"
#include "model/document/dorne_doc.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>

namespace {

// The recordings let go by every cache, for the next to take: a view's pictures, and any
// picture painted without a cache of its own, are recorded again at every frame of a turn.
// A picture takes no more pieces than this (a few for each thread).
constexpr std::size_t kMostSpares = 64;

struct CSpares {
  std::mutex mutex;
  std::vector<std::unique_ptr<CQtPaintRecording>> pieces;
};

// Strips played again that are more than this share of the picture's have it played whole:
// its bands are then shared out evenly among the threads.
constexpr double kMostStripsPlayedApart = 0.5;

// Whether two pictures have the same size, format and resolution.
bool Alike(const QImage& a, const QImage& b) {
  return a.size() == b.size() && a.format() == b.format() &&
         a.dotsPerMeterX() == b.dotsPerMeterX() && a.dotsPerMeterY() == b.dotsPerMeterY();
}

// The pixels of one picture copied onto the other, alike.
void CopyPixels(const QImage& from, QImage& to) {
  const auto bytes = static_cast<std::size_t>(from.bytesPerLine());
  for (int row = 0; row < from.height(); ++row)
    std::memcpy(to.scanLine(row), from.constScanLine(row), bytes);
}

// The rows (first and last) of the strips whose digests differ, neighbours joined.
std::vector<std::pair<int, int>> ChangedRows(const std::vector<std::uint64_t>& before,
                                             const std::vector<std::uint64_t>& now, int height) {
  std::vector<std::pair<int, int>> rows;
  for (std::size_t strip = 0; strip < now.size(); ++strip) {
    if (now[strip] == before[strip]) continue;
    const int top = static_cast<int>(strip) * CQtPaintRecording::kDigestRows;
    const int bottom = std::min(top + CQtPaintRecording::kDigestRows, height) - 1;
    if (!rows.empty() && rows.back().second + 1 == top) {
      rows.back().second = bottom;
    } else {
      rows.emplace_back(top, bottom);
    }
  }
  return rows;
}

// Those rows of a picture of 32-bit pixels made white.
void Whiten(QImage& image, const std::vector<std::pair<int, int>>& rows) {
  for (const auto& [top, bottom] : rows) {
    for (int row = top; row <= bottom; ++row) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
      std::fill(line, line + image.width(), qRgb(255, 255, 255));
    }
  }
}

// Never destroyed: a cache may be let go after the statics are.
CSpares& Spares() {
  static CSpares* const spares = new CSpares;
  return *spares;
}

}  // namespace

CScenePaintCache::CKey CScenePaintCache::CKey::Of(const CDorneDoc& document,
                                                  const CViewWindow& window, QSize size,
                                                  const CSceneDrawOptions& options,
                                                  const QImage& image) {
  CKey key;
  key.picture = CViewPictureKey::Of(document, window, size, options, image);
  key.supportDisplay = options.supportDisplay;
  key.elements = options.elements;
  key.toolMode = document.GetToolMode();
  key.selectionMarks = CBox::SelectionMarksVersion();
  return key;
}

std::vector<const CQtPaintRecording*> CScenePaintCache::Find(const CKey& key) const {
  std::vector<const CQtPaintRecording*> pieces;
  if (m_pieces.empty() || !(m_key == key)) return pieces;
  for (const auto& piece : m_pieces) pieces.push_back(piece.get());
  return pieces;
}

std::vector<CQtPaintRecording*> CScenePaintCache::Renew(const CKey& key, const QImage& image,
                                                        std::size_t pieces) {
  m_key = key;
  ++m_recordings;
  ++m_sceneVersion;
  Spare(m_pieces);
  {
    CSpares& spares = Spares();
    const std::lock_guard lock(spares.mutex);
    const std::size_t taken = std::min(pieces, spares.pieces.size());
    const auto from = spares.pieces.end() - static_cast<std::ptrdiff_t>(taken);
    std::move(from, spares.pieces.end(), std::back_inserter(m_pieces));
    spares.pieces.erase(from, spares.pieces.end());
  }
  for (const auto& piece : m_pieces) piece->Reuse(&image);
  while (m_pieces.size() < pieces) m_pieces.push_back(std::make_unique<CQtPaintRecording>(&image));
  std::vector<CQtPaintRecording*> fresh;
  for (const auto& piece : m_pieces) fresh.push_back(piece.get());
  return fresh;
}

void CScenePaintCache::Spare(CPieces& pieces) {
  {
    CSpares& spares = Spares();
    const std::lock_guard lock(spares.mutex);
    while (!pieces.empty() && spares.pieces.size() < kMostSpares) {
      spares.pieces.push_back(std::move(pieces.back()));
      pieces.pop_back();
    }
  }
  // Those beyond the spares are let go here, out of the lock.
  pieces.clear();
}

void CScenePaintCache::PlayOnto(QImage& image, std::span<const CQtPaintRecording* const> pieces) {
  if (image.isNull()) return;
  // The strips are made white again as 32-bit pixels.
  if (image.depth() != 32) return CQtPaintRecording::PlayInBands(image, pieces, &m_stamps);
  const bool alike = Alike(m_played, image);
  if (!alike || m_playedVersion != m_sceneVersion) {
    std::vector<std::uint64_t> digests = CQtPaintRecording::StripDigests(pieces, image.size());
    std::vector<std::pair<int, int>> rows;
    std::size_t strips = digests.size();
    if (alike && m_playedDigests.size() == digests.size()) {
      rows = ChangedRows(m_playedDigests, digests, image.height());
      strips = 0;
      for (const auto& [top, bottom] : rows)
        strips += static_cast<std::size_t>((bottom - top) / CQtPaintRecording::kDigestRows + 1);
    }
    if (static_cast<double>(strips) > kMostStripsPlayedApart * static_cast<double>(digests.size())) {
      if (!alike) {
        m_played = QImage(image.size(), image.format());
        m_played.setDotsPerMeterX(image.dotsPerMeterX());
        m_played.setDotsPerMeterY(image.dotsPerMeterY());
      }
      m_played.fill(Qt::white);
      CQtPaintRecording::PlayInBands(m_played, pieces, &m_stamps);
      strips = digests.size();
    } else {
      Whiten(m_played, rows);
      CQtPaintRecording::PlayInRows(m_played, pieces, rows, &m_stamps);
    }
    m_stripsPlayed = strips;
    m_playedDigests = std::move(digests);
    m_playedVersion = m_sceneVersion;
  } else {
    m_stripsPlayed = 0;
  }
  CopyPixels(m_played, image);
}
