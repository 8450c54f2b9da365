// The calling thread's identity, name, sleeping and yielding. Linux keeps
// only the first 15 bytes of a thread name in the kernel; GetName() returns
// the full name given to SetName on this thread.
#ifndef BASE_PLATFORM_THREAD_H_
#define BASE_PLATFORM_THREAD_H_

#include <sys/types.h>

#include <string>

#include "base/time.h"

namespace base {

// The kernel's thread id (gettid), unique among live threads.
using PlatformThreadId = pid_t;
constexpr PlatformThreadId kInvalidThreadId = 0;

class PlatformThread {
 public:
  PlatformThread() = delete;

  static PlatformThreadId CurrentId();
  static void YieldCurrentThread();
  // Sleeps at least `duration` (negative or zero returns at once).
  static void Sleep(TimeDelta duration);
  static void SetName(const std::string& name);
  static const char* GetName();

  // The first 15 bytes of `name`, cut at a character boundary: what the
  // kernel keeps.
  static std::string KernelName(const std::string& name);
};

}  // namespace base

#endif  // BASE_PLATFORM_THREAD_H_
