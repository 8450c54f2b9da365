// base::Thread: a thread that runs a MessageLoop.
//
// Start() returns once the thread's loop exists, so task_runner() can be
// used at once. Stop() lets the thread run every task that is already posted
// (and those they post, until the loop is idle), then ends the loop and joins
// the thread; delayed tasks not yet due are dropped. After Stop() the task
// runner stays valid but refuses posts (PostTask returns false) and answers
// RunsTasksInCurrentSequence() with false. The kernel sees the first 15 bytes
// of the name; thread_name() keeps all of it.
//
// A subclass that overrides Init/CleanUp must call Stop() in its own
// destructor.
#ifndef BASE_THREAD_H_
#define BASE_THREAD_H_

#include <pthread.h>

#include <cstddef>
#include <string>

#include "base/lock.h"
#include "base/message_loop.h"
#include "base/platform_thread.h"
#include "base/ref_counted.h"
#include "base/single_thread_task_runner.h"
#include "base/waitable_event.h"

namespace base {

class RunLoop;

class Thread {
 public:
  struct Options {
    Options();
    Options(MessageLoop::Type type, size_t size);
    MessageLoop::Type message_loop_type = MessageLoop::TYPE_DEFAULT;
    // 0: the platform default.
    size_t stack_size = 0;
  };

  explicit Thread(const std::string& name);
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  virtual ~Thread();

  // False when the thread could not be created (or is already running).
  bool Start();
  bool StartWithOptions(const Options& options);

  // Runs what is posted, quits the loop and joins. Safe to call more than
  // once, and on a thread that never started; not from the thread itself.
  void Stop();
  // Asks the loop to quit when idle without waiting for it.
  void StopSoon();

  // Null before the first Start().
  scoped_refptr<SingleThreadTaskRunner> task_runner() const;
  // The thread's loop while it runs; null otherwise. Touch it only from the
  // thread itself or while it is known to be running.
  MessageLoop* message_loop() const;

  const std::string& thread_name() const { return name_; }
  PlatformThreadId thread_id() const;
  PlatformThreadId GetThreadId() const { return thread_id(); }
  // True from Start() until the thread's loop has stopped running.
  bool IsRunning() const;

 protected:
  // On the thread, before / after the loop runs.
  virtual void Init() {}
  virtual void Run(RunLoop* run_loop);
  virtual void CleanUp() {}

 private:
  static void* ThreadMain(void* arg);
  void ThreadBody();

  const std::string name_;
  Options options_;

  mutable Lock lock_;
  pthread_t thread_{};
  bool started_ = false;  // A thread was created and not yet joined.
  bool running_ = false;  // The thread's loop exists and runs.
  bool stopping_ = false;
  MessageLoop* message_loop_ = nullptr;
  PlatformThreadId thread_id_ = kInvalidThreadId;
  scoped_refptr<SingleThreadTaskRunner> task_runner_;
  // The loop's outermost run, owned by the thread while it runs.
  RunLoop* run_loop_ = nullptr;
  // Valid only while Start() waits for the new thread's loop.
  WaitableEvent* loop_ready_ = nullptr;
};

}  // namespace base

#endif  // BASE_THREAD_H_
