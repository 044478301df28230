#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// A list of plain values that holds its first value in place, in the room a vector's
// bookkeeping takes: a screen grid has hundreds of thousands of cells, most listing one
// box, and a heap block for each would cost more than the cell itself. Grows by doubling
// and keeps its storage when cleared, as a vector does.
template <class T>
class CSmallList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  CSmallList() noexcept {}
  CSmallList(const CSmallList&) = delete;
  CSmallList& operator=(const CSmallList&) = delete;
  CSmallList(CSmallList&& other) noexcept { TakeFrom(other); }
  CSmallList& operator=(CSmallList&& other) noexcept {
    if (this != &other) {
      Free();
      TakeFrom(other);
    }
    return *this;
  }
  ~CSmallList() { Free(); }

  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  T* begin() { return Data(); }
  T* end() { return Data() + m_size; }
  const T* begin() const { return Data(); }
  const T* end() const { return Data() + m_size; }
  T& operator[](std::size_t index) { return Data()[index]; }
  const T& operator[](std::size_t index) const { return Data()[index]; }
  T& back() { return Data()[m_size - 1]; }

  void push_back(const T& value) {
    if (m_size == m_capacity) Grow();
    Data()[m_size++] = value;
  }
  void pop_back() { --m_size; }
  void clear() { m_size = 0; }

 private:
  bool OnHeap() const { return m_capacity > 1; }
  T* Data() { return OnHeap() ? m_store.many : &m_store.one; }
  const T* Data() const { return OnHeap() ? m_store.many : &m_store.one; }
  void Grow() {
    const std::uint32_t capacity = m_capacity * 2;
    T* many = new T[capacity];
    std::copy(begin(), end(), many);
    Free();
    m_store.many = many;
    m_capacity = capacity;
  }
  void Free() {
    if (OnHeap()) delete[] m_store.many;
  }
  // Leaves the other list empty, in place.
  void TakeFrom(CSmallList& other) {
    if (other.OnHeap()) m_store.many = other.m_store.many;
    else m_store.one = other.m_store.one;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    other.m_store.one = T();
    other.m_size = 0;
    other.m_capacity = 1;
  }

  union Store {
    Store() : one() {}
    T one;
    T* many;
  } m_store;
  std::uint32_t m_size = 0;
  std::uint32_t m_capacity = 1;
};
