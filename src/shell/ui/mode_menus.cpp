/*
 * Builds the frame's menu bars in code from the shared command actions. BuildModeMenu empties the
 * bar, stores the menu number in its "menuId" property and fills the bar through the mode's
 * builder, using the start menu for any other number. Each popup is named after its message
 * number. FindWindowMenu and FindCatalogueMenu use that name to find it among the bar's direct
 * children.
 */
#include "shell/ui/mode_menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/ui/command_ids.h"
#include "app/ui/command_texts.h"
#include "shell/ui/frame_actions.h"

namespace {

void BuildStartMenu(QMenuBar& bar, CFrameActions& actions) {
  QMenu* file = AddPopup(bar, kMsgMenuFile);
  AddCommands(*file, actions, {kIdFileNew, kIdFileOpen, 0, kIdFilePrintSetup});
  AddFileMenuTail(*file, actions);
  AddViewBarsCommands(*AddPopup(bar, kMsgMenuView), actions);
  AddHelpMenu(bar, actions, false);
}

// The menus of the previous mode go away with their bar entries; they may still be on
// the call stack (a mode change started from a menu command), hence the deferred delete.
void ClearMenuBar(QMenuBar& bar) {
  // A menu queued for deletion stays a child of the bar until the event loop runs. Its name is
  // cleared first, so FindWindowMenu and FindCatalogueMenu cannot find it in the new bar.
  for (QMenu* menu : bar.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
    menu->setObjectName(QString());
    menu->deleteLater();
  }
  bar.clear();
}

QString MenuObjectName(int message) {
  // The number is padded with zeros to four digits: 300 gives menu_0300 and 48 gives menu_0048.
  return QStringLiteral("menu_%1").arg(message, 4, 10, QLatin1Char('0'));
}

}  // namespace

QMenu* AddPopup(QMenuBar& bar, int message) {
  QMenu* menu = bar.addMenu(MessageText(message));
  menu->setObjectName(MenuObjectName(message));
  return menu;
}

QMenu* AddPopup(QMenu& parent, int message) {
  QMenu* menu = parent.addMenu(MessageText(message));
  menu->setObjectName(MenuObjectName(message));
  return menu;
}

void AddCommands(QMenu& menu, CFrameActions& actions, std::initializer_list<int> commandIds) {
  for (int commandId : commandIds) {
    if (commandId == 0) menu.addSeparator();
    else menu.addAction(actions.Action(commandId));
  }
}

void AddCommandAs(QMenu& menu, CFrameActions& actions, int commandId, int message, int promptOf) {
  QAction* command = actions.Action(commandId);
  // The item belongs to the menu and is deleted with it. Its object name and data carry commandId,
  // so it is identified as that command. The connection to changed keeps its enabled and visible
  // states in step with the command.
  auto* item = new QAction(MessageText(message), &menu);
  item->setStatusTip(promptOf != 0 ? CommandPrompt(promptOf) : command->statusTip());
  item->setObjectName(CFrameActions::ObjectName(commandId));
  item->setData(commandId);
  auto follow = [item, command] {
    item->setEnabled(command->isEnabled());
    item->setVisible(command->isVisible());
  };
  follow();
  QObject::connect(command, &QAction::changed, item, follow);
  QObject::connect(item, &QAction::triggered, command, &QAction::trigger);
  menu.addAction(item);
}

void AddFileMenuTail(QMenu& menu, CFrameActions& actions) {
  menu.addSeparator();
  // Five recent-file actions with consecutive numbers starting at kIdFileMruFirst; the frame's
  // RefreshRecentFiles sets their texts.
  for (int index = 0; index < 5; ++index) menu.addAction(actions.Action(kIdFileMruFirst + index));
  menu.addSeparator();
  menu.addAction(actions.Action(kIdAppExit));
}

void AddViewBarsCommands(QMenu& menu, CFrameActions& actions) {
  AddCommands(menu, actions, {kIdViewToolbar, kIdViewStatusBar});
}

void AddHelpMenu(QMenuBar& bar, CFrameActions& actions, bool withTroubleshooting) {
  QMenu* help = AddPopup(bar, kMsgMenuHelp);
  AddCommands(*help, actions, {kIdHelpIndex, kIdHelpTutorial});
  // Troubleshooting goes between the tutorial and the web page only when asked for; the start menu
  // leaves it out.
  if (withTroubleshooting) help->addAction(actions.Action(kIdHelpTroubleshooting));
  AddCommands(*help, actions, {kIdWebPage, 0, kIdAppAbout});
}

void BuildModeMenu(int menuId, QMenuBar& bar, CFrameActions& actions) {
  ClearMenuBar(bar);
  bar.setProperty("menuId", menuId);
  switch (menuId) {
    case kMenuLayout: BuildLayoutMenu(bar, actions); break;
    case kMenuLinear: BuildLinearMenu(bar, actions); break;
    case kMenuReference: BuildReferenceMenu(bar, actions); break;
    default: BuildStartMenu(bar, actions); break;
  }
}

QMenu* FindWindowMenu(QMenuBar& bar) {
  return bar.findChild<QMenu*>(MenuObjectName(kMsgMenuWindow), Qt::FindDirectChildrenOnly);
}

QMenu* FindCatalogueMenu(QMenuBar& bar) {
  return bar.findChild<QMenu*>(MenuObjectName(kMsgMenuCatalogue), Qt::FindDirectChildrenOnly);
}
