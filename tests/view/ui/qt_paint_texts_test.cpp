// Texts in boxes drawn from layouts made once against QPainter::drawText laying each out
// anew: byte for byte the same pictures, for every alignment and flag the drawing device
// uses, in several fonts, at whole and fractional places, in boxes the texts overflow.
#include <gtest/gtest.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cstring>
#include <functional>
#include <string>

#include "view/ui/qt_paint_texts.h"

namespace {

using DrawText = std::function<void(QPainter&, const QRectF&, int, const QString&)>;

constexpr int kCellWidth = 100;
constexpr int kCellHeight = 50;
constexpr int kColumns = 12;

QFont Font(const char* family, int pixels, bool bold, bool italic, bool underline) {
  QFont font(QString::fromLatin1(family));
  font.setPixelSize(pixels);
  font.setBold(bold);
  font.setItalic(italic);
  font.setUnderline(underline);
  return font;
}

// Every combination of alignment and flag, each in a cell of its own, in three boxes:
// whole pixels, fractional places, one too small for most texts, and one reaching past the
// picture's edges.
QImage Drawn(QImage::Format format, Qt::BGMode mode, const QFont& font, const QString& text,
             const DrawText& draw) {
  QImage image(kColumns * kCellWidth, 24 * kCellHeight, format);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(QColor(20, 40, 200));
  painter.setBackgroundMode(mode);
  painter.setBackground(QColor(250, 230, 120));
  int cell = 0;
  for (const int horizontal : {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight}) {
    for (const int vertical : {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom}) {
      for (int flags = 0; flags < 8; ++flags) {
        const int all = horizontal | vertical | ((flags & 1) != 0 ? Qt::TextSingleLine : 0) |
                        ((flags & 2) != 0 ? Qt::TextWordWrap : 0) |
                        ((flags & 4) != 0 ? Qt::TextDontClip : 0);
        for (const QRectF box : {QRectF(10, 8, 80, 34), QRectF(10.5, 8.25, 79.5, 33),
                                 QRectF(30.3, 20.7, 25, 9), QRectF(-50.6, -12.2, 80.3, 33.1)}) {
          draw(painter, box.translated(cell % kColumns * kCellWidth, cell / kColumns * kCellHeight),
               all, text);
          ++cell;
        }
      }
    }
  }
  return image;
}

TEST(QtPaintTextsTest, LaidOutOnceTheTextsMakeThePixelsOfDrawText) {
  const QFont fonts[] = {Font("DejaVu Sans", 11, false, false, false),
                         Font("Arial", 13, true, false, false),
                         Font("DejaVu Serif", 15, false, true, true), QFont()};
  const char16_t* texts[] = {u"1000",
                             u"12",
                             u"Note\non two lines",
                             u"É à côté, Ωμέγα",
                             u"tab\there",
                             u"line\r\nfeeds\nthree",
                             u" spaced  ",
                             u"a longer text that wraps within its box",
                             u"Ab \u05e9\u05dc\u05d5\u05dd 42",
                             u"\u05e9\u05dc\u05d5\u05dd 42 "};
  const DrawText qt = [](QPainter& painter, const QRectF& box, int flags, const QString& text) {
    painter.drawText(box, flags, text);
  };
  for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
    for (const Qt::BGMode mode : {Qt::TransparentMode, Qt::OpaqueMode}) {
      for (const QFont& font : fonts) {
        // One set of layouts for all the texts of a font: the second box of a text and
        // flags draws the layout of the first.
        CQtPaintTexts laidOut;
        const DrawText kept = [&laidOut](QPainter& painter, const QRectF& box, int flags,
                                         const QString& text) {
          laidOut.Draw(painter, box, flags, text);
        };
        for (const char16_t* text : texts) {
          const QString string = QString::fromUtf16(text);
          SCOPED_TRACE(string.toStdString() + " in " + font.toString().toStdString());
          const QImage expected = Drawn(format, mode, font, string, qt);
          const QImage drawn = Drawn(format, mode, font, string, kept);
          EXPECT_EQ(0, std::memcmp(drawn.constBits(), expected.constBits(),
                                   static_cast<std::size_t>(expected.sizeInBytes())));
        }
      }
    }
  }
}

// One set of layouts drawn onto pictures of different resolutions, as a thread's set is
// from painter to painter: a font given in points takes as many pixels as each picture's
// resolution asks, as drawText gives it.
TEST(QtPaintTextsTest, LayoutsKeptAcrossPicturesFollowEachResolution) {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPointSize(9);
  const QString text = QStringLiteral("B.12  4500");
  CQtPaintTexts laidOut;
  for (const int dotsPerMetre : {3780, 7559, 3780, 5669}) {
    SCOPED_TRACE(dotsPerMetre);
    QImage images[2];
    for (QImage& image : images) {
      image = QImage(200, 60, QImage::Format_ARGB32_Premultiplied);
      image.setDotsPerMeterX(dotsPerMetre);
      image.setDotsPerMeterY(dotsPerMetre);
      image.fill(Qt::transparent);
    }
    const QRectF box(5.5, 4, 180, 50);
    QPainter drawn(&images[0]);
    drawn.setFont(font);
    laidOut.Draw(drawn, box, Qt::AlignLeft | Qt::AlignVCenter, text);
    QPainter expected(&images[1]);
    expected.setFont(font);
    expected.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text);
    drawn.end();
    expected.end();
    EXPECT_TRUE(images[0] == images[1]) << "the pixels differ from drawText's";
  }
}

}  // namespace
