/*
 * Checks that CIconSharingStyle, built on a fresh instance of the application's current style,
 * gives standard icons whose rendered pictures match a separate plain instance of that style. Each
 * case is drawn at 16 and 32 pixels.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QStyleOption>

#include <memory>

#include "shell/ui/icon_sharing_style.h"

namespace {

// Converting to ARGB32 lets EXPECT_EQ compare pixels whatever format each pixmap came in.
QImage Picture(const QIcon& icon, int size) {
  return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The shared icons are the style's own, picture for picture, in either direction, with an
// option or without, asked for once or again.
TEST(IconSharingStyleTest, GivesTheBaseStylesIcons) {
  const QString name = QApplication::style()->name();
  // Both styles come from the same name, so any difference can only come from the sharing wrapper.
  std::unique_ptr<QStyle> plain(QStyleFactory::create(name));
  CIconSharingStyle sharing(QStyleFactory::create(name));
  QStyleOption leftToRight, rightToLeft;
  // Right-to-left cases check that icons drawn for each direction are not mixed up.
  rightToLeft.direction = Qt::RightToLeft;
  const struct {
    QStyle::StandardPixmap icon;
    const QStyleOption* option;
  } cases[] = {
      {QStyle::SP_ToolBarHorizontalExtensionButton, &leftToRight},
      {QStyle::SP_ToolBarHorizontalExtensionButton, &rightToLeft},
      {QStyle::SP_ToolBarVerticalExtensionButton, nullptr},
      {QStyle::SP_TitleBarMenuButton, nullptr},
      {QStyle::SP_TitleBarCloseButton, nullptr},
      {QStyle::SP_TitleBarNormalButton, nullptr},
      {QStyle::SP_MessageBoxWarning, nullptr},
      {QStyle::SP_ArrowBack, &rightToLeft},
  };
  // The second round asks again for icons already given once, so a repeated request must still
  // match.
  for (int round = 0; round < 2; ++round)
    for (const auto& c : cases)
      for (int size : {16, 32})
        EXPECT_EQ(Picture(sharing.standardIcon(c.icon, c.option), size),
                  Picture(plain->standardIcon(c.icon, c.option), size))
            << "icon " << c.icon << " size " << size << " round " << round;
}

}  // namespace
