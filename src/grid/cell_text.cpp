#include "grid/cell_text.h"

#include <algorithm>
#include <cstring>
#include <limits>

CCellText& CCellText::operator=(const CCellText& other) {
  if (this != &other) Assign(other.View());
  return *this;
}

void CCellText::Assign(std::string_view text) {
  text = text.substr(0, std::numeric_limits<std::uint32_t>::max());
  if (text.size() <= kTag) {
    // The text may be this cell's own far block: copy before freeing it.
    unsigned char inPlace[kTag] = {};
    std::memcpy(inPlace, text.data(), text.size());
    Release();
    std::memcpy(m_bytes, inPlace, kTag);
    m_bytes[kTag] = static_cast<unsigned char>(text.size());
    return;
  }
  char* data = new char[text.size()];
  std::memcpy(data, text.data(), text.size());
  const auto size = static_cast<std::uint32_t>(text.size());
  Release();
  std::memcpy(m_bytes, &data, sizeof data);
  std::memcpy(m_bytes + sizeof data, &size, sizeof size);
  m_bytes[kTag] = kFar;
}

char* CCellText::FarData() const {
  char* data = nullptr;
  std::memcpy(&data, m_bytes, sizeof data);
  return data;
}

std::uint32_t CCellText::FarSize() const {
  std::uint32_t size = 0;
  std::memcpy(&size, m_bytes + sizeof(char*), sizeof size);
  return size;
}

void CCellText::Release() {
  if (IsFar()) delete[] FarData();
  std::fill(std::begin(m_bytes), std::end(m_bytes), static_cast<unsigned char>(0));
}
