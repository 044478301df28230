/*
 * Keeps the main window's place in the profile's "Application Layout" section under five keys:
 * Flags, ShowCmd, MinPos, MaxPos and NormalPos. Restoring reads the keys, fits them to the
 * screens' available rectangles with SanitizePlacement, applies the normal rectangle and then
 * maximises the window if that was stored. On a first start, the normal rectangle is instead a
 * centred share of the primary screen. Saving reads the stored values again, so Flags, MinPos and
 * MaxPos are written back unchanged; only the normal rectangle and the show state are replaced.
 */
#include "shell/ui/frame_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <optional>

#include "app/profile.h"

namespace {

constexpr const char* kSection = "Application Layout";
// The window's share of the primary screen's available size: 1920 by 1040 gives 1632 by 884.
constexpr double kFirstStartShare = 0.85;

unsigned ReadUnsigned(const CProfile& profile, const char* key, unsigned defaultValue) {
  int value = profile.ReadProfileInt(kSection, key, static_cast<int>(defaultValue));
  // A negative stored value falls back to the default instead of wrapping to a huge unsigned
  // number.
  return value < 0 ? defaultValue : static_cast<unsigned>(value);
}

CRect ToPlacement(const QRect& rect) {
  // Right and bottom are left + width and top + height, one past the last pixel: (10, 20) with
  // size 100 by 50 gives (10, 20, 110, 70).
  return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

}  // namespace

CWindowPlacement ReadWindowPlacement(const CProfile& settingsFile) {
  // All five keys come from this one read. A key whose text does not parse keeps the default of
  // CWindowPlacement.
  const CProfile profile = settingsFile.ReadOnce();  // five keys
  CWindowPlacement placement;
  placement.flags = ReadUnsigned(profile, "Flags", placement.flags);
  placement.showCmd = ReadUnsigned(profile, "ShowCmd", placement.showCmd);
  if (auto point = PlacementPointFromText(profile.ReadProfileText(kSection, "MinPos", "")))
    placement.minPos = *point;
  if (auto point = PlacementPointFromText(profile.ReadProfileText(kSection, "MaxPos", "")))
    placement.maxPos = *point;
  if (auto rect = PlacementRectFromText(profile.ReadProfileText(kSection, "NormalPos", "")))
    placement.normalPos = *rect;
  return placement;
}

bool WriteWindowPlacement(CProfile& profile, const CWindowPlacement& placement) {
  // All five keys are written in one call, and its success is the result.
  return profile.WriteProfileValues({
      {kSection, "Flags", std::to_string(placement.flags)},
      {kSection, "ShowCmd", std::to_string(placement.showCmd)},
      {kSection, "MinPos", PlacementPointToText(placement.minPos)},
      {kSection, "MaxPos", PlacementPointToText(placement.maxPos)},
      {kSection, "NormalPos", PlacementRectToText(placement.normalPos)},
  });
}

std::vector<CRect> ScreenRectangles() {
  std::vector<CRect> screens;
  for (QScreen* screen : QGuiApplication::screens())
    screens.push_back(ToPlacement(screen->availableGeometry()));
  return screens;
}

namespace {

// Nothing stored yet (a first start): most of the screen, centred, rather than the old
// default of 624 by 448.
std::optional<QRect> FirstStartGeometry(const CProfile& profile) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // A stored NormalPos means this is not a first start, and with no primary screen there is
  // nothing to measure.
  if (!profile.ReadProfileText(kSection, "NormalPos", "").empty() || screen == nullptr)
    return std::nullopt;
  const QRect available = screen->availableGeometry();
  const QSize size = available.size() * kFirstStartShare;
  // The window is centred: an available area of 1920 by 1040 at the origin, with a size of 1632 by
  // 884, gives a top left of (144, 78).
  return QRect(available.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

}  // namespace

void RestoreWindowPlacement(QWidget& window, const CProfile& profile) {
  CWindowPlacement placement = SanitizePlacement(ReadWindowPlacement(profile), ScreenRectangles());
  const CRect& normal = placement.normalPos;
  // The stored edges are turned back into a width and a height for the QRect.
  QRect geometry(static_cast<int>(normal.left), static_cast<int>(normal.top),
                 static_cast<int>(normal.right - normal.left),
                 static_cast<int>(normal.bottom - normal.top));
  // The first-start geometry replaces even the sanitised rectangle.
  if (const std::optional<QRect> first = FirstStartGeometry(profile)) geometry = *first;
  window.resize(geometry.size());
  window.move(geometry.topLeft());
  if (placement.showCmd == kShowMaximized)
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

bool SaveWindowPlacement(const QWidget& window, CProfile& profile) {
  CWindowPlacement placement = ReadWindowPlacement(profile);
  bool restored = !window.isMaximized() && !window.isMinimized();
  // A maximised or minimised window stores its normal geometry, falling back to its current
  // position and size when Qt has none that is valid.
  QRect normal = restored || !window.normalGeometry().isValid() ? QRect(window.pos(), window.size())
                                                                : window.normalGeometry();
  placement.normalPos = ToPlacement(normal);
  placement.showCmd =
      window.isMaximized() ? kShowMaximized : (window.isMinimized() ? kShowMinimized : 1);
  return WriteWindowPlacement(profile, placement);
}
