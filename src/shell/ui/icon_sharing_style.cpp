#include "shell/ui/icon_sharing_style.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStyleFactory>
#include <QStyleOption>

CIconSharingStyle::CIconSharingStyle(QStyle* base) : QProxyStyle(base) {}

QIcon CIconSharingStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                      const QWidget* widget) const {
  if (const QString theme = QIcon::themeName(); theme != m_themeName) {
    m_icons.clear();
    m_themeName = theme;
  }
  // Qt's styles read nothing of an option but its direction when they choose an icon (a
  // tool bar's extension button gives one, a document window's buttons none).
  const Key key{icon, option != nullptr ? option->direction : QGuiApplication::layoutDirection()};
  auto found = m_icons.find(key);
  if (found == m_icons.end())
    found = m_icons.emplace(key, QProxyStyle::standardIcon(icon, option, widget)).first;
  return found->second;
}

void InstallIconSharingStyle() {
  // The same style the application would use (it honours -style and QT_STYLE_OVERRIDE).
  QStyle* base = QStyleFactory::create(QApplication::style()->name());
  if (base == nullptr) return;
  QApplication::setStyle(new CIconSharingStyle(base));
}
