/*
 * Keeps an INI document as a list of raw lines, reads names and values out of them on each call,
 * and writes text back through a temporary file that is renamed over the target. Load and Parse
 * fill m_lines, m_bom, m_crlf and m_finalNewline, and Text joins the lines again from those same
 * fields. Find and Set walk the lines from the top every time, keeping only whether the current
 * section matches. A line's kind comes from Classify, or in Find from ClassifyShape with the
 * damage check put off until the line matters. The write path makes the new file with mkstemp,
 * fills it in stretches, gives it the old file's permission bits and syncs it before the rename.
 */
#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/text_encoding.h"

namespace fs = std::filesystem;

namespace tvr::platform {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Only spaces and tabs are trimmed, so "  a b\t" gives "a b" and an all-blank line gives an empty
// view.
std::string_view TrimBlanks(std::string_view text) {
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  std::size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// Only ASCII A to Z are folded, so "Main" equals "mAIN" but bytes of multibyte UTF-8 characters
// must match exactly; differing lengths fail at once.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// Text that a line may hold: valid UTF-8 without control bytes other than tab.
bool IsCleanText(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // DEL and every control byte but tab make the text unclean, so a line holding, say, a NUL is
    // passed over by lookups.
    if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    // Every lookup classifies every line: ASCII, the usual byte, is taken without decoding.
    if (c < 0x80) {
      ++i;
      continue;
    }
    // For a byte at or above 0x80 the helper's length is the step to the next character; a length
    // of 0 rejects the whole text.
    std::size_t length = Utf8SequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

// name and value are views into the string that was classified, so they live only as long as that
// line.
struct LineInfo {
  enum Kind { kOther, kSection, kEntry } kind = kOther;
  std::string_view name;
  std::string_view value;
};

// Only one '\r' before the removed '\n' is dropped; lines of CRLF files keep it in m_lines, so
// every reader strips it first.
std::string_view WithoutCr(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The kind a line has by its shape alone; a damaged line may still look like a section or
// an entry, which IsCleanText of the trimmed line tells.
LineInfo ClassifyShape(std::string_view line) {
  // A leading ';' makes a comment even when the line holds '=' or brackets, so ";a=b" is kOther.
  if (line.empty() || line.front() == ';') return {};
  if (line.front() == '[') {
    // Text after the first ']' is ignored: "[ Main ] x" names the section "Main".
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) return {};
    return {LineInfo::kSection, TrimBlanks(line.substr(1, close - 1)), {}};
  }
  // Only the first '=' splits the line, so "a = b=c" is key "a" with value "b=c"; "=x", with an
  // empty key, is kOther.
  std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  std::string_view key = TrimBlanks(line.substr(0, equals));
  if (key.empty()) return {};
  return {LineInfo::kEntry, key, TrimBlanks(line.substr(equals + 1))};
}

// Blank lines, comments and damaged lines are all kOther: lookups pass over them.
LineInfo Classify(std::string_view rawLine) {
  std::string_view line = TrimBlanks(WithoutCr(rawLine));
  return IsCleanText(line) ? ClassifyShape(line) : LineInfo{};
}

// forbidden is a set of characters, any one of which refuses the name.
bool IsStorableName(std::string_view name, std::string_view forbidden) {
  return !name.empty() && IsCleanText(name) &&
         name.find_first_of(forbidden) == std::string_view::npos;
}

// Whether "[section]" and "key=value" lines would read back as the same names and value.
bool IsStorableEntry(std::string_view section, std::string_view key, std::string_view value) {
  // A key starting with '[' or ';' would read back as a section or a comment; the value may be
  // empty and may hold '='.
  return IsStorableName(section, "]") && IsStorableName(key, "=") && key.front() != '[' &&
         key.front() != ';' && IsCleanText(value);
}

// write may store fewer bytes than asked, so the loop advances by what was written and retries
// after EINTR.
bool WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    // errno is set so the caller, which takes errno as the cause, has one to report.
    if (written == 0) errno = EIO;  // nothing written, and no reason given
    if (written <= 0) return false;
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Syncs the folder so the entry made by the rename reaches the disk; failures to open or sync are
// passed over.
void SyncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // best effort: the rename itself is already atomic
  ::close(fd);
}

}  // namespace

CIniFile::LoadResult CIniFile::Load(const std::string& path) {
  // The document is cleared first so every failing return leaves it empty.
  Parse({});
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  // Tested before the error code, so a missing file gives Missing rather than Failed.
  if (status.type() == fs::file_type::not_found) return LoadResult::Missing;
  if (error || !fs::is_regular_file(status)) return LoadResult::Failed;
  std::uintmax_t size = fs::file_size(path, error);
  if (error || size > kMaxFileSize) return LoadResult::Failed;
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return LoadResult::Failed;
  std::ostringstream content;
  content << stream.rdbuf();
  if (stream.bad()) return LoadResult::Failed;
  std::string text = content.str();
  // The size is checked again after reading because the file may have grown since file_size.
  if (text.size() > kMaxFileSize) return LoadResult::Failed;
  Parse(text);
  return LoadResult::Loaded;
}

void CIniFile::Parse(std::string_view content) {
  m_lines.clear();
  m_bom.clear();
  // The byte-order mark is kept apart so Text can put it back and the first line still parses as a
  // section or entry.
  if (content.substr(0, kBom.size()) == kBom) {
    m_bom = kBom;
    content.remove_prefix(kBom.size());
  }
  // An empty text counts as ending with a line end; with the split below, "a\nb\n" gives lines "a"
  // and "b" (no empty last line), and "a\nb" the same lines with this false.
  m_finalNewline = content.empty() || content.back() == '\n';
  while (!content.empty()) {
    std::size_t end = content.find('\n');
    if (end == std::string_view::npos) end = content.size();
    m_lines.emplace_back(content.substr(0, end));
    content.remove_prefix(end == content.size() ? end : end + 1);
  }
  // The line-end style of the first line alone decides what lines added by Set end with.
  m_crlf = !m_lines.empty() && !m_lines.front().empty() && m_lines.front().back() == '\r';
}

std::optional<std::string> CIniFile::Find(std::string_view section, std::string_view key) const {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  bool inSection = false;
  // Each call scans from the first line; only a clean section header changes inSection, so a
  // damaged header leaves the section before it in force.
  for (const std::string& raw : m_lines) {
    // As Classify, but a line is checked for damage only where its kind would matter:
    // a lookup passes over the entries of other keys and sections whatever they hold.
    const std::string_view trimmed = TrimBlanks(WithoutCr(raw));
    LineInfo line = ClassifyShape(trimmed);
    if (line.kind == LineInfo::kSection) {
      if (IsCleanText(trimmed)) inSection = EqualNoCase(line.name, section);
    } else if (line.kind == LineInfo::kEntry && inSection && EqualNoCase(line.name, key) &&
               IsCleanText(trimmed)) {
      // The first matching line wins, even when a later section of the same name holds the key
      // again.
      return std::string(line.value);
    }
  }
  return std::nullopt;
}

bool CIniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  section = TrimBlanks(section);
  key = TrimBlanks(key);
  // Refused before any line is touched, so false leaves the document unchanged.
  if (!IsStorableEntry(section, key, value)) return false;
  const std::string entry = std::string(key) + "=" + std::string(value);
  std::optional<std::size_t> header;  // the first section of that name
  bool inSection = false;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    LineInfo line = Classify(m_lines[i]);
    if (line.kind == LineInfo::kSection) {
      // Every header of that name re-enters the section, so a key that only a later block of the
      // same section holds is found and rewritten there.
      inSection = EqualNoCase(line.name, section);
      if (inSection && !header) header = i;
    } else if (line.kind == LineInfo::kEntry && inSection && EqualNoCase(line.name, key)) {
      bool hadCr = !m_lines[i].empty() && m_lines[i].back() == '\r';
      // The key keeps the spelling of the file's line and the value is replaced; blanks around '='
      // are not kept, but a '\r' the line had is put back.
      m_lines[i] = std::string(line.name) + "=" + std::string(value) + (hadCr ? "\r" : "");
      return true;
    }
  }
  const std::string end = m_crlf ? "\r" : "";
  if (header) {
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(LastLineOfSection(*header) + 1),
                   entry + end);
    return true;
  }
  // A blank line parts the new section from a non-blank last line; a document ending in a blank
  // line gets none.
  if (!m_lines.empty() && !TrimBlanks(WithoutCr(m_lines.back())).empty()) m_lines.push_back(end);
  m_lines.push_back("[" + std::string(section) + "]" + end);
  m_lines.push_back(entry + end);
  // Appended lines end with a line end in Text even when the loaded text ended without one.
  m_finalNewline = true;
  return true;
}

