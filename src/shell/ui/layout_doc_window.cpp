/*
 * Wraps one layout document in a widget. It holds the CChildFrame that shows the document,
 * observes the document for title and repaint changes, and answers its questions as its prompter.
 * It decides and runs the file, undo and run commands listed in kDocumentCommands, and passes
 * every other command to the child frame. Saving goes through the shared save helpers, which call
 * back into SaveToFile. Between edits, timers prepare the undo manager's next snapshot file and
 * free released designs in short slices. Detach cuts the link to the document, and most members
 * then return early on the null document.
 */
#include "shell/ui/layout_doc_window.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <iterator>

#include "app/dorne_app.h"
#include "app/frame_rules.h"
#include "app/message_box_codes.h"
#include "app/message_text.h"
#include "app/write_failure.h"
#include "app/ui/interface_locale.h"
#include "app/ui/model_workbook_choice.h"
#include "app/ui/command_ids.h"
#include "app/ui/command_texts.h"
#include "shell/ui/frame_status_bar.h"
#include "model/ui/project_info_dlg.h"
#include "app/ui/prompt_for_text.h"
#include "app/ui/save_modified.h"
#include "app/ui/shell_dialogs.h"
#include "app/ui/window_translation.h"
#include "model/document/doc_command_rules.h"
#include "model/document/dorne_doc.h"
#include "model/element/element_selection.h"
#include "model/props/prop_window_notifier.h"
#include "model/undo/undo_manager.h"
#include "view/ui/child_frame.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QVBoxLayout>

namespace {

constexpr int kMsgDocumentTemplate = 18;
constexpr int kMsgAllFiles = 8003;
constexpr int kMsgUndoStepUnreadable = 23231;
// Why the tap-off tool is grey: it places units on a run whose parts are built.
constexpr int kMsgTapOffNeedsParts = 62381;
constexpr int kMsgExport3DNeedsParts = 62383;
// How often an idle window looks whether the next edit's snapshot is to be made ahead.
constexpr int kSnapshotAheadMs = 300;
// What an idle moment spends freeing the designs let go, at most (a run's worth more).
constexpr std::chrono::milliseconds kFreeingSlice(8);

// The commands the document decides and runs.
constexpr int kDocumentCommands[] = {
    kIdFileClose,        kIdFileSave,          kIdFileSaveAs, kIdProjectInfo, kIdDeleteRun,
    kIdRotateRunForward, kIdRotateRunBackward, kIdRunOption,  kIdEditUndo,    kIdEditRedo,
    kIdRebuildParts,     kIdElementProperties, kIdRunPages,   kIdRebuildBom};

// A command's menu text as undo names a step with it: no '&' marks, no shortcut.
std::string StepName(int command) {
  // Everything from the tab on is cut and the '&' marks are removed: "&Undo\tCtrl+Z" becomes
  // "Undo".
  QString text = CommandText(command);
  text = text.left(text.indexOf(QLatin1Char('\t')) < 0 ? text.size()
                                                       : text.indexOf(QLatin1Char('\t')));
  return text.remove(QLatin1Char('&')).toStdString();
}

QString Today() { return InterfaceToday(); }

COpenFileFilter LayoutFilter() {
  // The filter string is separated by '|': the layout description with *.run, then all files with
  // *.*, ending in "||", and "run" as the default extension.
  std::string run = TemplateDescription(LookupText(kMsgDocumentTemplate)) + "|*.run|";
  return {run + StringText(kMsgAllFiles) + "|*.*||", "run"};
}

}  // namespace

