// The thread on which a multiplexer's timed sends run. It keeps no list of
// its own: its task queue is the queue and a delayed send is a delayed task.
// What it adds is precision: the thread asks for the highest scheduling
// priority the process may have, and on request it subscribes to the
// process-wide 1-ms timer, whose ticks wake it every millisecond so that
// delayed tasks run close to their due time.
#ifndef CORE_AIO_DRIVE_FAKETCP_DELAY_SEND_TO_QUEUE_H_
#define CORE_AIO_DRIVE_FAKETCP_DELAY_SEND_TO_QUEUE_H_

#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/thread.h"
#include "core/jbase/timer/hi_res_timer.h"

namespace aio {

class DelaySendToQueue {
 public:
  // Starts the thread "DelaySendToQueue".
  DelaySendToQueue();
  DelaySendToQueue(const DelaySendToQueue&) = delete;
  DelaySendToQueue& operator=(const DelaySendToQueue&) = delete;
  // Stops the thread after its posted tasks; removes the timer observer
  // when it was registered.
  ~DelaySendToQueue();

  // Any thread; only posts.
  void EnableHiResTimer(bool on);
  // Runs what is posted and due, drops delayed tasks not yet due, removes
  // the timer observer and joins the thread. Not on the queue's thread.
  void Stop();

  // Immediate and delayed sends are posted here. Null once stopped.
  scoped_refptr<base::SingleThreadTaskRunner> task_runner() const;

  // Whether the observer is registered with a timer (queue thread's view);
  // blocks until the queue's thread answers. For tests.
  bool IsEnabledForTesting();
  // Ticks seen on the queue's thread so far. For tests.
  int TickCountForTesting();

 private:
  class TimerObserver : public base::HiResTimer::Observer {
   public:
    void OnHiResTimer() override;
    int ticks = 0;
  };

  // Runs the start-up and clean-up steps on the thread itself.
  class QueueThread : public base::Thread {
   public:
    explicit QueueThread(DelaySendToQueue* owner);
    ~QueueThread() override;

   protected:
    void Init() override;
    void CleanUp() override;

   private:
    DelaySendToQueue* const owner_;
  };

  // On the queue's thread.
  void DoEnable(bool on);
  void StartUp();
  void CleanUp();

  // Declared first: destroyed after the thread that ticks it has stopped.
  TimerObserver observer_;
  QueueThread thread_;
  // Touched only on the queue's thread.
  bool enabled_ = false;
};

}  // namespace aio

#endif  // CORE_AIO_DRIVE_FAKETCP_DELAY_SEND_TO_QUEUE_H_
