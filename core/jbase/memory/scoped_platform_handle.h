// An owned file descriptor of a shared-memory section, closed on destruction.
#ifndef CORE_JBASE_MEMORY_SCOPED_PLATFORM_HANDLE_H_
#define CORE_JBASE_MEMORY_SCOPED_PLATFORM_HANDLE_H_

namespace base {
namespace overrides {
namespace subtle {

class ScopedPlatformHandle {
 public:
  ScopedPlatformHandle() = default;
  explicit ScopedPlatformHandle(int fd) : fd_(fd) {}
  ScopedPlatformHandle(ScopedPlatformHandle&& other) noexcept
      : fd_(other.release()) {}
  ScopedPlatformHandle& operator=(ScopedPlatformHandle&& other) noexcept;
  ScopedPlatformHandle(const ScopedPlatformHandle&) = delete;
  ScopedPlatformHandle& operator=(const ScopedPlatformHandle&) = delete;
  ~ScopedPlatformHandle() { reset(); }

  bool is_valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  // Also spelled Get(), the name the regions' checks use.
  int Get() const { return fd_; }
  // Hands the descriptor out; this object no longer closes it.
  int release();
  // Closes the current descriptor and takes `fd`.
  void reset(int fd = -1);

 private:
  int fd_ = -1;
};

}  // namespace subtle
}  // namespace overrides
}  // namespace base

#endif  // CORE_JBASE_MEMORY_SCOPED_PLATFORM_HANDLE_H_
