/*
 * Builds the menu bar for layout documents by appending, in a fixed order, File, Edit, View,
 * Design, an empty catalogue menu, Run, Window and Help. Each helper makes one popup with AddPopup
 * and fills it with the frame's actions, looked up by command id. Export, Presets and Layers are
 * submenus because AddPopup is handed the parent menu rather than the bar.
 */
#include <QMenu>
#include <QMenuBar>

#include "app/ui/command_ids.h"
#include "shell/ui/frame_actions.h"
#include "shell/ui/mode_menus.h"

// The menu bar of layout documents. The catalogue menu must stay the fifth menu: the
// catalogue commands are put into it by position.

namespace {

constexpr int kMsgWorkbookSaveAs = 505;    // "Excel workbook..."
constexpr int kMsgBillWorkbookOpen = 508;  // "Bill of materials to Excel, open"

void AddLayoutFileMenu(QMenuBar& bar, CFrameActions& actions) {
  QMenu* file = AddPopup(bar, kMsgMenuFile);
  AddCommands(
      *file, actions,
      {kIdFileNew, kIdFileOpen, kIdFileClose, 0, kIdFileSave, kIdFileSaveAs, 0, kIdProjectInfo, 0});
  // Export is built inside File at this point, so it sits after the project-information item and
  // before the import and print items appended below it.
  QMenu* exports = AddPopup(*file, kMsgMenuExport);
  // The bill's workbook: of every run or of the page shown, saved under a name (32976,
  // 32975: they ask for the file) or opened (32974, 32973); each item says which.
  AddCommandAs(*exports, actions, kIdExportExcelBomOpen, kMsgWorkbookSaveAs, kIdExportExcel);
  AddCommands(*exports, actions, {kIdExportExcelOpen, kIdExportExcelBom});
  AddCommandAs(*exports, actions, kIdExportExcel, kMsgBillWorkbookOpen, kIdExportExcelBomOpen);
  AddCommands(
      *exports, actions,
      {0, kIdExportCsv, kIdExportCsvDetailed, 0, kIdExportPicture, kIdExportDxf, kIdExport3D});
  AddCommands(*file, actions,
              {kIdImportPartNumbers, 0, kIdPrint, kIdPrintPreview, kIdFilePrintSetup});
  AddFileMenuTail(*file, actions);
}

void AddLayoutEditMenu(QMenuBar& bar, CFrameActions& actions) {
  QMenu* edit = AddPopup(bar, kMsgMenuEdit);
  AddCommands(*edit, actions,
              {kIdEditUndo, kIdEditRedo, 0, kIdDeleteElement, kIdElementProperties, 0, kIdOptions});
}

void AddLayoutViewMenu(QMenuBar& bar, CFrameActions& actions) {
  QMenu* view = AddPopup(bar, kMsgMenuView);
  AddViewBarsCommands(*view, actions);
  AddCommands(*view, actions,
              {kIdToolbarTools, kIdToolbarZoom, kIdToolbarDisplay, kIdToolbarViews, 0, kIdRefresh,
               kIdZoomIn, kIdZoomOut, kIdZoomAll, kIdZoomRect, kIdPan, kIdOrbit, 0});
  QMenu* presets = AddPopup(*view, kMsgMenuViewPresets);
  // Both loops include their last id, so every id from first to last, and none in between, must
  // have an action in CFrameActions; a separator splits the preset views from the orthographic
  // ones.
  for (int id = kIdViewPresetFirst; id <= kIdViewPresetLast; ++id)
    presets->addAction(actions.Action(id));
  presets->addSeparator();
  for (int id = kIdViewOrthoFirst; id <= kIdViewOrthoLast; ++id)
    presets->addAction(actions.Action(id));
  AddCommands(*presets, actions, {0, kIdViewAngles});
  QMenu* layers = AddPopup(*view, kMsgMenuLayers);
  AddCommands(*layers, actions,
              {kIdLayerBranch, kIdLayerDimension, kIdLayerPosition, kIdLayerBom, kIdLayerRun,
               kIdLayerBusbar, kIdLayerCartouche, kIdSupports});
}

void AddLayoutDesignMenu(QMenuBar& bar, CFrameActions& actions) {
  QMenu* design = AddPopup(bar, kMsgMenuDesign);
  AddCommands(*design, actions,
              {kIdToolSelect, kIdToolMode1, kIdToolMode2, kIdToolMode3, kIdToolMode4, kIdToolMode5,
               kIdToolMode6, kIdToolTapOff, 0, kIdDimension, kIdPictureRegion, 0, kIdNewTextLabel,
               kIdNewImageLabel, 0, kIdDesignCheck});
}

void AddLayoutRunMenu(QMenuBar& bar, CFrameActions& actions) {
  QMenu* run = AddPopup(bar, kMsgMenuRun);
  AddCommands(*run, actions,
              {kIdNewRun, kIdRunPages, kIdDeleteRun, 0, kIdRotateRunForward, kIdRotateRunBackward,
               kIdRunOption, kIdUpdateRun, kIdMoveRun, kIdCopyRun, 0, kIdRebuildParts,
               kIdRebuildBom, kIdUpdatePrices});
}

void AddWindowMenu(QMenuBar& bar, CFrameActions& actions) {
  QMenu* window = AddPopup(bar, kMsgMenuWindow);
  AddCommands(*window, actions, {kIdWindowCascade, kIdWindowTile, kIdWindowArrange});
}

}  // namespace

void BuildLayoutMenu(QMenuBar& bar, CFrameActions& actions) {
  AddLayoutFileMenu(bar, actions);
  AddLayoutEditMenu(bar, actions);
  AddLayoutViewMenu(bar, actions);
  AddLayoutDesignMenu(bar, actions);
  // The position comes only from the order of these calls: File, Edit, View and Design come first,
  // so this popup is the fifth. A menu added above this line would shift it, and the catalogue
  // commands would land in the wrong menu.
  AddPopup(bar, kMsgMenuCatalogue);  // filled by the catalogue menu
  AddLayoutRunMenu(bar, actions);
  AddWindowMenu(bar, actions);
  AddHelpMenu(bar, actions, true);
}
