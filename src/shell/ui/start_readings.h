#pragma once

#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/document/doc_file_result.h"
#include "model/document/work_notifier.h"
#include "ranges/range_context.h"

class CDorneDoc;

// What work would have told the window thread's work notifier, kept to be told to it later.
class CHeldWorkNotices final : public CWorkNotifier {
 public:
  void SetWaitCursor(bool on) override;
  void ShowStatusMessage(int message) override;
  void ShowMessage(int message) override;
  void ReportProblem(const std::string& text) override;
  // Everything held, in its order; nothing without a notifier.
  void TellTo(CWorkNotifier* notifier) const;

 private:
  std::vector<std::function<void(CWorkNotifier&)>> m_calls;
};

// The start-up's readings of the default model and of the layout file of its command line,
// made one after the other on a thread of their own while the window thread makes the frame
// and the splash. They are read as the window thread reads them, the model's document let go
// once read, the layout's scene made as its view would first make it; what a reading would
// have told (unreadable range tables, a rule's warning, work messages) is kept and told on
// the window thread when it takes that reading, as it would have been told there then. Once
// the layout is handed over, the thread gives the heap's free pages back, as a reading does.
class CStartReadings {
 public:
  struct CRead {
    std::unique_ptr<CDorneDoc> document;  // null for the model's, let go once read
    CDocFileResult result;
  };

  // Either document may be null: that file is not read. The paths are absolute.
  CStartReadings(std::unique_ptr<CDorneDoc> model, std::string modelPath,
                 std::unique_ptr<CDorneDoc> layout, std::string layoutPath);
  // Waits for the readings, which nothing else may then be doing.
  ~CStartReadings();
  CStartReadings(const CStartReadings&) = delete;
  CStartReadings& operator=(const CStartReadings&) = delete;

  // The reading of that model or layout file once it is done, its notices told on this
  // thread; nothing when that file was not read ahead or was taken already.
  std::optional<CRead> TakeModel(const std::string& path);
  std::optional<CRead> TakeLayout(const std::string& path);
  bool AllTaken() const { return m_model.taken && m_layout.taken; }
  // Until the readings are done: no other reading may fill the range tables meanwhile.
  void Wait() const;

 private:
  struct CReading {
    std::unique_ptr<CDorneDoc> document;
    std::string path;
    bool taken = false;
    CDocFileResult result;
    std::exception_ptr failure;
    std::vector<CRangeContext::CNotice> notices;
    CHeldWorkNotices work;
  };

  // withScene: the document's scene is made too, for the window that shows it. Whether the
  // heap's free pages are due to go back then.
  static bool Read(CReading& reading, bool withScene);
  void ReadAll();
  std::optional<CRead> Take(CReading& reading, const std::string& path,
                            const std::shared_future<void>& done);

  CReading m_model;
  CReading m_layout;
  std::promise<void> m_modelDone;
  std::shared_future<void> m_modelRead;
  std::promise<void> m_layoutDone;
  std::shared_future<void> m_layoutRead;
  std::shared_future<void> m_allRead;
};
