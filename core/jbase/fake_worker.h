// Calls a callback at a fixed period on a task runner, keeping to the
// period's grid even when callbacks run late: missed points are skipped, not
// made up. The desktop capture drives its frame grabbing with it.
#ifndef CORE_JBASE_FAKE_WORKER_H_
#define CORE_JBASE_FAKE_WORKER_H_

#include <atomic>

#include "base/callback.h"
#include "base/cancelable_callback.h"
#include "base/lock.h"
#include "base/platform_thread.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/time.h"

namespace base {

class TickClock;

// Start and Stop may be called on any thread (also from inside the
// callback); the callback runs only on the task runner.
class FakeWorker {
 public:
  class Core : public RefCountedThreadSafe<Core> {
   public:
    Core(scoped_refptr<SingleThreadTaskRunner> task_runner,
         TimeDelta period,
         const TickClock* clock);

    void Start(RepeatingClosure callback);
    void Stop();
    bool IsStopped();

   private:
    friend class RefCountedThreadSafe<Core>;
    ~Core();

    void StartReading();
    void DoRead();
    void CancelReading();
    static void RunRead(scoped_refptr<Core> core, RepeatingClosure read);
    bool OnCallbackThread() const;

    const scoped_refptr<SingleThreadTaskRunner> task_runner_;
    const TimeDelta period_;
    const TickClock* const clock_;
    Lock lock_;
    RepeatingClosure callback_;
    // The thread inside the callback, so that a Start or Stop made from the
    // callback itself does not wait for the lock its own read holds.
    std::atomic<PlatformThreadId> callback_thread_{kInvalidThreadId};
    // Only touched on the task runner.
    TimeTicks next_read_time_;
    CancelableClosure read_task_;
  };

  // `period` below 1 ms counts as 1 ms. `clock` (not owned; null for the
  // monotonic clock) must outlive the reads.
  FakeWorker(scoped_refptr<SingleThreadTaskRunner> task_runner,
             TimeDelta period,
             const TickClock* clock = nullptr);
  FakeWorker(const FakeWorker&) = delete;
  FakeWorker& operator=(const FakeWorker&) = delete;
  // Stops: the callback is never called once the worker is gone. Queued
  // tasks keep the core alive until they have run.
  ~FakeWorker();

  // The first read runs at once; the following ones at start + k * period.
  void Start(RepeatingClosure callback);
  // Waits for a callback that is running on another thread; a read already
  // queued then does nothing.
  void Stop();

 private:
  scoped_refptr<Core> core_;
};

}  // namespace base

#endif  // CORE_JBASE_FAKE_WORKER_H_
