#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QString>

#include <map>
#include <utility>

// The application's style, unchanged but for its standard icons: each is loaded once and
// shared. Qt asks for them again for every tool bar (its extension button), every document
// window (its title-bar buttons) and the menu bar, and each time reads the same pictures
// from its resources at every size; the start-up alone made the same few icons about
// fifteen times.
class CIconSharingStyle : public QProxyStyle {
 public:
  // Takes the style over, as QProxyStyle does.
  explicit CIconSharingStyle(QStyle* base);

  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;

 private:
  // The direction picks mirrored pictures; icons of another icon theme are loaded anew.
  using Key = std::pair<StandardPixmap, Qt::LayoutDirection>;
  mutable std::map<Key, QIcon> m_icons;
  mutable QString m_themeName;
};

// Makes the application's current style share its standard icons; after the
// application object is made and before the first widget.
void InstallIconSharingStyle();
