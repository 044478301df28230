/*
 * Copies a rectangle of a 32-bit picture row by row into a byte buffer, then later copies the same
 * bytes back over that rectangle, once.
 */
#include "view/ui/kept_pixels.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kBytesPerPixel = 4;

}  // namespace

void CKeptPixels::Keep(const QImage& image, const QRect& rect) {
  // The rectangle is clipped to the picture. An empty result keeps no bytes, and because bottom
  // lies above top, the row loop copies nothing.
  m_rect = rect & image.rect();
  const auto rowBytes = static_cast<std::size_t>(m_rect.width()) * kBytesPerPixel;
  m_bytes.resize(rowBytes * static_cast<std::size_t>(std::max(m_rect.height(), 0)));
  uchar* to = m_bytes.data();
  for (int y = m_rect.top(); y <= m_rect.bottom(); ++y, to += rowBytes)
    std::memcpy(to, image.constScanLine(y) + m_rect.left() * kBytesPerPixel, rowBytes);
}

void CKeptPixels::PutBack(const QImage& image) {
  if (m_rect.isEmpty()) return;
  const auto rowBytes = static_cast<std::size_t>(m_rect.width()) * kBytesPerPixel;
  const uchar* from = m_bytes.data();
  // Written where the painter draws: QImage::scanLine would detach the picture from the
  // buffer that its active painter holds.
  for (int y = m_rect.top(); y <= m_rect.bottom(); ++y, from += rowBytes) {
    auto* row = const_cast<uchar*>(image.constScanLine(y));
    std::memcpy(row + m_rect.left() * kBytesPerPixel, from, rowBytes);
  }
  // Emptied so that a second PutBack writes nothing and IsEmpty reports true.
  m_rect = QRect();
}
