/*
 * Paints the tab strip in its logical coordinates, mirrored vertically when the tabs hang below
 * their page. Tabs other than the current one are drawn first, and the current tab is drawn last,
 * two pixels larger, so that it overlaps its neighbours. The base line, scroll arrows, drop mark
 * and focus rectangle follow in that order. Text is drawn with the transform removed, so it stays
 * upright in a mirrored strip. The arrow cells use the same 16-pixel pitch that HitArrow in the
 * input code tests against.
 */
#include "view/ui/onglet_control.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QStyleOptionFocusRect>

namespace {

constexpr QColor kHighlight(255, 255, 255);
constexpr QColor kShadow(128, 128, 128);
constexpr QColor kDarkShadow(64, 64, 64);
constexpr QColor kDisabled(160, 160, 160);

// One of the four scroll buttons: a triangle (two for first and last) in a 15-pixel cell.
void DrawArrowButton(QPainter& painter, const QRect& cell, int index, bool pressed, bool enabled) {
  // The cell is drawn raised, light at top and left and dark at bottom and right, and the two are
  // swapped when the button is pressed.
  painter.fillRect(cell, pressed ? kShadow : QColor(212, 208, 200));
  painter.setPen(pressed ? kDarkShadow : kHighlight);
  painter.drawLine(cell.topLeft(), cell.topRight());
  painter.drawLine(cell.topLeft(), cell.bottomLeft());
  painter.setPen(pressed ? kHighlight : kDarkShadow);
  painter.drawLine(cell.bottomLeft(), cell.bottomRight());
  painter.drawLine(cell.topRight(), cell.bottomRight());
  const bool left = index < 2;
  const int cy = cell.center().y();
  // The first and last buttons move their triangle two pixels inward to leave room for the bar
  // beside it.
  const int cx = cell.center().x() + (index == 0 ? 2 : index == 3 ? -2 : 0);
  QPolygon triangle;
  if (left) {
    triangle << QPoint(cx - 2, cy) << QPoint(cx + 2, cy - 4) << QPoint(cx + 2, cy + 4);
  } else {
    triangle << QPoint(cx + 2, cy) << QPoint(cx - 2, cy - 4) << QPoint(cx - 2, cy + 4);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(enabled ? QColor(Qt::black) : kDisabled);
  painter.drawPolygon(triangle);
  if (index == 0 || index == 3) {
    // For the first button the bar starts at cx - 4, just left of the triangle's tip at cx - 2;
    // for the last it starts at cx + 3, just right of the tip at cx + 2.
    const int bar = index == 0 ? cx - 4 : cx + 3;
    painter.fillRect(QRect(bar, cy - 4, 2, 9), enabled ? QColor(Qt::black) : kDisabled);
  }
}

}  // namespace

void COngletControl::paintEvent(QPaintEvent*) {
  LayOutIfStale();
  QPainter painter(this);
  // Fills the whole widget before the mirror transform is applied, so both layouts get the same
  // background.
  painter.fillRect(rect(), m_brushes[0]);
  if (!m_tabsOnTop) {
    // Mirrored: the strip hangs below its page, its tabs open upwards.
    painter.translate(0, height() - 1);
    painter.scale(1, -1);
  }
  for (int i = 0; i < GetItemCount(); ++i) {
    const COngletItem& item = m_items[static_cast<std::size_t>(i)];
    // Tabs with an empty rect are ones the layout left out of view.
    if (i != m_current && !item.rect.isEmpty()) DrawTab(painter, item, item.rect, false);
  }
  const COngletItem* current = GetItem(m_current);
  if (current != nullptr && !current->rect.isEmpty()) {
    // Grown by 2 to the left, top and right but not downward, so the current tab covers its
    // neighbours' edges and still meets the base line.
    DrawTab(painter, *current, current->rect.adjusted(-2, -2, 2, 0), true);
  }
  DrawBaseLine(painter);
  if (CanScroll()) DrawArrows(painter);
  DrawDropMark(painter);
  if (hasFocus() && current != nullptr && !current->rect.isEmpty()) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(current->rect.adjusted(2, 2, -2, -2));
  }
}

