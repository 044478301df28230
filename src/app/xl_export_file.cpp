/*
 * Keeps an export's lines as one text buffer plus the offset of each '\n' (m_ends), and cuts them
 * into strings only when Lines() is asked. Bytes() writes the text as UTF-16 low byte first, with
 * a byte-order mark and CR LF line ends, converting runs of ASCII lines at once. The helpers
 * flatten text onto one line, quote fields and split text into cell pieces. WriteXlExportField
 * builds a key/value line. ExportToExcel saves the file to the exchange path and starts the helper
 * on it.
 */
#include "app/xl_export_file.h"

#include "app/external_process.h"
#include "platform/ini_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include "platform/text_encoding.h"

// Adds a missing final '\n', then records each newline's offset in the whole text. Example: with
// "a\n" held, adding "bc\nd" gives "a\nbc\nd\n" and new ends 4 and 6. Empty input adds nothing.
void CXlExportFile::AddLines(std::string_view lines) {
  const std::size_t from = m_text.size();
  m_text.append(lines);
  if (!lines.empty() && lines.back() != '\n') m_text += '\n';
  const std::string_view text = std::string_view(m_text).substr(from);
  for (std::size_t end = text.find('\n'); end != std::string_view::npos;
       end = text.find('\n', end + 1)) {
    m_ends.push_back(from + end);
  }
}

void CXlExportFile::AddLines(std::string_view lines, std::span<const std::size_t> ends) {
  const std::size_t from = m_text.size();
  m_text.append(lines);
  for (const std::size_t end : ends) m_ends.push_back(from + end);
}

void CXlExportFile::AddLines(std::string&& lines, std::vector<std::size_t>&& ends) {
  // Only an empty file can take the buffers by move; otherwise the ends, which count from the
  // start of lines, are shifted onto the existing text.
  if (!m_text.empty() || !m_ends.empty()) {
    AddLines(std::string_view(lines), ends);
    return;
  }
  m_text = std::move(lines);
  m_ends = std::move(ends);
}

const std::vector<std::string>& CXlExportFile::Lines() const {
  // Only lines added since the last call are cut into the cached m_lines. Each line runs from just
  // after the previous '\n' up to, but not including, its own.
  for (std::size_t i = m_lines.size(); i < m_ends.size(); ++i) {
    const std::size_t start = i == 0 ? 0 : m_ends[i - 1] + 1;
    m_lines.emplace_back(m_text, start, m_ends[i] - start);
  }
  return m_lines;
}

namespace {

// How many bytes the text begins with that are ASCII, eight at a time while they are.
std::size_t AsciiLength(std::string_view text) {
  // The mask picks the top bit of each of the eight bytes, which is set only in a non-ASCII byte.
  // Example: a 10-byte text whose byte 9 is not ASCII passes the first word, has no room for a
  // second, and the byte loop stops at 9.
  constexpr std::uint64_t kEveryByteHigh = 0x8080808080808080;
  std::size_t k = 0;
  for (; k + sizeof(std::uint64_t) <= text.size(); k += sizeof(std::uint64_t)) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + k, sizeof word);
    if ((word & kEveryByteHigh) != 0) break;
  }
  while (k < text.size() && static_cast<unsigned char>(text[k]) < 0x80) ++k;
  return k;
}

// Lays the units out low byte first; returns the end.
char* PutUnits(char* out, const char16_t* units, std::size_t count) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, units, 2 * count);  // already low byte first
    return out + 2 * count;
  }
  for (std::size_t k = 0; k < count; ++k) {
    *out++ = static_cast<char>(units[k] & 0xFF);
    *out++ = static_cast<char>(units[k] >> 8);
  }
  return out;
}

}  // namespace

std::string CXlExportFile::Bytes() const {
  // A line's units never outnumber its bytes. Lines are short, so the lines that hold
  // only ASCII are widened many at once (a byte is then a unit, whichever line it ends)
  // and laid out from there; a line that holds more is widened alone.
  constexpr std::size_t kRunBytes = 4096;
  constexpr char16_t kLineEnd[] = {u'\r', u'\n'};
  // Example: "é\n" is 3 bytes and one line, so 10 bytes are reserved. It takes 2 for the mark, 2
  // for é and 4 for CR LF, and the resize below leaves 8.
  std::string bytes(2 + 2 * (m_text.size() + m_ends.size()), '\0');  // each LF a CR LF
  bytes[0] = '\xFF';
  bytes[1] = '\xFE';
  char* out = bytes.data() + 2;
  std::array<char16_t, kRunBytes> run;
  const std::string_view text(m_text);
  std::size_t line = 0;
  std::size_t start = 0;  // where the line begins
  while (line < m_ends.size()) {
    // ascii is where the first non-ASCII byte lies, or the end of a window of at most 4096 bytes
    // from the line start.
    const std::size_t ascii =
        start + AsciiLength(text.substr(start, std::min(kRunBytes, text.size() - start)));
    std::size_t last = line;  // after the lines that end before the first byte not ASCII
    while (last < m_ends.size() && m_ends[last] <= ascii) ++last;
    // No whole line fits in the ASCII stretch, because the line holds a non-ASCII byte or is
    // longer than the window, so it is converted alone.
    if (last == line) {
      const std::u16string units =
          tvr::platform::Utf8ToUtf16(text.substr(start, m_ends[line] - start));
      out = PutUnits(out, units.data(), units.size());
      out = PutUnits(out, kLineEnd, 2);
      start = m_ends[line++] + 1;
      continue;
    }
    // These bytes are all ASCII and fewer than 4096, so each is one unit at the same offset in
    // run. Each line copies its units without its '\n', then adds CR LF.
    tvr::platform::Utf8ToUtf16(text.substr(start, m_ends[last - 1] - start), run.data());
    for (std::size_t from = start; line < last; from = m_ends[line++] + 1) {
      out = PutUnits(out, run.data() + (from - start), m_ends[line] - from);
      out = PutUnits(out, kLineEnd, 2);
    }
    start = m_ends[last - 1] + 1;
  }
  bytes.resize(static_cast<std::size_t>(out - bytes.data()));
  return bytes;
}

