/*
 * Handles the file commands the application answers itself, and makes new layout documents from a
 * model. UpdateCommand and OnCommand claim File New, File Open, Print Setup, About and the range
 * of recent-file IDs, and return false for any other command so that another target can take it.
 * Every opening goes through the frame's OpenAnyFile. NewFromModel makes a document and, when a
 * model path is known, SeedFromModel opens the model, copies it in, and closes it again if it was
 * opened only for this; a recent entry that cannot be opened is dropped and the list is written
 * back to the profile.
 */
#include "shell/ui/document_commands.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/dorne_app.h"
#include "app/recent_file_list.h"
#include "app/ui/command_ids.h"
#include "shell/ui/layout_documents.h"
#include "shell/ui/main_frame.h"
#include "app/ui/message_box.h"
#include "app/ui/shell_dialogs.h"

namespace {

// One command ID for each slot of the recent-file list, counted up from kIdFileMruFirst.
constexpr int kRecentCount = static_cast<int>(CRecentFileList::kCapacity);

bool IsRecentCommand(int commandId) {
  // The range is half-open: with a capacity of 4, the IDs from first to first+3 are recent files
  // and first+4 is not.
  return commandId >= kIdFileMruFirst && commandId < kIdFileMruFirst + kRecentCount;
}

}  // namespace

CDocumentCommands::CDocumentCommands(CMainFrame& frame) : m_frame(frame) {}

QMdiSubWindow* CDocumentCommands::OpenDocumentFile(const QString& path) {
  // OpenAnyFile is handed a local copy, so the caller's own string is never the one it receives.
  QString copy = path;
  return m_frame.OpenAnyFile(copy);
}

QString CDocumentCommands::DefaultModelPath() const {
  return DefaultModelPath(*m_frame.Services().app);
}

QString CDocumentCommands::DefaultModelPath(const CDorneApp& app) {
  // The folder text is joined with no separator added. A missing file gives an empty string, which
  // NewFromModel takes to mean no model.
  QString path = QString::fromStdString(app.ProgramFolder()) + QStringLiteral("model.run");
  return QFileInfo::exists(path) ? path : QString();
}

void CDocumentCommands::NewFromModel(bool ask) {
  const CFrameServices& services = m_frame.Services();
  // If NewDocument hands back the window that was already current, that document is not seeded
  // over.
  QMdiSubWindow* previous = m_frame.MdiArea()->currentSubWindow();
  QString modelPath = DefaultModelPath();
  if (ask) {
    // Cancel means no new project at all, as in any other dialog.
    const std::optional<QString> chosen = services.dialogs->ChooseModel(&m_frame, modelPath);
    // Returning here, before NewDocument, means that cancelling the dialog makes no document at
    // all.
    if (!chosen) return;
    modelPath = *chosen;
  }
  QMdiSubWindow* document = services.layoutDocuments->NewDocument(*m_frame.MdiArea());
  if (!document) return;
  if (document != previous && !modelPath.isEmpty()) SeedFromModel(document, modelPath);
  // The flag is cleared after seeding, so the copied content alone does not make closing ask to
  // save.
  services.layoutDocuments->SetModified(document, false);
}

void CDocumentCommands::SeedFromModel(QMdiSubWindow* document, const QString& modelPath) {
  const CFrameServices& services = m_frame.Services();
  CLayoutDocuments& documents = *services.layoutDocuments;
  // Counting the documents around the open tells whether the model was already open: 2 before and
  // 3 after means it was opened just now.
  qsizetype before = documents.Documents().size();
  QMdiSubWindow* model = OpenDocumentFile(modelPath);
  qsizetype after = documents.Documents().size();
  if (!model || model == document) return;
  documents.CopyFromModel(document, model);
  if (after > before) {  // opened just for this: closed again and kept out of the recent files
    // Clearing the model's flag keeps its close from asking to save. Remove(0) drops the list's
    // first entry, which is where the just-opened model is taken to be.
    documents.SetModified(model, false);
    model->close();
    services.recentFiles->Remove(0);
    if (!services.recentFiles->WriteTo(services.app->Profile()))
      SettingsNotSavedMessage(services.app->Profile(), &m_frame);
    m_frame.RefreshRecentFiles();
  }
  // The new document, not whichever window the model leaves behind, is the active one.
  m_frame.MdiArea()->setActiveSubWindow(document);
}

void CDocumentCommands::OnOpenRecentFile(int commandId) {
  CRecentFileList& recent = *m_frame.Services().recentFiles;
  // IDs map to list positions: kIdFileMruFirst + 2 reads entry 2.
  std::size_t index = static_cast<std::size_t>(commandId - kIdFileMruFirst);
  QString path = QString::fromStdString(recent.Entry(index));
  if (path.isEmpty()) return;
  // The text is kept before the call, because OpenAnyFile receives path itself; if the path comes
  // back empty, the command ends without touching the list.
  std::string listed = path.toStdString();
  if (m_frame.OpenAnyFile(path) || path.isEmpty()) return;
  // The file could not be opened: its entry goes (found again, the list may have moved).
  const std::vector<std::string>& entries = recent.Entries();
  for (std::size_t at = 0; at < entries.size(); ++at) {
    if (entries[at] == listed) {
      recent.Remove(at);
      break;
    }
  }
  if (!recent.WriteTo(m_frame.Services().app->Profile()))
    SettingsNotSavedMessage(m_frame.Services().app->Profile(), &m_frame);
  m_frame.RefreshRecentFiles();
}

bool CDocumentCommands::UpdateCommand(int commandId, CCommandState& state) {
  if (IsRecentCommand(commandId)) {
    std::size_t index = static_cast<std::size_t>(commandId - kIdFileMruFirst);
    // Only filled slots are enabled: with 2 entries, positions 0 and 1 are enabled and positions 2
    // onwards are not.
    state.enabled = index < m_frame.Services().recentFiles->Entries().size();
    return true;
  }
  switch (commandId) {
    case kIdFileNew:
    case kIdFileOpen:
    case kIdFilePrintSetup:
    case kIdAppAbout: state.enabled = !m_frame.Services().app->Busy(); return true;
    default: return false;
  }
}

bool CDocumentCommands::OnCommand(int commandId) {
  if (IsRecentCommand(commandId)) {
    OnOpenRecentFile(commandId);
    return true;
  }
  const CFrameServices& services = m_frame.Services();
  switch (commandId) {
    // File New makes no document here; the frame's start-mode choice decides which kind is made.
    case kIdFileNew: m_frame.ChooseStartMode(); return true;
    case kIdFileOpen: {
      QString path;
      // Unlike the recent files, File Open hands OpenAnyFile an empty path.
      m_frame.OpenAnyFile(path);
      return true;
    }
    case kIdFilePrintSetup: services.dialogs->PrintSetup(&m_frame); return true;
    case kIdAppAbout: services.dialogs->ShowAbout(&m_frame); return true;
    default: return false;
  }
}
