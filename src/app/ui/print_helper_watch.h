#pragma once

#include <QString>

#include <functional>

class CPrintHelperLauncher;
class QObject;
struct CXlExportJob;

// Waits, with the event loop running, for the spreadsheet helper last started by the
// launcher to end, then calls `ended` once with its exit code (never for -1: no helper was
// kept). The wait ends with the owner.
void WatchPrintHelper(QObject& owner, CPrintHelperLauncher& helper, std::function<void(int)> ended);

// What a workbook export tells and asks the user once its helper has ended.
struct CWorkbookExportTalk {
  // Shows a message (kMb... flags); the answer (kIdYes, ...).
  std::function<int(const QString& text, unsigned type)> message;
  // A workbook file to save to, the path proposed; empty when cancelled.
  std::function<QString(const QString& suggestedPath)> chooseWorkbook;
  // What the save of a workbook that nothing opened proposes.
  QString suggestedPath;
};

// Waits for the helper started on the job (WatchPrintHelper), then tells the user once
// what went wrong: a model it could not read, by name; a workbook it could not write.
// A workbook written to be opened that no application opened lies in a folder that goes
// away: the user is offered to save it, and on Yes it is copied where the user chooses
// (whole or not at all). `ended` then runs with the exit code.
void WatchWorkbookExport(QObject& owner, CPrintHelperLauncher& helper, const CXlExportJob& job,
                         CWorkbookExportTalk talk, std::function<void(int)> ended = {});
