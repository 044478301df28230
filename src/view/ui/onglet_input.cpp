/*
 * Turns mouse and key input on the tab strip into scrolling, selection and reordering of tabs.
 * Points are first brought into the strip's logical coordinates, so that hit tests match the rects
 * the layout gave even when the strip is mirrored. A press on an enabled arrow scrolls once and
 * starts the repeat timer; moving off that arrow pauses the timer and moving back resumes it. A
 * press on any tab but the first selects it and starts a drag, and later moves update the drag's
 * target. On release the dragged tab is moved, and EndDrag then clears the arrow and drag state
 * whatever happened.
 */
#include "view/ui/onglet_control.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Button offsets inside the arrow area: 1..15 first, 17..31 previous, 33..47 next,
// 49..63 last.
constexpr int kArrowCodes[4] = {COngletControl::kArrowFirst, COngletControl::kArrowPrevious,
                                COngletControl::kArrowNext, COngletControl::kArrowLast};

}  // namespace

// Mouse points in the strip's own coordinates: a mirrored strip is hit-tested as drawn.
static QPoint Logical(const QWidget& widget, bool onTop, const QPoint& point) {
  // Flips y about the last row: with a height of 20, y 0 becomes 19 and y 19 becomes 0.
  return onTop ? point : QPoint(point.x(), widget.height() - 1 - point.y());
}

// Returns -1 when the point lies in no tab; the layout is refreshed first so the rects tested are
// current.
int COngletControl::HitTab(const QPoint& point) const {
  LayOutIfStale();
  for (int i = 0; i < GetItemCount(); ++i) {
    if (m_items[static_cast<std::size_t>(i)].rect.contains(point)) return i;
  }
  return -1;
}

// Each button has a 16-pixel slot whose first column is a gap. An offset of 20 gives 20 / 16 = 1,
// the previous button; offsets 0, 16, 32 and 48 hit no button.
int COngletControl::HitArrow(const QPoint& point) const {
  if (!CanScroll() || !m_arrowRect.contains(point)) return kArrowNone;
  const int offset = point.x() - m_arrowRect.left();
  if (offset % 16 == 0) return kArrowNone;
  return offset / 16 < 4 ? kArrowCodes[offset / 16] : kArrowNone;
}

void COngletControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPoint point = Logical(*this, m_tabsOnTop, event->position().toPoint());
  const int arrow = HitArrow(point);
  if (arrow != kArrowNone) {
    // A disabled arrow swallows the press rather than letting it reach a tab behind it.
    if (!ArrowEnabled(arrow)) return;
    ScrollBy(arrow);
    m_arrow = arrow;
    m_arrowOutside = false;
    m_repeat.start();
    update();
    return;
  }
  // A press in a gap between arrow buttons does nothing.
  if (m_arrowRect.contains(point) && CanScroll()) return;
  const int tab = HitTab(point);
  if (tab < 0 || !SelectTab(tab, 1)) return;
  // m_dragTarget 0 means no drag, so a press on the first tab never starts one; -1, set on later
  // moves, means a drag with no drop target.
  if (tab != 0) m_dragTarget = tab;
}

void COngletControl::mouseMoveEvent(QMouseEvent* event) {
  const QPoint point = Logical(*this, m_tabsOnTop, event->position().toPoint());
  if (m_arrow != kArrowNone) {
    // Only a change between inside and outside does anything, so the timer is not restarted on
    // every move over the same button.
    const bool outside = !m_arrowRect.contains(point) || HitArrow(point) != m_arrow;
    if (outside == m_arrowOutside) return;
    m_arrowOutside = outside;
    if (outside) {
      m_repeat.stop();
    } else {
      ScrollBy(m_arrow);
      m_repeat.start();
    }
    update();
    return;
  }
  if (m_dragTarget == 0) return;
  const int tab = HitTab(point);
  // The first tab and the current tab are never drop targets, and neither is a tab cut off by the
  // arrows.
  const int target = tab > 0 && tab != m_current && IsFullyVisible(tab) ? tab : -1;
  if (target != m_dragTarget) {
    m_dragTarget = target;
    update();
  }
}

void COngletControl::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const int from = m_current;
  const int to = m_dragTarget;
  if (to > 0 && to != from) {
    // The item is copied out before it is erased. With A B C D, from 1 and to 3, erasing gives A C
    // D and inserting gives A C D B; with from 3 and to 1 it gives A D B C. Either way the tab
    // ends up at index to.
    const COngletItem moved = m_items[static_cast<std::size_t>(from)];
    m_items.erase(m_items.begin() + from);
    m_items.insert(m_items.begin() + to, moved);
    m_current = to;
    m_marked = to;
    Layout(m_firstVisible);
    emit TabMoved(from, to);
  }
  EndDrag();
}

void COngletControl::EndDrag() {
  m_arrow = kArrowNone;
  m_arrowOutside = false;
  m_repeat.stop();
  m_dragTarget = 0;
  update();
}

void COngletControl::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    // Right selects the next tab and Left the previous one; every other key goes to QWidget.
    SelectNext(event->key() == Qt::Key_Right);
    return;
  }
  QWidget::keyPressEvent(event);
}

void COngletControl::focusInEvent(QFocusEvent*) { update(); }
void COngletControl::focusOutEvent(QFocusEvent*) { update(); }
