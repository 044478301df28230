#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// A text that never changes once made, held in one pointer and shared by its copies: the
// elements of a document carry a reference each, mostly one of a few dozen texts. Copies
// on several threads at once are safe, as copies of a std::shared_ptr are.
class CSharedText {
 public:
  // The empty text.
  CSharedText() = default;
  explicit CSharedText(std::string text) : m_block(new CBlock{{1}, false, std::move(text)}) {}
  CSharedText(const CSharedText& other) : m_block(other.m_block) { Hold(); }
  CSharedText(CSharedText&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
  CSharedText& operator=(const CSharedText& other) {
    CSharedText copy(other);
    std::swap(m_block, copy.m_block);
    return *this;
  }
  CSharedText& operator=(CSharedText&& other) noexcept {
    std::swap(m_block, other.m_block);
    return *this;
  }
  ~CSharedText() { Release(); }

  // A text that is never freed and whose copies count nothing, for a default that every
  // new object takes: made once, kept for the whole program.
  static CSharedText Lasting(std::string text) {
    CSharedText shared;
    shared.m_block = new CBlock{{1}, true, std::move(text)};
    return shared;
  }

  const std::string& str() const { return m_block != nullptr ? m_block->text : Empty(); }
  operator const std::string&() const { return str(); }
  bool operator==(std::string_view text) const { return str() == text; }
  bool operator==(const CSharedText& other) const {
    return m_block == other.m_block || str() == other.str();
  }

 private:
  struct CBlock {
    std::atomic<std::uint32_t> holders;
    bool lasting;
    const std::string text;
  };

  static const std::string& Empty() {
    static const std::string kEmpty;
    return kEmpty;
  }
  void Hold() {
    if (m_block != nullptr && !m_block->lasting)
      m_block->holders.fetch_add(1, std::memory_order_relaxed);
  }
  void Release() {
    if (m_block == nullptr || m_block->lasting) return;
    if (m_block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete m_block;
  }

  CBlock* m_block = nullptr;
};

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
