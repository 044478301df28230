#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <utility>

// An element's housing length and the offsets of its back and front connections. Most
// elements of a document have all of them zero, and the elements of one run mostly have
// the same ones, so an element holds them in one pointer, null while all are zero, to a
// block that the elements with the same offsets may share. A change gives the element a
// block of its own first. Copies on several threads at once are safe, as copies of a
// std::shared_ptr are.
class CElementOffsets {
 public:
  using Triple = std::array<std::int32_t, 3>;

  CElementOffsets() = default;
  CElementOffsets(const CElementOffsets& other) : m_block(other.m_block) { Hold(); }
  CElementOffsets(CElementOffsets&& other) noexcept
      : m_block(std::exchange(other.m_block, nullptr)) {}
  CElementOffsets& operator=(const CElementOffsets& other) {
    CElementOffsets copy(other);
    std::swap(m_block, copy.m_block);
    return *this;
  }
  CElementOffsets& operator=(CElementOffsets&& other) noexcept {
    std::swap(m_block, other.m_block);
    return *this;
  }
  ~CElementOffsets() { Release(); }

  std::int32_t Housing() const { return m_block != nullptr ? m_block->values.housing : 0; }
  const Triple& Back() const { return m_block != nullptr ? m_block->values.back : Zeros(); }
  const Triple& Front() const { return m_block != nullptr ? m_block->values.front : Zeros(); }

  void SetHousing(std::int32_t housing) {
    CValues values = Values();
    values.housing = housing;
    Store(values);
  }
  void SetBack(const Triple& back) {
    CValues values = Values();
    values.back = back;
    Store(values);
  }
  void SetFront(const Triple& front) {
    CValues values = Values();
    values.front = front;
    Store(values);
  }
  void Set(std::int32_t housing, const Triple& back, const Triple& front) {
    Store({housing, back, front});
  }
  // Whether these are the offsets held: a reader offers the offsets it read last to the
  // next elements, which then share their block.
  bool Holds(std::int32_t housing, const Triple& back, const Triple& front) const {
    const CValues& held = m_block != nullptr ? m_block->values : Zero();
    return held.housing == housing && held.back[0] == back[0] && held.back[1] == back[1] &&
           held.back[2] == back[2] && held.front[0] == front[0] && held.front[1] == front[1] &&
           held.front[2] == front[2];
  }
  // All zero, without a block.
  bool IsZero() const { return m_block == nullptr; }

 private:
  struct CValues {
    std::int32_t housing = 0;
    Triple back{};
    Triple front{};
    bool operator==(const CValues&) const = default;
  };
  struct CBlock {
    std::atomic<std::uint32_t> holders;
    CValues values;
  };

  // Asked for every element read: compared word by word, with no call to compare bytes.
  static const CValues& Zero() {
    static constexpr CValues kZero{};
    return kZero;
  }
  static const Triple& Zeros() { return Zero().back; }
  CValues Values() const { return m_block != nullptr ? m_block->values : CValues(); }
  // In the element's own block, made when it shares one; none for all zeros.
  void Store(const CValues& values) {
    if (values == CValues()) {
      Release();
      m_block = nullptr;
    } else if (m_block != nullptr && m_block->holders.load(std::memory_order_acquire) == 1) {
      m_block->values = values;
    } else {
      Release();
      m_block = new CBlock{{1}, values};
    }
  }
  void Hold() {
    if (m_block != nullptr) m_block->holders.fetch_add(1, std::memory_order_relaxed);
  }
  void Release() {
    if (m_block != nullptr && m_block->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
      delete m_block;
  }

  CBlock* m_block = nullptr;
};
