/*
 * Carries a finished exchange file through to the spreadsheet helper. Run first checks that the
 * helper can start, then has ChooseExportFiles fix the model and target workbooks, writes the
 * exchange file and hands the job to WatchHelper. The target is either picked by the user
 * (save-as) or a file in a temporary folder that lives as long as the exporter. The watch talks
 * back through the owner window's dialogs and deletes the exchange file when the helper ends; a
 * failed write deletes it at once.
 */
#include "linear/ui/workbook_export.h"

#include <QWidget>

#include <filesystem>

#include "app/external_process.h"
#include "app/message_box_codes.h"
#include "app/ui/model_workbook_choice.h"
#include "app/ui/print_helper_watch.h"
#include "app/ui/shell_dialogs.h"
#include "app/ui/window_translation.h"
#include "app/xl_export_file.h"
#include "linear/linear_messages.h"
#include "linear/ui/linear_environment.h"

namespace {

COpenFileFilter WorkbookFilter() {
  return {StringQText(kMsgWorkbookFilter).toStdString() + "|*.xlsx||", "xlsx"};
}

}  // namespace

CWorkbookExport::CWorkbookExport(const CLinearEnvironment& environment, QWidget& owner)
    : QObject(&owner), m_environment(environment), m_owner(owner) {}

CWorkbookExport::~CWorkbookExport() = default;

CPrintHelperLauncher& CWorkbookExport::PrintHelper() const {
  // Uses the environment's launcher when one is set, else the program's own.
  return m_environment.printHelper ? *m_environment.printHelper : ProgramPrintHelper();
}

bool CWorkbookExport::ChooseExportFiles(bool saveAs, const std::string& fileTitle,
                                        const std::string& model, CXlExportJob& job) {
  // An empty model means the user is asked; a cancelled choice (no value) ends the export.
  const std::optional<std::string> chosen =
      model.empty()
          ? ChooseModelWorkbook(*m_environment.dialogs, &m_owner, m_environment.programFolder)
          : model;
  if (!chosen) return false;
  job.modelPath = *chosen;
  const std::string name = WorkbookName(fileTitle);
  if (saveAs) {
    QString suggested = QString::fromStdString(m_environment.projectsFolder) + QLatin1Char('/') +
                        QString::fromStdString(name);
    QString target = m_environment.dialogs->ChooseFileToSave(&m_owner, suggested, WorkbookFilter());
    if (target.isEmpty()) return false;
    job.targetPath = target.toStdString();
    return true;
  }
  // The temporary folder is made once and reused by later exports, so workbooks opened earlier
  // stay on disk.
  if (!m_exportFolder) m_exportFolder = std::make_unique<QTemporaryDir>();
  if (!m_exportFolder->isValid()) return false;
  job.targetPath = m_exportFolder->filePath(QString::fromStdString(name)).toStdString();
  return true;
}

int CWorkbookExport::Run(const CXlExportFile& file, bool saveAs, const std::string& fileTitle,
                         const char* exchangeName, const std::string& model) {
  if (!m_environment.dialogs) return 0;
  CXlExportJob job;
  job.exchangePath = m_environment.settingsFolder + exchangeName;
  job.saveAs = saveAs;
  // Checked before any file dialog, so the user chooses nothing for an export that cannot start.
  if (!PrintHelper().CanStart()) {
    m_environment.dialogs->Message(&m_owner, StringQText(kMsgLinearHelperNotStarted),
                                   kMbOk | kMbIconExclamation);
    return 0;
  }
  if (!ChooseExportFiles(saveAs, fileTitle, model, job)) return 0;
  if (!ExportToExcel(file, job, PrintHelper())) {
    std::error_code ignored;
    // Removal errors are ignored, since a write that failed may have left no file.
    std::filesystem::remove(job.exchangePath, ignored);
    m_environment.dialogs->Message(&m_owner,
                                   StringQText(kMsgLinearWorkbookNotWritten)
                                       .arg(QString::fromStdString(job.exchangePath))
                                       .arg(0),
                                   kMbOk | kMbIconExclamation);
    return 0;
  }
  WatchHelper(job);
  return 1;
}

void CWorkbookExport::WatchHelper(const CXlExportJob& job) {
  CWorkbookExportTalk talk;
  talk.message = [this](const QString& text, unsigned type) {
    return m_environment.dialogs->Message(&m_owner, text, type);
  };
  talk.chooseWorkbook = [this](const QString& suggested) {
    return m_environment.dialogs->ChooseFileToSave(&m_owner, suggested, WorkbookFilter());
  };
  talk.suggestedPath = QString::fromStdString(m_environment.projectsFolder) + QLatin1Char('/') +
                       QString::fromStdString(std::filesystem::path(job.targetPath).filename());
  // The job is copied into the end callback, so the exchange path outlives this call.
  WatchWorkbookExport(*this, PrintHelper(), job, std::move(talk), [job](int) {
    std::error_code ignored;
    std::filesystem::remove(job.exchangePath, ignored);
  });
}
