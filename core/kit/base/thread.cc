/*
 * Runs a MessageLoop on its own pthread. StartWithOptions() creates the thread and waits until
 * ThreadBody() has published the loop, its task runner and the thread id under lock_. ThreadBody()
 * then goes through Init(), Run() and CleanUp() and destroys the loop. Stop() posts a quit task
 * through StopSoon() and joins, after which the object can be started again.
 */
#include "base/thread.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "base/run_loop.h"

namespace base {

Thread::Options::Options() = default;

Thread::Options::Options(MessageLoop::Type type, size_t size)
    : message_loop_type(type), stack_size(size) {}

Thread::Thread(const std::string& name) : name_(name) {}

Thread::~Thread() {
  Stop();
}

bool Thread::Start() {
  return StartWithOptions(Options());
}

bool Thread::StartWithOptions(const Options& options) {
  {
    AutoLock lock(lock_);
    if (started_)
      return false;
  }
  // ThreadBody() reads this copy on the new thread, so it must be written before pthread_create().
  options_ = options;

  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (options.stack_size > 0)
    pthread_attr_setstacksize(&attributes, options.stack_size);
  WaitableEvent loop_ready;
  loop_ready_ = &loop_ready;
  pthread_t handle;
  const int err =
      pthread_create(&handle, &attributes, &Thread::ThreadMain, this);
  pthread_attr_destroy(&attributes);
  if (err != 0) {
    loop_ready_ = nullptr;
    // pthread_create() returns its error instead of setting errno, which PLOG reads.
    errno = err;
    PLOG(ERROR) << "pthread_create for thread \"" << name_ << "\"";
    return false;
  }
  // Waits without lock_, which ThreadBody() needs before it can signal.
  loop_ready.Wait();
  loop_ready_ = nullptr;
  AutoLock lock(lock_);
  thread_ = handle;
  started_ = true;
  stopping_ = false;
  return true;
}

// static
void* Thread::ThreadMain(void* arg) {
  static_cast<Thread*>(arg)->ThreadBody();
  return nullptr;
}

void Thread::ThreadBody() {
  PlatformThread::SetName(name_);
  std::unique_ptr<MessageLoop> loop =
      MessageLoop::CreateForType(options_.message_loop_type);
  {
    AutoLock lock(lock_);
    message_loop_ = loop.get();
    task_runner_ = loop->task_runner();
    thread_id_ = PlatformThread::CurrentId();
    running_ = true;
  }
  loop_ready_->Signal();

  // Start() may return before Init() has finished, since the signal comes first.
  Init();
  {
    RunLoop run_loop;
    run_loop_ = &run_loop;
    Run(&run_loop);
    run_loop_ = nullptr;
  }
  {
    AutoLock lock(lock_);
    running_ = false;
  }
  CleanUp();
  // Destroying the loop destroys what is left in it and makes later posts
  // fail.
  loop.reset();
  AutoLock lock(lock_);
  message_loop_ = nullptr;
}

void Thread::Run(RunLoop* run_loop) {
  run_loop->Run();
}

void Thread::StopSoon() {
  scoped_refptr<SingleThreadTaskRunner> runner;
  {
    AutoLock lock(lock_);
    if (!started_ || stopping_)
      return;
    // Makes later calls return early, so one quit task is posted per run.
    stopping_ = true;
    runner = task_runner_;
  }
  // Quitting from a task keeps run_loop_ on its own thread. Unretained relies on the destructor's
  // Stop() joining first.
  runner->PostTask(FROM_HERE, BindOnce(
                                  [](Thread* thread) {
                                    if (thread->run_loop_)
                                      thread->run_loop_->QuitWhenIdle();
                                  },
                                  Unretained(this)));
}

void Thread::Stop() {
  pthread_t handle;
  {
    AutoLock lock(lock_);
    if (!started_)
      return;
    CHECK_NE(thread_id_, PlatformThread::CurrentId())
        << "a thread cannot Stop() itself";
    handle = thread_;
  }
  StopSoon();
  // lock_ must be free here: ThreadBody() takes it on its way out.
  pthread_join(handle, nullptr);
  AutoLock lock(lock_);
  started_ = false;
  stopping_ = false;
  thread_id_ = kInvalidThreadId;
}

scoped_refptr<SingleThreadTaskRunner> Thread::task_runner() const {
  AutoLock lock(lock_);
  return task_runner_;
}

MessageLoop* Thread::message_loop() const {
  AutoLock lock(lock_);
  return message_loop_;
}

PlatformThreadId Thread::thread_id() const {
  AutoLock lock(lock_);
  return thread_id_;
}

bool Thread::IsRunning() const {
  AutoLock lock(lock_);
  // Once the loop ends running_ is false, while started_ stays true until the join.
  return started_ && running_;
}

}  // namespace base
