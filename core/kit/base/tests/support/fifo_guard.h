// Runs code that must not wait on a FIFO, so that a test of it fails instead
// of hanging when it does: a call still running after a generous bound is
// let go by opening the FIFO's other ends, then joined.
#ifndef BASE_TESTS_SUPPORT_FIFO_GUARD_H_
#define BASE_TESTS_SUPPORT_FIFO_GUARD_H_

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "base/file_path.h"

namespace base {
namespace test {

// True when `call` returned within the bound (it always has returned when
// this returns). The bound only matters for a call that is stuck.
inline bool ReturnsWithoutWaitingOn(const FilePath& fifo,
                                    const std::function<void()>& call) {
  std::promise<void> done;
  std::future<void> returned = done.get_future();
  std::thread thread([&] {
    call();
    done.set_value();
  });
  const bool at_once =
      returned.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  while (returned.wait_for(std::chrono::milliseconds(0)) !=
         std::future_status::ready) {
    // A reader waits for a writer and a writer for a reader; each open of
    // an end lets the other go, and the blocked call then sees an end.
    for (int mode : {O_WRONLY, O_RDONLY}) {
      const int fd = open(fifo.value().c_str(), mode | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0)
        close(fd);
    }
    returned.wait_for(std::chrono::milliseconds(100));
  }
  thread.join();
  return at_once;
}

}  // namespace test
}  // namespace base

#endif  // BASE_TESTS_SUPPORT_FIFO_GUARD_H_
