#include "platform/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

namespace tvr::platform {
namespace {

// Each test uses a size of its own, so that it starts with a pool no other test touched.
template <std::size_t Size>
std::vector<std::uint64_t*> TakeBlocks(std::size_t count, std::uint64_t mark) {
  std::vector<std::uint64_t*> blocks;
  for (std::size_t i = 0; i < count; ++i) {
    auto* block = static_cast<std::uint64_t*>(CBlockPool<Size>::Allocate());
    for (std::size_t word = 0; word < Size / 8; ++word) block[word] = mark + i;
    blocks.push_back(block);
  }
  return blocks;
}

template <std::size_t Size>
void ExpectMarks(const std::vector<std::uint64_t*>& blocks, std::uint64_t mark) {
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    for (std::size_t word = 0; word < Size / 8; ++word)
      ASSERT_EQ(blocks[i][word], mark + i) << "block " << i << " overlaps another";
  }
}

// Blocks freed are taken again: a document made and dropped over and over holds no more
// than one of its own, and no block is given twice while in use.
TEST(BlockPoolTest, FreedBlocksAreTakenAgainAndNoneIsGivenTwice) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "blocks come from the heap under AddressSanitizer";
#endif
  constexpr std::size_t kSize = 40;
  std::set<std::uint64_t*> seen;
  for (int round = 0; round < 50; ++round) {
    const auto blocks = TakeBlocks<kSize>(1000, 7 + round);
    ExpectMarks<kSize>(blocks, 7 + round);
    EXPECT_EQ(std::set<std::uint64_t*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (std::uint64_t* block : blocks) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(void*), 0u);
      seen.insert(block);
    }
    for (std::uint64_t* block : blocks) CBlockPool<kSize>::Free(block);
  }
  // A round's blocks and at most the rest of the slab the thread was cutting.
  EXPECT_LE(seen.size(), 2000u);
}

// Threads that read a document take blocks at once, and blocks freed on one thread serve
// another: every thread's blocks keep what it wrote, and the second round takes no more
// memory than the first gave back, but for the slabs the threads were cutting.
TEST(BlockPoolTest, ThreadsTakeDistinctBlocksAndReuseThoseFreedElsewhere) {
  constexpr std::size_t kSize = 24;
  constexpr std::size_t kThreads = 8;
  constexpr std::size_t kBlocks = 5000;
  std::vector<std::vector<std::uint64_t*>> taken(kThreads);
  auto round = [&](std::uint64_t base) {
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        taken[t] = TakeBlocks<kSize>(kBlocks, base + t * kBlocks);
        ExpectMarks<kSize>(taken[t], base + t * kBlocks);
      });
    }
    for (std::thread& thread : threads) thread.join();
    std::set<std::uint64_t*> all;
    for (const auto& blocks : taken) all.insert(blocks.begin(), blocks.end());
    EXPECT_EQ(all.size(), kThreads * kBlocks);
    return all;
  };
  const std::set<std::uint64_t*> first = round(1);
  // Freed on this thread, after the threads that took them ended.
  for (const auto& blocks : taken)
    for (std::uint64_t* block : blocks) CBlockPool<kSize>::Free(block);
  const std::set<std::uint64_t*> second = round(1000000);
#if !defined(__SANITIZE_ADDRESS__)
  std::size_t fresh = 0;
  for (std::uint64_t* block : second) fresh += first.count(block) == 0 ? 1 : 0;
  EXPECT_LE(fresh, kThreads * 8192 / kSize + 128);
#endif
  for (const auto& blocks : taken)
    for (std::uint64_t* block : blocks) CBlockPool<kSize>::Free(block);
}

struct CPooled : CPooledBlocks<CPooled> {
  virtual ~CPooled() = default;
  std::uint64_t value = 1;
  std::uint64_t other = 0;
};
struct CLarger final : CPooled {
  std::uint64_t more[4] = {2, 3, 4, 5};
};

// A class derived from a pooled one, of another size, is made and deleted through its
// base as any heap object.
TEST(BlockPoolTest, ADerivedClassOfAnotherSizeComesFromTheHeap) {
  std::vector<CPooled*> objects;
  for (int i = 0; i < 100; ++i) objects.push_back(i % 2 == 0 ? new CPooled : new CLarger);
  for (CPooled* object : objects) {
    EXPECT_EQ(object->value, 1u);
    if (auto* larger = dynamic_cast<CLarger*>(object)) {
      EXPECT_EQ(larger->more[3], 5u);
    }
  }
  for (CPooled* object : objects) delete object;
}

}  // namespace
}  // namespace tvr::platform