CLayoutDocWindow::CLayoutDocWindow(const CContext& context, CDorneDoc& document,
                                   const QString& path, const QString& title)
    : m_context(context), m_document(&document), m_path(path), m_title(title) {
  SetTitle(title);
  setObjectName(QStringLiteral("layout_document"));
  setAutoFillBackground(true);
  // The white Window colour is filled behind the child frame because of setAutoFillBackground.
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::white);
  setPalette(colours);
  setMinimumSize(320, 240);
  // The window registers as observer and prompter before the frame is built, and Detach undoes
  // both.
  m_document->AddObserver(this);
  m_document->SetPrompter(this);
  BuildFrame();
  // Idle moments make the next edit's snapshot ahead when the edit's repaint could not
  // (a mouse button was down: a drag goes on). No design is read ahead, neither the step
  // an undo restores nor the next edit's: each would hold as much as the document itself,
  // and the undo reads its step's file fast enough.
  auto* snapshotAhead = new QTimer(this);
  // The periodic timer catches the edits whose zero-delay run found a mouse button still down.
  snapshotAhead->setObjectName(QStringLiteral("undo_snapshot_ahead"));
  snapshotAhead->setInterval(kSnapshotAheadMs);
  connect(snapshotAhead, &QTimer::timeout, this, &CLayoutDocWindow::AfterEditRepaint);
  snapshotAhead->start();
  // Right after an edit's repaint (a zero timer waits for the paint events posted before
  // it), what the edit let go is freed and the next edit's snapshot made, so that an edit
  // soon after takes it instead of writing the whole design on the spot.
  m_snapshotSoon = new QTimer(this);
  // The timer is single-shot: OnDocNotice restarts it, so a burst of notices leads to one run once
  // the events posted before it are handled.
  m_snapshotSoon->setSingleShot(true);
  m_snapshotSoon->setInterval(0);
  connect(m_snapshotSoon, &QTimer::timeout, this, &CLayoutDocWindow::AfterEditRepaint);
}

void CLayoutDocWindow::AfterEditRepaint() {
  // Nothing is done while the window is detached or during a drag; the periodic timer tries again
  // later.
  if (m_document == nullptr || QApplication::mouseButtons() != Qt::NoButton) return;
  CUndoManager& undo = m_document->GetUndo();
  // Freeing is limited to one slice of time. The snapshot file is prepared either way, and
  // whatever freeing is left goes on in FreeLetGoDesigns on later zero timers, so that input is
  // handled between the slices.
  const bool freed = undo.ReleaseDiscardedWithin(kFreeingSlice);
  undo.PrepareSnapshotFile();
  if (!freed) QTimer::singleShot(0, this, &CLayoutDocWindow::FreeLetGoDesigns);
}

void CLayoutDocWindow::FreeLetGoDesigns() {
  // The method reschedules itself until a slice reports that it has finished, and stops once the
  // window is detached.
  if (m_document != nullptr && !m_document->GetUndo().ReleaseDiscardedWithin(kFreeingSlice))
    QTimer::singleShot(0, this, &CLayoutDocWindow::FreeLetGoDesigns);
}

