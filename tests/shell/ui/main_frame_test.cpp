/*
 * Tests the shell's main frame through a fixture that builds it. They cover the moves between
 * start, empty, graphical, linear and reference modes, the menus and toolbars each mode installs,
 * how command enable and check states are refreshed, status-bar prompts, the Window menu, the
 * start-mode choice, help and web-page commands, and the workbook export items. Each test builds
 * its own CFrameFixture, sometimes from a settings text, drives the frame through CMainFrame calls
 * and reads state back through its accessors. Dialog answers are queued in fixture.dialogs before
 * the call that asks, and what was shown is read back from it afterwards.
 */
#include "shell/ui/main_frame.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>

#include "app/ui/command_ids.h"
#include "app/ui/command_texts.h"
#include "app/ui/costing_window.h"
#include "shell/ui/document_commands.h"
#include "shell/ui/frame_actions.h"
#include "shell/ui/frame_status_bar.h"
#include "shell/ui/mode_menus.h"
#include "frame_test_support.h"

namespace {

// Expected menu-bar titles for each mode, in bar order; they are compared whole with MenuTitles,
// so an added, missing or reordered menu fails the test.
const QStringList kStartMenus = {"menu_0300", "menu_0340", "menu_0380"};
const QStringList kLayoutMenus = {"menu_0300", "menu_0520", "menu_0340", "menu_0560",
                                  "menu_0580", "menu_0590", "menu_0384", "menu_0380"};
const QStringList kLinearMenus = {"menu_0300", "menu_0340", "menu_0314", "menu_0380"};
const QStringList kReferenceMenus = {"menu_0300", "menu_0340", "menu_0314", "menu_0760",
                                     "menu_0380"};

// Tests dereference the result without a null check, so a command id with no registered action
// crashes the test instead of failing it.
QAction* Action(CMainFrame& frame, int commandId) { return frame.Actions().Action(commandId); }

// Refreshes every command state before reading, so the answer reflects the current mode and the
// app's busy flag rather than whatever the last timer-driven update left.
bool Enabled(CMainFrame& frame, int commandId) {
  QAction* action = Action(frame, commandId);
  frame.UpdateCommandStates();
  return action->isEnabled();
}

// An empty list of design bars also counts as all visible.
bool DesignBarsVisible(CMainFrame& frame) {
  for (QToolBar* bar : frame.ToolBars().DesignBars())
    if (!bar->isVisible()) return false;
  return true;
}

// Start mode shows the design bars but hides undo and the lighting calculation; the screenshot
// must be written as well.
TEST(MainFrameTest, StartsInStartModeWithTheStartMenu) {
  CFrameFixture fixture;
  CMainFrame& frame = fixture.Frame();
  EXPECT_EQ(frame.Mode(), EFrameMode::Start);
  EXPECT_EQ(frame.InstalledMenu(), kMenuStart);
  EXPECT_EQ(MenuTitles(frame), kStartMenus);
  EXPECT_TRUE(DesignBarsVisible(frame));
  EXPECT_FALSE(Action(frame, kIdEditUndo)->isVisible());
  EXPECT_FALSE(Action(frame, kIdLightingCalc)->isVisible());
  EXPECT_TRUE(SaveScreenshot(frame, "main_frame_start"));
}

// Walks the allowed transitions and checks that refused ones return false. Empty mode clears the
// distance pane and hides the design bars, and graphical mode restores them. Graphical mode is
// entered only from start or empty, and linear and reference modes each need the other working
// mode left first. Leaving a mode that is not current returns false, as the final LeaveRefMode
// shows.
TEST(MainFrameTest, ModeTransitions) {
  CFrameFixture fixture;
  CMainFrame& frame = fixture.Frame();
  frame.FrameStatusBar()->SetPaneText(kPaneDistance, "1250 mm");
  ASSERT_TRUE(frame.EnterEmptyMode());
  EXPECT_EQ(frame.Mode(), EFrameMode::Empty);
  EXPECT_EQ(frame.FrameStatusBar()->PaneText(kPaneDistance), "");
  EXPECT_FALSE(frame.ToolBars().DesignBars()[0]->isVisible());
  EXPECT_TRUE(frame.EnterGraphicalMode());
  EXPECT_EQ(frame.Mode(), EFrameMode::Graphical);
  EXPECT_EQ(MenuTitles(frame), kLayoutMenus);
  EXPECT_TRUE(DesignBarsVisible(frame));  // shown again as they were
  EXPECT_TRUE(Action(frame, kIdEditUndo)->isVisible());
  EXPECT_FALSE(frame.EnterGraphicalMode());        // only from start or empty
  EXPECT_FALSE(frame.EnterLinearMode(QString()));  // not while layout documents work
  EXPECT_FALSE(frame.LeaveLinearMode());
  // Going from graphical to empty must succeed here, or the linear entry that follows would be
  // refused.
  frame.EnterEmptyMode();
  EXPECT_TRUE(frame.EnterLinearMode(QString()));
  EXPECT_EQ(frame.Mode(), EFrameMode::Linear);
  EXPECT_EQ(frame.InstalledMenu(), kMenuLinear);
  EXPECT_EQ(MenuTitles(frame), kLinearMenus);
  ASSERT_NE(frame.LinearWindow(), nullptr);
  EXPECT_EQ(frame.LinearWindow()->windowTitle(), "Linear costing - Untitled");
  EXPECT_FALSE(frame.EnterRefMode(QString()));
  EXPECT_TRUE(frame.LeaveLinearMode());
  EXPECT_EQ(frame.Mode(), EFrameMode::Empty);
  EXPECT_EQ(frame.InstalledMenu(), kMenuStart);
  EXPECT_EQ(frame.LinearWindow(), nullptr);
  EXPECT_TRUE(frame.EnterRefMode(QString()));
  EXPECT_EQ(frame.ReferenceWindow()->windowTitle(), "Costing by reference - Untitled");
  EXPECT_EQ(MenuTitles(frame), kReferenceMenus);
  EXPECT_TRUE(Action(frame, kIdLightingCalc)->isVisible());
  EXPECT_TRUE(frame.LeaveRefMode());
  EXPECT_FALSE(Action(frame, kIdLightingCalc)->isVisible());
  EXPECT_FALSE(frame.LeaveRefMode());
}

// The second EnterEmptyMode must not record bar visibility again: it would then remember every bar
// as hidden and graphical mode would bring none back. Bar 2, hidden by hand first, stays hidden
// while bar 0 returns.
TEST(MainFrameTest, EmptyModeTwiceKeepsTheBarsItRemembers) {
  CFrameFixture fixture;
  CMainFrame& frame = fixture.Frame();
  frame.ToolBars().DesignBars()[2]->hide();
  frame.EnterEmptyMode();
  frame.EnterEmptyMode();
  frame.EnterGraphicalMode();
  EXPECT_TRUE(frame.ToolBars().DesignBars()[0]->isVisible());
  EXPECT_FALSE(frame.ToolBars().DesignBars()[2]->isVisible());
}

TEST(MainFrameTest, ReferenceMenuOffersEveryExportAndFollowsTheLightingSettings) {
  struct Row {
    const char* settings;
    QList<int> lighting;  // empty: no lighting menu
    bool calcButton, rangeButton;
  };
  // With empty settings both lighting commands and both buttons appear. GDE=0 drops 33031 and the
  // calc button, and GDC=0 drops 33032 and the range button. In the last row, where GDC is -1,
  // neither command is left and the menu disappears.
  const Row rows[] = {
      {"", {33032, 33031}, true, true},
      {"[Ref]\nGDE=0\n", {33032}, false, true},
      {"[Ref]\nGDC=0\n", {33031}, true, false},
      {"[Ref]\nGDE=0\nGDC=-1\n", {}, false, false},
  };
  for (const Row& row : rows) {
    CFrameFixture fixture(row.settings);
    CMainFrame& frame = fixture.Frame();
    frame.EnterRefMode(QString());
    EXPECT_EQ(MenuCommands(frame, "menu_0760"), row.lighting) << row.settings;
    // The lighting menu is placed in the bar only when it has commands; it is never shown empty.
    EXPECT_EQ(MenuTitles(frame).contains("menu_0760"), !row.lighting.isEmpty()) << row.settings;
    EXPECT_EQ(Action(frame, kIdLightingCalc)->isVisible(), row.calcButton) << row.settings;
    EXPECT_EQ(Action(frame, kIdLightingRange)->isVisible(), row.rangeButton) << row.settings;
    // Excel, XML and CSV: the order export the window routes is in its menu too.
    EXPECT_EQ(MenuCommands(frame, "menu_0310"), (QList<int>{-1, -1, -1})) << row.settings;
  }
}

// Empty mode allows only New and Open among these commands. The MRU placeholder stays disabled
// while the list is empty.
TEST(MainFrameTest, CommandStatesFollowTheHandlers) {
  CFrameFixture fixture;
  CMainFrame& frame = fixture.Frame();
  frame.EnterEmptyMode();
  EXPECT_TRUE(Enabled(frame, kIdFileNew));
  EXPECT_TRUE(Enabled(frame, kIdFileOpen));
  EXPECT_FALSE(Enabled(frame, kIdFileSave));  // nobody saves in the empty mode
  EXPECT_FALSE(Enabled(frame, kIdFileClose));
  EXPECT_FALSE(Enabled(frame, kIdFileMruFirst));  // the placeholder of an empty list
  EXPECT_FALSE(Enabled(frame, kIdWindowCascade));
  // The Tools bar check mark follows the bar's visibility, which empty mode turned off.
  EXPECT_FALSE(Action(frame, kIdToolbarTools)->isChecked());  // hidden by the empty mode
  // The busy flag alone disables File New once states are refreshed.
  fixture.app.SetBusy(true);
  EXPECT_FALSE(Enabled(frame, kIdFileNew));  // not while an external program runs
  fixture.app.SetBusy(false);
  frame.EnterLinearMode(QString());
  // Linear mode enables Close while the Excel export-and-open command stays disabled.
  EXPECT_TRUE(Enabled(frame, kIdFileClose));  // the linear window closes itself
  EXPECT_FALSE(Enabled(frame, kIdExportExcelOpen));
}

TEST(MainFrameTest, CommandStatesFollowAButtonOrKeyLetGoWithoutWaitingForTheTimer) {
  // Runs once for a mouse release and once for a key release sent to the MDI area. Busy is set
  // after the last refresh, so only a new refresh can disable File New. The frame must queue that
  // refresh on a release: the action is still enabled right after sendEvent and disabled only once
  // pending events are processed.
  for (QEvent::Type type : {QEvent::MouseButtonRelease, QEvent::KeyRelease}) {
    CFrameFixture fixture;
    CMainFrame& frame = fixture.Frame();
    frame.EnterEmptyMode();
    ASSERT_TRUE(Enabled(frame, kIdFileNew));
    fixture.app.SetBusy(true);
    if (type == QEvent::KeyRelease) {
      QKeyEvent released(type, Qt::Key_A, Qt::NoModifier);
      QApplication::sendEvent(frame.MdiArea(), &released);
    } else {
      QMouseEvent released(type, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
      QApplication::sendEvent(frame.MdiArea(), &released);
    }
    EXPECT_TRUE(Action(frame, kIdFileNew)->isEnabled());  // after the event, not inside it
    QCoreApplication::processEvents();
    EXPECT_FALSE(Action(frame, kIdFileNew)->isEnabled()) << type;
    fixture.app.SetBusy(false);
  }
}

// Each routed command both changes the state behind it and clears its check mark: the app's
// design-check flag, the zoom bar's visibility and the status bar's visibility.
TEST(MainFrameTest, CheckedCommands) {
  CFrameFixture fixture;
  CMainFrame& frame = fixture.Frame();
  frame.EnterGraphicalMode();
  // Graphical mode starts with design check on; the refresh makes the check marks show that before
  // the first reads.
  frame.UpdateCommandStates();
  EXPECT_TRUE(Action(frame, kIdDesignCheck)->isChecked());
  frame.RouteCommand(kIdDesignCheck);
  EXPECT_FALSE(fixture.app.DesignCheck());
  EXPECT_FALSE(Action(frame, kIdDesignCheck)->isChecked());
  EXPECT_TRUE(Action(frame, kIdToolbarZoom)->isChecked());
  frame.RouteCommand(kIdToolbarZoom);
  EXPECT_FALSE(frame.ToolBars().DesignBar(kIdToolbarZoom)->isVisible());
  EXPECT_FALSE(Action(frame, kIdToolbarZoom)->isChecked());
  frame.RouteCommand(kIdViewStatusBar);
  EXPECT_FALSE(frame.statusBar()->isVisible());
  EXPECT_FALSE(Action(frame, kIdViewStatusBar)->isChecked());
}

// For each language row, every command that has a message text must carry a non-empty status tip.
// Hovering File Open shows its prompt. An empty status-tip event, as sent when a menu closes,
// brings back the idle prompt instead of a blank line. Entering and leaving the Zoom In button
// does the same.
TEST(MainFrameTest, HoveredCommandsShowTheirPromptThenTheIdlePromptComesBack) {
  struct Row {
    const char* language;
    const char* open;  // the prompt of File Open
    const char* idle;
  };
  const Row rows[] = {
      {"044", "Open an existing layout, linear or reference project", "Ready"},
      {"033", "Ouvrir un projet d'implantation, linéaire ou par référence existant", "Prêt"}};
  for (const Row& row : rows) {
    CFrameFixture fixture;
    // The language is set before the frame is fetched; the prompts expected below depend on it.
    UseProgramLanguage(row.language);
    CMainFrame& frame = fixture.Frame();
    frame.EnterGraphicalMode();
    // Commands whose message text is zero are allowed to have no status tip.
    for (auto& [commandId, action] : frame.Actions().All())
      if (CommandTextMessage(commandId) != 0) {
        EXPECT_FALSE(action->statusTip().isEmpty())
            << row.language << " has no prompt for " << commandId;
      }
    QStatusBar* bar = frame.statusBar();
    Action(frame, kIdFileOpen)->showStatusText(frame.menuBar());  // a menu item is hovered
    EXPECT_EQ(bar->currentMessage(), QString::fromUtf8(row.open));
    QStatusTipEvent none{QString()};  // the menu closed
    QApplication::sendEvent(frame.menuBar(), &none);
    EXPECT_EQ(bar->currentMessage(), QString::fromUtf8(row.idle));
    QToolBar* zoom = frame.ToolBars().DesignBar(kIdToolbarZoom);
    // widgetForAction gives the tool button Qt made for the action on this bar; null would mean
    // Zoom In is not on the zoom bar.
    auto* button = qobject_cast<QToolButton*>(zoom->widgetForAction(Action(frame, kIdZoomIn)));
    ASSERT_NE(button, nullptr);
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(button, &enter);
    EXPECT_EQ(bar->currentMessage(), Action(frame, kIdZoomIn)->statusTip());
    EXPECT_FALSE(bar->currentMessage().isEmpty());
    QApplication::sendEvent(button, &leave);
    EXPECT_EQ(bar->currentMessage(), QString::fromUtf8(row.idle));
  }
}

// The idle time that follows a new or opened layout shows the idle text only where no
// tool explains itself: a tool chosen before it came keeps its prompt.
TEST(MainFrameTest, TheIdleTimeAfterALayoutOpensKeepsTheToolsPrompt) {
  CFrameFixture fixture;
  UseProgramLanguage("044");
  CMainFrame& frame = fixture.Frame();
  frame.EnterGraphicalMode();
  QStatusBar* bar = frame.statusBar();
  fixture.Commands().NewFromModel(false);  // the idle text is due
  ASSERT_TRUE(frame.RouteCommand(kIdToolSelect));
  const QString prompt = bar->currentMessage();
  ASSERT_FALSE(prompt.isEmpty());
  ASSERT_NE(prompt, QStringLiteral("Ready"));
  // OnIdle is called directly rather than by waiting on the event loop; the prompt of the tool
  // chosen at 241 must survive it.
  frame.OnIdle();
  EXPECT_EQ(bar->currentMessage(), prompt);
}

// Each layout keeps its own tool: bringing another window forward shows its prompt.
TEST(MainFrameTest, TheStatusLineShowsThePromptOfTheLayoutBroughtForward) {
  // Two new layouts are opened and a tool is chosen only in the second. Activating the first must
  // show a different prompt, and activating the second again must restore the tool's prompt, so
  // the prompt is kept for each layout window.
  CFrameFixture fixture;
  UseProgramLanguage("044");
  CMainFrame& frame = fixture.Frame();
  frame.EnterGraphicalMode();
  QStatusBar* bar = frame.statusBar();
  fixture.Commands().NewFromModel(false);
  fixture.Commands().NewFromModel(false);
  const QList<QMdiSubWindow*> windows = frame.MdiArea()->subWindowList();
  ASSERT_EQ(windows.size(), 2);
  frame.MdiArea()->setActiveSubWindow(windows.back());
  ASSERT_TRUE(frame.RouteCommand(kIdToolMode2));
  const QString toolPrompt = bar->currentMessage();
  ASSERT_NE(toolPrompt, QStringLiteral("Ready"));
  frame.MdiArea()->setActiveSubWindow(windows.front());
  const QString firstPrompt = bar->currentMessage();
  EXPECT_NE(firstPrompt, toolPrompt);
  frame.MdiArea()->setActiveSubWindow(windows.back());
  EXPECT_EQ(bar->currentMessage(), toolPrompt);
}

TEST(MainFrameTest, TheWindowMenuListsTheOpenDocumentsAndActivatesTheChosenOne) {
  CFrameFixture fixture;
  CMainFrame& frame = fixture.Frame();
  frame.EnterGraphicalMode();
  fixture.Commands().NewFromModel(false);
  fixture.Commands().NewFromModel(false);
  QMenu* windows = FindWindowMenu(*frame.menuBar());
  ASSERT_NE(windows, nullptr);
  // The menu is filled on aboutToShow. Emitting it twice checks that entries are rebuilt, not
  // appended: each round lists exactly two numbered entries, with the second layout, the last one
  // opened, checked as active.
  for (int round = 0; round < 2; ++round) {  // opened twice: listed once
    emit windows->aboutToShow();
    QStringList listed;
    QList<bool> checked;
    for (QAction* action : windows->actions()) {
      // Only entries named window_entry count, so the menu's fixed window commands are ignored.
      if (action->objectName() != "window_entry" || action->isSeparator()) continue;
      listed << action->text();
      checked << action->isChecked();
    }
    EXPECT_EQ(listed, (QStringList{"&1 Untitled1", "&2 Untitled2"}));
    EXPECT_EQ(checked, (QList<bool>{false, true}));
  }
  // Triggering the first entry must make the first sub-window current.
  for (QAction* action : windows->actions())
    if (action->text() == "&1 Untitled1") action->trigger();
  EXPECT_EQ(frame.MdiArea()->currentSubWindow(), frame.MdiArea()->subWindowList().front());
}

TEST(MainFrameTest, StartModeChoiceTable) {
  struct Row {
    int choice;
    EFrameMode mode;
    int windows;
  };
  // Each row is the answer the fake start dialog returns. Answer 0 picks no mode and leaves the
  // frame empty with no windows. With default settings all three modes are offered, recorded as
  // "LRG".
  const Row rows[] = {{kStartLinear, EFrameMode::Linear, 1},
                      {kStartReference, EFrameMode::Reference, 1},
                      {kStartGraphical, EFrameMode::Graphical, 1},
                      {0, EFrameMode::Empty, 0}};
  for (const Row& row : rows) {
    CFrameFixture fixture;
    CMainFrame& frame = fixture.Frame();
    frame.EnterEmptyMode();
    fixture.dialogs.startModes = {row.choice};
    frame.ChooseStartMode();
    EXPECT_EQ(frame.Mode(), row.mode) << row.choice;
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), row.windows) << row.choice;
    EXPECT_EQ(fixture.dialogs.offeredModes, QStringList{"LRG"});
  }
}

