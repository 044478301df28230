/*
 * Switches the main frame between its modes. Each Enter or Leave method checks the current mode
 * and returns false where the move is not allowed; otherwise it sets m_mode and lets
 * InstallMenuForMode put up that mode's menu bar. The graphical mode is entered only from the
 * start or empty mode. The linear and reference modes share EnterCostingMode and LeaveCostingMode,
 * which create the costing window from the services and go back to the empty mode when that window
 * closes.
 */
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/dorne_app.h"
#include "app/settings_keys.h"
#include "shell/ui/catalogue_menu.h"
#include "app/ui/command_ids.h"
#include "app/ui/costing_window.h"
#include "shell/ui/frame_actions.h"
#include "shell/ui/frame_status_bar.h"
#include "shell/ui/layout_documents.h"
#include "shell/ui/main_frame.h"
#include "shell/ui/mode_menus.h"
#include "app/ui/shell_dialogs.h"

// The frame's modes: which menu bar, toolbars and child windows each one shows, and the
// start-mode choice.

bool CMainFrame::EnterEmptyMode() {
  const auto& bars = m_toolBars.DesignBars();
  if (m_mode != EFrameMode::Empty) {  // a second call must not forget what was shown
    for (std::size_t index = 0; index < bars.size(); ++index) {
      m_designBarsShown[index] = !bars[index]->isHidden();
      bars[index]->hide();
    }
  }
  // Undo and redo stay hidden until EnterGraphicalMode shows them again.
  m_actions->Action(kIdEditUndo)->setVisible(false);
  m_actions->Action(kIdEditRedo)->setVisible(false);
  m_statusBar->SetPaneText(kPaneDistance, QString());
  m_mode = EFrameMode::Empty;
  // The start menu serves the empty frame too: when it is up already (at start, or when
  // the first untitled layout gives way to a file) it is only brought up to date.
  if (m_installedMenu == kMenuStart) {
    RefreshRecentFiles();
    UpdateCommandStates();
  } else {
    InstallMenuForMode();
  }
  return true;
}

bool CMainFrame::EnterGraphicalMode() {
  if (m_mode != EFrameMode::Start && m_mode != EFrameMode::Empty) return false;
  // From the empty mode the design bars come back as EnterEmptyMode found them; from the start
  // mode they are left as they are.
  if (m_mode == EFrameMode::Empty) {
    const auto& bars = m_toolBars.DesignBars();
    for (std::size_t index = 0; index < bars.size(); ++index)
      bars[index]->setVisible(m_designBarsShown[index]);
  }
  m_actions->Action(kIdEditUndo)->setVisible(true);
  m_actions->Action(kIdEditRedo)->setVisible(true);
  m_mode = EFrameMode::Graphical;
  InstallMenuForMode();
  return true;
}

bool CMainFrame::EnterLinearMode(const QString& path) {
  return EnterCostingMode(EFrameMode::Linear, path);
}
bool CMainFrame::EnterRefMode(const QString& path) {
  return EnterCostingMode(EFrameMode::Reference, path);
}
bool CMainFrame::LeaveLinearMode() { return LeaveCostingMode(EFrameMode::Linear); }
bool CMainFrame::LeaveRefMode() { return LeaveCostingMode(EFrameMode::Reference); }

bool CMainFrame::EnterCostingMode(EFrameMode mode, const QString& path) {
  // Only the empty mode takes a costing window; the start mode is first turned into it, which also
  // hides the design bars.
  if (m_mode == EFrameMode::Start) EnterEmptyMode();
  if (m_mode != EFrameMode::Empty) return false;
  bool linear = mode == EFrameMode::Linear;
  const auto& make = linear ? m_services.makeLinearWindow : m_services.makeReferenceWindow;
  // A missing factory, or one that returns null, refuses the mode before anything changes.
  CCostingWindow* window = make ? make() : nullptr;
  if (!window) return false;
  m_mode = mode;
  InstallMenuForMode();
  (linear ? m_linearWindow : m_referenceWindow) = window;
  QMdiSubWindow* container = m_mdiArea->addSubWindow(window);
  container->setAttribute(Qt::WA_DeleteOnClose);
  // The lambda carries the window, so OnCostingWindowClosing can tell which of the two stored
  // pointers to clear.
  connect(window, &CCostingWindow::Closing, this,
          [this, window] { OnCostingWindowClosing(window); });
  connect(window, &CCostingWindow::CaptionChanged, this, &CMainFrame::UpdateTitle);
  container->showMaximized();
  // A failed configuration check, or a path that does not load, closes the window again; an empty
  // path only checks the configuration. The window's Closing usually takes the frame back to the
  // empty mode already, so LeaveCostingMode runs here only while the frame is still in the mode.
  if (!window->CheckConfig() || (!path.isEmpty() && !window->LoadFile(path))) {
    window->CloseWithPrompt();
    if (m_mode == mode) LeaveCostingMode(mode);
    return false;
  }
  UpdateTitle();
  return true;
}

