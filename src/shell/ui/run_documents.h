#pragma once

#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

#include "shell/ui/layout_doc_window.h"
#include "shell/ui/layout_documents.h"
#include "shell/ui/start_readings.h"

class CDorneApp;
class CDorneDoc;
class CShellDialogs;
struct CUnitEntry;

// The open layout documents of the program: it owns each document (CDorneDoc, which
// holds the design and its modified flag) and the child window that shows it.
class CRunDocuments : public CLayoutDocuments {
  Q_OBJECT

 public:
  // units: the application's units table (dims.dbf), kept by the caller.
  CRunDocuments(CShellDialogs& dialogs, CDorneApp& app, const std::vector<CUnitEntry>& units,
                QObject* parent = nullptr);
  ~CRunDocuments() override;

  QMdiSubWindow* NewDocument(QMdiArea& area) override;
  // Refuses files that are missing or unreadable, of a version this program cannot
  // read, or damaged, with the message that says which; the other documents stay as
  // they were.
  QMdiSubWindow* OpenDocument(QMdiArea& area, const QString& path) override;
  // Why the file cannot be opened as a layout document, as OpenDocument would tell it;
  // empty when it reads. The file is read and dropped: nothing opens.
  QString FileProblem(const QString& path) const;
  QList<QMdiSubWindow*> Documents() const override;
  bool IsModified(QMdiSubWindow* document) const override;
  void SetModified(QMdiSubWindow* document, bool modified) override;
  void CopyFromModel(QMdiSubWindow* document, QMdiSubWindow* model) override;
  bool SaveAllModified() override;
  void CloseAllDocuments() override;

  // The start-up's readings of the model file and of the layout file of its command line
  // (an empty path: none), begun on a thread of their own while the frame is made:
  // MakeFirstDocument and the opening of that file take them, and any other reading waits
  // until they are done. A file that cannot be opened is left to its own reading.
  void StartReadings(const QString& modelPath, const QString& layoutPath);
  // The start-up's first document, let go before anyone sees it: only the model file is
  // read (none when the path is empty), and one that cannot be read is told to the parent
  // as opening it would tell it.
  void MakeFirstDocument(QWidget* parent, const QString& modelPath);
  // The next new document is numbered 1 again (the start-up's first document, closed
  // before anyone sees it, does not count).
  void RestartUntitledNumbers() { m_untitledCount = 0; }

  // The document shown in that child window; null when it is not one of ours.
  CDorneDoc* DocumentOf(QMdiSubWindow* window) const;

 private:
  struct CEntry {
    std::unique_ptr<CDorneDoc> document;
    QPointer<QMdiSubWindow> window;
  };

  std::unique_ptr<CDorneDoc> MakeDocument() const;
  // The document read from the file, or null with the problem's message.
  std::unique_ptr<CDorneDoc> ReadDocument(const QString& path, QString& problem) const;
  // The same, taken from the start-up's reading of the file when it read it.
  std::unique_ptr<CDorneDoc> TakeOrReadDocument(const QString& path, QString& problem);
  // What a reading of the file that ended so tells the user; empty when it went well.
  static QString ProblemOf(const CDocFileResult& result, const QString& path);
  QMdiSubWindow* AddWindow(QMdiArea& area, std::unique_ptr<CDorneDoc> document, const QString& path,
                           const QString& title);
  void Forget(CDorneDoc* document);
  CLayoutDocWindow* WindowOf(QMdiSubWindow* window) const;

  CShellDialogs& m_dialogs;
  CDorneApp& m_app;
  const std::vector<CUnitEntry>& m_units;
  std::vector<CEntry> m_entries;
  int m_untitledCount = 0;
  // Kept once taken: its thread may still be giving the heap's free pages back.
  std::unique_ptr<CStartReadings> m_startReadings;
};
