#pragma once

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
