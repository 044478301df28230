// Walks the menus and toolbars of every mode and the dialogs of the bill of materials
// in French, and fails on a text that the French language file does not hold (an
// English or raw text left in the interface). Screenshots of the dialogs are kept.

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/current_language.h"
#include "app/message_box_codes.h"
#include "app/options_rules.h"
#include "app/ui/command_ids.h"
#include "linear/ui/linear_environment.h"
#include "linear/ui/linear_wnd.h"
#include "reference/ui/ref_environment.h"
#include "reference/ui/ref_wnd.h"
#include "app/ui/window_translation.h"
#include "shell/ui/document_commands.h"
#include "shell/ui/layout_doc_window.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/run_documents.h"
#include "view/ui/child_frame.h"
#include "view/ui/view_angle_dlg.h"
#include "app/ui/info_dlg.h"
#include "app/ui/message_dlg.h"
#include "model/ui/project_info_dlg.h"
#include "app/ui/start_mode_dlg.h"
#include "options_ui_test_support.h"
#include "app/ui/model_dlg.h"
#include "model/bom/bom_cell_props.h"
#include "model/bom/bom_column.h"
#include "frame_test_support.h"
#include "shell_test_support.h"
#include "support/language_walk.h"
#include "view/ui/cell_props_dlg.h"
#include "view/ui/column_dlg.h"

