/*
 * Carries out a layout window's price update, part-number import and CSV, 3D and workbook exports,
 * and turns their outcomes into messages. UpdatePrices closes the price-list dialog, saves an undo
 * state, prices the document through the core UpdatePrices and reopens the dialog where it stood;
 * ReportText folds the report into one message for the reporter. The import runs an external tool
 * under a CProgressWait window and commits its undo step only when lines were added. Message and
 * undo texts are picked by the numeric ids below.
 */
#include "export/ui/layout_exports.h"

#include <QApplication>

#include <cctype>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QProgressDialog>
#include <QThread>

#include "app/dorne_app.h"
#include "app/external_process.h"
#include "app/message_text.h"
#include "app/price_lists.h"
#include "app/profile.h"
#include "app/xl_export_file.h"
#include "export/csv_export.h"
#include "export/layout_xl_export.h"
#include "export/picture_files.h"
#include "export/z3d_export.h"
#include "export/part_number_import.h"
#include "export/part_number_link.h"
#include "export/price_update.h"
#include "export/ui/price_base_dlg.h"
#include "model/document/dorne_doc.h"
#include "model/run/run.h"
#include "model/run/run_environment.h"
#include "model/undo/undo_manager.h"

namespace {

constexpr int kMsgPartlyPriced = 31526;
constexpr int kMsgArticlesMissing = 31527;
constexpr int kMsgElementsUnbuilt = 31535;
constexpr int kMsgFormulasFailed = 31528;
constexpr int kMsgNoArticleTable = 31529;
constexpr int kUndoUpdatePrices = 32875;
// A message lists at most twelve names, then ", ...".
constexpr std::size_t kNamesShown = 12;
constexpr int kMsgToolRunning = 31530;
constexpr int kMsgToolFailed = 31531;
constexpr int kUndoImportPartNumbers = 32878;
constexpr int kMsgPartNumbersImported = 62300;
constexpr int kMsgNoPartNumberImported = 62301;
constexpr int kMsgUncodedDevices = 62302;
// Each pump handles events for up to 20 ms, then sleeps 20 ms.
constexpr int kPumpSleepMs = 20;
constexpr int kMsgHelperNotStarted = 8150;
constexpr int kMsgCannotCreate = 61732;
constexpr int kMsgValueTooWide = 31532;

// A modal progress window without a cancel button for the time the tool runs.
class CProgressWait : public CWaitObserver {
 public:
  explicit CProgressWait(QWidget* parent) : m_parent(parent) {}
  // An empty cancel label gives no cancel button, a 0..0 range shows a busy indicator, and a
  // minimum duration of 0 shows the window at once.
  void BeginWait() override {
    m_dialog = std::make_unique<QProgressDialog>(
        QString::fromStdString(StringText(kMsgToolRunning)), QString(), 0, 0, m_parent);
    m_dialog->setObjectName(QStringLiteral("part_number_progress"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setMinimumDuration(0);
    m_dialog->show();
  }
  // Always returns true, so the wait is never stopped from this side.
  bool Pump() override {
    QApplication::processEvents(QEventLoop::AllEvents, kPumpSleepMs);
    QThread::msleep(kPumpSleepMs);
    return true;
  }
  // Destroying the dialog closes it; the result code is ignored.
  void EndWait(int) override { m_dialog.reset(); }

 private:
  QWidget* m_parent;
  std::unique_ptr<QProgressDialog> m_dialog;
};

// With no application registered, a static profile built from an empty text is returned.
const CProfile& AppProfile() {
  static const CProfile fallback{std::string()};
  const CDorneApp* app = CRunEnvironment::Instance().App();
  return app != nullptr ? app->Profile() : fallback;
}

// Fourteen names give the first twelve, comma-separated, then ", ...".
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i)
    text += (i == 0 ? "" : ", ") + names[i];
  if (names.size() > kNamesShown) text += ", ...";
  return text;
}

// The one message that says what a price update could not do; empty when all went well.
std::string ReportText(const CPriceUpdateReport& report) {
  // Without a table, all link problems follow, one per line, with no limit.
  if (!report.tableOpened) {
    std::string text = StringText(kMsgNoArticleTable);
    for (const std::string& problem : report.problems) text += "\n" + problem;
    return text;
  }
  if (report.Clean()) return {};
  std::string text = StringText(kMsgPartlyPriced);
  if (!report.missing.empty())
    text += "\n\n" + FormatMessageTextS(StringText(kMsgArticlesMissing), Joined(report.missing));
  if (!report.unbuilt.empty())
    text += "\n\n" + FormatMessageTextS(StringText(kMsgElementsUnbuilt), Joined(report.unbuilt));
  if (!report.formulas.empty())
    text += "\n\n" + FormatMessageTextS(StringText(kMsgFormulasFailed), Joined(report.formulas));
  // Problems are capped at twelve lines here, unlike the no-table case.
  for (std::size_t i = 0; i < report.problems.size() && i < kNamesShown; ++i)
    text += "\n" + report.problems[i];
  return text;
}

}  // namespace

