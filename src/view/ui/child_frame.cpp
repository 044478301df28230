/*
 * Splits a document window into the layout view above and a bill-of-materials pane below, connects
 * the view's signals to the prompt, the run grids, picture export and the restoring of a page's
 * saved view, and dispatches command ids. UpdateCommand fills a command's enabled and checked
 * state and OnCommand runs it; both try display layers, then view presets, then the view's tools,
 * then their own switch, and return false for ids they leave to others. The print and export
 * commands get their files and report faults through callbacks (m_chooseFile, m_ask,
 * m_chooseModel, m_reportError); an unset chooser makes the export do nothing, and an unset
 * reporter leaves failures unreported. Detach lets both panes go of the document.
 */
#include "view/ui/child_frame.h"

#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSplitter>
#include <QStyle>
#include <QVBoxLayout>

#include "app/external_process.h"
#include "app/message_text.h"
#include "app/ui/command_ids.h"
#include "app/ui/print_helper_watch.h"
#include "app/xl_export_file.h"
#include "export/picture_files.h"
#include "export/z3d_export.h"
#include "export/ui/layout_exports.h"
#include "model/document/doc_command_rules.h"
#include "model/document/dorne_doc.h"
#include "model/element/dev.h"
#include "model/element/element_selection.h"
#include "model/props/prop_window_notifier.h"
#include "model/run/run.h"
#include "model/undo/undo_manager.h"
#include "view/display_layers.h"
#include "view/draw_mapping.h"
#include "view/view_presets.h"
#include "view/view_tools.h"
#include "view/ui/bom_view.h"
#include "view/ui/view_angle_dlg.h"
#include "view/ui/view_export.h"

namespace {

constexpr int kIdWindowNew = 57648;
constexpr int kMsgJobNumber = 2681;
constexpr int kMsgCannotCreate = 61732;
constexpr int kUndoZoomAll = 23105;
constexpr int kMsgTotalsPage = 30043;
constexpr int kMsgPictureNotNamedAfter = 30160;
// Passed to m_chooseFile like the other filters here: description and pattern pairs split by bars
// and closed by two bars.
constexpr const char* kWorkbookFilter = "Excel (*.xlsx)|*.xlsx||";

// Linear scan of the presets; -1 tells UpdateCommand and OnCommand that the id is no preset's, so
// they go on to the tool commands.
int PresetOfCommand(int command) {
  for (int preset = 0; preset < kViewPresetCount; ++preset) {
    if (ViewPresetCommand(preset) == command) return preset;
  }
  return -1;
}

}  // namespace

