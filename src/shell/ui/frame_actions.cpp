/*
 * Makes one QAction for each command ID on first request and keeps it in m_actions, so every menu
 * and tool bar that asks for the same ID shares one action and its enabled state. Each action
 * takes its text, shortcuts, icon, status prompt and tool tip from the command tables, and passes
 * its triggered signal on as CommandTriggered with the ID. RetranslateAll reapplies the texts to
 * every action made so far.
 */
#include "shell/ui/frame_actions.h"

#include <QAction>
#include <QKeySequence>

#include "app/ui/command_ids.h"
#include "app/ui/command_texts.h"
#include "shell/ui/toolbar_icons.h"

namespace {

// The desktop's standard keys, and those that users of other desktops expect beside
// them: redo is Ctrl+Y as well as Ctrl+Shift+Z whatever the desktop binds.
QList<QKeySequence> ShortcutsOf(int commandId) {
  // Only the commands listed below get keys; every other command gets an empty list.
  switch (commandId) {
    case kIdFileNew: return QKeySequence::keyBindings(QKeySequence::New);
    case kIdFileOpen: return QKeySequence::keyBindings(QKeySequence::Open);
    case kIdFileSave: return QKeySequence::keyBindings(QKeySequence::Save);
    case kIdPrint: return QKeySequence::keyBindings(QKeySequence::Print);
    case kIdEditUndo: return QKeySequence::keyBindings(QKeySequence::Undo);
    case kIdEditRedo: {
      // Ctrl+Y and Ctrl+Shift+Z come first, and the desktop's own redo keys are then added without
      // duplicates: if the desktop binds only Ctrl+Shift+Z, the list stays at two.
      QList<QKeySequence> keys = {QKeySequence(Qt::CTRL | Qt::Key_Y),
                                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
      for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!keys.contains(key)) keys.append(key);
      return keys;
    }
    case kIdDeleteElement: return {QKeySequence(Qt::Key_Delete)};
    case kIdHelpIndex: return {QKeySequence(Qt::Key_F1)};
    default: return {};
  }
}

// A command without a tool tip of its own keeps Qt's (its menu text).
void SetToolTip(QAction& action, int commandId) {
  const QString tip = CommandToolTip(commandId);
  if (!tip.isEmpty()) action.setToolTip(tip);
}

}  // namespace

CFrameActions::CFrameActions(QObject* parent) : QObject(parent) {}

// For example, command 12 gets the name "cmd_12".
QString CFrameActions::ObjectName(int commandId) { return QStringLiteral("cmd_%1").arg(commandId); }

QAction* CFrameActions::Find(int commandId) const {
  auto found = m_actions.find(commandId);
  return found == m_actions.end() ? nullptr : found->second;
}

QAction* CFrameActions::Action(int commandId) {
  // An existing action is returned as it is, so the set-up below runs once per ID.
  if (QAction* existing = Find(commandId)) return existing;
  // The object is parented to this, which owns it for its lifetime.
  auto* action = new QAction(CommandText(commandId), this);
  action->setObjectName(ObjectName(commandId));
  action->setData(commandId);
  action->setShortcuts(ShortcutsOf(commandId));
  action->setIcon(ToolbarIcon(commandId));
  // The icon is shown on tool bars only, never beside the menu text.
  action->setIconVisibleInMenu(false);
  action->setStatusTip(CommandPrompt(commandId));
  SetToolTip(*action, commandId);
  // The ID is captured by value, so each action reports its own command.
  connect(action, &QAction::triggered, this,
          [this, commandId] { emit CommandTriggered(commandId); });
  m_actions.emplace(commandId, action);
  return action;
}

void CFrameActions::RetranslateAll() {
  for (auto& [commandId, action] : m_actions) {
    QString text = CommandText(commandId);
    // An empty text leaves the old one in place rather than blanking the item. A tool tip that is
    // now empty likewise leaves the previous one.
    if (!text.isEmpty()) action->setText(text);
    action->setStatusTip(CommandPrompt(commandId));
    SetToolTip(*action, commandId);
  }
}