TEST(MainFrameTest, StartModeOffersFollowTheSettings) {
  // Each setting turns one letter of the offer into '-': NoML the L, NoRF the R, and either No3D
  // or NoDRNE the G. All three of the first together leave "--G".
  const std::pair<const char*, const char*> rows[] = {{"NoML=1\n", "-RG"},
                                                      {"NoRF=1\n", "L-G"},
                                                      {"No3D=1\n", "LR-"},
                                                      {"NoDRNE=1\n", "LR-"},
                                                      {"NoML=1\nNoRF=1\nNo3D=1\n", "--G"}};
  for (const auto& [settings, offered] : rows) {
    CFrameFixture fixture(settings);
    fixture.Frame().ChooseStartMode();
    EXPECT_EQ(fixture.dialogs.offeredModes, QStringList{offered}) << settings;
  }
}

// In linear mode File New replaces the linear window without offering start modes. In graphical
// mode it asks the model dialog instead, and an empty model answer still opens one layout.
TEST(MainFrameTest, FileNewInAWorkingModeStartsAnotherProjectOfThatMode) {
  CFrameFixture fixture;
  CMainFrame& frame = fixture.Frame();
  frame.EnterLinearMode(QString());
  CCostingWindow* first = frame.LinearWindow();
  frame.RouteCommand(kIdFileNew);
  EXPECT_EQ(frame.Mode(), EFrameMode::Linear);
  EXPECT_NE(frame.LinearWindow(), first);
  EXPECT_TRUE(fixture.dialogs.offeredModes.isEmpty());
  frame.LeaveLinearMode();
  frame.EnterGraphicalMode();
  fixture.dialogs.models = {QStringLiteral("")};  // OK without a model
  frame.RouteCommand(kIdFileNew);
  EXPECT_EQ(fixture.dialogs.modelPathsShown.size(), 1);  // the model dialog asked
  EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 1);
}

