#include "grid/cell_text.h"

#include <algorithm>
#include <cstring>

CCellText& CCellText::operator=(const CCellText& other) {
  if (this != &other) Assign(other.View());
  return *this;
}

void CCellText::Assign(std::string_view text) {
  text = text.substr(0, std::min<std::size_t>(text.size(), kMaxSize));
  char* const far = IsFar() ? FarData() : nullptr;
  if (text.size() <= kTag) {
    // The text may be this one's own: moved before its block goes. An empty text may
    // have no data at all, which even a copy of nothing must not be given.
    if (!text.empty()) std::memmove(m_bytes, text.data(), text.size());
    m_bytes[kTag] = static_cast<unsigned char>(text.size());
  } else {
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    const auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(m_bytes, &data, sizeof data);
    std::memcpy(m_bytes + sizeof data, &size, sizeof size);
    m_bytes[kTag] = kFar;
  }
  delete[] far;
}
