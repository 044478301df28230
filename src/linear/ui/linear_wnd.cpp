/*
 * A costing window that holds one linear project and its environment, shown through a CLinearDlg,
 * with a CWorkbookExport beside it. The caption carries the file title, with " *" while modified.
 * The constructor reads the price settings from the profile, then SetProjectDefaults names the
 * project untitled and stamps its creator, date and next job number. LoadFile accepts only a
 * window that has no path yet. Save and SaveAs hand a .lin offer to the shell's save helpers, and
 * SaveToFile writes the file and then updates the path, title and caption. Commands go through
 * UpdateCommand and OnCommand.
 */
#include "linear/ui/linear_wnd.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <QVBoxLayout>

#include "app/message_box_codes.h"
#include "app/message_text.h"
#include "app/write_failure.h"
#include "app/ui/interface_locale.h"
#include "app/ui/command_ids.h"
#include "app/ui/save_modified.h"
#include "app/ui/shell_dialogs.h"
#include "app/ui/window_translation.h"
#include "linear/linear_file.h"
#include "linear/linear_messages.h"
#include "linear/ui/linear_dlg.h"
#include "linear/ui/workbook_export.h"

namespace {

constexpr int kMsgUntitled = 8004;
constexpr int kMsgLinearCaption = 30999;
constexpr int kMsgLeaveEditor = 31106;

// Keeps only the file name, so "/a/b/p.lin" gives "p.lin".
std::string FileTitleOf(const std::string& path) {
  return QFileInfo(QString::fromStdString(path)).fileName().toStdString();
}

}  // namespace

CLinearWnd::CLinearWnd(CLinearEnvironment environment, QWidget* parent)
    : CCostingWindow(parent), m_environment(std::move(environment)) {
  setObjectName(QStringLiteral("linear_window"));
  // The settings must be in place before the dialog below is built over m_project. Without a
  // profile, the defaults are used.
  m_project.settings = m_environment.profile ? ReadLinearPriceSettings(*m_environment.profile)
                                             : CLinearPriceSettings();
  m_dialog = new CLinearDlg(m_project, m_environment, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_dialog);
  // Any change reported by the dialog marks the caption as modified.
  connect(m_dialog, &CLinearDlg::Modified, this, [this] { UpdateTitle(true); });
  m_workbooks = new CWorkbookExport(m_environment, *this);
  m_baseCaption = StringQText(kMsgLinearCaption);
  TranslateWindow(this);
  SetProjectDefaults();
}

// The dialog and the workbook export hold references into the project and the
// environment, and may use them as they go (the dialog keeps the user's last choices):
// they go first, while those still live, not with the window's other children after.
CLinearWnd::~CLinearWnd() {
  delete m_workbooks;
  delete m_dialog;
}

bool CLinearWnd::CheckLinearConfig() {
  // This always returns true, because the dialog reads the configuration itself.
  m_dialog->ReadLinearConfig();
  return true;
}

void CLinearWnd::SetProjectDefaults() {
  m_fileTitle = StringQText(kMsgUntitled).toStdString();
  m_path.clear();
  m_project.SetProperty("Creator", m_environment.userName);
  m_project.SetProperty("CreationDate", Today().toStdString());
  std::string job = m_environment.ReadText("User", "NumAff", "0");
  int number = 0;
  // A job number is stamped only when "NumAff" is all digits. For example, "41" gives "42", and
  // the first nine digits keep stoi within int, so "1234567890" gives "123456790". Otherwise
  // NumAff is left unset.
  bool numeric = !job.empty() && job.find_first_not_of("0123456789") == std::string::npos;
  if (numeric) number = std::stoi(job.substr(0, 9));
  if (numeric) m_project.SetProperty("NumAff", std::to_string(number + 1));
  UpdateTitle(false);
}

QString CLinearWnd::Today() const { return InterfaceToday(); }

void CLinearWnd::UpdateTitle(bool modified) {
  m_modified = modified;
  QString title = m_baseCaption + QStringLiteral("  ") + QString::fromStdString(m_fileTitle);
  if (modified) title += QStringLiteral(" *");
  setWindowTitle(title);
  emit CaptionChanged();
}

QString CLinearWnd::CaptionFileTitle() const {
  const QString file = QString::fromStdString(m_fileTitle);
  // The star is added only when there is a title to attach it to.
  return m_modified && !file.isEmpty() ? file + QStringLiteral(" *") : file;
}