void CMainFrame::OnCostingWindowClosing(CCostingWindow* window) {
  // The pointer is cleared before leaving, so LeaveCostingMode resets the mode instead of asking
  // the same window to close again.
  if (window == m_linearWindow) {
    m_linearWindow = nullptr;
    LeaveLinearMode();
  } else if (window == m_referenceWindow) {
    m_referenceWindow = nullptr;
    LeaveRefMode();
  }
}

bool CMainFrame::LeaveCostingMode(EFrameMode mode) {
  if (m_mode != mode) return false;
  CCostingWindow* window = mode == EFrameMode::Linear ? m_linearWindow : m_referenceWindow;
  if (window) return window->CloseWithPrompt();  // its closing comes back here
  // AdjustReferenceMenu may have shown the two lighting commands from the settings; they are
  // hidden again for the other modes.
  if (mode == EFrameMode::Reference) {
    m_actions->Action(kIdLightingCalc)->setVisible(false);
    m_actions->Action(kIdLightingRange)->setVisible(false);
  }
  m_mode = EFrameMode::Empty;
  InstallMenuForMode();
  UpdateTitle();
  return true;
}

void CMainFrame::AdjustReferenceMenu() {
  // The XML order export stays in the export menu: the window routes and enables its
  // two commands, and taking the sub-menu away left them out of reach.
  QList<QAction*> bar = menuBar()->actions();
  // A setting above zero shows its command. With calculation 1 and ranges 0, the calculation stays
  // in the lighting menu, the ranges item is removed, and the menu keeps its bar entry.
  bool calc = ReadSettingInt(m_services.app->Profile(), settings_key::kReferenceCosting) > 0;
  bool range = ReadSettingInt(m_services.app->Profile(), settings_key::kReferenceRanges) > 0;
  m_actions->Action(kIdLightingCalc)->setVisible(calc);
  m_actions->Action(kIdLightingRange)->setVisible(range);
  // The lighting menu is taken to be the fourth entry of the bar; a bar with fewer entries is left
  // untouched.
  QMenu* lighting = bar.size() > 3 ? bar[3]->menu() : nullptr;
  if (!lighting) return;
  if (!calc) lighting->removeAction(m_actions->Action(kIdLightingCalc));
  if (!range) lighting->removeAction(m_actions->Action(kIdLightingRange));
  if (!calc && !range) menuBar()->removeAction(bar[3]);
}

void CMainFrame::FinishGraphicalOpen() {
  QList<QMdiSubWindow*> documents = m_services.layoutDocuments->Documents();
  // When no layout document came of the graphical start, the frame falls back to the empty mode. A
  // single document is maximized and gets its catalogue menu; with more than one, nothing changes.
  if (m_mode == EFrameMode::Graphical && documents.isEmpty()) {
    EnterEmptyMode();
  } else if (m_mode == EFrameMode::Graphical && documents.size() == 1) {
    documents.front()->showMaximized();
    if (m_services.catalogueMenu) m_services.catalogueMenu->BuildCatalogueMenu();
  }
}

void CMainFrame::ChooseStartMode() {
  switch (m_mode) {
    case EFrameMode::Start:
    case EFrameMode::Empty: {
      int choice = m_services.dialogs->ChooseStartMode(
          this, !m_availability.noLinear, !m_availability.noReference, !m_availability.noGraphical);
      // Any other value leaves the mode as it is.
      if (choice == kStartLinear) EnterLinearMode(QString());
      if (choice == kStartReference) EnterRefMode(QString());
      if (choice == kStartGraphical) {
        EnterGraphicalMode();
        if (m_services.newFromModel) m_services.newFromModel(false);
        FinishGraphicalOpen();
      }
      break;
    }
    case EFrameMode::Graphical:
      if (m_services.newFromModel) m_services.newFromModel(true);
      break;
    case EFrameMode::Linear:
      // The running costing project closes through its window's prompt, and a fresh one opens only
      // when that close went through.
      if (LeaveLinearMode()) EnterLinearMode(QString());
      break;
    case EFrameMode::Reference:
      if (LeaveRefMode()) EnterRefMode(QString());
      break;
  }
}
