/*
 * Moves a descriptor between owners so that one object closes it.
 */
#include "core/jbase/memory/scoped_platform_handle.h"

#include <unistd.h>

namespace base {
namespace overrides {
namespace subtle {

ScopedPlatformHandle& ScopedPlatformHandle::operator=(
    ScopedPlatformHandle&& other) noexcept {
  if (this != &other)
    reset(other.release());
  return *this;
}

int ScopedPlatformHandle::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void ScopedPlatformHandle::reset(int fd) {
  // Resetting to the descriptor already held must not close it, as it stays in use.
  if (fd_ >= 0 && fd_ != fd)
    close(fd_);
  fd_ = fd;
}

}  // namespace subtle
}  // namespace overrides
}  // namespace base
