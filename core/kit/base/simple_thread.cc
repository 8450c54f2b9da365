/*
 * Runs code on joinable pthreads, one per object, or on a pool that shares a work queue. Start()
 * blocks until ThreadMain() has stored the thread id and set the name; ThreadMain() then calls the
 * virtual Run(). The pool is itself the delegate of its threads, so they loop in the pool's Run(),
 * taking entries from delegates_ under lock_ and waiting on dry_ when there are none. JoinAll()
 * ends those loops with null entries.
 */
#include "base/simple_thread.h"

#include <cerrno>

#include "base/logging.h"

namespace base {

SimpleThread::SimpleThread(const std::string& name_prefix)
    : SimpleThread(name_prefix, Options()) {}

SimpleThread::SimpleThread(const std::string& name_prefix,
                           const Options& options)
    : name_prefix_(name_prefix), options_(options) {}

SimpleThread::~SimpleThread() {
  DCHECK(!started_ || joined_)
      << "SimpleThread \"" << name_prefix_ << "\" destroyed without Join()";
  if (started_ && !joined_)
    Join();
}

void SimpleThread::Start() {
  CHECK(!started_) << "SimpleThread started twice";
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  if (options_.stack_size > 0)
    pthread_attr_setstacksize(&attributes, options_.stack_size);
  const int err =
      pthread_create(&thread_, &attributes, &SimpleThread::ThreadMain, this);
  pthread_attr_destroy(&attributes);
  if (err != 0) {
    // pthread_create returns its error and need not set errno, which PLOG reads.
    errno = err;
    PLOG(FATAL) << "pthread_create for \"" << name_prefix_ << "\"";
  }
  started_ = true;
  // Without this wait tid() could still be kInvalidThreadId after Start() returns.
  started_event_.Wait();
}

void SimpleThread::Join() {
  CHECK(started_) << "Join() on a SimpleThread that never started";
  CHECK(!joined_) << "SimpleThread joined twice";
  pthread_join(thread_, nullptr);
  joined_ = true;
}

// static
void* SimpleThread::ThreadMain(void* arg) {
  auto* self = static_cast<SimpleThread*>(arg);
  self->tid_ = PlatformThread::CurrentId();
  PlatformThread::SetName(self->name_prefix_);
  self->started_event_.Signal();
  self->Run();
  return nullptr;
}

DelegateSimpleThread::DelegateSimpleThread(Delegate* delegate,
                                           const std::string& name_prefix)
    : DelegateSimpleThread(delegate, name_prefix, Options()) {}

DelegateSimpleThread::DelegateSimpleThread(Delegate* delegate,
                                           const std::string& name_prefix,
                                           const Options& options)
    : SimpleThread(name_prefix, options), delegate_(delegate) {
  CHECK(delegate_);
}

DelegateSimpleThread::~DelegateSimpleThread() = default;

void DelegateSimpleThread::Run() {
  // A thread runs its delegate once.
  Delegate* delegate = delegate_;
  delegate_ = nullptr;
  delegate->Run();
}

DelegateSimpleThreadPool::DelegateSimpleThreadPool(
    const std::string& name_prefix,
    int num_threads)
    : name_prefix_(name_prefix), num_threads_(num_threads) {}

DelegateSimpleThreadPool::~DelegateSimpleThreadPool() {
  DCHECK(threads_.empty()) << "DelegateSimpleThreadPool destroyed unjoined";
  if (!threads_.empty())
    JoinAll();
}

void DelegateSimpleThreadPool::Start() {
  // JoinAll() empties threads_, so the pool may be started again after it.
  CHECK(threads_.empty()) << "DelegateSimpleThreadPool started twice";
  for (int i = 0; i < num_threads_; ++i) {
    threads_.push_back(
        std::make_unique<DelegateSimpleThread>(this, name_prefix_));
    threads_.back()->Start();
  }
}

void DelegateSimpleThreadPool::JoinAll() {
  // A null delegate tells one thread to leave; every thread sees one after
  // the real work.
  AddWork(nullptr, num_threads_);
  for (auto& thread : threads_)
    thread->Join();
  threads_.clear();
  // Entries added behind the null markers are dropped here, unrun.
  AutoLock lock(lock_);
  delegates_.clear();
  dry_.Reset();
}

void DelegateSimpleThreadPool::AddWork(Delegate* delegate, int repeat_count) {
  AutoLock lock(lock_);
  // The same pointer is queued repeat_count times, so several threads may run one delegate at
  // once.
  for (int i = 0; i < repeat_count; ++i)
    delegates_.push_back(delegate);
  if (!delegates_.empty())
    dry_.Signal();
}

void DelegateSimpleThreadPool::Run() {
  for (;;) {
    dry_.Wait();
    Delegate* work;
    {
      AutoLock lock(lock_);
      // Several threads can wake for one entry; those that find the queue empty go back to
      // waiting.
      if (delegates_.empty())
        continue;
      work = delegates_.front();
      delegates_.pop_front();
      // Reset under the same lock as the pop, so it cannot wipe out the signal of an AddWork()
      // that comes in between.
      if (delegates_.empty())
        dry_.Reset();
    }
    if (!work)
      return;
    // Run outside the lock so other threads can take work and the delegate can call AddWork().
    work->Run();
  }
}

}  // namespace base