bool CXlExportFile::Save(const std::string& path) const {
  return tvr::platform::CIniFile::WriteAtomically(path, Bytes());
}

namespace {

// Appends the text on one line: a run of line ends is one blank; with `doubleQuotes` each
// quote is doubled, as inside a quoted field.
void AppendOneLine(std::string& out, std::string_view text, bool doubleQuotes) {
  out.reserve(out.size() + text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      out += ' ';
      while (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n')) ++i;
      continue;
    }
    if (doubleQuotes && c == '"') out += '"';
    out += c;
  }
}

}  // namespace

std::string XlOneLine(std::string_view text) {
  std::string line;
  AppendOneLine(line, text, false);
  return line;
}

// Example: the text say "hi" comes out as "say ""hi""" with its outer quotes.
std::string XlQuote(std::string_view text) {
  std::string quoted = "\"";
  AppendOneLine(quoted, text, true);
  return quoted + "\"";
}

// Returns exactly count pieces, or none for a count of 0 or less. Text is split at '\n' with any
// trailing '\r' dropped, and an empty line, or one past the end, becomes a single blank. Example:
// "a\r\n\nb" with count 4 gives a, blank, b, blank.
std::vector<std::string> XlTextPieces(const std::string& text, int count) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (static_cast<int>(pieces.size()) < count) {
    if (start > text.size()) {
      pieces.push_back(" ");
      continue;
    }
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string piece = text.substr(start, end - start);
    if (!piece.empty() && piece.back() == '\r') piece.pop_back();
    pieces.push_back(piece.empty() ? " " : piece);
    start = end + 1;
  }
  return pieces;
}

void WriteXlExportField(CXlExportFile& file, std::string_view key, std::string_view value,
                        char kind) {
  if (key.empty()) return;
  std::string line = XlOneLine(key);
  // The key gets a quote at each end unless one is already there; a key that is a single quote
  // gets a second.
  if (line.front() != '"') line.insert(line.begin(), '"');
  if (line.size() < 2 || line.back() != '"') line += '"';
  // The value follows a middle column or none. Project text puts "@" in it; number and switch
  // leave it empty with the value unquoted; the two line kinds drop it. Example: key Name and
  // value Bob of another kind give "Name","","Bob".
  switch (kind) {
    case kXlProjectText: line += ",\"@\"," + XlQuote(value); break;
    case kXlNumber:
    case kXlSwitch: line += ",\"\"," + XlOneLine(value); break;
    case kXlLineValue: line += "," + XlOneLine(value); break;
    case kXlLineText: line += "," + XlQuote(value); break;
    default: line += ",\"\"," + XlQuote(value); break;
  }
  file.AddLine(std::move(line));
}

int ExportToExcel(const CXlExportFile& file, const CXlExportJob& job,
                  CPrintHelperLauncher& launcher) {
  // Returns 0 when the file cannot be saved or the helper cannot start; otherwise whatever
  // RunPrintHelper returns.
  if (!file.Save(job.exchangePath)) return 0;
  if (!launcher.CanStart()) return 0;
  CPrintHelperJob helper;
  helper.exchangePath = job.exchangePath;
  helper.modelPath = job.modelPath;
  helper.mode = job.saveAs ? 12 : 18;
  helper.outputPath = job.targetPath;
  return launcher.RunPrintHelper(helper);
}

bool IsOldModelWorkbook(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // The extension is lower-cased first, so "MODEL.XLS" counts and "model.xlsx" does not.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension == ".xls";
}

std::string WorkbookName(const std::string& fileTitle) {
  std::string name = fileTitle;
  const std::size_t dot = name.rfind('.');
  // Only the last extension is removed, and not a leading dot: "plan.v2.xls" gives "plan.v2.xlsx"
  // and ".hidden" gives ".hidden.xlsx".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name + ".xlsx";
}