void CLayoutDocWindow::BuildFrame() {
  CDorneView::CContext viewContext;
  // Without an application object, the view gets neither settings nor profile.
  if (m_context.app != nullptr) {
    viewContext.settings = &m_context.app->Settings();
    viewContext.profile = &m_context.app->Profile();
  }
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  m_frame = new CChildFrame(*m_document, viewContext, this);
  layout->addWidget(m_frame);
  setFocusProxy(m_frame);
  m_frame->SetFileChooser([this](const std::string& filter, const std::string& extension,
                                 const std::string& suggested) {
    // The base name is the projects folder plus the title for a document never saved, otherwise
    // the path without its extension; with no dot, left(-1) keeps the whole path.
    const QString base = m_path.isEmpty() ? ProjectsFolder() + m_title
                                          : m_path.left(m_path.lastIndexOf(QLatin1Char('.')));
    QString proposed = QString::fromStdString(suggested);
    // An empty suggestion gives base.extension. A suggestion starting with '_' is appended to the
    // base, so "/p/job.run" and "_bom.xls" give "/p/job_bom.xls". Any other suggestion is used
    // unchanged.
    if (suggested.empty()) proposed = base + QLatin1Char('.') + QString::fromStdString(extension);
    else if (suggested.front() == '_') proposed = base + proposed;
    return m_context.dialogs->ChooseFileToSave(this, proposed, COpenFileFilter{filter, extension});
  });
  m_frame->SetDocumentPath(m_path.toStdString());
  m_frame->SetErrorReporter([this](const QString& text) {
    m_context.dialogs->Message(this, text, kMbOk | kMbIconExclamation);
  });
  m_frame->SetInformer([this](const QString& text) {
    m_context.dialogs->Message(this, text, kMbOk | kMbIconInformation);
  });
  m_frame->SetModelChooser([this]() -> std::optional<QString> {
    // With no application object, the model workbook dialog is opened with an empty folder.
    const std::optional<std::string> model = ChooseModelWorkbook(
        *m_context.dialogs, this,
        m_context.app != nullptr ? m_context.app->ProgramFolder() : std::string());
    if (!model) return std::nullopt;
    return QString::fromStdString(*model);
  });
  m_frame->SetMessenger([this](const QString& text, unsigned type) {
    return m_context.dialogs->Message(this, text, type);
  });
  m_frame->SetQuestionAsker([this](const QString& text) {
    // The answer is true only when OK is chosen.
    return m_context.dialogs->Message(this, text, kMbOkCancel | kMbIconInformation) == kIdOk;
  });
  // The tool's prompt goes to the status line of the program's window.
  connect(m_frame, &CChildFrame::PromptChanged, this, [this](int message) {
    // When the top-level window is not a QMainWindow, the prompt is dropped.
    if (auto* frame = qobject_cast<QMainWindow*>(window()))
      frame->statusBar()->showMessage(PlainMessageText(message));
  });
  connect(m_frame->View(), &CDorneView::StatusTextRequested, this, [this](const QString& text) {
    if (auto* frame = qobject_cast<QMainWindow*>(window())) frame->statusBar()->showMessage(text);
  });
  connect(m_frame->View(), &CDorneView::ProjectInfoRequested, this,
          &CLayoutDocWindow::ShowProjectInfo);
  connect(m_frame->View(), &CDorneView::DistanceChanged, this, [this](const QString& text) {
    // The distance goes to its own pane, and only when the status bar is a CFrameStatusBar.
    if (auto* frame = qobject_cast<QMainWindow*>(window()))
      if (auto* bar = qobject_cast<CFrameStatusBar*>(frame->statusBar()))
        bar->SetPaneText(kPaneDistance, text);
  });
  m_frame->View()->SetTextAsker(
      [this](const QString& prompt, const QString& text) -> std::optional<QString> {
        QString answer = text;
        // Any answer other than OK gives nullopt; otherwise the edited text is returned.
        if (PromptForText(answer, prompt, QString(), this) != kIdOk) return std::nullopt;
        return answer;
      });
}

CLayoutDocWindow::~CLayoutDocWindow() { Detach(); }

// The document is unregistered before the pointer is cleared; every member that tests m_document
// then treats the window as detached.
void CLayoutDocWindow::Detach() {
  if (m_document != nullptr) {
    m_document->RemoveObserver(this);
    m_document->SetPrompter(nullptr);
  }
  if (m_frame != nullptr) m_frame->Detach();
  m_document = nullptr;
}

QString CLayoutDocWindow::ProjectsFolder() const {
  return m_context.app != nullptr ? QString::fromStdString(m_context.app->ProjectsFolder())
                                  : QString();
}

bool CLayoutDocWindow::AskToSave() {
  // With no document there is nothing to save, so closing proceeds.
  if (m_document == nullptr) return true;
  CSaveOffer offer{m_title, ProjectsFolder(), LayoutFilter()};
  return SaveModifiedDocument(*this, offer, *m_context.dialogs, this);
}

bool CLayoutDocWindow::IsModified() const {
  return m_document != nullptr && m_document->IsModified();
}

void CLayoutDocWindow::SetModifiedFlag(bool modified) {
  if (m_document != nullptr) m_document->SetModifiedFlag(modified);
}

bool CLayoutDocWindow::SaveToFile(const std::string& path, std::string& error) {
  if (m_document == nullptr) return false;
  // On success, the window follows the file: path, frame path and title (the file name only)
  // change, and Saved reports the new path.
  const CDocFileResult result = m_document->OnSaveDocument(path);
  if (!result.ok) {
    // Whatever the flag said, no stored copy holds the document now: closing must ask.
    m_document->SetModified();
    error = WriteFailureCause(result.systemError);
    return false;
  }
  m_path = QString::fromStdString(path);
  m_frame->SetDocumentPath(path);
  SetTitle(QFileInfo(m_path).fileName());
  emit Saved(m_path);
  return true;
}

void CLayoutDocWindow::SetTitle(const QString& title) {
  m_title = title;
  ShowTitle();
}

