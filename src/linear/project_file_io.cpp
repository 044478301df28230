/*
 * Reads and writes the parts that project files have in common. A text is written as UTF-16 units
 * with a zero at the end, cut to the unit limit. A reader that was built wide or narrow reads it
 * back from units or from 8-bit ANSI bytes, and throws a format error when no zero comes within
 * the limit or the units are not valid UTF-16. A whole file is loaded into a byte vector after a
 * size check. It is saved through the ini file's atomic write, and each write result maps onto one
 * of the project message numbers. The last helper raises the profile's stored job number when a
 * higher one was saved.
 */
#include "linear/project_file_io.h"

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "app/profile.h"
#include "platform/code_page.h"
#include "platform/debug_trace.h"
#include "platform/ini_file.h"
#include "platform/text_conversions.h"
#include "platform/text_encoding.h"

namespace {

// A text of exactly 511 units has its zero as the 512th unit read, so the reader throws only when
// a 513th read would be needed.
constexpr std::size_t kMaxTextUnitsRead = kProjectTextUnits + 1;  // the terminator included

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

}  // namespace

void WriteProjectText(CArchiveWriter& out, const std::string& text) {
  std::u16string wide = tvr::platform::Utf8ToUtf16(text);
  // When the text is cut, a surrogate pair at units 510 and 511 would leave only its high half.
  // Dropping that half leaves 510 units.
  if (wide.size() > kProjectTextUnits) {
    wide.resize(kProjectTextUnits);
    if (IsHighSurrogate(wide.back())) wide.pop_back();
  }
  for (char16_t unit : wide) out.WriteWord(unit);
  // The zero unit is what lets Text stop reading.
  out.WriteWord(0);
}

std::string CProjectFileReader::Text() {
  std::u16string wide;
  std::string narrow;
  for (std::size_t units = 0;; ++units) {
    // The check comes before the read, so a file without a terminator costs at most
    // kMaxTextUnitsRead units before the error.
    if (units >= kMaxTextUnitsRead) throw CProjectFileFormatError();
    // A narrow byte is widened to 16 bits, so a zero byte ends a narrow text the same way a zero
    // unit ends a wide one.
    const std::uint16_t unit = m_wide ? m_in.ReadWord() : m_in.ReadByte();
    if (unit == 0) break;
    if (m_wide) wide += static_cast<char16_t>(unit);
    else narrow += static_cast<char>(unit);
  }
  if (!m_wide) return tvr::platform::FromAnsi(narrow);
  std::optional<std::string> text = tvr::platform::Utf16ToUtf8(wide);
  // An empty result means the units were not valid UTF-16, for example a lone surrogate.
  if (!text) throw CProjectFileFormatError();
  return *text;
}

void CProjectFileReader::SkipLongsThrough(std::int32_t mark) {
  // The mark itself is consumed. Without a mark the loop ends only when a read fails.
  while (m_in.ReadLong() != mark) {}
}

int ReadProjectFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) {
    // not_a_directory comes from a path whose folder part is a file; it is reported as not found
    // as well. Any other error means the file cannot be read.
    const bool missing =
        error == std::errc::no_such_file_or_directory || error == std::errc::not_a_directory;
    return missing ? kMsgFileNotFound : kMsgFileNoRead;
  }
  // The size is checked before any memory is allocated for the bytes.
  if (size > kMaxProjectFileSize) return kMsgFileFormat;
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return kMsgFileNoRead;
  // The vector is sized first and filled in one read; a short read is reported as unreadable.
  bytes.assign(static_cast<std::size_t>(size), 0);
  if (!stream.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size)))
    return kMsgFileNoRead;
  return 0;
}

int WriteProjectFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     int* systemError) {
  using tvr::platform::CIniFile;
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // An empty folder means a bare file name in the current folder. A failing is_directory check
  // also counts as a missing folder.
  if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
    if (systemError) *systemError = ENOENT;
    return kMsgFileNotFound;
  }
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // WriteFailed, and any result not listed, falls through to the general write error.
  switch (CIniFile::WriteAtomicallyReporting(path, content, systemError)) {
    case CIniFile::WriteResult::Written: return 0;
    case CIniFile::WriteResult::NotCreated: return kMsgFileNoWrite;
    case CIniFile::WriteResult::DiskFull: return kMsgFileDiskFull;
    case CIniFile::WriteResult::WriteFailed: break;
  }
  return kMsgFileWriteError;
}

void UpdateUserJobNumber(CProfile& profile, const std::string& numAff) {
  const std::string stored = profile.ReadProfileText("User", "NumAff", "");
  // Both values must be present. Only a higher number replaces the stored one: with "120" stored,
  // "121" is written and "119" is not.
  if (stored.empty() || numAff.empty()) return;
  // The project itself is saved; only the job-number hint of the next one is missed.
  if (TextToDouble(numAff) > TextToDouble(stored) &&
      !profile.WriteProfileText("User", "NumAff", numAff))
    DebugTrace("job number: " + profile.Path() + " could not be written");
}