// The open dialog's position is remembered before it is closed, so its replacement can be put back
// there.
void CLayoutExports::UpdatePrices() {
  QPoint position;
  const bool wasOpen = !m_dialog.isNull();
  if (wasOpen) {
    position = m_dialog->pos();
    m_dialog->close();
  }
  const CProfile& profile = AppProfile();
  const std::string articles = CRunEnvironment::Instance().ArticleFolder();
  CPartNumberLink link;
  // A link that cannot start ends the command before any undo state is saved.
  if (!link.Init(ReadPartNumberSettings(profile, articles))) return;
  const int list = link.Settings().priceList;
  m_document.GetUndo().SaveUndoState(kUndoUpdatePrices, false, true);
  CPriceBaseNames base;
  // Date and money names come from the same price list, asked for with the flag false and then
  // true.
  base.date = GetPriceListName(articles, profile, list, false, LookupText);
  base.money = GetPriceListName(articles, profile, list, true, LookupText);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const CPriceUpdateReport report = ::UpdatePrices(m_document, link, base);
  QApplication::restoreOverrideCursor();
  const std::string problems = ReportText(report);
  // Nothing is shown when the report is clean or no reporter is set.
  if (!problems.empty() && m_report) m_report(QString::fromStdString(problems));
  ShowPriceDialog();
  // Applied after ShowPriceDialog, so the remembered position overrides the placer's.
  if (wasOpen) m_dialog->move(position);
}

// Reads the price list from the settings again; when a placer is set, the dialog is sized first so
// the placer gets its real size.
void CLayoutExports::ShowPriceDialog() {
  const CProfile& profile = AppProfile();
  const std::string articles = CRunEnvironment::Instance().ArticleFolder();
  const int list = ReadPartNumberSettings(profile, articles).priceList;
  const std::string name = GetPriceListName(articles, profile, list, false, LookupText);
  m_dialog = new CPriceBaseDlg(m_document, QString::fromStdString(name), m_window);
  if (m_placeDialog) {
    m_dialog->adjustSize();
    m_dialog->move(m_placeDialog(m_dialog->size()));
  }
  m_dialog->show();
}

bool CLayoutExports::ExportCsv(bool allRuns, const QString& path, std::string& fault) {
  // The CSV decimal mark follows the system locale when it is one ASCII character, else a point.
  const QString point = QLocale::system().decimalPoint();
  const char mark = point.size() == 1 && point.at(0).unicode() < 128
                        ? static_cast<char>(point.at(0).unicode())
                        : '.';
  if (WriteCsvList(m_document, allRuns, mark).Save(path.toStdString())) return true;
  fault = path.toStdString();
  return false;
}

bool CLayoutExports::Export3D(const QString& path, std::string& fault) {
  const CRun* run = m_document.GetCurrentRun();
  std::string overlong;
  int uncoded = 0;
  // The overlong value and the uncoded device count are filled in by SaveZ3dFile; with no current
  // run nothing is written.
  if (run != nullptr && SaveZ3dFile(*run, path.toStdString(), &overlong, &uncoded)) {
    // The file is written, but a CAD program cannot rebuild what it could not code.
    if (uncoded > 0 && m_inform)
      m_inform(QString::fromStdString(
          FormatMessageTextSSS(kMsgUncodedDevices, std::to_string(uncoded),
                               run->GetPropText("Name"), run->GetPropText("Catalog"))));
    return true;
  }
  // The fault stays empty when no overlong value was named.
  fault =
      overlong.empty() ? std::string() : FormatMessageTextS(StringText(kMsgValueTooWide), overlong);
  return false;
}

