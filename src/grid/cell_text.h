#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// A cell's text in 16 bytes, where a std::string takes 32: up to 15 characters in place,
// a longer text in a block of its own. A bill of materials holds thousands of text cells,
// nearly all of them a short number, code or quantity.
class CCellText {
 public:
  CCellText() = default;
  explicit CCellText(std::string_view text) { Assign(text); }
  CCellText(const CCellText& other) { Assign(other.View()); }
  CCellText& operator=(const CCellText& other);
  ~CCellText() { Release(); }

  std::string_view View() const {
    if (!IsFar()) return {reinterpret_cast<const char*>(m_bytes), m_bytes[kTag]};
    return {FarData(), FarSize()};
  }
  // Texts are taken up to 4 GiB, far beyond any cell's.
  void Assign(std::string_view text);

 private:
  static constexpr std::size_t kTag = 15;  // the length in place, or kFar
  static constexpr unsigned char kFar = 0xFF;

  bool IsFar() const { return m_bytes[kTag] == kFar; }
  char* FarData() const;
  std::uint32_t FarSize() const;
  void Release();

  alignas(8) unsigned char m_bytes[16] = {};
};
