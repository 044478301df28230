/*
 * Turns a language file's bytes into lines of UTF-8 text and indexes its "key = value" lines by
 * section and key. Read loads at most kMaxFileSize bytes from a regular file and hands them to
 * FromBytes. FromBytes picks UTF-16 or 8-bit decoding from the first two bytes, then IndexProfile
 * builds m_profile from m_lines. ProfileText looks entries up by the same uppercase key form, so
 * section and key match without regard to ASCII letter case. CharsetFromName maps a character set
 * name to a number.
 */
#include "app/language_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "platform/text_encoding.h"

namespace {

using tvr::platform::AppendUtf8;

// Windows-1252 for the bytes 0x80..0x9F; the five it leaves undefined become U+FFFD.
constexpr std::array<char32_t, 32> kCp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// The check is made per line, so a file can mix UTF-8 lines with lines in the 8-bit encoding.
// Every byte of an invalid line becomes its own code point, for example a lone 0xE9 becomes
// U+00E9, written as two UTF-8 bytes.
std::string Utf8OfEightBitLine(std::string_view line) {
  std::string out;
  // A NUL would cut every C text built from the line, so it is dropped in either encoding.
  if (tvr::platform::IsValidUtf8(line)) {
    // A line without NUL, as lines are, is taken whole rather than byte by byte.
    if (line.find('\0') == std::string_view::npos) return std::string(line);
    out.reserve(line.size());
    for (char c : line)
      if (c != '\0') out += c;
    return out;
  }
  // Half again the size allows for high bytes that grow to two or more UTF-8 bytes, so most lines
  // need no further allocation.
  out.reserve(line.size() + line.size() / 2);
  for (char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == 0) continue;
    // Bytes 0x80..0x9F come from the table, and every other byte keeps its own value as the code
    // point.
    AppendUtf8(out, byte >= 0x80 && byte <= 0x9F ? kCp1252High[byte - 0x80] : char32_t{byte});
  }
  return out;
}

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  return line;
}

std::vector<std::string> LinesOfEightBitText(std::string_view bytes) {
  // Three leading marker bytes are dropped, so they never become part of the first line's text or
  // first key.
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<std::string> lines;
  // Empty input gives no lines, and a final '\n' ends the loop without adding an empty last line;
  // "a\r\nb" gives "a" and "b".
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    lines.push_back(WithoutLineEnd(Utf8OfEightBitLine(line)));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<std::string> LinesOfUtf16Text(std::string_view bytes) {
  std::u16string units(bytes.size() / 2, u'\0');  // an odd last byte is no character
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  }
  std::vector<std::string> lines;
  std::string line;
  // The loop advances i itself only on the ASCII path; on the other path it relies on DecodeUtf16
  // to move i past the units it reads, and an undecodable unit becomes the replacement character.
  for (std::size_t i = 0; i < units.size();) {
    // Most of a language's characters are ASCII: one byte each, without decoding.
    if (units[i] < 0x80 && units[i] != u'\n' && units[i] != 0) {
      line += static_cast<char>(units[i++]);
      continue;
    }
    const char32_t code =
        tvr::platform::DecodeUtf16(units, i).value_or(tvr::platform::kReplacementCharacter);
    if (code == u'\n') {
      lines.push_back(WithoutLineEnd(std::move(line)));
      line.clear();
    } else if (code != 0) {  // NUL dropped, as in 8-bit lines
      AppendUtf8(line, code);
    }
  }
  // A last line without '\n' is still kept, but only if it holds text.
  if (!line.empty()) lines.push_back(WithoutLineEnd(std::move(line)));
  return lines;
}

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

void AppendUpperAscii(std::string& out, std::string_view text) {
  for (char c : text) out += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Made in place in key, whose memory is kept from one line to the next.
void MakeProfileKey(std::string& key, std::string_view section, std::string_view name) {
  key.clear();
  AppendUpperAscii(key, Trimmed(section));
  key += '\n';
  AppendUpperAscii(key, Trimmed(name));
}

std::string ProfileKey(std::string_view section, std::string_view name) {
  std::string key;
  MakeProfileKey(key, section, name);
  return key;
}

}  // namespace

