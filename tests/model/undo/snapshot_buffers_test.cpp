/*
 * Checks the pool that recycles snapshot byte buffers. Share wraps a buffer in a shared handle,
 * and when the last holder lets go the buffer returns to the pool, counted by Kept, up to the
 * limit given to the constructor. Take hands back a kept buffer with its memory, or an empty one
 * when none wait. The tests also cover release from another thread and after the pool is
 * destroyed.
 */
#include "model/undo/snapshot_buffers.h"

#include "platform/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

namespace {

using CBytes = CSnapshotBuffers::CBytes;

CBytes Filled(std::size_t size) { return CBytes(size, 0x5A); }

TEST(SnapshotBuffersTest, ABufferLetGoIsTakenAgainWithItsMemory) {
  CSnapshotBuffers buffers;
  CBytes bytes = Filled(1 << 16);
  const std::uint8_t* memory = bytes.data();
  CSnapshotBuffers::CShared shared = buffers.Share(std::move(bytes));
  CSnapshotBuffers::CShared other = shared;  // a second holder, as the writer is
  shared.reset();
  EXPECT_EQ(buffers.Kept(), 0u) << "given back while another holder reads it";
  // Only the last holder's release returns the buffer, so Kept moves from 0 to 1 here.
  other.reset();
  ASSERT_EQ(buffers.Kept(), 1u);
  CBytes taken = buffers.Take();
  EXPECT_EQ(taken.data(), memory) << "the memory of the buffer let go is not the one taken";
  EXPECT_GE(taken.capacity(), std::size_t{1} << 16);
  // Its old bytes are room to the writer: the snapshot written there is the new one alone.
  CArchiveWriter writer(std::move(taken));
  writer.WriteWord(0x1234);
  // WriteWord stores the low byte first, so 0x1234 gives 0x34 then 0x12, and none of the 0x5A
  // filler follows.
  EXPECT_EQ(writer.TakeBytes(), (CBytes{0x34, 0x12})) << "an older snapshot's bytes lead the next";
  EXPECT_EQ(buffers.Kept(), 0u);
  EXPECT_TRUE(buffers.Take().empty());
}

TEST(SnapshotBuffersTest, OnlyAFewBuffersWaitAndTheRestAreFreed) {
  const struct {
    const char* guards;
    std::size_t mostKept;
    int letGo;
    std::size_t kept;
  } rows[] = {
      {"every buffer kept would hold a snapshot's memory for good", 2, 5, 2},
      {"fewer let go than may wait", 3, 2, 2},
      {"none may wait", 0, 3, 0},
  };
  for (const auto& row : rows) {
    // The argument caps the waiting buffers: five let go under a cap of two leave two kept and
    // free the other three.
    CSnapshotBuffers buffers(row.mostKept);
    std::vector<CSnapshotBuffers::CShared> shared;
    for (int i = 0; i < row.letGo; ++i) shared.push_back(buffers.Share(Filled(100)));
    shared.clear();
    EXPECT_EQ(buffers.Kept(), row.kept) << row.guards;
  }
}

TEST(SnapshotBuffersTest, ABufferIsLetGoOnAnyThreadEvenAfterThePoolWent) {
  const struct {
    const char* guards;
    bool poolGoneFirst;
  } rows[] = {
      {"a writer thread gives its buffer back", false},
      {"a file still written when the history goes keeps its bytes", true},
  };
  for (const auto& row : rows) {
    auto buffers = std::make_unique<CSnapshotBuffers>();
    CSnapshotBuffers::CShared shared = buffers->Share(Filled(1000));
    if (row.poolGoneFirst) buffers.reset();
    std::size_t read = 0;
    // The handle is moved into the thread, so its last release happens there and not on the test's
    // thread.
    std::thread([&read, held = std::move(shared)]() mutable {
      read = static_cast<std::size_t>(std::count(held->begin(), held->end(), 0x5A));
      held.reset();
    }).join();
    EXPECT_EQ(read, 1000u) << row.guards;
    if (buffers) {
      EXPECT_EQ(buffers->Kept(), 1u) << row.guards;
    }
  }
}

}  // namespace
