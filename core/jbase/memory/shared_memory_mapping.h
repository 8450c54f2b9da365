// A view of a shared-memory region mapped into the address space; unmaps
// itself on destruction. Move-only. The view keeps the section alive, so a
// mapping stays valid after its region is gone.
#ifndef CORE_JBASE_MEMORY_SHARED_MEMORY_MAPPING_H_
#define CORE_JBASE_MEMORY_SHARED_MEMORY_MAPPING_H_

#include <cstddef>

#include "base/unguessable_token.h"

namespace base {
namespace overrides {

class SharedMemoryMapping {
 public:
  // An invalid mapping.
  SharedMemoryMapping();
  SharedMemoryMapping(SharedMemoryMapping&& other) noexcept;
  // Unmaps the current view first.
  SharedMemoryMapping& operator=(SharedMemoryMapping&& other) noexcept;
  SharedMemoryMapping(const SharedMemoryMapping&) = delete;
  SharedMemoryMapping& operator=(const SharedMemoryMapping&) = delete;
  virtual ~SharedMemoryMapping();

  bool IsValid() const { return memory_ != nullptr; }
  // The number of bytes asked for.
  size_t size() const { return size_; }
  // The usable length of the whole view, at least size().
  size_t mapped_size() const { return mapped_size_; }
  const UnguessableToken& guid() const { return guid_; }

 protected:
  SharedMemoryMapping(void* memory,
                      size_t size,
                      size_t mapped_size,
                      const UnguessableToken& guid);
  void* raw_memory_ptr() const { return memory_; }

 private:
  void Unmap();

  void* memory_ = nullptr;
  size_t size_ = 0;
  size_t mapped_size_ = 0;
  UnguessableToken guid_;
};

class ReadOnlySharedMemoryMapping : public SharedMemoryMapping {
 public:
  ReadOnlySharedMemoryMapping();
  ReadOnlySharedMemoryMapping(ReadOnlySharedMemoryMapping&&) noexcept;
  ReadOnlySharedMemoryMapping& operator=(
      ReadOnlySharedMemoryMapping&&) noexcept;
  ReadOnlySharedMemoryMapping(const void* memory,
                              size_t size,
                              size_t mapped_size,
                              const UnguessableToken& guid);

  const void* memory() const { return raw_memory_ptr(); }
  template <typename T>
  const T* GetMemoryAs() const {
    return static_cast<const T*>(memory());
  }
};

class WritableSharedMemoryMapping : public SharedMemoryMapping {
 public:
  WritableSharedMemoryMapping();
  WritableSharedMemoryMapping(WritableSharedMemoryMapping&&) noexcept;
  WritableSharedMemoryMapping& operator=(
      WritableSharedMemoryMapping&&) noexcept;
  WritableSharedMemoryMapping(void* memory,
                              size_t size,
                              size_t mapped_size,
                              const UnguessableToken& guid);

  void* memory() const { return raw_memory_ptr(); }
  template <typename T>
  T* GetMemoryAs() const {
    return static_cast<T*>(memory());
  }
};

}  // namespace overrides
}  // namespace base

#endif  // CORE_JBASE_MEMORY_SHARED_MEMORY_MAPPING_H_