CChildFrame::CChildFrame(CDorneDoc& document, const CDorneView::CContext& context, QWidget* parent)
    : QWidget(parent) {
  setObjectName(QStringLiteral("child_frame"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_splitter = new QSplitter(Qt::Vertical, this);
  m_splitter->setObjectName(QStringLiteral("59648"));
  m_splitter->setChildrenCollapsible(false);
  m_view = new CDorneView(document, context, m_splitter);
  m_lowerPane = MakeLowerPane(document, m_splitter);
  // Added in this order, the view is the splitter's index 0 and the pane index 1, which the
  // stretch factors and sizes below address by position.
  m_splitter->addWidget(m_view);
  m_splitter->addWidget(m_lowerPane);
  // The view keeps seven tenths of the height as the window grows or shrinks.
  m_splitter->setStretchFactor(0, 7);
  m_splitter->setStretchFactor(1, 3);
  // The 700 to 300 starting split gives the same seven tenths before the splitter knows its real
  // height.
  m_splitter->setSizes({700, 300});
  layout->addWidget(m_splitter);
  setFocusProxy(m_view);
  connect(m_view, &CDorneView::PromptRequested, this, &CChildFrame::SetPrompt);
  // Only the document the view shows when the signal comes has its run grids refreshed; with none
  // shown, nothing is done.
  connect(m_view, &CDorneView::SupportDisplayChanged, this, [this] {
    if (CDorneDoc* shown = m_view->Document()) shown->RefreshRunGrids();
  });
  connect(m_view, &CDorneView::PictureRequested, this,
          [this](const QRect& region) { OnExport(false, region); });
  // MakeLowerPane hands back a plain QWidget; only a bill pane has the saved-view signal, so any
  // other pane is left unconnected.
  if (auto* bom = dynamic_cast<CBOMView*>(m_lowerPane)) {
    // The queued fallback goes through OnCommand, so a page without a saved view is fitted exactly
    // as the menu's zoom-all would fit it, undo step included.
    connect(bom, &CBOMView::SavedViewWanted, this, [this](const CBOMGrid& page) {
      // Fitting waits until the view has drawn the page's run.
      if (!m_view->TakeSavedView(page))
        QMetaObject::invokeMethod(
            this, [this] { OnCommand(kIdZoomAll); }, Qt::QueuedConnection);
    });
  }
  // Called after the connections, so the prompt the tools announce already reaches SetPrompt.
  m_view->Tools().ShowModeCursorAndPrompt();
}

// The folder is the path up to its last slash or backslash: "C:\jobs\a.drn" gives "C:\jobs", a
// bare "a.drn" an empty folder; the whole path is kept for naming and checking exported files.
void CChildFrame::SetDocumentPath(std::string path) {
  m_documentPath = std::move(path);
  const std::size_t cut = m_documentPath.find_last_of("\\/");
  m_view->SetDocumentFolder(cut == std::string::npos ? std::string()
                                                     : m_documentPath.substr(0, cut));
}

QWidget* CChildFrame::MakeLowerPane(CDorneDoc& document, QWidget* parent) {
  return new CBOMView(document, parent);
}

CChildFrame::~CChildFrame() = default;

CLayoutExports& CChildFrame::Exports() {
  // Made once, for the document the view shows at the first call; the lambdas read m_reportError
  // and m_inform when they fire, so callbacks set later still take effect.
  if (!m_exports) {
    m_exports =
        std::make_unique<CLayoutExports>(*m_view->Document(), this, [this](const QString& text) {
          if (m_reportError) m_reportError(text);
        });
    m_exports->SetInformer([this](const QString& text) {
      if (m_inform) m_inform(text);
    });
    m_exports->SetPriceDialogPlacer([this](const QSize& size) { return BesideTheView(size); });
  }
  return *m_exports;
}

QPoint CChildFrame::BesideTheView(const QSize& size) const {
  // In the bill pane's lower right corner, leaving room for the window's frame; a pane
  // lower than the window gives up the view's corner at most.
  constexpr int kMargin = 8;
  const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight) + kMargin;
  const QRect pane(m_lowerPane->mapToGlobal(QPoint(0, 0)), m_lowerPane->size());
  const QRect view(m_view->mapToGlobal(QPoint(0, 0)), m_view->size());
  // With the pane's right edge at 999, a 400 wide dialog and a frame of 30, x is 999 - 400 - 30 =
  // 569; a dialog wider than the pane is pinned to its left edge instead.
  const int x = std::max(pane.left(), pane.right() - size.width() - frame);
  const int y = std::max(view.top(), pane.bottom() - size.height() - frame);
  return {x, y};
}

// Stored for later queries and passed on to whoever listens.
void CChildFrame::SetPrompt(int id) {
  m_prompt = id;
  emit PromptChanged(id);
}

void CChildFrame::Detach() {
  m_view->Detach();
  // CBOMView::Detach returns at once once it has run, so a repeated call, or the pane's own
  // destructor later, leaves it as it is.
  if (auto* bom = dynamic_cast<CBOMView*>(m_lowerPane)) bom->Detach();
}

bool CChildFrame::UpdateCommand(int commandId, CCommandState& state) {
  const CDorneDoc* document = m_view->Document();
  // A new window on the same document is never offered.
  if (commandId == kIdWindowNew) {
    state.enabled = false;
    return true;
  }
  const int layer = DisplayLayerOfCommand(commandId);
  if (layer >= 0) {
    state.enabled = document != nullptr;
    // The support layer is checked by its nonzero setting; every other layer by the visibility of
    // its labels.
    state.checked = layer == kSupportLayer
                        ? m_view->Settings().support != 0
                        : m_view->Settings().labels[static_cast<std::size_t>(layer)].visible;
    return true;
  }
  const int preset = PresetOfCommand(commandId);
  if (preset >= 0) {
    state.enabled = document != nullptr;
    state.checked = document != nullptr && document->GetViewPreset() == preset;
    return true;
  }
  if (m_view->UpdateToolCommand(commandId, state.enabled, state.checked)) return true;
  // The run commands follow the document's rules with a default context, unlike the exports below,
  // whose rules also learn whether the totals page is shown.
  if (commandId == kIdNewRun || commandId == kIdUpdateRun) {
    state.enabled = document != nullptr &&
                    GetDocCommandState(*document, commandId, CDocCommandContext()).enabled;
    return true;
  }
  switch (commandId) {
    case kIdZoomIn:
    case kIdZoomOut:
    case kIdZoomAll:
    case kIdViewAngles:
    case kIdRefresh:
    case kIdPrint:
    case kIdFilePrint:
    case kIdPrintPreview:
    case kIdExportPicture:
    case kIdExportDxf: state.enabled = document != nullptr; return true;
    case kIdExportExcelOpen:
    case kIdExportExcelBomOpen: state.enabled = document != nullptr; return true;
    case kIdExportExcel:
    case kIdExportExcelBom:
    case kIdUpdatePrices:
    case kIdImportPartNumbers:
    case kIdExportCsv:
    case kIdExport3D:
    case kIdExportCsvDetailed: {
      CDocCommandContext context;
      // The totals page is page 0 of the bill pane, as the document records it.
      context.totalsPageShown = document != nullptr && document->GetBomPage() == 0;
      state.enabled =
          document != nullptr && GetDocCommandState(*document, commandId, context).enabled;
      return true;
    }
    default: return false;
  }
}

// Without a document no command runs, and false lets another handler try it.
bool CChildFrame::OnCommand(int commandId) {
  if (m_view->Document() == nullptr) return false;
  const int layer = DisplayLayerOfCommand(commandId);
  if (layer >= 0) {
    m_view->ToggleVisibility(layer);
    return true;
  }
  const int preset = PresetOfCommand(commandId);
  if (preset >= 0) {
    m_view->ApplyViewPreset(preset);
    return true;
  }
  if (m_view->OnToolCommand(commandId)) return true;
  switch (commandId) {
    case kIdZoomIn: m_view->ZoomIn(); return true;
    case kIdZoomOut: m_view->ZoomOut(); return true;
    case kIdZoomAll:
      // The undo step is taken before the zoom, while the view still has its previous window.
      m_view->Document()->GetUndo().SaveUndoState(kUndoZoomAll, false, true);
      m_view->ZoomAll();
      return true;
    case kIdViewAngles: ShowAngleDialog(); return true;
    case kIdRefresh: m_view->Refresh(); return true;
    case kIdPrint:
    case kIdFilePrint: OnPrint(); return true;
    case kIdPrintPreview: OnPrintPreview(); return true;
    case kIdExportPicture: OnExport(false); return true;
    case kIdExportDxf: OnExport(true); return true;
    case kIdUpdatePrices: Exports().UpdatePrices(); return true;
    case kIdImportPartNumbers: Exports().ImportPartNumbers(); return true;
    case kIdExportCsv: OnExportCsv(false); return true;
    case kIdExportExcel: OnExportWorkbook(false, false); return true;
    case kIdExportExcelOpen: OnExportWorkbook(true, false); return true;
    case kIdExportExcelBom: OnExportWorkbook(false, true); return true;
    case kIdExportExcelBomOpen: OnExportWorkbook(true, true); return true;
    case kIdExportCsvDetailed: OnExportCsv(true); return true;
    case kIdExport3D: OnExport3D(); return true;
    case kIdRebuildParts: m_view->RebuildCurrentRun(); return true;
    case kIdNewRun: m_view->NewRun(); return true;
    case kIdRebuildBom:
      // A rebuild that does not happen only beeps; the document's own rules decide when it
      // refuses.
      if (!m_view->Document()->RebuildCurrentRunBOM()) m_view->Beep();
      return true;
    case kIdUpdateRun:
      if (!m_view->Document()->UpdateCurrentRun()) m_view->Beep();
      return true;
    default: return false;
  }
}

void CChildFrame::ShowAngleDialog() {
  CDorneDoc* document = m_view->Document();
  // -2 matches none of the preset indices from 0 that UpdateCommand checks, so no preset entry
  // stays checked while the angles are edited.
  document->SetViewPreset(-2);
  CViewAngleDlg dialog(m_view, this);
  dialog.exec();
  m_view->ApplyViewPreset(-1);
}

bool CChildFrame::ExportPicture(const QString& path, std::string& fault,
                                const QRect& region) const {
  // The picture is the screen's: in colour, unless the view itself is shown in black
  // and white.
  if (region.isEmpty())
    return ExportViewPicture(*m_view->Document(), m_view->ViewWindow(), m_view->size(),
                             m_view->DrawOptions(false), path, fault);
  // A region: the view as it is, moved so that the region's corner is the picture's.
  CViewWindow window = m_view->ViewWindow();
  // Maps the region's centre, given in client pixels, to a logical point through the view's
  // current window, then centres the window copy there and resizes it from the client size to the
  // region's, so the picture is exactly region.size() pixels.
  CDrawMapping mapping;
  window.ApplyTo(mapping, m_view->ClientSize());
  const QPoint middle = region.center();
  window.SetCentre(mapping.ToLogical({middle.x(), middle.y()}));
  window.Resize(m_view->ClientSize(), {region.width(), region.height()});
  return ExportViewPicture(*m_view->Document(), window, region.size(), m_view->DrawOptions(false),
                           path, fault);
}

bool CChildFrame::ExportDxf(const QString& path, std::string& fault) const {
  return ExportViewDxf(*m_view->Document(), m_view->ViewWindow(), m_view->size(),
                       m_view->DrawOptions(true), path, fault);
}

bool CChildFrame::Print(QPrinter& printer) const {
  const CDorneDoc& document = *m_view->Document();
  CPrintPage page;
  // The document name heads the left side; the right side carries the job number only when NumAff
  // is not empty.
  page.leftHeader = QString::fromStdString(document.GetDocProperty("Name"));
  const std::string job = document.GetDocProperty("NumAff");
  if (!job.empty())
    page.rightHeader = QString::fromStdString(StringText(kMsgJobNumber) + " " + job);
  page.frame = m_view->Settings().printFrame != 0;
  page.viewSize = m_view->size();
  return PrintView(printer, document, m_view->ViewWindow(),
                   m_view->DrawOptions(m_view->Settings().printBlackWhite != 0), page);
}

void CChildFrame::OnPrint() {
  // Closed first, so the dialog is not left open over the print dialog.
  ClosePropDialog();
  // A selected element would print highlighted.
  if (CDev* selected = m_view->Document()->Selection().Element())
    selected->SelectElement(false, nullptr);
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  // The print dialog offers one page only: the whole view goes on a single sheet.
  dialog.setMinMax(1, 1);
  if (dialog.exec() == QDialog::Accepted) Print(printer);
}

// The preview calls Print on every repaint it needs; unlike OnPrint, it leaves the property dialog
// and the selection as they are.
void CChildFrame::OnPrintPreview() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog preview(&printer, this);
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* target) { Print(*target); });
  preview.exec();
}

