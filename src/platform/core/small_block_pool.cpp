/*
 * Carves blocks from chunks by moving cursor_ towards end_, and links the chunks through their
 * first bytes so the destructor can free them all.
 */
#include "platform/core/small_block_pool.h"

#include <cstring>

namespace gs {

namespace {
constexpr std::align_val_t kChunkAlignment{SmallBlockPool::kGranule};
}

SmallBlockPool::~SmallBlockPool() {
  while (lastChunk_) {
    char* previous;
    // The link is read before the chunk holding it is freed.
    std::memcpy(&previous, lastChunk_, sizeof previous);
    ::operator delete(lastChunk_, kChunkAlignment);
    lastChunk_ = previous;
  }
}

void* SmallBlockPool::AllocateNew(size_t bytes) {
  if (bytes > kLargest) return ::operator new(bytes);
  // Rounds up to whole granules: 20 bytes is class 1, so 32.
  const size_t size = (ClassOf(bytes) + 1) * kGranule;
  // Both pointers start null, so the first request also takes a chunk.
  if (static_cast<size_t>(end_ - cursor_) < size) {
    // What is left of the old chunk is too small for this class: it stays unused.
    char* chunk = static_cast<char*>(::operator new(kChunk, kChunkAlignment));
    std::memcpy(chunk, &lastChunk_, sizeof lastChunk_);
    lastChunk_ = chunk;
    cursor_ = chunk + kGranule;
    end_ = chunk + kChunk;
  }
  void* p = cursor_;
  cursor_ += size;
  return p;
}

void SmallBlockPool::FreeLarge(void* p) noexcept { ::operator delete(p); }

#if !defined(GS_SMALL_BLOCKS_FROM_HEAP)
SmallBlockPool& small_blocks::MakeThreadPool() {
  t_pool = new SmallBlockPool;
  return *t_pool;
}
#endif

}  // namespace gs
