#include "view/ui/qt_paint_texts.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QHashFunctions>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>
#include <QtMath>

#include <algorithm>

namespace {

constexpr int kHandledFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignTop |
                              Qt::AlignBottom | Qt::AlignVCenter | Qt::TextSingleLine |
                              Qt::TextWordWrap | Qt::TextDontClip;

// A line's height as drawText adds it up: its ascent, descent and any leading it includes,
// which are whole 64ths of a pixel, so that their sum is exact in either arithmetic. (The
// line's own height() is rounded up to whole pixels.)
qreal LineHeight(const QTextLine& line) {
  return line.ascent() + line.descent() +
         (line.leadingIncluded() ? qMax(0.0, line.leading()) : 0.0);
}

}  // namespace

std::size_t CQtPaintTexts::CKeyHash::operator()(const CKey& key) const {
  return qHashMulti(0, key.text, key.flags, key.width, key.height, key.direction);
}

bool CQtPaintTexts::Handles(const QPainter& painter, int flags, const QString& text) {
  // A text drawText would not draw, or would draw otherwise than laid out here, is its own.
  if ((flags & ~kHandledFlags) != 0 || text.isEmpty() || !painter.isActive() ||
      painter.pen().style() == Qt::NoPen || painter.layoutDirection() == Qt::RightToLeft)
    return false;
  // A text of several variants tries them in turn until one fits its box.
  return !text.contains(QChar(0x9c));
}

std::unique_ptr<CQtPaintTexts::CLaidOut> CQtPaintTexts::LayOut(const QFont& font, const CKey& key) {
  // Returns and, on a single line, line feeds read as spaces, as tabs do; other line feeds
  // break the line.
  QString text = key.text;
  const bool singleLine = (key.flags & Qt::TextSingleLine) != 0;
  for (QChar& c : text) {
    if (c == u'\r' || c == u'\t' || (singleLine && c == u'\n')) {
      c = u' ';
    } else if (c == u'\n') {
      c = QChar::LineSeparator;
    }
  }
  auto laidOut = std::make_unique<CLaidOut>(text, font);
  laidOut->rightToLeft = key.direction == Qt::LayoutDirectionAuto && text.isRightToLeft();
  QTextLayout& layout = laidOut->layout;
  QTextOption option;
  option.setTextDirection(key.direction);
  option.setAlignment(Qt::AlignLeft);  // the lines are placed in the box when drawn
  layout.setTextOption(option);
  layout.setCacheEnabled(true);  // keeps the shaped glyphs for drawing
  const bool wordWrap = (key.flags & Qt::TextWordWrap) != 0;
  const bool dontClip = (key.flags & Qt::TextDontClip) != 0;
  const qreal lineWidth = wordWrap ? qMax<qreal>(0, key.width) : 0x01000000;
  const qreal leading = QFontMetricsF(font).leading();
  qreal height = -leading;
  qreal width = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(lineWidth);
    height += leading;
    height = qCeil(height);  // lines stand on whole pixels
    line.setPosition(QPointF(0., height));
    height += LineHeight(line);
    width = qMax(width, line.naturalTextWidth());
    if (!dontClip && height >= key.height) break;
  }
  layout.endLayout();
  laidOut->width = width;
  laidOut->height = height;
  return laidOut;
}

CQtPaintTexts& CQtPaintTexts::OfThisThread() {
  // Let go with their thread, whose fonts they hold. The windows' thread and the workers
  // end after the application, whose fonts went with it: theirs are left to the system.
  struct CHeld {
    CQtPaintTexts* texts = new CQtPaintTexts;
    ~CHeld() {
      if (QCoreApplication::instance() != nullptr) delete texts;
    }
  };
  thread_local CHeld held;
  return *held.texts;
}

CQtPaintTexts::CTexts& CQtPaintTexts::TextsOf(const QPainter& painter) {
  const QFont& font = painter.font();
  const QPaintDevice* device = painter.device();
  const int dpiX = device != nullptr ? device->logicalDpiX() : 0;
  const int dpiY = device != nullptr ? device->logicalDpiY() : 0;
  // The painter's font shares its data with the copy kept while it stays the same, which
  // makes the comparison a glance.
  const auto same = [&](const CFontTexts& kept) {
    return kept.dpiX == dpiX && kept.dpiY == dpiY && kept.font == font;
  };
  if (!m_fonts.empty() && same(m_fonts.front())) return m_fonts.front().texts;
  auto found = std::find_if(m_fonts.begin(), m_fonts.end(), same);
  if (found != m_fonts.end()) {
    m_fonts.splice(m_fonts.begin(), m_fonts, found);
    return m_fonts.front().texts;
  }
  if (m_fonts.size() == kMaxFonts) m_fonts.pop_back();
  m_fonts.emplace_front();
  m_fonts.front().font = font;
  m_fonts.front().dpiX = dpiX;
  m_fonts.front().dpiY = dpiY;
  return m_fonts.front().texts;
}

const CQtPaintTexts::CLaidOut* CQtPaintTexts::Find(const QPainter& painter, const QRectF& rect,
                                                   int flags, const QString& text) {
  CTexts& texts = TextsOf(painter);
  CKey key{text, flags, painter.layoutDirection(),
           (flags & Qt::TextWordWrap) != 0 ? rect.width() : 0,
           (flags & Qt::TextDontClip) == 0 ? rect.height() : 0};
  const auto found = texts.find(key);
  if (found != texts.end()) return found->second.get();
  if (texts.size() >= kMaxTexts) texts.clear();
  std::unique_ptr<CLaidOut> laidOut = LayOut(painter.font(), key);
  return texts.emplace(std::move(key), std::move(laidOut)).first->second.get();
}

void CQtPaintTexts::Draw(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
  if (!Handles(painter, flags, text)) return painter.drawText(rect, flags, text);
  const CLaidOut* kept = Find(painter, rect, flags, text);
  if (kept->rightToLeft) return painter.drawText(rect, flags, text);
  const CLaidOut& laidOut = *kept;
  // The offsets of the lines in the box, in drawText's arithmetic.
  qreal y = 0;
  if ((flags & Qt::AlignBottom) != 0) {
    y = rect.height() - laidOut.height;
  } else if ((flags & Qt::AlignVCenter) != 0) {
    y = (rect.height() - laidOut.height) / 2;
  }
  bool clipped = false;
  if ((flags & Qt::TextDontClip) == 0) {
    qreal x = 0;
    if ((flags & Qt::AlignRight) != 0) {
      x = rect.width() - laidOut.width;
    } else if ((flags & Qt::AlignHCenter) != 0) {
      x = (rect.width() - laidOut.width) / 2;
    }
    clipped = !rect.contains(QRectF(rect.x() + x, rect.y() + y, laidOut.width, laidOut.height));
  }
  if (clipped) {
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
  }
  const QTextLayout& layout = laidOut.layout;
  for (int i = 0; i < layout.lineCount(); ++i) {
    const QTextLine line = layout.lineAt(i);
    // Left to right, drawText takes nothing off a line aligned right.
    qreal x = 0;
    if ((flags & Qt::AlignRight) != 0) {
      x = rect.width() - line.horizontalAdvance();
    } else if ((flags & Qt::AlignHCenter) != 0) {
      x = (rect.width() - line.horizontalAdvance()) / 2;
    }
    line.draw(&painter, QPointF(rect.x() + x, rect.y() + y));
  }
  if (clipped) painter.restore();
}
