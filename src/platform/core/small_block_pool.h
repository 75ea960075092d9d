#pragma once
// Memory for the many small things a scene is made of: objects, their
// components and their lists of children and components. A level builds
// thousands of them and a reload frees them all at once, so they come from
// per-thread free lists in size classes of 16 bytes, carved from 64 KiB
// chunks, instead of one heap call each; a freed block waits on its list for
// the next spawn. A thread's pool is never destroyed (its blocks may outlive
// the thread's own objects); a pool of one's own frees its chunks with it.
//
// Builds with AddressSanitizer use the plain heap, so that it still sees
// every block's life (a dangling pointer into a freed object is caught).
#include <cstddef>
#include <new>

namespace gs {

class SmallBlockPool {
 public:
  static constexpr size_t kGranule = 16;   // also the alignment of every block
  static constexpr size_t kLargest = 512;  // larger requests go to the heap
  static constexpr size_t kChunk = 64 * 1024;

  SmallBlockPool() = default;
  ~SmallBlockPool();
  SmallBlockPool(const SmallBlockPool&) = delete;
  SmallBlockPool& operator=(const SmallBlockPool&) = delete;

  // A block on its class's list is handed out here; the rest takes a call.
  void* Allocate(size_t bytes) {
    if (bytes <= kLargest) {
      FreeBlock*& head = free_[ClassOf(bytes)];
      if (FreeBlock* b = head) {
        head = b->next;
        return b;
      }
    }
    return AllocateNew(bytes);
  }
  void Free(void* p, size_t bytes) noexcept {
    if (!p) return;
    if (bytes > kLargest) return FreeLarge(p);
    FreeBlock*& head = free_[ClassOf(bytes)];
    head = new (p) FreeBlock{head};
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr size_t kClasses = kLargest / kGranule;
  static size_t ClassOf(size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / kGranule; }
  void* AllocateNew(size_t bytes);
  static void FreeLarge(void* p) noexcept;

  FreeBlock* free_[kClasses] = {};
  char* cursor_ = nullptr;
  char* end_ = nullptr;
  char* lastChunk_ = nullptr;  // each chunk's first granule points to the chunk before it
};

namespace small_blocks {

#if defined(__SANITIZE_ADDRESS__)
#define GS_SMALL_BLOCKS_FROM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GS_SMALL_BLOCKS_FROM_HEAP 1
#endif
#endif

// From this thread's pool (or the heap, with AddressSanitizer).
#if defined(GS_SMALL_BLOCKS_FROM_HEAP)
inline void* Allocate(size_t bytes) { return ::operator new(bytes); }
inline void Free(void* p, size_t) noexcept { ::operator delete(p); }
#else
SmallBlockPool& MakeThreadPool();
// Made once per thread and never destroyed: no block outlives it.
inline thread_local SmallBlockPool* t_pool = nullptr;
inline void* Allocate(size_t bytes) { return (t_pool ? *t_pool : MakeThreadPool()).Allocate(bytes); }
inline void Free(void* p, size_t bytes) noexcept { (t_pool ? *t_pool : MakeThreadPool()).Free(p, bytes); }
#endif

// A standard allocator over the blocks, for the lists an object keeps.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT: converts like std::allocator
  T* allocate(size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace small_blocks
}  // namespace gs
