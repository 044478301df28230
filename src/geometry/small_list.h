#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>

// A list of plain values that holds its first value in place, in the room a vector's
// bookkeeping takes: a screen grid has hundreds of thousands of cells, most listing one
// box, and a heap block for each would cost more than the cell itself. Grows by doubling
// and keeps its storage when cleared, as a vector does. The list is aligned as its values
// are, so that a list of values of 12 bytes takes 20 rather than 24.
template <class T>
class CSmallList {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  CSmallList() noexcept { new (m_store) T(); }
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
  // Room for that many values, as push_back would have grown the list to hold them (by
  // doubling), so that they then go in without a further allocation.
  void reserve(std::size_t count) {
    std::uint32_t capacity = m_capacity;
    while (capacity < count) capacity *= 2;
    if (capacity != m_capacity) GrowTo(capacity);
  }

 private:
  bool OnHeap() const { return m_capacity > 1; }
  T* Data() { return OnHeap() ? Many() : One(); }
  const T* Data() const { return OnHeap() ? Many() : One(); }
  T* One() { return reinterpret_cast<T*>(m_store); }
  const T* One() const { return reinterpret_cast<const T*>(m_store); }
  T* Many() const {
    T* many;
    std::memcpy(&many, m_store, sizeof many);
    return many;
  }
  void SetMany(T* many) { std::memcpy(m_store, &many, sizeof many); }
  void Grow() { GrowTo(m_capacity * 2); }
  void GrowTo(std::uint32_t capacity) {
    T* many = new T[capacity];
    std::copy(begin(), end(), many);
    Free();
    SetMany(many);
    m_capacity = capacity;
  }
  void Free() {
    if (OnHeap()) delete[] Many();
  }
  // Leaves the other list empty, in place.
  void TakeFrom(CSmallList& other) {
    std::memcpy(m_store, other.m_store, sizeof m_store);
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    *other.One() = T();
    other.m_size = 0;
    other.m_capacity = 1;
  }

  // The one value in place, or the address of the values on the heap.
  alignas(T) unsigned char m_store[std::max(sizeof(T), sizeof(T*))];
  std::uint32_t m_size = 0;
  std::uint32_t m_capacity = 1;
};