// Closing the reference window's sub-window at once returns the frame to empty mode and the start
// menu. The sub-window leaves the MDI list only after pending events run, hence ProcessEvents
// before the last check.
TEST(MainFrameTest, ClosingTheCostingWindowLeavesTheMode) {
  CFrameFixture fixture;
  CMainFrame& frame = fixture.Frame();
  frame.EnterRefMode(QString());
  ASSERT_NE(frame.ReferenceWindow(), nullptr);
  frame.MdiArea()->subWindowList().front()->close();
  EXPECT_EQ(frame.Mode(), EFrameMode::Empty);
  EXPECT_EQ(frame.InstalledMenu(), kMenuStart);
  ProcessEvents();
  EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
}

// The graphical start choice opens one maximized layout; closing it with File Close empties the
// frame.
TEST(MainFrameTest, LastLayoutDocumentClosedEmptiesTheFrame) {
  CFrameFixture fixture;
  CMainFrame& frame = fixture.Frame();
  fixture.dialogs.startModes = {kStartGraphical};
  frame.ChooseStartMode();
  ASSERT_EQ(frame.Mode(), EFrameMode::Graphical);
  EXPECT_TRUE(frame.MdiArea()->subWindowList().front()->isMaximized());
  frame.RouteCommand(kIdFileClose);
  EXPECT_EQ(frame.Mode(), EFrameMode::Empty);
  EXPECT_EQ(frame.InstalledMenu(), kMenuStart);
}