std::optional<CLanguageFile> CLanguageFile::Read(const std::string& path) {
  std::error_code error;
  // Only regular files: a FIFO or device of that name would block or never end.
  if (path.empty() || !std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream stream(path, std::ios::binary);
  if (!stream) return std::nullopt;
  std::string bytes;
  std::array<char, 64 * 1024> block;
  // Reading stops at kMaxFileSize, and anything beyond that is ignored. End of file sets the
  // stream's fail state after the last partial block has been appended, which ends the loop.
  while (bytes.size() < kMaxFileSize) {
    const std::size_t wanted = std::min(block.size(), kMaxFileSize - bytes.size());
    stream.read(block.data(), static_cast<std::streamsize>(wanted));
    const std::streamsize got = stream.gcount();
    if (got > 0) bytes.append(block.data(), static_cast<std::size_t>(got));
    if (!stream) break;
  }
  // Only a real read error rejects the file; reaching end of file does not.
  if (stream.bad()) return std::nullopt;
  return FromBytes(bytes);
}

CLanguageFile CLanguageFile::FromBytes(std::string_view bytes) {
  CLanguageFile file;
  // Bytes FF FE at the start select UTF-16, which is decoded low byte first; the two bytes
  // themselves are skipped.
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    file.m_lines = LinesOfUtf16Text(bytes.substr(2));
  } else {
    file.m_lines = LinesOfEightBitText(bytes);
  }
  file.IndexProfile();
  return file;
}

void CLanguageFile::IndexProfile() {
  std::string section;
  std::string key;
  m_profile.reserve(m_lines.size());
  for (const std::string& line : m_lines) {
    const std::string_view text = Trimmed(line);
    // A "[name]" line sets the section for the lines that follow. Lines before any such line use
    // an empty section, and a '[' without ']' is skipped while the previous section is kept.
    if (!text.empty() && text.front() == '[') {
      const std::size_t close = text.find(']');
      if (close != std::string_view::npos) section = std::string(text.substr(1, close - 1));
      continue;
    }
    const std::size_t equals = text.find('=');
    // Lines without '=' or with a blank name before it are not entries. For example, under
    // "[Lang]" the line " chars = CYRILLIC" is stored as "LANG\nCHARS" -> "CYRILLIC".
    if (equals == std::string_view::npos || Trimmed(text.substr(0, equals)).empty()) continue;
    MakeProfileKey(key, section, text.substr(0, equals));
    // The first line of a key holds: a later one makes neither a node nor a copy.
    m_profile.try_emplace(key, Trimmed(text.substr(equals + 1)));
  }
}

std::string CLanguageFile::ProfileText(std::string_view section, std::string_view key) const {
  // A missing section or key gives an empty string, the same as an entry with an empty value.
  const auto found = m_profile.find(ProfileKey(section, key));
  return found == m_profile.end() ? std::string() : found->second;
}

int CharsetFromName(std::string_view name) {
  static constexpr std::pair<std::string_view, int> kCharsets[] = {
      {"LATIN", 0},        {"EASTEUROPE", 238},
      {"CYRILLIC", 204},   {"GREEK", 161},
      {"TURKISH", 162},    {"BALTIC", 186},
      {"HEBREW", 177},     {"ARABIC", 178},
      {"VIETNAMESE", 163}, {"THAI", 222},
      {"KOREAN", 129},     {"KOREAN JOHAB", 130},
      {"CHINESE", 136},    {"CHINESE SIMPLIFIED", 134},
      {"JAPANESE", 128}};
  for (const auto& [charsetName, value] : kCharsets)
    if (charsetName == name) return value;
  // Names must match exactly, in uppercase. Any other name, including an empty one, gives 1, the
  // same as CLanguageFileInfo's default.
  return 1;
}
