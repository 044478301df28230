/*
 * Small string helpers that trim or pad with a given character, or turn control bytes into spaces,
 * each working on its own copy of the text.
 */
#include "platform/text_edit.h"

std::string TrimLeadingChar(std::string text, char c) {
  std::size_t first = text.find_first_not_of(c);
  if (first != std::string::npos) text.erase(0, first);
  return text;
}

std::string TrimTrailingChar(std::string text, char c) {
  std::size_t last = text.find_last_not_of(c);
  // An all-c text leaves npos, so erase(0) empties it: "xxx" trimmed of 'x' gives "".
  text.erase(last == std::string::npos ? 0 : last + 1);
  return text;
}

std::string TrimChar(std::string text, char c) {
  return TrimLeadingChar(TrimTrailingChar(std::move(text), c), c);
}

std::string PadWithChar(std::string text, std::size_t length, char c) {
  if (text.size() < length) text.append(length - text.size(), c);
  return text;
}

std::string BlankControlCharacters(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return result;
}
