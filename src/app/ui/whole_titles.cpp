#include "app/ui/whole_titles.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>

#include <algorithm>

namespace {

// The icon, the three buttons and the margins of a title bar, in heights of its text;
// and the room a window manager's own title font may take beyond the program's.
constexpr int kDecorationLines = 8;
constexpr int kTitleFontPercent = 115;
// Marks a dialog whose frame this filter fixed, so that it still widens it for a title.
constexpr const char* kFrameFixedProperty = "tvrFrameFixed";

bool FixedByUs(const QWidget& window) { return window.property(kFrameFixedProperty).toBool(); }

// The toolkit's own dialogs (files, printing, colours, fonts) may be resized, as on
// every desktop; the program's dialogs keep the size they are laid out to.
bool IsProgramDialog(const QWidget& window) {
  if (!window.isWindow() || qobject_cast<const QDialog*>(&window) == nullptr) return false;
  for (const char* own : {"QFileDialog", "QAbstractPrintDialog", "QPageSetupDialog",
                          "QPrintPreviewDialog", "QColorDialog", "QFontDialog"})
    if (window.inherits(own)) return false;
  return true;
}

}  // namespace

void CWholeTitles::Install() {
  if (qApp->findChild<CWholeTitles*>(QString(), Qt::FindDirectChildrenOnly) != nullptr) return;
  qApp->installEventFilter(new CWholeTitles(qApp));
}

int CWholeTitles::TitleWidth(const QString& title, const QFont& font) {
  QFont bold = font;
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  return metrics.horizontalAdvance(title) * kTitleFontPercent / 100 +
         kDecorationLines * metrics.height();
}

void CWholeTitles::Widen(QWidget& window) {
  if (!window.isWindow() || qobject_cast<QDialog*>(&window) == nullptr) return;
  // A window of a fixed size of its own keeps it (its layout would set it back).
  const bool fixedByUs = FixedByUs(window);
  if (!fixedByUs && window.minimumWidth() == window.maximumWidth()) return;
  int width = TitleWidth(window.windowTitle(), window.font());
  if (const QScreen* screen = window.screen())
    width = std::min(width, screen->availableGeometry().width());
  if (!fixedByUs) width = std::min(width, window.maximumWidth());
  if (window.width() >= width) return;
  if (fixedByUs) {
    window.setFixedWidth(width);
    return;
  }
  window.setMinimumWidth(width);
  window.resize(width, window.height());
}

void CWholeTitles::FixFrame(QWidget& window) {
  if (!IsProgramDialog(window)) return;
  if (!FixedByUs(window)) {
    if (window.minimumSize() == window.maximumSize()) return;  // fixed by its own code
    window.setProperty(kFrameFixedProperty, true);
  }
  // Grows with what it holds (a row added, a longer text), never below the size given.
  window.setFixedSize(window.size().expandedTo(window.sizeHint()));
}

bool CWholeTitles::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr || !widget->isWindow()) return QObject::eventFilter(watched, event);
  if (type == QEvent::Show || (type == QEvent::WindowTitleChange && widget->isVisible()))
    Widen(*widget);
  if (type == QEvent::Show || (type == QEvent::LayoutRequest && FixedByUs(*widget)))
    FixFrame(*widget);
  return QObject::eventFilter(watched, event);
}
