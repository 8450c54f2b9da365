/*
 * Owns one mmap view per object and unmaps it on destruction or when another mapping is assigned
 * over it. Moves leave the source with a null pointer, the mark of an invalid mapping that Unmap
 * tests. The read-only and writable classes add no state and differ in the pointer type they take
 * and give out.
 */
#include "core/jbase/memory/shared_memory_mapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <utility>

namespace base {
namespace overrides {

SharedMemoryMapping::SharedMemoryMapping() = default;

SharedMemoryMapping::SharedMemoryMapping(void* memory,
                                         size_t size,
                                         size_t mapped_size,
                                         const UnguessableToken& guid)
    : memory_(memory), size_(size), mapped_size_(mapped_size), guid_(guid) {}

// Only the pointer is cleared in the source, so its size() and mapped_size() still give the old
// values.
SharedMemoryMapping::SharedMemoryMapping(SharedMemoryMapping&& other) noexcept
    : memory_(std::exchange(other.memory_, nullptr)),
      size_(other.size_),
      mapped_size_(other.mapped_size_),
      guid_(other.guid_) {}

SharedMemoryMapping& SharedMemoryMapping::operator=(
    SharedMemoryMapping&& other) noexcept {
  if (this != &other) {
    // Has to run before the fields are overwritten, since Unmap computes the view's start and
    // length from them.
    Unmap();
    memory_ = std::exchange(other.memory_, nullptr);
    size_ = other.size_;
    mapped_size_ = other.mapped_size_;
    guid_ = other.guid_;
  }
  return *this;
}

SharedMemoryMapping::~SharedMemoryMapping() {
  Unmap();
}

void SharedMemoryMapping::Unmap() {
  if (!memory_)
    return;
  // The view may start below `memory_` (an offset inside a page); it ends
  // `mapped_size_` bytes after it, on a page boundary.
  static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, a `memory_` 4093 bytes into a page and a `mapped_size_` of 4099 lead
  // back to the page start and a length of 8192.
  const uintptr_t address = reinterpret_cast<uintptr_t>(memory_);
  const uintptr_t start = address & ~(page - 1);
  munmap(reinterpret_cast<void*>(start), address - start + mapped_size_);
  memory_ = nullptr;
}

ReadOnlySharedMemoryMapping::ReadOnlySharedMemoryMapping() = default;
ReadOnlySharedMemoryMapping::ReadOnlySharedMemoryMapping(
    ReadOnlySharedMemoryMapping&&) noexcept = default;
ReadOnlySharedMemoryMapping& ReadOnlySharedMemoryMapping::operator=(
    ReadOnlySharedMemoryMapping&&) noexcept = default;
// The base stores a plain pointer, so const is cast away here; memory() puts it back.
ReadOnlySharedMemoryMapping::ReadOnlySharedMemoryMapping(
    const void* memory,
    size_t size,
    size_t mapped_size,
    const UnguessableToken& guid)
    : SharedMemoryMapping(const_cast<void*>(memory), size, mapped_size, guid) {}

WritableSharedMemoryMapping::WritableSharedMemoryMapping() = default;
WritableSharedMemoryMapping::WritableSharedMemoryMapping(
    WritableSharedMemoryMapping&&) noexcept = default;
WritableSharedMemoryMapping& WritableSharedMemoryMapping::operator=(
    WritableSharedMemoryMapping&&) noexcept = default;
WritableSharedMemoryMapping::WritableSharedMemoryMapping(
    void* memory,
    size_t size,
    size_t mapped_size,
    const UnguessableToken& guid)
    : SharedMemoryMapping(memory, size, mapped_size, guid) {}

}  // namespace overrides
}  // namespace base
