#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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
  static constexpr std::size_t kMaxSize = 0xFFFFFFFFu;

  bool IsFar() const { return m_bytes[kTag] == kFar; }
  char* FarData() const {
    char* data = nullptr;
    std::memcpy(&data, m_bytes, sizeof data);
    return data;
  }
  std::uint32_t FarSize() const {
    std::uint32_t size = 0;
    std::memcpy(&size, m_bytes + sizeof(char*), sizeof size);
    return size;
  }
  // Inline: every cell's destructor asks it.
  void Release() {
    if (IsFar()) delete[] FarData();
  }

  alignas(8) unsigned char m_bytes[16] = {};
};
