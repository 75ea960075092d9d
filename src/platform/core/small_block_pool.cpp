#include "platform/core/small_block_pool.h"

#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define GS_SMALL_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GS_SMALL_BLOCKS_FROM_HEAP 1
#endif
#endif

namespace gs {

namespace {
constexpr std::align_val_t kChunkAlignment{SmallBlockPool::kGranule};
}

SmallBlockPool::~SmallBlockPool() {
  while (lastChunk_) {
    char* previous;
    std::memcpy(&previous, lastChunk_, sizeof previous);
    ::operator delete(lastChunk_, kChunkAlignment);
    lastChunk_ = previous;
  }
}

void* SmallBlockPool::Allocate(size_t bytes) {
  if (bytes > kLargest) return ::operator new(bytes);
  const size_t c = ClassOf(bytes);
  if (FreeBlock* b = free_[c]) {
    free_[c] = b->next;
    return b;
  }
  const size_t size = (c + 1) * kGranule;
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

void SmallBlockPool::Free(void* p, size_t bytes) noexcept {
  if (!p) return;
  if (bytes > kLargest) return ::operator delete(p);
  auto* b = static_cast<FreeBlock*>(p);
  const size_t c = ClassOf(bytes);
  b->next = free_[c];
  free_[c] = b;
}

namespace small_blocks {

#if defined(GS_SMALL_BLOCKS_FROM_HEAP)

void* Allocate(size_t bytes) { return ::operator new(bytes); }
void Free(void* p, size_t) noexcept { ::operator delete(p); }

#else

namespace {
// Made once per thread and never destroyed: no block outlives it.
thread_local SmallBlockPool* t_pool = nullptr;
SmallBlockPool& Pool() {
  if (!t_pool) t_pool = new SmallBlockPool;
  return *t_pool;
}
}  // namespace

void* Allocate(size_t bytes) { return Pool().Allocate(bytes); }
void Free(void* p, size_t bytes) noexcept { Pool().Free(p, bytes); }

#endif

}  // namespace small_blocks
}  // namespace gs