void CLayoutDocWindow::ShowTitle() {
  // A "*" after the name while the document has unsaved changes; the frame's title (of a
  // maximised window) repeats it.
  setWindowTitle(IsModified() ? m_title + QLatin1Char('*') : m_title);
}

void CLayoutDocWindow::PrefixJobNumber() {
  // Only a document never saved is renamed, since a saved one already has its file name.
  if (!m_path.isEmpty()) return;
  const QString prefix =
      QString::fromStdString(m_document->GetDocProperty("NumAff")) + QLatin1Char('_');
  // The proposed file name starts with the job number.
  if (prefix.size() > 1 && prefix != m_title) SetTitle(prefix + m_title);
}

void CLayoutDocWindow::OnFileSave() {
  CDocProps& props = m_document->GetProps();
  const std::string oldDate = props.GetPropValue("ModificationDate");
  const QString oldTitle = m_title;
  // The date and the prefixed title are set before the save so that the file carries them. If the
  // save fails or is cancelled, both go back to what they were.
  props.SetPropValue("ModificationDate", Today().toStdString());
  PrefixJobNumber();
  ClosePropDialog();
  CSaveOffer offer{m_title, ProjectsFolder(), LayoutFilter()};
  if (SaveDocument(*this, offer, *m_context.dialogs, this)) return;
  props.SetPropValue("ModificationDate", oldDate);
  SetTitle(oldTitle);
}

void CLayoutDocWindow::OnFileSaveAs() {
  const QString oldTitle = m_title;
  PrefixJobNumber();
  ClosePropDialog();
  // The suggestion is the projects folder with the title and ".run" for a new document, otherwise
  // the current path.
  const QString suggested =
      m_path.isEmpty() ? ProjectsFolder() + m_title + QStringLiteral(".run") : m_path;
  const QString chosen = m_context.dialogs->ChooseFileToSave(this, suggested, LayoutFilter());
  std::string error;
  // A copy under another name is the same design: it keeps the date of its last change,
  // which only Save moves on. A design never saved gets its first date.
  CDocProps& props = m_document->GetProps();
  const bool undated = props.GetPropValue("ModificationDate").empty();
  // Only an undated design gets today's date, and only when a file was chosen; the date is emptied
  // again if the save does not succeed.
  if (!chosen.isEmpty() && undated) props.SetPropValue("ModificationDate", Today().toStdString());
  // The chosen name is made absolute before it is stored as the path.
  if (!chosen.isEmpty() && SaveToFile(QFileInfo(chosen).absoluteFilePath().toStdString(), error))
    return;
  if (undated) props.SetPropValue("ModificationDate", "");
  SetTitle(oldTitle);
  // An empty choice means the dialog was cancelled, and no message follows.
  if (chosen.isEmpty()) return;
  m_context.dialogs->Message(this, SaveFailureText(chosen, error), kMbOk | kMbIconError);
}

void CLayoutDocWindow::ShowProjectInfo() {
  if (m_document == nullptr) return;
  CProjectInfoDlg dialog(*m_context.dialogs, this);
  dialog.SetDocument(m_document, m_context.units);
  dialog.SetProps(&m_document->GetProps(), ProjectsFolder());
  // The changes are applied only when the dialog is accepted.
  if (dialog.exec() == QDialog::Accepted) dialog.Apply();
}

bool CLayoutDocWindow::UpdateUndoCommand(int commandId, CCommandState& state) {
  const bool redo = commandId == kIdEditRedo;
  const auto [possible, text] =
      m_document->GetUndo().GetUndoMenuText(redo, StepName(commandId), StepName);
  state.enabled = possible;
  if (!text.empty()) state.text = QString::fromStdString(text);
  return true;
}