// The help page depends on the mode: the graphical index asks for INDEX_2.htm and the linear
// tutorial for DIDAC_1.htm. Since the pages are missing, the frame shows a message naming the
// file, which the fixture records. The web-page command opens the Web value of the Language
// section, recorded in urlsOpened.
TEST(MainFrameTest, HelpPagesByModeAndTheWebPage) {
  CFrameFixture fixture("[Language]\nWeb=https://example.org/tvr\n");
  CMainFrame& frame = fixture.Frame();
  frame.EnterGraphicalMode();
  frame.RouteCommand(kIdHelpIndex);  // the help pages are not installed: said so
  ASSERT_EQ(fixture.dialogs.messages.size(), 1);
  EXPECT_TRUE(fixture.dialogs.messages[0].contains("INDEX_2.htm"))
      << fixture.dialogs.messages[0].toStdString();
  frame.EnterEmptyMode();
  frame.EnterLinearMode(QString());
  frame.RouteCommand(kIdHelpTutorial);
  EXPECT_TRUE(fixture.dialogs.messages.last().contains("DIDAC_1.htm"));
  frame.RouteCommand(kIdWebPage);
  ASSERT_EQ(fixture.urlsOpened.size(), 1);
  EXPECT_EQ(fixture.urlsOpened[0], QUrl("https://example.org/tvr"));
}

