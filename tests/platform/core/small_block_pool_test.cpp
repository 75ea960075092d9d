// The pool behind objects and components: blocks never overlap, whatever
// their sizes and however many chunks they take, and a freed block is handed
// out again for its own size class only.
#include "platform/core/small_block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace gs {
namespace {

struct Block {
  unsigned char* p;
  size_t size;
};

TEST(SmallBlockPool, BlocksLiveApartAlignedAcrossChunksAndSizes) {
  SmallBlockPool pool;
  std::vector<Block> blocks;
  // Sizes 1 to 600 over and over: every class, requests for the heap, and
  // several chunks' worth of memory.
  for (size_t i = 0; i < 3000; ++i) {
    const size_t size = 1 + (i * 37) % 600;
    auto* p = static_cast<unsigned char*>(pool.Allocate(size));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % SmallBlockPool::kGranule, 0u) << "size " << size;
    std::memset(p, static_cast<int>(i % 251), size);
    blocks.push_back({p, size});
  }
  for (size_t i = 0; i < blocks.size(); ++i)
    for (size_t k = 0; k < blocks[i].size; ++k)
      ASSERT_EQ(blocks[i].p[k], i % 251) << "block " << i << " was written over at byte " << k;
  for (const Block& b : blocks) pool.Free(b.p, b.size);
}

TEST(SmallBlockPool, AFreedBlockServesTheNextRequestOfItsClassOnly) {
  SmallBlockPool pool;
  void* a = pool.Allocate(40);  // the class of 33 to 48 bytes
  void* other = pool.Allocate(100);
  pool.Free(a, 40);
  void* b = pool.Allocate(20);
  EXPECT_NE(b, a) << "a block of another class";
  void* c = pool.Allocate(48);
  EXPECT_EQ(c, a) << "the freed block of its class";
  void* big = pool.Allocate(SmallBlockPool::kLargest + 1);
  pool.Free(big, SmallBlockPool::kLargest + 1);
  for (auto [p, size] : {std::pair{other, 100}, {b, 20}, {c, 48}}) pool.Free(p, static_cast<size_t>(size));
}

}  // namespace
}  // namespace gs
