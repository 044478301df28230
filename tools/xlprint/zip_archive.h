#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tvr::tools {

// One file of a zip archive: its name and its bytes.
struct CZipEntry {
  std::string name;
  std::string data;
};

// More than the files of any workbook model unpack to (a model is a few hundred KB).
inline constexpr std::size_t kMaxUnpackedSize = std::size_t{64} << 20;

// The files of a zip archive (an .xlsx workbook is one), in the order of its central
// directory; stored and deflated files are read. Nothing, with error set, when the bytes
// are no zip archive, a file in it is damaged, files share their bytes, or all would
// unpack to more than kMaxUnpackedSize (such archives are refused before anything is
// unpacked; no file is unpacked beyond the size it declares).
std::optional<std::vector<CZipEntry>> ReadZip(std::string_view bytes, std::string& error);

// A zip archive of these files, each deflated.
std::string WriteZip(const std::vector<CZipEntry>& entries);

}  // namespace tvr::tools
