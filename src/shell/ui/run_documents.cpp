/*
 * Keeps the run's layout documents: each entry owns a CDorneDoc next to the MDI sub-window that
 * shows it. AddWindow creates the entry and the window. The window's Closing signal detaches the
 * window, drops the entry and emits DocumentClosed. A file is read either from the start-up
 * readings that StartReadings prepared, taken by absolute path, or at once by ReadDocument, which
 * first waits for those readings. ProblemOf turns a read result into an error message that is
 * empty on success, and a failed open shows that message in a box.
 */
#include "shell/ui/run_documents.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/dorne_app.h"
#include "app/message_box_codes.h"
#include "app/message_text.h"
#include "app/ui/interface_locale.h"
#include "shell/ui/file_checks.h"
#include "app/ui/shell_dialogs.h"
#include "app/ui/window_translation.h"
#include "model/document/dorne_doc.h"

namespace {

constexpr int kMsgUntitled = 8004;
constexpr int kMsgBadFormat = 8018;

}  // namespace

CRunDocuments::CRunDocuments(CShellDialogs& dialogs, CDorneApp& app,
                             const std::vector<CUnitEntry>& units, QObject* parent)
    : CLayoutDocuments(parent), m_dialogs(dialogs), m_app(app), m_units(units) {}

CRunDocuments::~CRunDocuments() {
  // Windows that outlive the list must not reach a document that is gone.
  for (CEntry& entry : m_entries) {
    if (entry.window) WindowOf(entry.window)->Detach();
  }
}

std::unique_ptr<CDorneDoc> CRunDocuments::MakeDocument() const {
  CDocEnvironment environment;
  environment.profile = &m_app.Profile();
  environment.userName = m_app.Settings().AuthorName();
  environment.units = &m_units;
  // The count is taken before the new document joins the list: with two documents open, a third is
  // made with 2.
  environment.openDocuments = static_cast<int>(m_entries.size());
  environment.settingsFolder = m_app.SettingsFolder();
  return std::make_unique<CDorneDoc>(std::move(environment));
}

CLayoutDocWindow* CRunDocuments::WindowOf(QMdiSubWindow* window) const {
  return window ? qobject_cast<CLayoutDocWindow*>(window->widget()) : nullptr;
}

CDorneDoc* CRunDocuments::DocumentOf(QMdiSubWindow* window) const {
  for (const CEntry& entry : m_entries) {
    // A null window matches no entry.
    if (window != nullptr && entry.window == window) return entry.document.get();
  }
  return nullptr;
}

QMdiSubWindow* CRunDocuments::AddWindow(QMdiArea& area, std::unique_ptr<CDorneDoc> document,
                                        const QString& path, const QString& title) {
  CLayoutDocWindow::CContext context{&m_dialogs, &m_app, &m_units};
  // The raw pointer stays valid after the document moves into the entry, and the Closing handler
  // uses it to find that entry again.
  CDorneDoc* held = document.get();
  auto* widget = new CLayoutDocWindow(context, *held, path, title);
  QMdiSubWindow* window = area.addSubWindow(widget);
  window->setAttribute(Qt::WA_DeleteOnClose);
  m_entries.push_back({std::move(document), window});
  connect(widget, &CLayoutDocWindow::Saved, this, &CLayoutDocuments::DocumentSaved);
  // The window is detached before Forget destroys the document along with its entry.
  // DocumentClosed is emitted last, once the list no longer holds the entry.
  connect(widget, &CLayoutDocWindow::Closing, this, [this, widget, window, held] {
    widget->Detach();
    Forget(held);
    emit DocumentClosed(window);
  });
  window->show();
  return window;
}

void CRunDocuments::Forget(CDorneDoc* document) {
  for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
    if (it->document.get() != document) continue;
    m_entries.erase(it);
    return;
  }
}

QMdiSubWindow* CRunDocuments::NewDocument(QMdiArea& area) {
  std::unique_ptr<CDorneDoc> document = MakeDocument();
  document->OnNewDocument(InterfaceToday().toStdString());
  m_app.SetIdlePrompt(true);
  // The count goes up before use: after MakeFirstDocument took 1, the first new document gets the
  // untitled text followed by 2.
  QString title = StringQText(kMsgUntitled) + QString::number(++m_untitledCount);
  return AddWindow(area, std::move(document), QString(), title);
}

void CRunDocuments::StartReadings(const QString& modelPath, const QString& layoutPath) {
  // Made here: a document reads the settings file as it is made.
  auto readable = [this](const QString& path) {
    return path.isEmpty() || !UnreadableFileMessage(path).isEmpty() ? nullptr : MakeDocument();
  };
  auto absolute = [](const QString& path) {
    return path.isEmpty() ? std::string() : QFileInfo(path).absoluteFilePath().toStdString();
  };
  m_startReadings = std::make_unique<CStartReadings>(readable(modelPath), absolute(modelPath),
                                                     readable(layoutPath), absolute(layoutPath));
}