// A Web value that is not an address is never opened; the message quotes the value.
TEST(MainFrameTest, AWebAddressThatIsNoneIsReported) {
  CFrameFixture fixture("[Language]\nWeb=not an address\n");
  fixture.Frame().RouteCommand(kIdWebPage);
  EXPECT_TRUE(fixture.urlsOpened.isEmpty());
  ASSERT_EQ(fixture.dialogs.messages.size(), 1);
  EXPECT_TRUE(fixture.dialogs.messages[0].contains("not an address"));
}

}  // namespace

// The flag and the list are declared outside the block so that they outlive the fixture. The frame
// is destroyed at the closing brace with a layout still open. Titles are recorded only once
// destroying is set, so any retitle during teardown fails the test.
TEST(MainFrameTest, TheFrameDoesNotRetitleItselfWhileItIsDestroyed) {
  bool destroying = false;
  QStringList titlesWhileDestroyed;
  {
    CFrameFixture fixture;
    CMainFrame& frame = fixture.Frame();
    fixture.dialogs.startModes = {kStartGraphical};
    frame.ChooseStartMode();
    ASSERT_EQ(frame.Mode(), EFrameMode::Graphical);
    ASSERT_FALSE(frame.MdiArea()->subWindowList().isEmpty());
    QObject::connect(&frame, &QWidget::windowTitleChanged, [&](const QString& title) {
      if (destroying) titlesWhileDestroyed << title;
    });
    destroying = true;
  }
  EXPECT_TRUE(titlesWhileDestroyed.isEmpty()) << titlesWhileDestroyed.join(" | ").toStdString();
}