bool CLinearWnd::LoadFile(const QString& path) {
  if (!m_path.empty()) return false;  // a window holds one project for its whole life
  CLinearLoadContext context;
  // The title callback turns the file's 1-based list number into the dialog's 0-based one.
  for (int group = 0; group < kLinearGroupCount; ++group)
    context.groupsAvailable[group] = m_dialog->Config().IsAvailable(group);
  context.priceListTitle = [this](int list) { return m_dialog->PriceListName(list - 1); };
  int result = LoadLinearFile(path.toStdString(), m_project, context);
  // A non-zero result is a message number, shown with the path as an error.
  if (result != 0) {
    QString text = QString::fromStdString(FormatMessageTextS(result, path.toStdString()));
    if (m_environment.dialogs) m_environment.dialogs->Message(window(), text, kMbOk | kMbIconError);
    return false;
  }
  // The path is kept in absolute form, so later saves and the opened callback see the full path.
  m_path = QFileInfo(path).absoluteFilePath().toStdString();
  m_fileTitle = FileTitleOf(m_path);
  m_dialog->ProjectLoaded();
  UpdateTitle(false);
  if (m_environment.opened) m_environment.opened(QString::fromStdString(m_path));
  // Asked once the window shows, so that the user sees the project the question is
  // about (and a file opened at start-up does not hold the program before it runs).
  QTimer::singleShot(0, this, [this] {
    if (!m_dialog->OfferNewPrices()) return;
    m_dialog->FillTree(false);
    UpdateTitle(true);
  });
  return true;
}

bool CLinearWnd::SaveToFile(const std::string& path, std::string& error) {
  int systemError = 0;
  // On failure, the error text comes from the system error, and the path, title and caption stay
  // as they were.
  if (SaveLinearFile(path, m_project, Today().toStdString(), m_environment.profile, &systemError) !=
      0) {
    error = WriteFailureCause(systemError);
    return false;
  }
  m_path = path;
  m_fileTitle = FileTitleOf(path);
  UpdateTitle(false);
  if (m_environment.opened) m_environment.opened(QString::fromStdString(path));
  return true;
}

namespace {

CSaveOffer LinearOffer(const std::string& title, const std::string& folder) {
  CSaveOffer offer;
  offer.title = QString::fromStdString(title);
  offer.folder = QString::fromStdString(folder);
  // The filter is the message text followed by "|*.lin||".
  offer.filter.filter = StringQText(kMsgLinearFileFilter).toStdString() + "|*.lin||";
  offer.filter.defaultExtension = "lin";
  return offer;
}

}  // namespace

bool CLinearWnd::Save() {
  if (!m_environment.dialogs) return false;
  return SaveDocument(*this, LinearOffer(m_fileTitle, m_environment.projectsFolder),
                      *m_environment.dialogs, this);
}

bool CLinearWnd::SaveAs() {
  if (!m_environment.dialogs) return false;
  std::string kept = m_path;
  m_path.clear();  // the document asks for a file as if it had none
  bool saved = Save();
  // A cancelled or failed Save As restores the old path, so the window keeps its file.
  if (!saved) m_path = kept;
  return saved;
}

bool CLinearWnd::PromptToClose() {
  // Without a dialogs service, the window closes only when it is unmodified.
  if (!m_environment.dialogs) return !m_modified;
  // In the editor view, a leave warning comes first, and Cancel stops before any save question.
  if (m_dialog->ViewMode() == CLinearDlg::kViewEditor &&
      m_environment.dialogs->Message(this, StringQText(kMsgLeaveEditor),
                                     kMbOkCancel | kMbIconExclamation) != kIdOk)
    return false;
  return SaveModifiedDocument(*this, LinearOffer(m_fileTitle, m_environment.projectsFolder),
                              *m_environment.dialogs, this);
}

void CLinearWnd::OptionsChanged(unsigned result) {
  // Only bit 0 of the options result reloads the price list names.
  if (result & 1u) m_dialog->LoadPriceListNames(false);
}

bool CLinearWnd::UpdateCommand(int commandId, CCommandState& state) {
  // Returning true tells the caller the command is handled here. False leaves it to others.
  switch (commandId) {
    case kIdFileClose:
    case kIdFileSave:
    case kIdFileSaveAs:
    case kIdProjectInfo: state.enabled = true; return true;
    case kIdExportExcelOpen:
    case kIdExportExcelBomOpen:
    case kIdLinearExcelSummary:
    case kIdLinearExcelSummaryOpen: {
      // The Excel exports need the none or project view and at least one line.
      int mode = m_dialog->ViewMode();
      state.enabled = (mode == CLinearDlg::kViewNone || mode == CLinearDlg::kViewProject) &&
                      m_project.lines.LineCount() > 0;
      return true;
    }
    default: return false;
  }
}

bool CLinearWnd::OnCommand(int commandId) {
  switch (commandId) {
    case kIdFileClose: CloseWithPrompt(); return true;
    case kIdFileSave: Save(); return true;
    case kIdFileSaveAs: SaveAs(); return true;
    case kIdProjectInfo: RunProjectInfo(); return true;
    case kIdExportExcelOpen: ExportToExcel(false, 0); return true;
    case kIdExportExcelBomOpen: ExportToExcel(true, 0); return true;
    case kIdLinearExcelSummaryOpen: ExportToExcel(false, 1); return true;
    case kIdLinearExcelSummary: ExportToExcel(true, 1); return true;
    default: return false;
  }
}
