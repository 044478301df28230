/*
 * Reads the start-up's model and layout files on one background thread and hands each result to
 * the window thread when asked. The constructor stores each document with its path, marks a
 * missing document as already taken, and starts ReadAll. ReadAll reads the model, lets it go and
 * fulfils the model's promise, then reads the layout with its scene and fulfils the layout's
 * promise. During each reading, notices and work messages are collected in that reading's own
 * lists. Take waits on the promise, tells the held notices on the calling thread, rethrows any
 * caught failure and moves the document out.
 */
#include "shell/ui/start_readings.h"

#include <system_error>
#include <utility>

#include "model/document/dorne_doc.h"
#include "platform/bulk_allocator.h"

// Each override only records the call with its arguments; nothing is told until TellTo replays the
// list.
void CHeldWorkNotices::SetWaitCursor(bool on) {
  m_calls.emplace_back([on](CWorkNotifier& notifier) { notifier.SetWaitCursor(on); });
}

void CHeldWorkNotices::ShowStatusMessage(int message) {
  m_calls.emplace_back([message](CWorkNotifier& notifier) { notifier.ShowStatusMessage(message); });
}

void CHeldWorkNotices::ShowMessage(int message) {
  m_calls.emplace_back([message](CWorkNotifier& notifier) { notifier.ShowMessage(message); });
}

void CHeldWorkNotices::ReportProblem(const std::string& text) {
  m_calls.emplace_back([text](CWorkNotifier& notifier) { notifier.ReportProblem(text); });
}

// With a null notifier the held calls are dropped unheard; they stay in the list either way.
void CHeldWorkNotices::TellTo(CWorkNotifier* notifier) const {
  if (notifier == nullptr) return;
  for (const auto& call : m_calls) call(*notifier);
}

CStartReadings::CStartReadings(std::unique_ptr<CDorneDoc> model, std::string modelPath,
                               std::unique_ptr<CDorneDoc> layout, std::string layoutPath)
    : m_modelRead(m_modelDone.get_future().share()),
      m_layoutRead(m_layoutDone.get_future().share()) {
  m_model.document = std::move(model);
  m_model.path = std::move(modelPath);
  // A reading without a document counts as taken, so Take returns nothing for it and AllTaken can
  // still become true.
  m_model.taken = !m_model.document;
  m_layout.document = std::move(layout);
  m_layout.path = std::move(layoutPath);
  m_layout.taken = !m_layout.document;
  // std::async throws std::system_error when no thread can be started; the readings then run here
  // instead.
  try {
    m_allRead = std::async(std::launch::async, [this] { ReadAll(); }).share();
  } catch (const std::system_error&) {
    // Without a thread they are read here, before the frame, and told as they are taken.
    ReadAll();
    // An already-fulfilled future, so Wait and the destructor return at once.
    std::promise<void> done;
    done.set_value();
    m_allRead = done.get_future().share();
  }
}

// The thread's lambda uses this, so the object must outlive ReadAll.
CStartReadings::~CStartReadings() { Wait(); }

void CStartReadings::Wait() const { m_allRead.wait(); }

bool CStartReadings::Read(CReading& reading, bool withScene) {
  if (!reading.document) return false;
  // For the reading's duration, range notices and work messages go to this reading's lists rather
  // than being told at once.
  const CRangeContext::CHeldNotices notices(reading.notices);
  const CThreadWorkNotifier work(reading.work);
  try {
    reading.result = reading.document->OnOpenDocument(reading.path);
    // Its window's view would make it first thing, once the frame is made.
    if (withScene && reading.result.ok) return reading.document->MakeSceneAhead();
  } catch (...) {
    // Kept instead of escaping the thread, where m_allRead would swallow it; Take rethrows it on
    // the window thread.
    reading.failure = std::current_exception();
  }
  return false;
}

void CStartReadings::ReadAll() {
  Read(m_model, false);
  // Let go here, as the window thread let it go, before the layout is read.
  m_model.document.reset();
  // Fulfilled before the layout is read, so TakeModel does not wait for the layout.
  m_modelDone.set_value();
  // True only when the layout read without error and MakeSceneAhead returned true.
  const bool returnDue = Read(m_layout, true);
  m_layoutDone.set_value();
  // The window waits for the layout alone: the pages go back while it makes its window.
  if (returnDue) tvr::platform::ReturnFreeHeapPages();
}

std::optional<CStartReadings::CRead> CStartReadings::TakeModel(const std::string& path) {
  return Take(m_model, path, m_modelRead);
}

std::optional<CStartReadings::CRead> CStartReadings::TakeLayout(const std::string& path) {
  return Take(m_layout, path, m_layoutRead);
}

std::optional<CStartReadings::CRead> CStartReadings::Take(CReading& reading,
                                                          const std::string& path,
                                                          const std::shared_future<void>& done) {
  // A second take, or a path other than the one read ahead, gives nothing and the caller reads the
  // file itself.
  if (reading.taken || reading.path != path) return std::nullopt;
  reading.taken = true;
  done.wait();
  for (const auto& [message, argument] : reading.notices)
    CRangeContext::Instance().Notify(message, argument);
  reading.work.TellTo(GetWorkNotifier());
  // Rethrown only after the notices are told, so they reach the user even when the reading failed.
  if (reading.failure) std::rethrow_exception(reading.failure);
  return CRead{std::move(reading.document), std::move(reading.result)};
}