void CChildFrame::OnExport(bool dxf, const QRect& region) {
  const QString path = ChooseViewFile(dxf);
  // An empty path is a cancelled file dialog: nothing is written and nothing reported.
  if (path.isEmpty()) return;
  std::string fault;
  const bool written = dxf ? ExportDxf(path, fault) : ExportPicture(path, fault, region);
  if (written || !m_reportError) return;
  // The message names the path, then, after a blank line, the fault the writer gave.
  m_reportError(QString::fromStdString(FormatMessageTextS(kMsgCannotCreate, path.toStdString())) +
                QStringLiteral("\n\n") + QString::fromStdString(fault));
}

QString CChildFrame::ChooseViewFile(bool dxf) const {
  if (!m_chooseFile) return {};
  // Loops until the user cancels, picks a name that follows the design's, or confirms another one;
  // without m_ask any name is taken at once.
  for (;;) {
    const QString path =
        dxf ? m_chooseFile("dxf (*.dxf)|*.dxf||", "dxf", SuggestedPictureName("dxf"))
            : m_chooseFile("jpeg (*.jpg)|*.jpg|bmp (*.bmp)|*.bmp||", "jpg",
                           SuggestedPictureName("jpg"));
    // A name that does not follow the design's is not listed with its pictures: the
    // user confirms it, or chooses again.
    if (path.isEmpty() || !m_ask || IsNamedAfterDocument(m_documentPath, path.toStdString()))
      return path;
    if (m_ask(QString::fromStdString(
            FormatMessageTextS(kMsgPictureNotNamedAfter, path.toStdString()))))
      return path;
  }
}

