#pragma once

#include "model/element/shared_text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Hands out equal texts as copies of one shared text, for a reader of many records that
// repeat a few texts. It keeps a few hundred texts at most, each in a place found from its
// bytes: a text whose places are all taken by others is shared no more, and takes the
// first of them for the next records.
class CSharedTextPool {
 public:
  CSharedText Share(std::string_view text) {
    if (text.empty()) return CSharedText();
    const std::size_t home = PlaceOf(text);
    for (std::size_t probe = 0; probe < kProbes; ++probe) {
      CSharedText& held = m_texts[(home + probe) % kPlaces];
      if (held.str().empty()) held = CSharedText(std::string(text));
      if (held == text) return held;
    }
    m_texts[home] = CSharedText(std::string(text));
    return m_texts[home];
  }

 private:
  static constexpr std::size_t kPlaces = 256;
  static constexpr std::size_t kProbes = 4;
  // FNV-1a: a few instructions for the short texts of references, where a hash map's
  // look-up cost more than the rest of reading a record.
  static std::size_t PlaceOf(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    return hash % kPlaces;
  }

  std::array<CSharedText, kPlaces> m_texts;
};
