/*
 * Draws the program's pictures with QPainter from two pieces: a gradient backdrop with faint
 * diagonal lines, and an isometric busbar box that DrawRun combines into a run with a rise and a
 * copper tap-off. The splash and information pictures pass the font gate before they draw.
 * SplashImage instead takes a fontsReady wait, which it calls only after the backdrop and run, so
 * another thread can draw most of it first. The ...FileOr functions read a picture file only when
 * one exists, and draw the picture when the file is missing or unreadable.
 */
#include "app/ui/pictures.h"

#include <QFileInfo>
#include <QFont>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>

#include "app/frame_rules.h"
#include "app/ui/font_gate.h"

namespace {

const QColor kNavy(18, 42, 86);
const QColor kSteel(120, 150, 190);
const QColor kCopper(205, 120, 60);

// A busbar piece in an isometric view: a long box along x or along a rising axis.
void DrawBusbarBox(QPainter& p, QPointF start, QPointF along, qreal thickness,
                   const QColor& colour) {
  // Qt's y axis grows downward, so up is a negative y. The depth edge recedes right and up by 0.9
  // and 0.5 of the thickness: for a splash box of 22 × 1.2 = 26.4 it is (23.76, -13.2).
  QPointF up(0, -thickness);
  QPointF depth(thickness * 0.9, -thickness * 0.5);
  QPolygonF top, side, front;
  front << start << start + along << start + along + up << start + up;
  top << start + up << start + along + up << start + along + up + depth << start + up + depth;
  side << start + along << start + along + depth << start + along + depth + up
       << start + along + up;
  // The front is filled first, then the top, then the right side, each painting over the edges it
  // shares with the faces before it. The shades differ only by lighter and darker factors of the
  // one colour.
  p.setPen(QPen(colour.darker(180), 1));
  p.setBrush(colour);
  p.drawPolygon(front);
  p.setBrush(colour.lighter(130));
  p.drawPolygon(top);
  p.setBrush(colour.darker(120));
  p.drawPolygon(side);
}

// A run: a straight length, an elbow and a rise, with a tap-off box.
void DrawRun(QPainter& p, QPointF origin, qreal scale) {
  p.setRenderHint(QPainter::Antialiasing);
  // Each offset is given at scale 1 and multiplied by the scale. The rise starts where the
  // straight length ends, at (160, -80), and the tap-off is thicker (40) so it stands out of the
  // steel.
  DrawBusbarBox(p, origin, QPointF(160, -80) * scale, 22 * scale, kSteel);
  DrawBusbarBox(p, origin + QPointF(160, -80) * scale, QPointF(0, -90) * scale, 22 * scale, kSteel);
  DrawBusbarBox(p, origin + QPointF(60, -30) * scale, QPointF(16, -8) * scale, 40 * scale, kCopper);
}

void DrawTitle(QPainter& p, const QRect& area, const QString& text, int pixelSize) {
  QFont font(QStringLiteral("Liberation Sans"));
  font.setPixelSize(pixelSize);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Opens its own painter, which ends when the function returns; callers open theirs afterwards,
// since a device takes one active painter at a time.
void PaintBackdrop(QPaintDevice& picture) {
  const QSize size(picture.width(), picture.height());
  QPainter p(&picture);
  QLinearGradient gradient(0, 0, size.width(), size.height());
  gradient.setColorAt(0, kNavy);
  gradient.setColorAt(1, kNavy.lighter(180));
  p.fillRect(QRect(QPoint(0, 0), size), gradient);
  p.setPen(QPen(QColor(255, 255, 255, 30), 1));
  // Lines run from the bottom edge up to the top, half the height to the right. Starting at minus
  // the height lets the first lines enter from the left edge: on the 446 by 345 splash, x goes
  // from -345 in steps of 18.
  for (int x = -size.height(); x < size.width(); x += 18)
    p.drawLine(x, size.height(), x + size.height() / 2, 0);
}

}  // namespace

QImage SplashImage(const QString& applicationName, const std::function<void()>& fontsReady) {
  // The format of an opaque picture on the screens Qt draws on, so that the window's
  // picture has the bytes it has when drawn there.
  QImage image(kSplashWidth, kSplashHeight, QImage::Format_RGB32);
  PaintBackdrop(image);
  QPainter p(&image);
  DrawRun(p, QPointF(150, 300), 1.2);
  // The wait comes after everything that needs no font and right before the title, the first text
  // drawn.
  if (fontsReady) fontsReady();
  DrawTitle(p, QRect(24, 20, kSplashWidth - 48, 60), applicationName, 40);
  p.setPen(QPen(kCopper, 3));
  p.drawLine(24, 84, 210, 84);
  return image;
}

// Passes the font gate on the calling thread before drawing, so no fontsReady wait is needed here.
QPixmap SplashPicture(const QString& applicationName) {
  PassFontGate();
  return QPixmap::fromImage(SplashImage(applicationName));
}

QImage SplashImageFileOr(const QString& path, const QString& applicationName,
                         const std::function<void()>& fontsReady) {
  if (!QFileInfo::exists(path)) return SplashImage(applicationName, fontsReady);
  // The fonts are waited for even when a file is read, as the header promises. The fallback below
  // then draws without the wait, which has already returned.
  if (fontsReady) fontsReady();
  QImage image = QImageReader(path).read();
  return image.isNull() ? SplashImage(applicationName) : image;
}

QPixmap InfoPicture(const QString& applicationName) {
  PassFontGate();
  // The banner is 380 by 120 pixels, with a run at 0.45 scale on the right beside a 30-pixel
  // title.
  QPixmap pixmap(380, 120);
  PaintBackdrop(pixmap);
  QPainter p(&pixmap);
  DrawRun(p, QPointF(250, 110), 0.45);
  DrawTitle(p, QRect(16, 10, 220, 60), applicationName, 30);
  return pixmap;
}

QPixmap StatusBarPicture() {
  QPixmap pixmap(43, 18);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The run's shape, redrawn by hand at status-bar size.
  DrawBusbarBox(p, QPointF(3, 15), QPointF(26, -6), 5, kSteel);
  DrawBusbarBox(p, QPointF(29, 9), QPointF(0, -6), 5, kSteel);
  DrawBusbarBox(p, QPointF(12, 13), QPointF(4, -1), 8, kCopper);
  return pixmap;
}

QPixmap StartModePicture(int startMode) {
  QPixmap pixmap(64, 64);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // Any value other than the two constants tested gets the sheet of rows.
  if (startMode == kStartGraphical) {
    DrawRun(p, QPointF(6, 56), 0.28);
  } else if (startMode == kStartLinear) {
    DrawBusbarBox(p, QPointF(4, 40), QPointF(56, 0), 10, kSteel);
    p.setPen(QPen(kNavy, 2));
    p.drawLine(4, 50, 60, 50);
    p.drawLine(4, 46, 4, 54);
    p.drawLine(60, 46, 60, 54);
  } else {
    p.setPen(QPen(kNavy, 1));
    p.setBrush(Qt::white);
    p.drawRect(10, 6, 44, 52);
    // Five rows 9 pixels apart inside the sheet, which spans y 6 to 58. Row 0 has its square at y
    // 12 and its line at y 14; row 4 has them at 48 and 50. Even rows are copper and odd rows
    // steel.
    for (int row = 0; row < 5; ++row) {
      p.setBrush(row % 2 ? kSteel : kCopper);
      p.drawRect(14, 12 + row * 9, 8, 5);
      p.drawLine(26, 14 + row * 9, 50, 14 + row * 9);
    }
  }
  return pixmap;
}

QPixmap PictureFileOr(const QString& path, const std::function<QPixmap()>& draw) {
  // Without a file the reader would still look through every image format it knows.
  if (!QFileInfo::exists(path)) return draw();
  QImageReader reader(path);
  QImage image = reader.read();
  // An image the reader cannot decode comes back null, and the picture is then drawn instead.
  return image.isNull() ? draw() : QPixmap::fromImage(image);
}

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is drawn from a 64-pixel design scaled down: at 16 the scale is 0.25 and the corner
  // radius 16/6 ≈ 2.7. QIcon then offers the pixmap nearest the size asked.
  for (int size : {16, 32, 64}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kNavy);
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    qreal scale = size / 64.0;
    DrawBusbarBox(p, QPointF(8, 50) * scale, QPointF(34, -17) * scale, 9 * scale, kSteel);
    DrawBusbarBox(p, QPointF(42, 33) * scale, QPointF(0, -22) * scale, 9 * scale, kSteel);
    DrawBusbarBox(p, QPointF(20, 44) * scale, QPointF(6, -3) * scale, 15 * scale, kCopper);
    icon.addPixmap(pixmap);
  }
  return icon;
}
