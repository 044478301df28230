#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>

class QPainter;

// Texts in boxes drawn with the very pixels of QPainter::drawText(rect, flags, text), each
// laid out once for its font, text and flags rather than at every call: the labels of a
// layout repeat a few texts (lengths, item numbers) tens of thousands of times, and laying a
// text out cost Qt more than drawing its glyphs. The layout is made as drawText makes it,
// in the same arithmetic, and its lines are drawn by the same call at the same places.
// Flags that drawText treats otherwise (tabs expanded, mnemonics) and texts that run right
// to left are left to drawText itself. Used on one thread (a layout holds the fonts of its
// thread); fonts are told apart by what they ask and by the resolution of the painter's
// device.
class CQtPaintTexts {
 public:
  CQtPaintTexts() = default;
  // The layouts kept by this thread from painter to painter: the labels of a turning view
  // are drawn by new painters at every frame, in bands on the threads that come free, and
  // laying their few texts out again each time cost more than drawing them.
  static CQtPaintTexts& OfThisThread();
  // A copy lays its texts out anew: the layouts kept only save time.
  CQtPaintTexts(const CQtPaintTexts&) {}
  CQtPaintTexts& operator=(const CQtPaintTexts&) {
    m_fonts.clear();
    return *this;
  }

  void Draw(QPainter& painter, const QRectF& rect, int flags, const QString& text);

 private:
  // What a layout depends on besides the font: the width of the box only when words wrap,
  // its height only when the lines that do not fit are left out.
  struct CKey {
    QString text;
    int flags = 0;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    qreal width = 0;
    qreal height = 0;
    bool operator==(const CKey&) const = default;
  };
  struct CKeyHash {
    std::size_t operator()(const CKey& key) const;
  };
  struct CLaidOut {
    CLaidOut(const QString& text, const QFont& font) : layout(text, font) {}
    QTextLayout layout;
    qreal width = 0;   // of the widest line
    qreal height = 0;  // of the lines, as drawText sums them
    // Right to left, drawText takes the width of trailing spaces off a line aligned right,
    // which Qt does not tell: such a text is drawn by drawText.
    bool rightToLeft = false;
  };
  using CTexts = std::unordered_map<CKey, std::unique_ptr<CLaidOut>, CKeyHash>;
  struct CFontTexts {
    QFont font;
    int dpiX = 0;
    int dpiY = 0;
    CTexts texts;
  };
  // Labels take turns between a few fonts; past this many the least recently used goes.
  static constexpr std::size_t kMaxFonts = 8;
  // Past this many texts of one font they are let go and kept anew: pictures of countless
  // different texts should not keep them all.
  static constexpr std::size_t kMaxTexts = 4096;

  static bool Handles(const QPainter& painter, int flags, const QString& text);
  static std::unique_ptr<CLaidOut> LayOut(const QFont& font, const CKey& key);
  CTexts& TextsOf(const QPainter& painter);
  // The layout kept for the text, made now if need be.
  const CLaidOut* Find(const QPainter& painter, const QRectF& rect, int flags, const QString& text);

  std::list<CFontTexts> m_fonts;  // the font used last first
};
