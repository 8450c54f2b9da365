#include "base/waitable_event.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <utility>
#include <vector>

#include "base/logging.h"

namespace base {

// One blocked Wait/WaitMany call. A signalling thread "fires" it under the
// kernel lock; a waiter fires at most once, so an automatic-reset signal is
// never given to a waiter that another event already woke.
class WaitableEvent::Waiter {
 public:
  // True when this call woke the waiter (it was not fired before).
  bool Fire(const Kernel* by) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (fired_by_)
      return false;
    fired_by_ = by;
    cv_.notify_one();
    return true;
  }

  // Blocks until fired or the deadline passes (null: no deadline). Returns
  // the kernel that fired it, or null on time-out.
  const Kernel* Wait(TimeTicks end_time) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!fired_by_) {
      if (end_time.is_null() || end_time.is_max()) {
        cv_.wait(lock);
        continue;
      }
      const TimeDelta left = end_time - TimeTicks::Now();
      if (left <= TimeDelta())
        break;
      cv_.wait_for(lock, std::chrono::microseconds(left.InMicroseconds()));
    }
    return fired_by_;
  }

  const Kernel* fired_by() {
    std::lock_guard<std::mutex> lock(mutex_);
    return fired_by_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  const Kernel* fired_by_ = nullptr;
};

struct WaitableEvent::Kernel {
  Kernel(bool manual, bool signaled)
      : manual_reset(manual), signaled(signaled) {}

  // Takes a pending signal (resetting an automatic event). Caller holds lock.
  bool Consume() {
    if (!signaled)
      return false;
    if (!manual_reset)
      signaled = false;
    return true;
  }

  void Dequeue(Waiter* waiter) { waiters.remove(waiter); }

  std::mutex lock;
  const bool manual_reset;
  bool signaled;
  std::list<Waiter*> waiters;
};

WaitableEvent::WaitableEvent(ResetPolicy reset_policy,
                             InitialState initial_state)
    : kernel_(
          std::make_shared<Kernel>(reset_policy == ResetPolicy::MANUAL,
                                   initial_state == InitialState::SIGNALED)) {}

WaitableEvent::~WaitableEvent() = default;

void WaitableEvent::Reset() {
  std::lock_guard<std::mutex> lock(kernel_->lock);
  kernel_->signaled = false;
}

void WaitableEvent::Signal() {
  // A waiter may free the event as soon as it wakes; keep the kernel alive
  // for the rest of this call.
  std::shared_ptr<Kernel> kernel = kernel_;
  std::lock_guard<std::mutex> lock(kernel->lock);
  if (kernel->manual_reset) {
    kernel->signaled = true;
    for (Waiter* waiter : kernel->waiters)
      waiter->Fire(kernel.get());
    kernel->waiters.clear();
    return;
  }
  if (kernel->signaled)
    return;
  while (!kernel->waiters.empty()) {
    Waiter* waiter = kernel->waiters.front();
    kernel->waiters.pop_front();
    if (waiter->Fire(kernel.get()))
      return;  // The wake-up consumed this signal.
  }
  kernel->signaled = true;
}

bool WaitableEvent::IsSignaled() {
  std::lock_guard<std::mutex> lock(kernel_->lock);
  return kernel_->Consume();
}

void WaitableEvent::Wait() {
  TimedWaitUntil(TimeTicks::Max());
}

bool WaitableEvent::TimedWait(TimeDelta wait_delta) {
  if (wait_delta.is_max())
    return TimedWaitUntil(TimeTicks::Max());
  return TimedWaitUntil(TimeTicks::Now() + wait_delta);
}

bool WaitableEvent::TimedWaitUntil(TimeTicks end_time) {
  Kernel* kernel = kernel_.get();
  Waiter waiter;
  {
    std::lock_guard<std::mutex> lock(kernel->lock);
    if (kernel->Consume())
      return true;
    if (!end_time.is_max() && end_time <= TimeTicks::Now())
      return false;
    kernel->waiters.push_back(&waiter);
  }
  if (waiter.Wait(end_time))
    return true;
  // Timed out; a signal may still have fired us before we take the lock.
  std::lock_guard<std::mutex> lock(kernel->lock);
  if (waiter.fired_by())
    return true;
  kernel->Dequeue(&waiter);
  return false;
}

size_t WaitableEvent::WaitMany(WaitableEvent** raw_waitables, size_t count) {
  CHECK(count > 0) << "WaitMany needs at least one event";
  // Kernels locked in address order so that concurrent WaitMany calls over
  // the same events cannot deadlock.
  std::vector<std::pair<Kernel*, size_t>> order;
  order.reserve(count);
  for (size_t i = 0; i < count; ++i)
    order.emplace_back(raw_waitables[i]->kernel_.get(), i);
  std::sort(order.begin(), order.end());
  for (size_t i = 1; i < order.size(); ++i)
    CHECK(order[i].first != order[i - 1].first)
        << "WaitMany with the same event twice";

  auto lock_all = [&] {
    for (auto& entry : order)
      entry.first->lock.lock();
  };
  auto unlock_all = [&] {
    for (auto it = order.rbegin(); it != order.rend(); ++it)
      it->first->lock.unlock();
  };

  Waiter waiter;
  lock_all();
  for (size_t i = 0; i < count; ++i) {
    if (raw_waitables[i]->kernel_->Consume()) {
      unlock_all();
      return i;
    }
  }
  for (auto& entry : order)
    entry.first->waiters.push_back(&waiter);
  unlock_all();

  const Kernel* fired_by = waiter.Wait(TimeTicks::Max());

  lock_all();
  size_t result = count;
  for (auto& entry : order) {
    entry.first->Dequeue(&waiter);
    if (entry.first == fired_by)
      result = entry.second;
  }
  unlock_all();
  DCHECK_LT(result, count);
  return result;
}

}  // namespace base
