#include "platform/folder_stamp.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tvr::platform {

CFolderStamp CFolderStamp::Of(const std::string& folder) {
  namespace fs = std::filesystem;
  CFolderStamp stamp;
  std::error_code error;
  fs::directory_iterator entries(folder.empty() ? fs::path(".") : fs::path(folder), error);
  if (error) return stamp;
  for (const fs::directory_entry& entry : entries) {
    // One that goes while it is listed, or cannot be read, counts without a size or time:
    // it is told apart once it can.
    CFile file{entry.path().filename().string()};
    std::error_code fileError;
    const std::uintmax_t size = entry.file_size(fileError);
    if (!fileError) file.size = size;
    const fs::file_time_type changed = entry.last_write_time(fileError);
    if (!fileError) file.changed = changed.time_since_epoch().count();
    stamp.m_files.push_back(std::move(file));
  }
  std::sort(stamp.m_files.begin(), stamp.m_files.end(),
            [](const CFile& a, const CFile& b) { return a.name < b.name; });
  stamp.m_listed = true;
  return stamp;
}

}  // namespace tvr::platform