namespace {

std::string Joined(const QStringList& texts) {
  return texts.join(QStringLiteral("\n")).toStdString();
}

// The French language for the life of the object.
struct CFrenchLanguage {
  CFrenchLanguage() { UseProgramLanguage("033"); }
  // Runs when a test that holds one ends, so the tests after it start from the default language
  // again; it is declared after the fixture, so it is destroyed, and the language reset, before
  // the fixture goes.
  ~CFrenchLanguage() { CCurrentLanguage::Instance().Reset(); }
};

TEST(FrenchWalkTest, EveryModesMenusAndToolbarsAreFrench) {
  CFrameFixture fixture;
  UseProgramLanguage("033");
  const CLanguageWords words;
  CMainFrame& frame = fixture.Frame();
  // Modes are entered in list order, and each lambda starts from the mode the previous one left:
  // linear passes through empty mode first, and reference leaves linear mode first. Reordering the
  // list changes which transitions are tried.
  const std::vector<std::pair<const char*, std::function<bool()>>> modes = {
      {"empty", [&] { return frame.EnterEmptyMode(); }},
      {"graphical", [&] { return frame.EnterGraphicalMode(); }},
      {"linear", [&] { return frame.EnterEmptyMode() && frame.EnterLinearMode(QString()); }},
      {"reference", [&] { return frame.LeaveLinearMode() && frame.EnterRefMode(QString()); }}};
  for (const auto& [name, enter] : modes) {
    // ASSERT rather than EXPECT: a mode that cannot be entered leaves the frame in the wrong state
    // for every mode after it.
    ASSERT_TRUE(enter()) << name;
    EXPECT_EQ(Joined(words.ForeignMenuTexts(*frame.menuBar())), "") << name;
    // findChildren returns every tool bar below the frame, shown or hidden, and all of them are
    // checked again in each mode.
    for (QToolBar* bar : frame.findChildren<QToolBar*>())
      EXPECT_EQ(Joined(words.ForeignTexts(*bar)), "") << name;
  }
  // Every command the frame made, shown or not: its text and its tool tip. (The MDI
  // children's system menus are Qt's, translated by Qt's own catalogue at start-up.)
  QStringList foreign;
  // Only actions whose object name starts with "cmd_" are checked. An action is listed when either
  // its text or its tool tip is unknown, and the entry shows its name and tool tip.
  for (QAction* action : frame.findChildren<QAction*>())
    if (action->objectName().startsWith(QLatin1String("cmd_")) &&
        (!words.Knows(action->text()) || !words.Knows(action->toolTip())))
      foreign << action->objectName() + QStringLiteral(": ") + action->toolTip();
  EXPECT_EQ(Joined(foreign), "");
}

TEST(FrenchWalkTest, TheViewPresetButtonsSayWhatTheyShow) {
  CFrameFixture fixture;
  UseProgramLanguage("033");
  CMainFrame& frame = fixture.Frame();
  ASSERT_TRUE(frame.EnterGraphicalMode());
  // Six commands, 33006 to 33011 inclusive, each found by object name; 33006, for instance, is
  // looked up as "cmd_33006".
  for (int command = 33006; command <= 33011; ++command) {
    QAction* action = frame.findChild<QAction*>(QStringLiteral("cmd_%1").arg(command));
    ASSERT_NE(action, nullptr) << command;
    EXPECT_TRUE(action->toolTip().startsWith(QStringLiteral("Afficher l'implantation vue")))
        << command << ": " << action->toolTip().toStdString();
  }
}

TEST(FrenchWalkTest, TheBillOfMaterialsDialogsAreFrench) {
  const CFrenchLanguage french;
  const CLanguageWords words;
  CBOMCellProps props;
  props.rowHeight = "20";
  CCellPropsDlg properties(nullptr, CBOMCellProps::kColumn, props);
  properties.show();
  EXPECT_EQ(Joined(words.ForeignTexts(properties)), "");
  EXPECT_TRUE(SaveScreenshot(properties, QStringLiteral("fr_bom_properties")));
  CBOMColumn column;
  column.exportWidth = 150;
  CColumnDlg options(nullptr, column);
  options.show();
  EXPECT_EQ(Joined(words.ForeignTexts(options)), "");
  EXPECT_TRUE(SaveScreenshot(options, QStringLiteral("fr_bom_export_options")));
  // This dialog's texts are checked without showing it or keeping a screenshot.
  CModelDlg model(QStringLiteral("/tmp/model.run"));
  EXPECT_EQ(Joined(words.ForeignTexts(model)), "");
}

TEST(FrenchWalkTest, TheOptionsSheetOfEachWindowIsFrench) {
  COptionsFixture fixture;
  const CFrenchLanguage french;
  const CLanguageWords words;
  CRecordingOptionsFrame frame;
  // Only the layout kind gets the recording frame; the linear and reference sheets are run with a
  // null frame.
  for (int kind : {kOptionsFromLinear, kOptionsFromReference, kOptionsFromLayout}) {
    // The callback is registered before RunOptionsSheet, for the next sheet it opens. It checks
    // the texts, then rejects the sheet so that it closes.
    OnNextOptionsSheet([&](COptionsSheet& sheet) {
      EXPECT_EQ(Joined(words.ForeignTexts(sheet)), "") << "options of window kind " << kind;
      if (kind == kOptionsFromLayout) {
        EXPECT_TRUE(SaveScreenshot(sheet, QStringLiteral("fr_options_sheet")));
      }
      sheet.reject();
    });
    RunOptionsSheet(kind == kOptionsFromLayout ? &frame : nullptr, kind, fixture.Context());
  }
}

TEST(FrenchWalkTest, TheShellsOwnDialogsAreFrench) {
  CFrameFixture fixture;
  const CFrenchLanguage french;
  const CLanguageWords words;
  CStartModeDlg start;
  EXPECT_EQ(Joined(words.ForeignTexts(start)), "");
  CProjectInfoDlg information(fixture.dialogs);
  EXPECT_EQ(Joined(words.ForeignTexts(information)), "");
  EXPECT_TRUE(SaveScreenshot(information, QStringLiteral("fr_project_info")));
  CMessageDlg question(QStringLiteral("Enregistrer ?"), QStringLiteral("Tavrilon"),
                       kMbYesNoCancel | kMbIconQuestion);
  EXPECT_EQ(Joined(words.ForeignTexts(question)), "");
  // Both modes use the same setup apart from the mode; the int cast names the failing mode in the
  // output.
  for (EInfoMode mode : {EInfoMode::Startup, EInfoMode::About}) {
    CInfoDlg::Setup setup;
    setup.mode = mode;
    setup.applicationName = "Tavrilon";
    setup.version = "7.3";
    CInfoDlg info(setup, fixture.app.Profile());
    EXPECT_EQ(Joined(words.ForeignTexts(info)), "") << static_cast<int>(mode);
  }
  // (The label font dialog is Qt's font dialog, which Qt's own French catalogue
  // translates at start-up.)
}

// The layout window in French: its bill-of-materials panes, its view and the view angle
// dialog.
TEST(FrenchWalkTest, TheLayoutWindowAndItsViewAngleDialogAreFrench) {
  CFrameFixture fixture;
  const CFrenchLanguage french;
  const CLanguageWords words;
  CMainFrame& frame = fixture.Frame();
  ASSERT_TRUE(frame.EnterGraphicalMode());
  // A new document from the model should open a layout window as the first MDI child; qobject_cast
  // gives null for any other widget, and the ASSERT catches that.
  fixture.Commands().NewFromModel(false);
  QMdiSubWindow* sub = frame.MdiArea()->subWindowList().value(0);
  ASSERT_NE(sub, nullptr);
  auto* layout = qobject_cast<CLayoutDocWindow*>(sub->widget());
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(Joined(words.ForeignTexts(*layout)), "");
  // The dialog is built over the layout window's own view.
  CViewAngleDlg angles(layout->Frame()->View());
  EXPECT_EQ(Joined(words.ForeignTexts(angles)), "");
  EXPECT_TRUE(SaveScreenshot(angles, QStringLiteral("fr_view_angles")));
}

// A folder nobody may write to for the life of the object: its mode, and for root, whom
// modes do not bind, the immutable flag. Locked() is false where neither holds.
class CLockedFolder {
 public:
  explicit CLockedFolder(std::string path) : m_path(std::move(path)) {
    std::filesystem::create_directories(m_path);
    // Owner read and execute only: the folder can be listed and entered, but nothing can be
    // created in it.
    std::filesystem::permissions(
        m_path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // Root is not held back by modes, so the immutable flag is set. m_immutable is true only if
    // chattr returned 0.
    if (::geteuid() == 0) m_immutable = std::system(("chattr +i '" + m_path + "'").c_str()) == 0;
  }
  // The immutable flag is cleared before owner_all is restored, so the folder is writable again
  // once the object goes.
  ~CLockedFolder() {
    if (m_immutable) {
      EXPECT_EQ(std::system(("chattr -i '" + m_path + "'").c_str()), 0);
    }
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all);
  }
  // For a non-root user the mode alone locks the folder; root counts as locked only when chattr
  // succeeded.
  bool Locked() const { return ::geteuid() != 0 || m_immutable; }