void COngletControl::DrawTab(QPainter& painter, const COngletItem& item, const QRect& rect,
                             bool current) const {
  // r and b are exclusive edges. The outline bevels the top-left corner over 4 pixels.
  const int l = rect.left(), t = rect.top(), r = rect.right() + 1, b = rect.bottom() + 1;
  QPolygon outline;
  outline << QPoint(l, b - 1) << QPoint(l, t + 4) << QPoint(l + 4, t) << QPoint(r - 1, t)
          << QPoint(r - 1, b) << QPoint(l, b);
  painter.setPen(Qt::NoPen);
  // Only the current tab is filled; the others show the background painted in paintEvent.
  if (current) {
    painter.setBrush(m_brushes[1]);
    painter.drawPolygon(outline);
  }
  painter.setPen(kHighlight);
  painter.drawLine(l, b - 1, l, t + 4);
  painter.drawLine(l, t + 4, l + 4, t);
  // In a mirrored strip the logical top edge appears at the bottom, so it takes the shadow colour.
  painter.setPen(m_tabsOnTop ? kHighlight : kShadow);
  painter.drawLine(l + 4, t, r - 2, t);
  // A tab narrower than its fullWidth has been cut short by the arrow area.
  const bool whole = rect.width() >= item.fullWidth;
  if (whole) {
    painter.setPen(kShadow);
    painter.drawLine(r - 1, t + 1, r - 1, b);
    painter.setPen(kDarkShadow);
    painter.drawLine(r, t + 2, r, b);
  } else {
    // Cut by the arrows: a wavy edge says there is more.
    painter.setPen(kShadow);
    // Each 3-pixel run of the edge moves by 0, +1, 0 and -1 pixels in turn, giving the wavy edge.
    const int offsets[4] = {0, 1, 0, -1};
    for (int y = t, step = 0; y < b; y += 3, ++step)
      painter.drawLine(r + offsets[step % 4], y, r + offsets[step % 4], std::min(y + 2, b));
  }
  // Text is drawn upright even in a mirrored strip.
  painter.save();
  // A whole tab centres its text over fullWidth; a cut tab centres it over the part that is
  // visible.
  const QRect textRect(l, t, whole ? item.fullWidth : rect.width(), b - t);
  const QTransform transform = painter.transform();
  // The rect is mapped to device coordinates before the transform is reset, so the text lands
  // where the tab is drawn and is clipped to it.
  const QRect device = transform.mapRect(textRect);
  painter.resetTransform();
  painter.setClipRect(device);
  // Both the current tab and the marked tab are drawn in bold.
  painter.setFont(current || &item == GetItem(m_marked) ? m_boldFont : m_normalFont);
  painter.setPen(m_textColors[current ? 1 : 0]);
  painter.drawText(device, Qt::AlignCenter, item.text);
  painter.restore();
}

void COngletControl::DrawBaseLine(QPainter& painter) const {
  // Equal to m_height - kTopMargin.
  const int y = m_height - 1 - kTopMargin + 1;
  painter.setPen(m_tabsOnTop ? kHighlight : kShadow);
  const COngletItem* current = GetItem(m_current);
  const bool shown = current != nullptr && !current->rect.isEmpty();
  // The gap leaves the base line open under the current tab, whose drawn rect was widened by 2 on
  // each side. With no current tab in view, gapFrom and gapTo are both the width, so the line runs
  // unbroken and the second segment is skipped.
  const int gapFrom = shown ? current->rect.left() - 2 : width();
  const int gapTo = shown ? current->rect.right() + 1 + 3 : width();
  painter.drawLine(0, y, gapFrom, y);
  if (gapTo < width()) painter.drawLine(gapTo, y, width(), y);
  // A mirrored strip adds a dark line next to the base line, on the page's side.
  if (!m_tabsOnTop) {
    painter.setPen(kDarkShadow);
    painter.drawLine(0, y + 1, gapFrom, y + 1);
    if (gapTo < width()) painter.drawLine(gapTo, y + 1, width(), y + 1);
  }
}

void COngletControl::DrawArrows(QPainter& painter) const {
  // A press that has moved off its button shows every button as raised.
  const int pressed = m_arrowOutside ? kArrowNone : m_arrow;
  const int codes[4] = {kArrowFirst, kArrowPrevious, kArrowNext, kArrowLast};
  for (int i = 0; i < 4; ++i) {
    // Cells start at left + 1 and repeat every 16 pixels with a width of 15, the same layout
    // HitArrow tests: 1..15, 17..31 and so on.
    const QRect cell(m_arrowRect.left() + 1 + 16 * i, m_arrowRect.top(), 15, m_arrowRect.height());
    DrawArrowButton(painter, cell, i, pressed == codes[i], ArrowEnabled(codes[i]));
  }
}

void COngletControl::DrawDropMark(QPainter& painter) const {
  // Nothing is drawn unless a drag has a target, that is, m_dragTarget is above 0.
  const COngletItem* target = m_dragTarget > 0 ? GetItem(m_dragTarget) : nullptr;
  if (target == nullptr) return;
  const QRect& r = target->rect;
  const int cy = r.center().y();
  QPolygon mark;
  // The triangle points to the side of the target where the tab will land: left when moving toward
  // the front, right when moving toward the back.
  if (m_dragTarget < m_current) {
    mark << QPoint(r.left() + 3, cy) << QPoint(r.left() + 7, cy - 4)
         << QPoint(r.left() + 7, cy + 4);
  } else {
    mark << QPoint(r.right() - 3, cy) << QPoint(r.right() - 7, cy - 4)
         << QPoint(r.right() - 7, cy + 4);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawPolygon(mark);
}