bool CLayoutDocWindow::UpdateCommand(int commandId, CCommandState& state) {
  if (std::find(std::begin(kDocumentCommands), std::end(kDocumentCommands), commandId) ==
      std::end(kDocumentCommands)) {
    // Commands not listed are decided by the frame. A disabled tap-off tool or 3D export also gets
    // a hint saying why.
    const bool handled = m_frame->UpdateCommand(commandId, state);
    if (commandId == kIdToolTapOff && !state.enabled)
      state.hint = PlainMessageText(kMsgTapOffNeedsParts);
    if (commandId == kIdExport3D && !state.enabled)
      state.hint = PlainMessageText(kMsgExport3DNeedsParts);
    return handled;
  }
  if (m_document == nullptr) {
    // A detached window still claims its own commands, but shows them grey.
    state.enabled = false;
    return true;
  }
  if (commandId == kIdEditUndo || commandId == kIdEditRedo)
    return UpdateUndoCommand(commandId, state);
  // Close is claimed here and left in the state it came with.
  if (commandId == kIdFileClose) return true;
  if (commandId == kIdElementProperties) {
    state.enabled = m_document->CanShowCurrentElementProps();
    return true;
  }
  const CDocCommandState decided = GetDocCommandState(*m_document, commandId, CDocCommandContext());
  state.enabled = decided.enabled;
  // Only the run option shows a check mark.
  if (commandId == kIdRunOption) state.checked = decided.checked;
  return true;
}

void CLayoutDocWindow::RestoreStep(bool redo) {
  CUndoManager& undo = m_document->GetUndo();
  // After a successful step, the design that was swapped out is freed once the step has been
  // drawn.
  if (redo ? undo.Redo() : undo.Undo()) {
    // The design swapped out is freed once the step has been drawn.
    QTimer::singleShot(0, this, &CLayoutDocWindow::FreeLetGoDesigns);
    return;
  }
  // A failed read of the step's file gets a message; having no step to restore is silent.
  if (undo.LastRestoreFailed()) {
    m_context.dialogs->Message(this, StringQText(kMsgUndoStepUnreadable),
                               kMbOk | kMbIconExclamation);
  }
}

bool CLayoutDocWindow::OnCommand(int commandId) {
  if (m_document == nullptr) return false;
  switch (commandId) {
    case kIdFileClose:
      // The enclosing sub-window is closed, so the close goes through the usual close events. With
      // no such container, nothing happens, but the command still counts as handled.
      if (auto* container = qobject_cast<QMdiSubWindow*>(parentWidget())) container->close();
      return true;
    case kIdFileSave: OnFileSave(); return true;
    case kIdFileSaveAs: OnFileSaveAs(); return true;
    case kIdProjectInfo: ShowProjectInfo(); return true;
    case kIdDeleteRun: m_document->DeleteCurrentRun(); return true;
    case kIdRotateRunForward: m_document->RotateRunForward(); return true;
    case kIdRotateRunBackward: m_document->RotateRunBackward(); return true;
    case kIdRunOption: m_document->ToggleRunOption(); return true;
    case kIdEditUndo: RestoreStep(false); return true;
    case kIdEditRedo: RestoreStep(true); return true;
    case kIdElementProperties: m_document->ShowCurrentElementProps(); return true;
    case kIdRunPages: m_document->ShowRunPages(); return true;
    // Listed commands without a case here, such as rebuilding parts or the bill, go to the frame.
    default: return m_frame->OnCommand(commandId);
  }
}

bool CLayoutDocWindow::AskOkCancel(int message, const std::string& parameter) {
  // The message text is filled in with the parameter before it is shown. The result is true only
  // for OK.
  const QString text = QString::fromStdString(FormatMessageTextS(message, parameter));
  return m_context.dialogs->Message(this, text, kMbOkCancel | kMbIconQuestion) == kIdOk;
}

void CLayoutDocWindow::Beep() { QApplication::beep(); }

void CLayoutDocWindow::OnDocNotice(EDocNotice notice, CRun*) {
  // Every notice restarts the zero timer while undo wants a snapshot file, so the snapshot is made
  // after the repaint.
  if (m_snapshotSoon != nullptr && m_document != nullptr &&
      m_document->GetUndo().WantsSnapshotFile())
    m_snapshotSoon->start();
  // The title changes only when the modified state does; every notice repaints.
  if (notice == EDocNotice::kModifiedChanged) ShowTitle();
  update();
}

void CLayoutDocWindow::closeEvent(QCloseEvent* event) {
  // m_asked makes the save question and Closing happen only once, however many close events
  // arrive. A refusal keeps the window open.
  if (!m_asked && !AskToSave()) {
    event->ignore();
    return;
  }
  event->accept();
  if (!m_asked) {
    m_asked = true;
    emit Closing();
  }
}
