/*
 * Keeps the one process-wide range context. Reset and every setter except SetNotifier also drop
 * the table sets kept in the range table cache. Notices go to the current thread's held list when
 * there is one, else to the notifier.
 */
#include "ranges/range_context.h"

#include "model/run/range_rules.h"

#include <utility>

namespace {

// The list is per thread, so a holder catches only its own thread's notices; while it is null,
// notices go to the notifier.
thread_local std::vector<CRangeContext::CNotice>* t_heldNotices = nullptr;

}  // namespace

CRangeContext& CRangeContext::Instance() {
  static CRangeContext context;
  return context;
}

void CRangeContext::Reset() {
  *this = CRangeContext();
  CRangeTableCache::Instance().ForgetKeptSets();
}

void CRangeContext::SetCatalogueFolder(std::string folder) {
  m_catalogueFolder = std::move(folder);
  CRangeTableCache::Instance().ForgetKeptSets();
}

void CRangeContext::SetDevices(std::vector<CDeviceEntry> devices) {
  m_devices = std::move(devices);
  CRangeTableCache::Instance().ForgetKeptSets();
}

void CRangeContext::SetTextLookup(TextLookup lookup) {
  m_lookup = std::move(lookup);
  CRangeTableCache::Instance().ForgetKeptSets();
}

void CRangeContext::Notify(int message, const std::string& argument) const {
  if (t_heldNotices != nullptr) t_heldNotices->emplace_back(message, argument);
  else if (m_notifier) m_notifier(message, argument);
}

// Holders nest: each one keeps the list it replaced and its destructor puts that list back, so
// holders must end in the reverse order of their creation.
CRangeContext::CHeldNotices::CHeldNotices(std::vector<CNotice>& notices) : m_before(t_heldNotices) {
  t_heldNotices = &notices;
}

CRangeContext::CHeldNotices::~CHeldNotices() { t_heldNotices = m_before; }

void CRangeContext::ReportUnreadableTable(const std::string& path) {
  ++m_unreadable;
  m_lastUnreadable = path;
  if (!m_reported.insert(path).second) return;
  Notify(kMessageTableUnreadable, path);
}
