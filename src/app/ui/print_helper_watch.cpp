/*
 * Polls a spreadsheet helper's exit code on a timer owned by a QObject. For workbook exports, a
 * nonzero code becomes either a message or an offer to keep the workbook. WatchWorkbookExport
 * wraps its checks around the callback it gives WatchPrintHelper, and OfferToSave copies through
 * CopyWhole.
 */
#include "app/ui/print_helper_watch.h"

#include <QTimer>

#include <filesystem>
#include <string>

#include "app/external_process.h"
#include "app/message_box_codes.h"
#include "app/ui/window_translation.h"
#include "app/xl_export_file.h"

namespace {

constexpr int kHelperPollMs = 100;
constexpr int kMsgOfferToSave = 8148;  // %1 workbook name
constexpr int kMsgNotWritten = 8149;   // %1 workbook, %2 exit code
constexpr int kMsgWriteError = 8043;   // %1 file

// Copies the workbook to the path, whole or not at all: a file there stays as it was
// until the copy is complete.
bool CopyWhole(const std::string& from, const std::string& to) {
  // The copy goes to the target name plus ".part" (book.xlsx.part), overwriting any leftover, and
  // is renamed over the target only once complete. On any failure the part is removed and false
  // returned.
  const std::string part = to + ".part";
  std::error_code failed;
  std::filesystem::copy_file(from, part, std::filesystem::copy_options::overwrite_existing, failed);
  if (!failed) std::filesystem::rename(part, to, failed);
  if (!failed) return true;
  std::filesystem::remove(part, failed);
  return false;
}

void OfferToSave(const CXlExportJob& job, const CWorkbookExportTalk& talk) {
  const QString name =
      QString::fromStdString(std::filesystem::path(job.targetPath).filename().string());
  // With no chooser, or any answer but Yes, the workbook stays where it is.
  if (!talk.chooseWorkbook ||
      talk.message(StringQText(kMsgOfferToSave).arg(name), kMbYesNo | kMbIconQuestion) != kIdYes)
    return;
  const QString path = talk.chooseWorkbook(talk.suggestedPath);
  // An empty path means the dialog was cancelled; only a failed copy is reported.
  if (path.isEmpty() || CopyWhole(job.targetPath, path.toStdString())) return;
  talk.message(StringQText(kMsgWriteError).arg(path), kMbOk | kMbIconExclamation);
}

}  // namespace

void WatchPrintHelper(QObject& owner, CPrintHelperLauncher& helper,
                      std::function<void(int)> ended) {
  // The timer is a child of owner, so destroying owner destroys the timer and ends the wait.
  auto* timer = new QTimer(&owner);
  timer->setInterval(kHelperPollMs);
  QObject::connect(timer, &QTimer::timeout, &owner, [timer, &helper, ended = std::move(ended)] {
    const std::optional<int> code = helper.TakeExitCode();
    if (!code) return;
    // Stopped before its deferred deletion so that no later timeout runs the callback again.
    timer->stop();
    timer->deleteLater();
    if (*code != -1) ended(*code);
  });
  timer->start();
}

void WatchWorkbookExport(QObject& owner, CPrintHelperLauncher& helper, const CXlExportJob& job,
                         CWorkbookExportTalk talk, std::function<void(int)> ended) {
  WatchPrintHelper(
      owner, helper, [job, talk = std::move(talk), ended = std::move(ended)](int code) {
        // ended runs before any message, for every code including 0.
        if (ended) ended(code);
        if (code == 0 || !talk.message) return;
        // A helper that opened nothing, for a job not saved to a chosen file, leaves a workbook
        // the user may keep. Any other nonzero code gets one message naming either the model, or
        // the target and the code.
        if (code == kHelperNotOpened && !job.saveAs) return OfferToSave(job, talk);
        const QString text =
            code == kHelperModelNotReadable
                ? StringQText(kMsgModelNotReadable).arg(QString::fromStdString(job.modelPath))
                : StringQText(kMsgNotWritten).arg(QString::fromStdString(job.targetPath)).arg(code);
        talk.message(text, kMbOk | kMbIconExclamation);
      });
}
