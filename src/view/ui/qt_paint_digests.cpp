// Digests of what kept painter operations paint in each strip of rows of a picture: a view
// whose scene changed in one place plays again only the strips whose digests changed.

#include "view/ui/qt_paint_recording.h"

#include <QHashFunctions>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>

#include "geometry/parallel_chunks.h"

namespace {

// Operations a thread digests at the least.
constexpr std::size_t kMinOpsPerThread = 20000;

std::uint64_t Mix(std::uint64_t digest, std::uint64_t value) {
  // The finalizer of splitmix64 over the two: every bit of either reaches every bit.
  std::uint64_t z = digest ^ (value + 0x9e3779b97f4a7c15ULL + (digest << 6) + (digest >> 2));
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t Bits(double value) { return std::bit_cast<std::uint64_t>(value); }

// A value no digest ever had, for what is not told apart by its values (a gradient, a
// texture): the strips it reaches are always played again.
std::uint64_t Unmatched() {
  static std::atomic<std::uint64_t> next{1};
  return Mix(0x5eed, next.fetch_add(1, std::memory_order_relaxed));
}

std::uint64_t DigestOf(const QColor& colour) {
  return Mix(static_cast<std::uint64_t>(colour.spec()), colour.rgba64());
}

std::uint64_t DigestOf(const QRect& rect) {
  std::uint64_t digest = Mix(static_cast<std::uint32_t>(rect.left()), rect.top());
  return Mix(Mix(digest, static_cast<std::uint32_t>(rect.right())), rect.bottom());
}

std::uint64_t DigestOf(const QRectF& rect) {
  std::uint64_t digest = Mix(Bits(rect.x()), Bits(rect.y()));
  return Mix(Mix(digest, Bits(rect.width())), Bits(rect.height()));
}

std::uint64_t DigestOf(QPoint point) {
  return Mix(static_cast<std::uint32_t>(point.x()), static_cast<std::uint32_t>(point.y()));
}

std::uint64_t DigestOf(const QBrush& brush) {
  const Qt::BrushStyle style = brush.style();
  if (style == Qt::NoBrush) return Mix(0xb, 0);
  const bool plain = style <= Qt::DiagCrossPattern && brush.transform().isIdentity();
  if (!plain) return Unmatched();
  return Mix(static_cast<std::uint64_t>(style), DigestOf(brush.color()));
}

std::uint64_t DigestOf(const QPen& pen) {
  std::uint64_t digest = Mix(static_cast<std::uint64_t>(pen.style()), DigestOf(pen.brush()));
  digest = Mix(digest, Bits(pen.widthF()));
  digest = Mix(digest, static_cast<std::uint64_t>(pen.capStyle()));
  digest = Mix(digest, static_cast<std::uint64_t>(pen.joinStyle()));
  digest = Mix(digest, pen.isCosmetic() ? 1 : 0);
  digest = Mix(digest, Bits(pen.miterLimit()));
  digest = Mix(digest, Bits(pen.dashOffset()));
  if (pen.style() == Qt::CustomDashLine) {
    for (const qreal dash : pen.dashPattern()) digest = Mix(digest, Bits(dash));
  }
  return digest;
}

std::uint64_t DigestOf(const QFont& font) {
  std::uint64_t digest = qHash(font.key());
  digest = Mix(digest, Bits(font.pointSizeF()));
  digest = Mix(digest, static_cast<std::uint32_t>(font.pixelSize()));
  return Mix(digest, static_cast<std::uint64_t>(font.styleStrategy()));
}

std::uint64_t DigestOf(const QString& text) { return Mix(qHash(text), text.size()); }

std::uint64_t DigestOf(const QRegion& region) {
  std::uint64_t digest = Mix(0x7e, static_cast<std::uint64_t>(region.rectCount()));
  for (const QRect& rect : region) digest = Mix(digest, DigestOf(rect));
  return digest;
}

std::uint64_t DigestOf(const QImage& image) {
  std::uint64_t digest = Mix(static_cast<std::uint64_t>(image.format()), DigestOf(image.rect()));
  const auto rowBytes = static_cast<std::size_t>(image.width()) * image.depth() / 8;
  for (int row = 0; row < image.height(); ++row) {
    const uchar* line = image.constScanLine(row);
    for (std::size_t at = 0; at < rowBytes; at += sizeof(std::uint64_t)) {
      std::uint64_t word = 0;
      std::memcpy(&word, line + at, std::min(sizeof word, rowBytes - at));
      digest = Mix(digest, word);
    }
  }
  return digest;
}

// A sequence of digests as a polynomial of them (modulo 2^64, of an odd base): that of two
// sequences one after the other is made from theirs, whichever thread made each.
struct CSequence {
  static constexpr std::uint64_t kBase = 0x100000001b3ULL;
  std::uint64_t hash = 0;
  std::uint64_t count = 0;
  void Add(std::uint64_t digest) {
    hash = hash * kBase + digest;
    ++count;
  }
  void Join(const CSequence& next) {
    std::uint64_t shift = 1;
    for (std::uint64_t base = kBase, n = next.count; n != 0; n >>= 1, base *= base) {
      if ((n & 1) != 0) shift *= base;
    }
    hash = hash * shift + next.hash;
    count += next.count;
  }
};

}  // namespace

std::vector<std::uint64_t> CQtPaintRecording::OpDigests() const {
  std::vector<std::uint64_t> pens(m_pens.size());
  for (std::size_t i = 0; i < m_pens.size(); ++i) pens[i] = DigestOf(m_pens[i]);
  std::vector<std::uint64_t> brushes(m_brushes.size());
  for (std::size_t i = 0; i < m_brushes.size(); ++i) brushes[i] = DigestOf(m_brushes[i]);
  std::vector<std::uint64_t> digests(m_ops.size());
  const auto at = [](int index) { return static_cast<std::size_t>(index); };
  const auto points = [this, at](int index, int count, std::uint64_t digest) {
    for (int k = 0; k < count; ++k) digest = Mix(digest, DigestOf(m_points[at(index + k)]));
    return digest;
  };
  const auto digestOf = [&](const Recorded& r) {
    std::uint64_t digest = Mix(static_cast<std::uint64_t>(r.op), static_cast<std::uint32_t>(r.count));
    if (IsFigure(r.op)) {
      digest = Mix(digest, r.pen >= 0 ? pens[at(r.pen)] : 0);
      digest = Mix(digest, r.brush >= 0 ? brushes[at(r.brush)] : 0);
    }
    switch (r.op) {
      case Op::Composition:
      case Op::BackgroundMode: return Mix(digest, static_cast<std::uint32_t>(r.index));
      case Op::Font: return Mix(digest, DigestOf(m_fonts[at(r.index)]));
      case Op::Background: return Mix(digest, DigestOf(m_colours[at(r.index)]));
      case Op::ClipRegion: return Mix(digest, DigestOf(m_regions[at(r.index)]));
      case Op::ClipOff: return digest;
      case Op::Polygon:
      case Op::Polyline: return points(r.index, r.count, digest);
      case Op::Line: return points(r.index, 2, digest);
      case Op::Rect:
      case Op::Ellipse: return Mix(digest, DigestOf(m_textRects[at(r.index)]));
      case Op::TextInRect:
        return Mix(Mix(digest, DigestOf(m_texts[at(r.index)])), DigestOf(m_textBoxes[at(r.index)]));
      case Op::TextAt:
        return Mix(Mix(digest, DigestOf(m_texts[at(r.index)])), DigestOf(m_points[at(r.count)]));
      case Op::Pixel:
        return Mix(Mix(digest, DigestOf(m_colours[at(r.index)])), DigestOf(m_points[at(r.count)]));
      case Op::Image:
        return Mix(Mix(digest, DigestOf(m_images[at(r.index)])),
                   DigestOf(m_textRects[at(r.count)]));
    }
    return Unmatched();
  };
  CParallelChunks::Run(m_ops.size(), CParallelChunks::ChunkCount(m_ops.size(), kMinOpsPerThread),
                       [&](std::size_t, std::size_t from, std::size_t to) {
                         for (std::size_t i = from; i < to; ++i) digests[i] = digestOf(m_ops[i]);
                       });
  // A figure paints as the settings made before it in its recording have the painter,
  // which every band plays, from a fresh painter's: the figure's digest takes them in, and
  // the settings themselves paint nothing. Where the figures fall among the recordings
  // then changes no digest.
  constexpr std::size_t kSettings = 5;  // composition, font, background mode and colour, clip
  std::array<std::uint64_t, kSettings> settings{};
  std::uint64_t state = 0;
  for (std::size_t i = 0; i < m_ops.size(); ++i) {
    const Op op = m_ops[i].op;
    if (IsFigure(op)) {
      digests[i] = Mix(digests[i], state);
      continue;
    }
    const std::size_t slot = op == Op::Composition      ? 0
                             : op == Op::Font           ? 1
                             : op == Op::BackgroundMode ? 2
                             : op == Op::Background     ? 3
                                                        : 4;
    settings[slot] = digests[i];
    state = 0x57a7e;
    for (const std::uint64_t setting : settings) state = Mix(state, setting);
  }
  return digests;
}

std::vector<std::uint64_t> CQtPaintRecording::StripDigests(
    std::span<const CQtPaintRecording* const> parts, QSize size) {
  if (size.isEmpty()) return {};
  const int strips = (size.height() - 1) / kDigestRows + 1;
  const auto bandOf = [&size](int strip) {
    const int top = strip * kDigestRows;
    return QRect(0, top, size.width(), std::min(kDigestRows, size.height() - top));
  };
  // Each part's figures, in their order, into the sequences of the strips whose bands play
  // them, one pass over them; the parts' sequences then joined in their order, so that
  // where the figures fall among the parts changes nothing.
  std::vector<std::vector<CSequence>> ofParts(parts.size());
  CParallelChunks::Run(parts.size(), parts.size(), [&](std::size_t part, std::size_t, std::size_t) {
    const CQtPaintRecording& recording = *parts[part];
    const std::vector<std::uint64_t> ops = recording.OpDigests();
    std::vector<CSequence>& sequences = ofParts[part];
    sequences.assign(static_cast<std::size_t>(strips), CSequence());
    for (std::size_t i = 0; i < ops.size(); ++i) {
      const Recorded& r = recording.m_ops[i];
      if (!recording.IsFigure(r.op)) continue;
      int first = 0, last = strips - 1;
      if (!r.reach.isNull()) {
        if (!r.reach.isValid()) continue;
        first = std::max(r.reach.top() / kDigestRows, 0);
        last = std::min(r.reach.bottom() / kDigestRows, last);
      }
      for (int strip = first; strip <= last; ++strip) {
        if (Plays(r.reach, bandOf(strip))) sequences[static_cast<std::size_t>(strip)].Add(ops[i]);
      }
    }
  });
  std::vector<std::uint64_t> digests(static_cast<std::size_t>(strips));
  for (std::size_t strip = 0; strip < digests.size(); ++strip) {
    CSequence whole;
    for (const std::vector<CSequence>& ofPart : ofParts) whole.Join(ofPart[strip]);
    digests[strip] = Mix(whole.hash, whole.count);
  }
  return digests;
}