void CChildFrame::OnExportCsv(bool allRuns) {
  if (!m_chooseFile) return;
  // The detailed bill is another file than the plain one beside it.
  const QString path =
      m_chooseFile("CSV (*.CSV) |*.CSV||", "csv", allRuns ? "_detail.csv" : std::string());
  if (path.isEmpty()) return;
  std::string fault;
  if (Exports().ExportCsv(allRuns, path, fault) || !m_reportError) return;
  // The message is formatted with the fault text where the other exports put the path.
  m_reportError(QString::fromStdString(FormatMessageTextS(kMsgCannotCreate, fault)));
}

void CChildFrame::OnExport3D() {
  const CRun* run = m_view->Document()->GetCurrentRun();
  // Needs a current run, since the file is named after it.
  if (!m_chooseFile || run == nullptr) return;
  const std::filesystem::path document(m_documentPath);
  const std::string name = Z3dFileName(document.filename().string(), run->GetPropText("Name"));
  // An unsaved design has no folder to suggest, so the chooser starts with no name.
  const std::string suggested =
      m_documentPath.empty() ? std::string() : (document.parent_path() / name).string();
  const QString path = m_chooseFile("Z3D (*.Z3D) |*.Z3D||", "Z3D", suggested);
  if (path.isEmpty()) return;
  std::string fault;
  if (Exports().Export3D(path, fault) || !m_reportError) return;
  QString text = QString::fromStdString(FormatMessageTextS(kMsgCannotCreate, path.toStdString()));
  if (!fault.empty()) text += QStringLiteral("\n\n") + QString::fromStdString(fault);
  m_reportError(text);
}