void CRunDocuments::MakeFirstDocument(QWidget* parent, const QString& modelPath) {
  m_app.SetIdlePrompt(true);
  // The first untitled number is used up even though no window is added here.
  ++m_untitledCount;
  if (modelPath.isEmpty()) return;
  // A document let go unseen shows nothing of its own: only its model's reading can be
  // told, so the model is read and no new document is made and seeded from it.
  QString problem;
  std::optional<CStartReadings::CRead> read;
  if (m_startReadings)
    read = m_startReadings->TakeModel(QFileInfo(modelPath).absoluteFilePath().toStdString());
  // A reading prepared by StartReadings for this absolute path is used when there is one;
  // otherwise the model is read now.
  if (read) problem = ProblemOf(read->result, modelPath);
  else ReadDocument(modelPath, problem);
  if (!problem.isEmpty()) m_dialogs.Message(parent, problem, kMbOk | kMbIconError);
}

std::unique_ptr<CDorneDoc> CRunDocuments::ReadDocument(const QString& path,
                                                       QString& problem) const {
  // Never two readings at once: both would fill the range tables.
  if (m_startReadings) m_startReadings->Wait();
  // A file that cannot be read is refused before any document is made.
  problem = UnreadableFileMessage(path);
  if (!problem.isEmpty()) return nullptr;
  std::unique_ptr<CDorneDoc> document = MakeDocument();
  problem =
      ProblemOf(document->OnOpenDocument(QFileInfo(path).absoluteFilePath().toStdString()), path);
  return problem.isEmpty() ? std::move(document) : nullptr;
}

std::unique_ptr<CDorneDoc> CRunDocuments::TakeOrReadDocument(const QString& path,
                                                             QString& problem) {
  std::optional<CStartReadings::CRead> read;
  if (m_startReadings)
    read = m_startReadings->TakeLayout(QFileInfo(path).absoluteFilePath().toStdString());
  // Without a prepared reading for this absolute path, the layout is read now through
  // ReadDocument.
  if (!read) return ReadDocument(path, problem);
  problem = ProblemOf(read->result, path);
  return problem.isEmpty() ? std::move(read->document) : nullptr;
}

QString CRunDocuments::ProblemOf(const CDocFileResult& result, const QString& path) {
  if (result.ok) return {};
  // Version errors of models and snapshots read as damaged files.
  return result.show ? path + QStringLiteral("\n\n") + QString::fromStdString(result.text)
                     : QString::fromStdString(FileProblemText(kMsgBadFormat, path.toStdString()));
}

// The whole document is read and then thrown away, so checking a file costs as much as opening it.
QString CRunDocuments::FileProblem(const QString& path) const {
  QString problem;
  ReadDocument(path, problem);
  return problem;
}

QMdiSubWindow* CRunDocuments::OpenDocument(QMdiArea& area, const QString& path) {
  // Paths are compared in absolute form, so a relative path matches a window opened under its full
  // path. That window is then activated instead of reading the file again.
  QString absolute = QFileInfo(path).absoluteFilePath();
  for (const CEntry& entry : m_entries) {
    CLayoutDocWindow* window = WindowOf(entry.window);
    if (window != nullptr && window->Path() == absolute) {
      area.setActiveSubWindow(entry.window);
      return entry.window;
    }
  }
  QString problem;
  std::unique_ptr<CDorneDoc> document = TakeOrReadDocument(path, problem);
  if (!document) {
    m_dialogs.Message(area.window(), problem, kMbOk | kMbIconError);
    return nullptr;
  }
  m_app.SetIdlePrompt(true);
  return AddWindow(area, std::move(document), absolute, QFileInfo(path).fileName());
}

QList<QMdiSubWindow*> CRunDocuments::Documents() const {
  QList<QMdiSubWindow*> windows;
  for (const CEntry& entry : m_entries) {
    if (entry.window) windows.append(entry.window);
  }
  return windows;
}

bool CRunDocuments::IsModified(QMdiSubWindow* window) const {
  const CDorneDoc* document = DocumentOf(window);
  return document != nullptr && document->IsModified();
}

void CRunDocuments::SetModified(QMdiSubWindow* window, bool modified) {
  if (CDorneDoc* document = DocumentOf(window)) document->SetModifiedFlag(modified);
}

void CRunDocuments::CopyFromModel(QMdiSubWindow* window, QMdiSubWindow* model) {
  CDorneDoc* document = DocumentOf(window);
  const CDorneDoc* source = DocumentOf(model);
  if (document != nullptr && source != nullptr && document != source)
    document->CopyFromModel(*source);
}

bool CRunDocuments::SaveAllModified() {
  for (QMdiSubWindow* window : Documents()) {
    // The first refusal stops the loop, and the documents after it are not asked.
    if (!WindowOf(window)->AskToSave()) return false;
  }
  return true;
}

void CRunDocuments::CloseAllDocuments() {
  // Documents() builds a fresh list, so windows that leave m_entries through their Closing handler
  // do not disturb the loop.
  for (QMdiSubWindow* window : Documents()) {
    SetModified(window, false);
    window->close();
  }
}