bool CLayoutExports::ImportPartNumbers() {
  if (!m_dialog.isNull()) m_dialog->close();
  CPartNumberLink link;
  if (!link.Init(ReadPartNumberSettings(AppProfile(), CRunEnvironment::Instance().ArticleFolder())))
    return false;
  const CDorneApp* app = CRunEnvironment::Instance().App();
  // Without a registered application the tool works in the temporary folder, given a trailing
  // slash.
  const std::string folder =
      app != nullptr ? app->SettingsFolder() : QDir::tempPath().toStdString() + "/";
  CProgressWait wait(m_window);
  // The wait window stays up while the tool runs; a failed run leaves no undo state.
  if (!link.RunPartNumberTool("tvr", folder, wait)) {
    if (m_report)
      m_report(QString::fromStdString(
          FormatMessageTextS(StringText(kMsgToolFailed), link.Settings().toolProgram)));
    return false;
  }
  // Only an import that added something is an edit: an empty answer leaves the document
  // unmodified and no step to undo.
  CUndoManager& undo = m_document.GetUndo();
  undo.SaveUndoState(kUndoImportPartNumbers, false, false);
  const CRun* run = m_document.GetCurrentRun();
  const std::string runName = run != nullptr ? run->GetPropText("Name") : std::string();
  const int added = ::ImportPartNumbers(m_document, link);
  if (added > 0) undo.CommitUndoState(kUndoImportPartNumbers);
  if (m_inform) {
    m_inform(QString::fromStdString(
        added > 0 ? FormatMessageTextSS(kMsgPartNumbersImported, runName, std::to_string(added))
                  : FormatMessageTextS(kMsgNoPartNumberImported, runName)));
  }
  return true;
}

std::string CLayoutExports::OpenedWorkbookPath(const std::string& documentPath) {
  // Upper-cased so the setting matches "SAVE" in any case; the default "NoSave" selects the
  // temporary folder.
  std::string sheet = AppProfile().ReadProfileText("Parameter", "ExcelSheet", "NoSave");
  for (char& c : sheet) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A document without a name is written as "Export".
  const std::string title = m_document.GetDocProperty("Name").empty()
                                ? std::string("Export")
                                : m_document.GetDocProperty("Name");
  if (sheet == "SAVE" && !documentPath.empty()) {
    // Without a '/', rfind gives npos and npos + 1 wraps to 0, so the result is the bare workbook
    // name.
    const std::size_t slash = documentPath.rfind('/');
    return documentPath.substr(0, slash + 1) + WorkbookName(documentPath.substr(slash + 1));
  }
  // The temporary folder is made once and kept by this object; if it is invalid, an empty path is
  // returned.
  if (!m_workbooks) m_workbooks = std::make_unique<QTemporaryDir>();
  if (!m_workbooks->isValid()) return {};
  return m_workbooks->filePath(QString::fromStdString(WorkbookName(title + ".run"))).toStdString();
}

bool CLayoutExports::ExportWorkbook(bool allRuns, bool saveAs, const std::string& target,
                                    const std::string& documentPath, std::string& fault,
                                    const std::string& modelPath, CWorkbookExportTalk talk) {
  const CDorneApp* app = CRunEnvironment::Instance().App();
  CXlExportJob job;
  job.exchangePath =
      (app != nullptr ? app->SettingsFolder() : QDir::tempPath().toStdString() + "/") +
      "XlExport.txt";
  job.targetPath = target;
  job.saveAs = saveAs;
  job.modelPath = modelPath;
  CLayoutXlContext context;
  context.profile = &AppProfile();
  std::vector<std::string> runNames;
  for (const CRun* run : m_document.GetRuns()) runNames.push_back(run->GetPropText("Name"));
  context.runPictures.resize(runNames.size());
  // Entry run 0 belongs to the document; run n goes to the nth run, counted from one.
  for (CPictureEntry& picture : PicturesBesideDocument(documentPath, runNames)) {
    if (picture.run == 0) context.documentPictures.push_back(std::move(picture.path));
    else
      context.runPictures[static_cast<std::size_t>(picture.run - 1)].push_back(
          std::move(picture.path));
  }
  const CXlExportFile file = WriteLayoutExchangeFile(m_document, allRuns, context);
  CPrintHelperLauncher& helper = ProgramPrintHelper();
  // Success needs ExportToExcel to return exactly 1; the watch is set up only when there is a
  // window.
  if (helper.CanStart() && ExportToExcel(file, job, helper) == 1) {
    if (m_window != nullptr) WatchWorkbookExport(*m_window, helper, job, std::move(talk));
    return true;
  }
  // A helper that can start but failed names the exchange file; otherwise the message says the
  // helper did not start.
  fault = helper.CanStart() ? FormatMessageTextS(StringText(kMsgCannotCreate), job.exchangePath)
                            : StringText(kMsgHelperNotStarted);
  return false;
}
