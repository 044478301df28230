#pragma once

#include <cstddef>
#include <mutex>
#include <new>

namespace tvr::platform {

// Blocks of one size for small objects a document holds by the tens of thousands (the text
// cells of its bills), for their class operators new and delete. The heap puts a header of
// 8 bytes before each block it gives out: carved side by side out of slabs, the blocks
// carry none, and the blocks a thread makes one after the other stand together.
//
// Blocks freed are taken again in no particular order: objects that are walked through
// often, in the order they were made, are better left to the heap, which hands a document
// read anew memory that lies in that order.
//
// Each thread takes blocks from a stock of its own, filled from the pool's freed blocks or
// from a new slab, and keeps the blocks it frees for its next ones, giving the pool those
// it has too many of: the threads that read a document do not wait for each other, nor for
// the one that drops a document. The slabs stay for the program's life, as the heap would
// mostly keep them too. A block is at least three pointers wide.
//
// Built with AddressSanitizer, the blocks come from the heap, which watches their use.
template <std::size_t Size>
class CBlockPool {
  static_assert(Size >= 3 * sizeof(void*) && Size % alignof(void*) == 0);

 public:
  static void* Allocate() {
#if defined(__SANITIZE_ADDRESS__)
    return ::operator new(Size);
#else
    CStock& stock = t_stock;
    if (stock.freed == nullptr && stock.next == stock.end) stock.Refill();
    if (CFreed* freed = stock.freed) {
      stock.freed = freed->next;
      --stock.freedCount;
      // Freed blocks stand anywhere, long unused: the next one is asked for now, so that
      // taking it does not wait for memory.
      if (stock.freed != nullptr) __builtin_prefetch(stock.freed);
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
    CStock& stock = t_stock;
    stock.freed = new (block) CFreed{stock.freed, nullptr, 0};
    if (++stock.freedCount == 2 * kBatch) stock.GiveBack();
#endif
  }

 private:
  // A freed block; the first of a batch handed to the pool also links the next batch.
  struct CFreed {
    CFreed* next;
    CFreed* nextBatch;
    std::size_t batchSize;
  };
  // A slab holds this many blocks: a few kilobytes, so that a thread's last slab, partly
  // used, wastes little.
  static constexpr std::size_t kSlabBlocks = 8192 / Size > 16 ? 8192 / Size : 16;
  // Freed blocks go between a thread and the pool in batches, each handed over whole: a
  // document dropped frees its blocks by the tens of thousands, which would each take the
  // lock, and a batch taken block by block would wait for each in turn.
  static constexpr std::size_t kBatch = 64;

  struct CShared {
    std::mutex mutex;
    CFreed* batches = nullptr;
  };
  // Never destroyed: a thread may give its stock back after the program's statics are gone.
  static CShared& Shared() {
    static CShared* shared = new CShared;
    return *shared;
  }

  struct CStock {
    CFreed* freed = nullptr;
    std::size_t freedCount = 0;
    std::byte* next = nullptr;
    std::byte* end = nullptr;

    CStock() = default;
    CStock(const CStock&) = delete;
    CStock& operator=(const CStock&) = delete;
    // A thread that ends gives its blocks back, the rest of its slab among them.
    ~CStock() {
      for (; next != end; next += Size) {
        freed = new (next) CFreed{freed, nullptr, 0};
        ++freedCount;
      }
      Hand(freed, freedCount);
    }

    // The older half of the thread's freed blocks, freed longest ago, goes to the pool.
    void GiveBack() noexcept {
      CFreed* last = freed;
      for (std::size_t kept = 1; kept < freedCount - kBatch; ++kept) last = last->next;
      CFreed* const batch = last->next;
      last->next = nullptr;
      freedCount -= kBatch;
      Hand(batch, kBatch);
    }

    static void Hand(CFreed* batch, std::size_t count) noexcept {
      if (batch == nullptr) return;
      batch->batchSize = count;
      CShared& shared = Shared();
      const std::lock_guard lock(shared.mutex);
      batch->nextBatch = shared.batches;
      shared.batches = batch;
    }

    // A batch of freed blocks when the pool has one, a new slab otherwise.
    void Refill() {
      {
        CShared& shared = Shared();
        const std::lock_guard lock(shared.mutex);
        if (CFreed* const batch = shared.batches) {
          shared.batches = batch->nextBatch;
          freed = batch;
          freedCount = batch->batchSize;
          return;
        }
      }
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
