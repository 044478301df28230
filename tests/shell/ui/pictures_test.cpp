/*
 * Checks the program's drawn pictures without starting the program: toolbar icons, the flag sheet
 * and single flags, the splash, status-bar and start-mode pictures, and the language list's item
 * painting. Toolbar commands are gathered once from the main bar and every design bar; each must
 * have a visible icon of its own, and that icon must equal one built by hand from the same paint
 * function at 16 and 32 pixels. Pictures read from a file are preferred to drawn ones, which are
 * drawn only when reading fails, including when the splash is made on a thread of its own.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <future>
#include <set>

#include "app/info_dialog_rules.h"
#include "app/ui/flag_sheet.h"
#include "shell/ui/frame_toolbars.h"
#include "app/ui/language_item_delegate.h"
#include "app/ui/pictures.h"
#include "shell/ui/toolbar_icons.h"
#include "shell_test_support.h"
#include "support/temp_folder.h"
#include "support/test_output.h"

namespace {

// How many pixels of the image are not fully transparent.
int InkedPixels(const QImage& image) {
  int inked = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) ++inked;
  return inked;
}

// Zero entries on a bar are skipped; a command found on two bars is listed twice, so its picture
// would count as a repeat below.
std::vector<int> AllToolbarCommands() {
  std::vector<int> commands;
  for (int command : CFrameToolBars::MainButtons())
    if (command) commands.push_back(command);
  for (int bar : CFrameToolBars::kDesignBars)
    for (int command : CFrameToolBars::DesignButtons(bar))
      if (command) commands.push_back(command);
  return commands;
}

TEST(PicturesTest, EveryToolbarButtonHasItsOwnPicture) {
  std::set<QByteArray> seen;
  for (int command : AllToolbarCommands()) {
    ASSERT_TRUE(HasToolbarIcon(command)) << command;
    // More than 20 inked pixels out of the 256 at 16×16 keeps a blank or nearly blank icon from
    // passing.
    QImage image = ToolbarIcon(command).pixmap(16, 16).toImage();
    EXPECT_GT(InkedPixels(image), 20) << command;
    // The raw pixel bytes serve as the key, so two commands whose 16-pixel images are byte for
    // byte equal are reported as a repeat.
    QByteArray bytes(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
    EXPECT_TRUE(seen.insert(bytes).second) << "picture of " << command << " repeats another";
  }
  // Command 57665 is expected to have no picture at all, and its icon to be null rather than
  // blank.
  EXPECT_FALSE(HasToolbarIcon(57665));  // Exit has none
  EXPECT_TRUE(ToolbarIcon(57665).isNull());
}

// The pictures painted when Qt asks for them are those a picture icon gives, in every mode
// and at both sizes (the grey ones of disabled buttons are the style's).
TEST(PicturesTest, ToolbarPicturesMatchPicturesGivenToAnIcon) {
  for (int command : AllToolbarCommands()) {
    // The command's own paint function is taken when there is one, otherwise the view's.
    const IconPaint paint =
        CommandIconPaint(command) ? CommandIconPaint(command) : ViewIconPaint(command);
    QIcon given;
    for (int side : {16, 32}) {
      QPixmap pixmap(side, side);
      pixmap.fill(Qt::transparent);
      QPainter painter(&pixmap);
      painter.setRenderHint(QPainter::Antialiasing);
      // The paint functions draw on a 16-unit square, so at 32 pixels the scale is 2.0 and the
      // same strokes fill the larger pixmap.
      painter.scale(side / 16.0, side / 16.0);
      paint(painter);
      // Both sizes go into one icon, so the disabled, active and selected pixmaps of both icons
      // are made by the style from equal sources.
      given.addPixmap(pixmap);
    }
    const QIcon drawn = ToolbarIcon(command);
    for (int side : {16, 32})
      for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        EXPECT_EQ(drawn.pixmap(side, mode).toImage(), given.pixmap(side, mode).toImage())
            << command << " at " << side << " in mode " << mode;
  }
}

TEST(PicturesTest, FlagSheetHasACellForEveryListedLanguage) {
  QImage sheet = FlagSheet();
  // The sheet is 5 flag cells across and 6 down.
  EXPECT_EQ(sheet.size(), QSize(5 * kFlagWidth, 6 * kFlagHeight));
  for (int language : FlagSheetLanguages()) {
    QPixmap flag = LanguageFlag(language);
    ASSERT_FALSE(flag.isNull()) << language;
    EXPECT_EQ(flag.size(), QSize(kFlagWidth, kFlagHeight));
    EXPECT_GT(InkedPixels(flag.toImage()), 150) << language;
  }
  // A language not on the sheet gives a null flag rather than a blank one.
  EXPECT_TRUE(LanguageFlag(999).isNull());
  EXPECT_NE(LanguageFlag(33).toImage(), LanguageFlag(39).toImage());
}

TEST(PicturesTest, DrawnPicturesHaveTheirSizes) {
  EXPECT_EQ(SplashPicture("Tavrilon").size(), QSize(kSplashWidth, kSplashHeight));
  EXPECT_EQ(StatusBarPicture().size(), QSize(43, 18));
  for (int mode : {kStartLinear, kStartReference, kStartGraphical})
    EXPECT_GT(InkedPixels(StartModePicture(mode).toImage()), 200) << mode;
  EXPECT_FALSE(ProgramIcon().isNull());
  QPixmap drawn = StatusBarPicture();
  int draws = 0;
  // The drawer counts its calls and always returns the same pixmap, so a fallback is recognised by
  // its cache key.
  const auto draw = [&] {
    ++draws;
    return drawn;
  };
  // A file that does not exist falls back to the drawer, exactly once.
  EXPECT_EQ(PictureFileOr("/nonexistent.jpg", draw).cacheKey(), drawn.cacheKey());
  EXPECT_EQ(draws, 1);
  CTempFolder folder("pictures");
  const std::string file = folder.File("splash.png");
  QImage image(10, 8, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(QString::fromStdString(file)));
  // A readable file is returned as read (10×8), and the drawer is not called again, so the count
  // stays at 1.
  const QPixmap read = PictureFileOr(QString::fromStdString(file), draw);
  EXPECT_EQ(read.size(), QSize(10, 8));
  EXPECT_EQ(draws, 1) << "a picture read from its file is not drawn as well";
}

// The start reads or draws its splash picture on a thread of its own: the picture of the
// file when it reads, else the one the window thread draws. The thread waits for the fonts
// once.
TEST(PicturesTest, TheSplashOfAThreadIsTheFileOrTheWindowThreadsDrawing) {
  CTempFolder folder("splash");
  QImage red(10, 8, QImage::Format_RGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(QString::fromStdString(folder.File("red.png"))));
  folder.WriteFile("damaged.jpg", "not a picture");
  struct Case {
    const char* file;
    const char* name;
    bool drawn;
  };
  for (const Case& c : {Case{"missing.jpg", "Tavrilon", true}, Case{"damaged.jpg", "Dépôt", true},
                        Case{"red.png", "Tavrilon", false}}) {
    const QString path = QString::fromStdString(folder.File(c.file));
    const QString name = QString::fromUtf8(c.name);
    int fontWaits = 0;
    // The async launch runs the call on another thread and get() waits for it; fontWaits is shared
    // by reference and read only after get() returns.
    const QImage picture = std::async(std::launch::async, [&] {
                             return SplashImageFileOr(path, name, [&fontWaits] { ++fontWaits; });
                           }).get();
    // Before its title only, or before reading its file: once, whichever picture it gives.
    EXPECT_EQ(fontWaits, 1) << c.file;
    // A missing or unreadable file gives the drawn splash for the name, the readable one gives the
    // red image as saved.
    const QImage expected = c.drawn ? SplashPicture(name).toImage() : red;
    EXPECT_EQ(picture.size(), expected.size()) << c.file;
    EXPECT_TRUE(picture == expected) << c.file;
  }
}

TEST(PicturesTest, LanguageItemsShowFlagAndName) {
  QStandardItemModel model;
  auto* item = new QStandardItem(QStringLiteral("Ελληνικά"));
  item->setData(QStringLiteral("030--161"), Qt::UserRole);
  model.appendRow(item);
  CLanguageItemDelegate delegate;
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 160, 16);
  option.state = QStyle::State_Enabled;
  option.palette.setColor(QPalette::Base, Qt::white);
  option.palette.setColor(QPalette::Text, Qt::black);
  // The row is as high as the option's rectangle, 16 pixels.
  EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)).height(), 16);
  QImage image(160, 16, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  delegate.paint(&painter, option, model.index(0, 0));
  painter.end();
  QImage flag = LanguageFlag(30).toImage();
  EXPECT_NE(image.pixel(5, 5), qRgb(255, 255, 255));  // the Greek flag's blue at the left
  bool nameDrawn = false;
  // Scanning stops at the first dark pixel from x = 26 rightwards, the part of the row beside the
  // flag, which shows the name was painted.
  for (int x = 26; x < 160 && !nameDrawn; ++x)
    for (int y = 0; y < 16; ++y)
      if (qGray(image.pixel(x, y)) < 128) nameDrawn = true;
  EXPECT_TRUE(nameDrawn);
  // The painted row is kept in the test output folder for inspection.
  image.save(QString::fromStdString(TestOutputPath("language_item.png")));
}

}  // namespace