void CChildFrame::OnExportWorkbook(bool allRuns, bool saveAs) {
  std::string model;
  // When a model chooser is set, cancelling it cancels the export; without one the model stays
  // empty.
  if (m_chooseModel) {
    const std::optional<QString> chosen = m_chooseModel();
    if (!chosen) return;
    model = chosen->toStdString();
  }
  const auto chooseWorkbook = [this](const std::string& suggested) {
    return m_chooseFile ? m_chooseFile(kWorkbookFilter, "xlsx", suggested) : QString();
  };
  std::string target;
  // Save-as asks for the target first and stops on cancel; otherwise the workbook is the one
  // Exports finds for the design's path.
  if (saveAs) {
    target = chooseWorkbook(std::string()).toStdString();
    if (target.empty()) return;
  } else {
    target = Exports().OpenedWorkbookPath(m_documentPath);
  }
  CWorkbookExportTalk talk;
  talk.message = m_message;
  // The export may ask for another workbook on its own; it gets the same chooser, with the same
  // filter and extension.
  talk.chooseWorkbook = [chooseWorkbook](const QString& suggested) {
    return chooseWorkbook(suggested.toStdString());
  };
  std::string fault;
  if (!Exports().ExportWorkbook(allRuns, saveAs, target, m_documentPath, fault, model,
                                std::move(talk)) &&
      m_reportError)
    m_reportError(QString::fromStdString(fault));
}

std::string CChildFrame::SuggestedPictureName(const std::string& extension) const {
  const CDorneDoc* document = m_view->Document();
  // An unsaved design, or none shown, gives no suggestion, leaving the chooser's own default.
  if (m_documentPath.empty() || document == nullptr) return {};
  const CRun* run = document->GetCurrentRun();
  // The totals page, or a document with no current run, names the picture after the totals page's
  // title; any run page after the current run's name.
  const std::string part = document->GetBomPage() == 0 || run == nullptr
                               ? StringText(kMsgTotalsPage)
                               : run->GetPropText("Name");
  return ViewPictureName(m_documentPath, part, document->GetViewPreset(), extension);
}
