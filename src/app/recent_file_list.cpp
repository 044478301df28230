/*
 * Keeps the recently used paths, newest first and at most kCapacity of them, and stores them in
 * the profile section "Recent File List" under the keys File1, File2 and so on.
 */
#include "app/recent_file_list.h"

#include <algorithm>

#include "app/profile.h"

namespace {

constexpr const char* kSection = "Recent File List";

std::string KeyOf(std::size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

bool CRecentFileList::Add(const std::string& path) {
  // An empty path, or one already at the front, changes nothing and gives false. A path found
  // further down moves to the front.
  if (path.empty() || (!m_entries.empty() && m_entries.front() == path)) return false;
  std::erase(m_entries, path);
  m_entries.insert(m_entries.begin(), path);
  if (m_entries.size() > kCapacity) m_entries.resize(kCapacity);
  return true;
}

void CRecentFileList::Remove(std::size_t index) {
  if (index < m_entries.size())
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
}

std::string CRecentFileList::Entry(std::size_t index) const {
  return index < m_entries.size() ? m_entries[index] : std::string();
}

// Empty and repeated entries are skipped, so gaps in the stored keys close up.
void CRecentFileList::ReadFrom(const CProfile& settingsFile) {
  const CProfile profile = settingsFile.ReadOnce();
  m_entries.clear();
  for (std::size_t index = 0; index < kCapacity; ++index) {
    std::string path = profile.ReadProfileText(kSection, KeyOf(index), "");
    if (!path.empty() && std::find(m_entries.begin(), m_entries.end(), path) == m_entries.end())
      m_entries.push_back(path);
  }
}

bool CRecentFileList::WriteTo(CProfile& profile) const {
  std::vector<CProfileValue> values;
  // Every one of the kCapacity keys is written, with empty text past the end, so a shorter list
  // overwrites older entries.
  for (std::size_t index = 0; index < kCapacity; ++index)
    values.push_back({kSection, KeyOf(index), Entry(index)});
  return profile.WriteProfileValues(values);
}
