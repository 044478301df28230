#pragma once

#include <cstddef>
#include <mutex>
#include <new>

namespace tvr::platform {

// Blocks of one size for the objects a document holds by the tens of thousands (its
// elements and their boxes), for their class operators new and delete. The heap puts a
// header of 8 bytes before each block it gives out, and a document of 80,000 elements has
// as many boxes: carved side by side out of slabs, the blocks carry none, and the blocks a
// thread makes one after the other stand together.
//
// Each thread takes blocks from a stock of its own, filled from the pool's freed blocks or
// from a new slab, so that the threads that read a document do not wait for each other. A
// freed block goes back to the pool for the next one; the slabs stay for the program's
// life, as the heap would mostly keep them too.
//
// Built with AddressSanitizer, the blocks come from the heap, which watches their use.
template <std::size_t Size>
class CBlockPool {
  static_assert(Size >= sizeof(void*) && Size % alignof(void*) == 0);

 public:
  static void* Allocate() {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(Size);
#else
    CStock& stock = t_stock;
    if (stock.freed == nullptr && stock.next == stock.end) stock.Refill();
    if (CFreed* freed = stock.freed) {
      stock.freed = freed->next;
      return freed;
    }
    void* block = stock.next;
    stock.next += Size;
    return block;
#endif
  }

  static void Free(void* block) noexcept {
    if (block == nullptr) return;
#if defined(__SANITIZE_ADDRESS__)
    ::operator delete(block);
#else
    CShared& shared = Shared();
    const std::lock_guard lock(shared.mutex);
    shared.freed = new (block) CFreed{shared.freed};
#endif
  }

 private:
  struct CFreed {
    CFreed* next;
  };
  // A slab holds this many blocks: a few kilobytes, so that a thread's last slab, partly
  // used, wastes little.
  static constexpr std::size_t kSlabBlocks = 8192 / Size > 16 ? 8192 / Size : 16;
  // Freed blocks a thread takes at once.
  static constexpr std::size_t kTakenAtOnce = 64;

  struct CShared {
    std::mutex mutex;
    CFreed* freed = nullptr;
  };
  // Never destroyed: a thread may give its stock back after the program's statics are gone.
  static CShared& Shared() {
    static CShared* shared = new CShared;
    return *shared;
  }

  struct CStock {
    CFreed* freed = nullptr;
    std::byte* next = nullptr;
    std::byte* end = nullptr;

    CStock() = default;
    CStock(const CStock&) = delete;
    CStock& operator=(const CStock&) = delete;
    // A thread that ends gives its blocks back, the rest of its slab among them.
    ~CStock() {
      CShared& shared = Shared();
      const std::lock_guard lock(shared.mutex);
      for (; next != end; next += Size) shared.freed = new (next) CFreed{shared.freed};
      while (freed != nullptr) {
        CFreed* const block = freed;
        freed = block->next;
        shared.freed = new (block) CFreed{shared.freed};
      }
    }

    // Freed blocks when the pool has any, a new slab otherwise.
    void Refill() {
      {
        CShared& shared = Shared();
        const std::lock_guard lock(shared.mutex);
        for (std::size_t taken = 0; taken < kTakenAtOnce && shared.freed != nullptr; ++taken) {
          CFreed* const block = shared.freed;
          shared.freed = block->next;
          block->next = freed;
          freed = block;
        }
      }
      if (freed != nullptr) return;
      next = static_cast<std::byte*>(::operator new(kSlabBlocks* Size));
      end = next + kSlabBlocks * Size;
    }
  };
  static inline thread_local CStock t_stock;
};

// The class operators new and delete of T, whose objects come from the pool of their size;
// a class derived from T, of another size, comes from the heap.
template <class T>
struct CPooledBlocks {
  static void* operator new(std::size_t size) {
    static_assert(alignof(T) <= alignof(void*));
    return size == sizeof(T) ? CBlockPool<sizeof(T)>::Allocate() : ::operator new(size);
  }
  static void operator delete(void* block, std::size_t size) noexcept {
    if (size == sizeof(T)) CBlockPool<sizeof(T)>::Free(block);
    else ::operator delete(block);
  }
};

}  // namespace tvr::platform
