#include "meeting/conference/ui/brivantel_wrapper/tests/support/fifo_rescuer.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>

namespace conf {

FifoRescuer::FifoRescuer(const base::FilePath& fifo)
    : thread_([this, fifo] {
        std::unique_lock<std::mutex> lock(mutex_);
        if (done_cv_.wait_for(lock, std::chrono::seconds(5),
                              [this] { return done_; }))
          return;
        // Opening for writing without blocking succeeds only when a reader
        // waits; closing it then ends that reader's read.
        const int fd =
            open(fifo.value().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
          rescued_ = write(fd, "x", 1) == 1;
          close(fd);
        }
      }) {}

FifoRescuer::~FifoRescuer() {
  Finish();
}

bool FifoRescuer::Finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    done_ = true;
  }
  done_cv_.notify_all();
  if (thread_.joinable())
    thread_.join();
  return rescued_;
}

}  // namespace conf