 private:
  std::string m_path;
  bool m_immutable = false;
};

// A save that fails, in each of the three ways of working: the message names the file
// and the system's reason once each, in French, and holds no parameter left unfilled.
TEST(FrenchWalkTest, AFailedSaveNamesTheFileAndItsReasonOnce) {
  CFrameFixture fixture;
  const CFrenchLanguage french;
  // Both window factories are set before the frame is fetched below.
  fixture.makeLinear = [&fixture]() -> CCostingWindow* {
    return new CLinearWnd(CLinearEnvironment::FromApp(fixture.app, fixture.dialogs, {}));
  };
  fixture.makeReference = [&fixture]() -> CCostingWindow* {
    return new CRefWnd(CRefEnvironment::FromApp(fixture.app, fixture.dialogs, {}));
  };
  CMainFrame& frame = fixture.Frame();
  const struct {
    const char* mode;
    std::function<bool()> enter;
    const char* extension;
  } modes[] = {
      {"design",
       [&] {
         // The new document is opened from the model whatever the mode change returned; the lambda
         // reports only the mode change.
         const bool entered = frame.EnterGraphicalMode();
         fixture.Commands().NewFromModel(false);
         return entered;
       },
       ".run"},
      {"linear",
       [&] {
         // The design mode's document is closed before the frame passes through empty mode into
         // linear mode.
         fixture.Documents().CloseAllDocuments();
         return frame.EnterEmptyMode() && frame.EnterLinearMode(QString());
       },
       ".lin"},
      {"reference", [&] { return frame.LeaveLinearMode() && frame.EnterRefMode(QString()); },
       ".ref"},
  };
  const struct {
    const char* place;
    std::string name;  // below the documents folder, without its extension
    // A string id, read with StringQText; the message must hold that text exactly once.
    int reason;
  } places[] = {
      {"a folder that does not exist", "none/job", 8024},
      {"over a folder of that name", "taken", 8047},
      {"into a read-only folder", "locked/job", 8044},
  };
  const std::string documents = fixture.folder.Path("documents/");
  // Created once for all three modes, and kept until the test ends.
  const CLockedFolder locked(documents + "locked");
  for (const auto& mode : modes) {
    ASSERT_TRUE(mode.enter()) << mode.mode;
    // A directory named like the file to be saved, e.g. "taken.run" in design mode, so that the
    // save lands on a folder of that name.
    std::filesystem::create_directories(documents + "taken" + mode.extension);
    for (const auto& place : places) {
      // The read-only case is skipped when the folder could not be locked, which happens only for
      // root when chattr failed.
      if (place.reason == 8044 && !locked.Locked()) continue;
      SCOPED_TRACE(std::string(mode.mode) + ", " + place.place);
      const QString path = QString::fromStdString(documents + place.name + mode.extension);
      // The path is queued as the save dialog's answer. Clearing the messages makes the count
      // below cover this save alone.
      fixture.dialogs.filesToSave.push_back(path);
      fixture.dialogs.messages.clear();
      frame.RouteCommand(kIdFileSaveAs);
      ASSERT_EQ(fixture.dialogs.messages.size(), 1);
      const QString text = fixture.dialogs.messages.front();
      EXPECT_EQ(text.count(path), 1) << text.toStdString();
      EXPECT_EQ(text.count(StringQText(place.reason)), 1) << text.toStdString();
      EXPECT_EQ(text.count(QStringLiteral("n'a pas pu être enregistré")), 1) << text.toStdString();
      // A '%' left in the text would be a parameter that was never filled.
      EXPECT_FALSE(text.contains(QLatin1Char('%'))) << text.toStdString();
      // The failed save must not leave a regular file at the path.
      EXPECT_FALSE(std::filesystem::is_regular_file(path.toStdString()));
    }
  }
}

}  // namespace