std::size_t CIniFile::LastLineOfSection(std::size_t header) const {
  std::size_t last = header;
  // Stops only at a clean section header; blank lines after the last entry are not counted.
  for (std::size_t i = header + 1; i < m_lines.size(); ++i) {
    if (Classify(m_lines[i]).kind == LineInfo::kSection) break;
    if (!TrimBlanks(WithoutCr(m_lines[i])).empty()) last = i;
  }
  return last;
}

std::string CIniFile::Text() const {
  std::string text = m_bom;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    text += m_lines[i];
    // Every line but the last gets '\n', the last only when m_finalNewline, so Parse followed by
    // Text gives back the same bytes: "a\n\n" is lines "a" and "" and comes back as "a\n\n".
    if (i + 1 < m_lines.size() || m_finalNewline) text += '\n';
  }
  return text;
}

bool CIniFile::WriteAtomically(const std::string& path, std::string_view content) {
  return WriteAtomicallyReporting(path, content) == WriteResult::Written;
}

CIniFile::WriteResult CIniFile::WriteAtomicallyReporting(const std::string& path,
                                                         std::string_view content,
                                                         int* systemError) {
  // The whole content goes as one stretch.
  return WriteAtomicallyByStretches(
      path, [content](const CStretchWrite& write) { return write(content); }, systemError);
}

