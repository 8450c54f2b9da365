#include "core/aio/drive/faketcp/kcp/kcp_allocator.h"

#include <atomic>
#include <cstdlib>

namespace kcp {
namespace {

std::atomic<void* (*)(size_t)> g_malloc{nullptr};
std::atomic<void (*)(void*)> g_free{nullptr};

}  // namespace

void* Allocate(size_t n) {
  auto* fn = g_malloc.load(std::memory_order_acquire);
  void* p = fn ? fn(n ? n : 1) : std::malloc(n ? n : 1);
  if (!p)
    throw std::bad_alloc();
  return p;
}

void Free(void* p) {
  if (!p)
    return;
  auto* fn = g_free.load(std::memory_order_acquire);
  if (fn)
    fn(p);
  else
    std::free(p);
}

void SetAllocator(void* (*new_malloc)(size_t), void (*new_free)(void*)) {
  // Both or neither: a custom malloc paired with the standard free would
  // release memory on the wrong heap.
  if (!new_malloc || !new_free) {
    new_malloc = nullptr;
    new_free = nullptr;
  }
  g_malloc.store(new_malloc, std::memory_order_release);
  g_free.store(new_free, std::memory_order_release);
}

}  // namespace kcp
