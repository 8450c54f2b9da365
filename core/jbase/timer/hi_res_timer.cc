#include "core/jbase/timer/hi_res_timer.h"

#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "base/location.h"
#include "base/logging.h"
#include "base/sequenced_task_runner_handle.h"

namespace base {

namespace {

std::atomic<HiResTimer*> g_instance{nullptr};

void CloseIfOpen(int* fd) {
  if (*fd >= 0)
    close(*fd);
  *fd = -1;
}

}  // namespace

HiResTimer::HiResTimer()
    : observers_(MakeRefCounted<ObserverListThreadSafe<Observer>>()) {
  // Linux timers already run at a fine resolution: there is nothing to
  // raise while the timer exists.
  timer_fd_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  stop_fd_ = eventfd(0, EFD_CLOEXEC);
  if (timer_fd_ >= 0 && stop_fd_ >= 0) {
    // Due at once, then every millisecond.
    itimerspec spec = {};
    spec.it_value.tv_nsec = 1;
    spec.it_interval.tv_nsec = 1000000;
    if (timerfd_settime(timer_fd_, 0, &spec, nullptr) == 0)
      timer_thread_ = std::thread(&HiResTimer::RunTimerThread, this);
  }
  if (!timer_thread_.joinable()) {
    CloseIfOpen(&timer_fd_);
    CloseIfOpen(&stop_fd_);
  }
  HiResTimer* previous = g_instance.exchange(this);
  DCHECK(!previous) << "only one HiResTimer at a time";
}

HiResTimer::~HiResTimer() {
  HiResTimer* expected = this;
  g_instance.compare_exchange_strong(expected, nullptr);
  if (timer_thread_.joinable()) {
    const uint64_t one = 1;
    ssize_t written;
    do {
      written = write(stop_fd_, &one, sizeof(one));
    } while (written < 0 && errno == EINTR);
    timer_thread_.join();
  }
  CloseIfOpen(&timer_fd_);
  CloseIfOpen(&stop_fd_);
  // Posted tasks hold their own references to the list.
}

// static
HiResTimer* HiResTimer::GetInstance() {
  return g_instance.load();
}

void HiResTimer::AddObserver(Observer* observer) {
  if (!SequencedTaskRunnerHandle::IsSet())
    return;
  observers_->AddObserver(observer);
}

void HiResTimer::RemoveObserver(Observer* observer) {
  observers_->RemoveObserver(observer);
}

void HiResTimer::ProcessTimerEvent() {
  observers_->Notify(FROM_HERE, &Observer::OnHiResTimer);
}

void HiResTimer::RunTimerThread() {
  pthread_setname_np(pthread_self(), "HiResTimer");
  pollfd fds[2] = {{timer_fd_, POLLIN, 0}, {stop_fd_, POLLIN, 0}};
  for (;;) {
    if (poll(fds, 2, -1) < 0) {
      if (errno == EINTR)
        continue;
      PLOG(ERROR) << "HiResTimer poll";
      return;
    }
    if (fds[1].revents)
      return;
    if (fds[0].revents & POLLIN) {
      // One tick per wake-up; expirations missed while this thread was
      // held up are not made up.
      uint64_t expirations;
      if (read(timer_fd_, &expirations, sizeof(expirations)) ==
          static_cast<ssize_t>(sizeof(expirations))) {
        ProcessTimerEvent();
      }
    }
  }
}

}  // namespace base
