// SimpleThread: a plain joinable thread that calls Run(), without a message
// loop. DelegateSimpleThread calls a Delegate's Run instead;
// DelegateSimpleThreadPool runs queued delegates on a fixed set of threads.
//
// Start() returns once the thread runs; the thread must be joined before
// the object is destroyed.
#ifndef BASE_SIMPLE_THREAD_H_
#define BASE_SIMPLE_THREAD_H_

#include <pthread.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/lock.h"
#include "base/platform_thread.h"
#include "base/waitable_event.h"

namespace base {

class SimpleThread {
 public:
  struct Options {
    // 0: the platform default.
    size_t stack_size = 0;
  };

  // The thread is named `name_prefix`.
  explicit SimpleThread(const std::string& name_prefix);
  SimpleThread(const std::string& name_prefix, const Options& options);
  SimpleThread(const SimpleThread&) = delete;
  SimpleThread& operator=(const SimpleThread&) = delete;
  virtual ~SimpleThread();

  // CHECK-fails when the thread cannot be created or was started before.
  void Start();
  void Join();

  virtual void Run() = 0;

  const std::string& name_prefix() const { return name_prefix_; }
  const std::string& name() const { return name_prefix_; }
  // The thread's id once Start() returned.
  PlatformThreadId tid() const { return tid_; }
  bool HasBeenStarted() const { return started_; }
  bool HasBeenJoined() const { return joined_; }

 private:
  static void* ThreadMain(void* arg);

  const std::string name_prefix_;
  const Options options_;
  pthread_t thread_{};
  PlatformThreadId tid_ = kInvalidThreadId;
  bool started_ = false;
  bool joined_ = false;
  WaitableEvent started_event_;
};

class DelegateSimpleThread : public SimpleThread {
 public:
  class Delegate {
   public:
    virtual ~Delegate() = default;
    virtual void Run() = 0;
  };

  DelegateSimpleThread(Delegate* delegate, const std::string& name_prefix);
  DelegateSimpleThread(Delegate* delegate,
                       const std::string& name_prefix,
                       const Options& options);
  ~DelegateSimpleThread() override;

  void Run() override;

 private:
  Delegate* delegate_;
};

// Start() makes the threads; AddWork() queues a delegate to be run (repeat
// times) by whichever thread is free; JoinAll() lets the threads finish the
// queue and joins them.
class DelegateSimpleThreadPool : public DelegateSimpleThread::Delegate {
 public:
  using Delegate = DelegateSimpleThread::Delegate;

  DelegateSimpleThreadPool(const std::string& name_prefix, int num_threads);
  ~DelegateSimpleThreadPool() override;

  void Start();
  void JoinAll();
  void AddWork(Delegate* delegate, int repeat_count = 1);

  // DelegateSimpleThread::Delegate: the pool's threads run this.
  void Run() override;

 private:
  const std::string name_prefix_;
  const int num_threads_;
  std::vector<std::unique_ptr<DelegateSimpleThread>> threads_;
  Lock lock_;
  std::deque<Delegate*> delegates_;
  // Signalled while work (or the end marker) is queued.
  WaitableEvent dry_;
};

}  // namespace base

#endif  // BASE_SIMPLE_THREAD_H_