namespace {

// The workbook items of each mode: each workbook is offered to open (", Open") or to save
// under a name ("..."), the commands that ask for the file having the items with the
// ellipsis; a renamed item follows its command and tells, on the status bar, what it does.
TEST(MainFrameTest, EveryExportMenuSaysWhichWorkbookCommandAsksForAName) {
  struct Case {
    EFrameMode mode;
    const char* menu;
    const char* shown;
  };
  // Each case gives a mode, the object name of its export menu, and the expected workbook items as
  // "id text" in menu order, joined by " | ". For linear mode, for example, that is 32974, 32976,
  // 32963 and then 32964.
  const Case cases[] = {
      {EFrameMode::Linear, "menu_0310",
       "32974 Excel Workbook, &Open | 32976 &Excel Workbook... | "
       "32963 Summary to Excel, O&pen | 32964 &Summary to Excel..."},
      {EFrameMode::Reference, "menu_0720",
       "32976 &Excel Workbook... | 32974 Excel Workbook, &Open | 32977 &Plain Workbook... | "
       "32975 &Summary to Excel... | 32973 Summary to Excel, O&pen"},
      {EFrameMode::Graphical, "menu_0310",
       "32976 &Excel Workbook... | 32974 Excel Workbook, &Open | "
       "32975 &Bill of Materials to Excel... | 32973 Bill of Materials to Excel, O&pen"},
  };
  for (const Case& c : cases) {
    CFrameFixture fixture;
    CMainFrame& frame = fixture.Frame();
    // startModes is set in every case but used only by ChooseStartMode, which runs just for the
    // graphical case.
    fixture.dialogs.startModes = {kStartGraphical};
    if (c.mode == EFrameMode::Linear) {
      ASSERT_TRUE(frame.EnterLinearMode(QString()));
    }
    if (c.mode == EFrameMode::Reference) {
      ASSERT_TRUE(frame.EnterRefMode(QString()));
    }
    if (c.mode == EFrameMode::Graphical) frame.ChooseStartMode();
    ASSERT_EQ(frame.Mode(), c.mode);
    QMenu* exports = frame.menuBar()->findChild<QMenu*>(QString::fromLatin1(c.menu));
    ASSERT_NE(exports, nullptr);
    QStringList shown;
    QAction* save = nullptr;
    for (QAction* action : exports->actions()) {
      const int command = action->data().toInt();
      // Each item's data holds its command id; items outside the workbook id range, including
      // those with no data, are skipped.
      if (command < kIdLinearExcelSummaryOpen || command > kIdRefExcelPlain) continue;
      shown << QStringLiteral("%1 %2").arg(command).arg(action->text());
      if (command == kIdExportExcelBomOpen) save = action;
    }
    EXPECT_EQ(shown.join(QStringLiteral(" | ")).toStdString(), c.shown);
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->statusTip(), "Export the project to an Excel workbook");
    // Disabling the frame's cmd_32976 action must disable the kIdExportExcelBomOpen menu item too,
    // so that item tracks the action's enabled state.
    frame.findChild<QAction*>(QStringLiteral("cmd_32976"))->setEnabled(false);
    EXPECT_FALSE(save->isEnabled());
  }
}

}  // namespace