CIniFile::WriteResult CIniFile::WriteAtomicallyByStretches(
    const std::string& path, const std::function<bool(const CStretchWrite& write)>& fill,
    int* systemError) {
  // Stores the cause when the caller asked for it and hands the result through.
  auto failed = [systemError](WriteResult result, int cause) {
    if (systemError) *systemError = cause;
    return result;
  };
  auto full = [](int cause) { return cause == ENOSPC || cause == EDQUOT; };
  if (systemError) *systemError = 0;
  std::error_code error;
  fs::path target = path;
  // A symbolic link is resolved so the temporary file is made beside the real file and the rename
  // replaces that file, not the link.
  if (fs::is_symlink(target, error)) {
    fs::path resolved = fs::weakly_canonical(target, error);
    if (error) return failed(WriteResult::NotCreated, error.value());
    target = resolved;
  }
  fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  // The temporary name sits in the target's folder, hidden by a leading '.', so the rename stays
  // in one file system: "cfg/app.ini" gives "cfg/.app.ini.XXXXXX".
  std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) return failed(full(errno) ? WriteResult::DiskFull : WriteResult::NotCreated, errno);
  struct stat old {};
  // mkstemp makes the file for its owner only, so it takes the old file's permission bits, or 0644
  // when there is no old file.
  mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
  // The first failed stretch's cause: what a later system call leaves in errno is not it.
  int writeCause = 0;
  const CStretchWrite write = [fd, &writeCause](std::string_view stretch) {
    // After one failed stretch every later one is refused at once, so fill sees false and can
    // stop.
    if (writeCause != 0) return false;
    if (!WriteAll(fd, stretch)) writeCause = errno != 0 ? errno : EIO;
    return writeCause == 0;
  };
  bool filled = false;
  try {
    // A throw from fill closes and removes the temporary file, then passes on to the caller.
    filled = fill(write);
  } catch (...) {
    ::close(fd);
    ::unlink(pattern.c_str());
    throw;
  }
  // The file is synced before the rename so the name never points at data not yet on disk.
  bool ok = filled && writeCause == 0 && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  // The cause is the first failed stretch, else EIO when fill gave up by itself, else errno left
  // by fchmod or fsync.
  int cause = ok ? 0 : writeCause != 0 ? writeCause : !filled ? EIO : errno;
  // A failing close counts only when nothing failed before, so an earlier cause is kept.
  if (::close(fd) != 0 && ok) ok = false, cause = errno;
  if (ok && ::rename(pattern.c_str(), target.c_str()) != 0) ok = false, cause = errno;
  // Every failure removes the temporary file, leaving path as it was.
  if (!ok) {
    ::unlink(pattern.c_str());
    return failed(full(cause) ? WriteResult::DiskFull : WriteResult::WriteFailed, cause);
  }
  SyncFolder(folder);
  return WriteResult::Written;
}

}  // namespace tvr::platform
