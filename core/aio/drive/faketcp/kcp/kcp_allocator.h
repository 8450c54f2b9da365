// The memory functions behind every allocation of the KCP core, replaceable
// as a pair (ikcp_allocator) so that the engine can put them on its own heap.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_KCP_ALLOCATOR_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_KCP_ALLOCATOR_H_

#include <cstddef>
#include <new>

namespace kcp {

// Allocates `n` bytes with the installed function; throws std::bad_alloc
// when it returns null.
void* Allocate(size_t n);
void Free(void* p);
// Null functions restore malloc and free.
void SetAllocator(void* (*new_malloc)(size_t), void (*new_free)(void*));

// A stateless standard allocator over Allocate and Free.
template <typename T>
struct KcpAllocator {
  using value_type = T;

  KcpAllocator() = default;
  template <typename U>
  KcpAllocator(const KcpAllocator<U>&) {}

  T* allocate(size_t n) {
    if (n > static_cast<size_t>(-1) / sizeof(T))
      throw std::bad_alloc();
    return static_cast<T*>(Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, size_t) { Free(p); }

  template <typename U>
  bool operator==(const KcpAllocator<U>&) const {
    return true;
  }
};

}  // namespace kcp

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_KCP_ALLOCATOR_H_
