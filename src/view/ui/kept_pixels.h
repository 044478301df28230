#pragma once

#include <QImage>
#include <QRect>

#include <vector>

// The pixels of a rectangle of a picture, kept to be put back. A label cuts its rectangle
// out of the clip of its lines; with a clip region that is a hole, the raster engine lays
// the region out row by row for every label, which cost more than the lines. Drawn through
// with the rectangle kept and put back afterwards, the picture ends with exactly the pixels
// the hole would have left.
class CKeptPixels {
 public:
  // Keeps the pixels of the part of rect on the picture, which must have 32 bits a pixel.
  void Keep(const QImage& image, const QRect& rect);
  // Puts the pixels kept back into that picture, and keeps nothing more.
  void PutBack(const QImage& image);
  bool IsEmpty() const { return m_rect.isEmpty(); }

 private:
  QRect m_rect;
  std::vector<uchar> m_bytes;
};
