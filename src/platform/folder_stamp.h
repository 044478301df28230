#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvr::platform {

// A folder's files as they stand: each one's name, size and time of last change, in
// name order. Two stamps of a folder are equal when no file of it was added, removed or
// written between them (bar a write of the same size within the time the file system
// tells apart). A folder that cannot be listed has a stamp of its own, with no file.
class CFolderStamp {
 public:
  static CFolderStamp Of(const std::string& folder);

  bool operator==(const CFolderStamp&) const = default;

 private:
  struct CFile {
    std::string name;
    std::uintmax_t size = 0;
    std::int64_t changed = 0;
    bool operator==(const CFile&) const = default;
  };

  bool m_listed = false;
  std::vector<CFile> m_files;
};

}  // namespace tvr::platform
