// A process-wide tick of 1 ms. While the timer exists, every millisecond one
// notification is posted to every registered observer, to run on the thread
// on which that observer registered.
#ifndef CORE_JBASE_TIMER_HI_RES_TIMER_H_
#define CORE_JBASE_TIMER_HI_RES_TIMER_H_

#include <thread>

#include "base/observer_list_threadsafe.h"
#include "base/ref_counted.h"

namespace base {

// At most one instance exists at a time. GetInstance is read without a lock:
// users call it only while the owner of the instance keeps it alive.
class HiResTimer {
 public:
  class Observer {
   public:
    // One tick, on the thread that added the observer.
    virtual void OnHiResTimer() = 0;
    virtual ~Observer() = default;
  };

  // Starts the tick (a timer thread on a 1-ms timerfd) and publishes the
  // instance. When the timer cannot be made the instance is still published
  // but never ticks.
  HiResTimer();
  HiResTimer(const HiResTimer&) = delete;
  HiResTimer& operator=(const HiResTimer&) = delete;
  // Unpublishes the instance and stops the tick, waiting for a tick that is
  // being posted at that moment. Tasks already posted still run and call
  // observers that are still registered.
  ~HiResTimer();

  // The published instance, or null; never creates one.
  static HiResTimer* GetInstance();

  // Registers `observer` for the calling thread; nothing happens on a thread
  // without a task loop. Adding an observer twice keeps one registration.
  void AddObserver(Observer* observer);
  // Any thread. Ticks already posted for the observer do not call it.
  // Remove an observer before destroying it.
  void RemoveObserver(Observer* observer);

 private:
  // One tick: posts OnHiResTimer to every observer's thread.
  void ProcessTimerEvent();
  void RunTimerThread();

  const scoped_refptr<ObserverListThreadSafe<Observer>> observers_;
  int timer_fd_ = -1;
  int stop_fd_ = -1;
  std::thread timer_thread_;
};

}  // namespace base

#endif  // CORE_JBASE_TIMER_HI_RES_TIMER_H_
