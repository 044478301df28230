#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/bulk_allocator.h"

// The storage of many small lists of one owner (a display list's depth edges), in arrays of
// 2, 4, 8 ... values cut one after the other from large blocks, an array a list outgrows
// kept for the next list of its size. A scene made anew grows hundreds of thousands of
// such lists on the one thread that links its order: each array taken from the heap cost
// it a search of the heap, and the heap's fresh pages a fault each, where the blocks come
// in pages of 2 MiB. The arrays are given back to the system only with the store.
template <class T>
class CSmallListStore {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);
  // A free array holds the address of the next free one of its size.
  static_assert(2 * sizeof(T) >= sizeof(void*));

 public:
  CSmallListStore() = default;
  CSmallListStore(const CSmallListStore&) = delete;
  CSmallListStore& operator=(const CSmallListStore&) = delete;
  CSmallListStore(CSmallListStore&& other) noexcept { Swap(other); }
  CSmallListStore& operator=(CSmallListStore&& other) noexcept {
    CSmallListStore gone(std::move(*this));
    Swap(other);
    return *this;
  }
  ~CSmallListStore() {
    for (const CBlock& block : m_blocks) tvr::platform::FreeBulk(block.bytes, block.size);
  }
  void Swap(CSmallListStore& other) noexcept {
    std::swap(m_blocks, other.m_blocks);
    std::swap(m_next, other.m_next);
    std::swap(m_left, other.m_left);
    std::swap(m_lastSize, other.m_lastSize);
    std::swap(m_free, other.m_free);
  }

  // An array of that many values (a power of two, at least 2), its values unset.
  T* Take(std::uint32_t capacity) {
    void*& free = m_free[SizeClass(capacity)];
    if (free != nullptr) {
      void* const taken = free;
      std::memcpy(&free, taken, sizeof free);
      return static_cast<T*>(taken);
    }
    const std::size_t bytes = std::size_t{capacity} * sizeof(T);
    // An array of thousands (a box met by a whole stack) takes a block of its own.
    if (bytes > kLargestBlock / 4) return reinterpret_cast<T*>(OwnBlock(bytes));
    if (bytes > m_left) NewBlock();
    T* const values = reinterpret_cast<T*>(m_next);
    m_next += bytes;
    m_left -= bytes;
    return values;
  }
  // An array taken with that capacity, no longer used.
  void Give(T* values, std::uint32_t capacity) {
    void*& free = m_free[SizeClass(capacity)];
    std::memcpy(values, &free, sizeof free);
    free = values;
  }

 private:
  // Blocks double up to this size, in which pages of 2 MiB pay: a small scene keeps little.
  static constexpr std::size_t kFirstBlock = std::size_t{16} << 10;
  static constexpr std::size_t kLargestBlock = std::size_t{4} << 20;
  struct CBlock {
    std::byte* bytes = nullptr;
    std::size_t size = 0;
  };
  static std::size_t SizeClass(std::uint32_t capacity) {
    return static_cast<std::size_t>(std::countr_zero(capacity));
  }
  std::byte* OwnBlock(std::size_t size) {
    m_blocks.reserve(m_blocks.size() + 1);
    auto* bytes = static_cast<std::byte*>(tvr::platform::AllocateBulk(size));
    m_blocks.push_back({bytes, size});
    return bytes;
  }
  void NewBlock() {
    // What was left of the last block is not used again: less than an array.
    m_lastSize = m_lastSize == 0 ? kFirstBlock : std::min(2 * m_lastSize, kLargestBlock);
    m_next = OwnBlock(m_lastSize);
    m_left = m_lastSize;
  }

  std::vector<CBlock> m_blocks;
  std::byte* m_next = nullptr;
  std::size_t m_left = 0;
  std::size_t m_lastSize = 0;  // of the blocks cut into arrays
  std::array<void*, 32> m_free{};
};
