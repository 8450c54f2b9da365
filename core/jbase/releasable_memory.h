// A data pointer with an optional one-shot closure that the holder runs when
// it is done with the bytes: what every WrappedMemory hands out.
#ifndef CORE_JBASE_RELEASABLE_MEMORY_H_
#define CORE_JBASE_RELEASABLE_MEMORY_H_

#include <cstdint>

#include "base/callback.h"

namespace base {

// Moved, not copied. The release closure runs once, on the thread that
// destroys (or overwrites by move assignment) the holder.
class ReleasableMemory {
 public:
  ReleasableMemory() = default;
  explicit ReleasableMemory(const uint8_t* data) : data_(data) {}
  ReleasableMemory(const uint8_t* data, OnceClosure release)
      : data_(data), release_(std::move(release)) {}
  ReleasableMemory(ReleasableMemory&& other) noexcept
      : data_(other.data_), release_(std::move(other.release_)) {
    other.data_ = nullptr;
  }
  ReleasableMemory& operator=(ReleasableMemory&& other) noexcept {
    if (this != &other) {
      RunRelease();
      data_ = other.data_;
      release_ = std::move(other.release_);
      other.data_ = nullptr;
    }
    return *this;
  }
  ReleasableMemory(const ReleasableMemory&) = delete;
  ReleasableMemory& operator=(const ReleasableMemory&) = delete;
  ~ReleasableMemory() { RunRelease(); }

  const uint8_t* data() const { return data_; }

  // Replaces an earlier closure without running it.
  void set_release(OnceClosure release) { release_ = std::move(release); }

  // Hands the closure out, leaving none to run here.
  OnceClosure TakeRelease() { return std::move(release_); }

 private:
  void RunRelease() {
    if (release_)
      std::move(release_).Run();
  }

  const uint8_t* data_ = nullptr;
  OnceClosure release_;
};

}  // namespace base

#endif  // CORE_JBASE_RELEASABLE_MEMORY_H_
