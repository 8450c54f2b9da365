// HandleEintr: repeats a system call that a signal interrupted.
//
//   ssize_t n = base::HandleEintr([&] { return read(fd, buffer, size); });
//
// Not for close(): on Linux an interrupted close has still closed the
// descriptor, and retrying it could close someone else's.
#ifndef BASE_EINTR_WRAPPER_H_
#define BASE_EINTR_WRAPPER_H_

#include <errno.h>

namespace base {

template <typename SystemCall>
auto HandleEintr(SystemCall call) {
  decltype(call()) result;
  do {
    result = call();
  } while (result == -1 && errno == EINTR);
  return result;
}

}  // namespace base

#endif  // BASE_EINTR_WRAPPER_H_
