/*
 * Drives threads through start, posted tasks and stop, then covers weak-pointer cancellation,
 * replies to the posting thread and the simple-thread pool. Many tasks write to locals of the test
 * through raw pointers, so the tests stop, join or wait before reading them. Stop both runs the
 * tasks already due and joins the thread, which is why plain vectors and strings can be read after
 * it. Tests that receive results on the main thread create a MessageLoop there and run it.
 */
#include "base/thread.h"

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/lock.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/simple_thread.h"
#include "base/task_runner_util.h"
#include "base/thread_task_runner_handle.h"
#include "base/waitable_event.h"
#include "base/weak_ptr.h"
#include "gtest/gtest.h"

namespace base {
namespace {

// Reads the name the kernel holds for a thread of this process, found under its id in /proc.
std::string KernelName(PlatformThreadId tid) {
  std::ifstream comm("/proc/self/task/" + std::to_string(tid) + "/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST(ThreadTest, StartRunsTasksOnTheThreadInOrder) {
  Thread thread("BandwidthControlManager");
  ASSERT_TRUE(thread.Start());
  EXPECT_TRUE(thread.IsRunning());
  EXPECT_EQ("BandwidthControlManager", thread.thread_name());
  // The full name has 23 characters, of which Linux keeps the first 15; thread_name() still
  // returns the whole.
  EXPECT_EQ("BandwidthContro", KernelName(thread.thread_id()));
  ASSERT_TRUE(thread.task_runner());
  EXPECT_FALSE(thread.task_runner()->RunsTasksInCurrentSequence());

  std::vector<int> order;  // Written on the thread only.
  std::atomic<PlatformThreadId> seen{kInvalidThreadId};
  std::string name_seen;
  for (int i = 0; i < 50; ++i) {
    thread.task_runner()->PostTask(
        FROM_HERE,
        BindOnce(
            [](std::vector<int>* order, int i,
               std::atomic<PlatformThreadId>* seen, std::string* name,
               Thread* thread) {
              order->push_back(i);
              *seen = PlatformThread::CurrentId();
              *name = PlatformThread::GetName();
              EXPECT_TRUE(thread->task_runner()->RunsTasksInCurrentSequence());
              EXPECT_EQ(thread->message_loop(), MessageLoop::current());
            },
            &order, i, &seen, &name_seen, &thread));
  }
  // Stop returns after the 50 queued tasks have run and the thread has ended, so order and
  // name_seen can be read without a lock.
  thread.Stop();
  EXPECT_FALSE(thread.IsRunning());
  ASSERT_EQ(50u, order.size());
  for (int i = 0; i < 50; ++i)
    EXPECT_EQ(i, order[i]);
  EXPECT_NE(PlatformThread::CurrentId(), seen.load());
  EXPECT_EQ("BandwidthControlManager", name_seen);
}

TEST(ThreadTest, StopRunsWhatIsPostedThenRefusesPosts) {
  Thread thread("Record Thread");
  ASSERT_TRUE(thread.Start());
  // This reference outlasts the running thread, so posts made through it after Stop can be checked
  // to return false.
  scoped_refptr<SingleThreadTaskRunner> runner = thread.task_runner();
  std::atomic<int> ran{0};
  WaitableEvent gate;
  // The thread is held up so everything below is queued when Stop starts.
  runner->PostTask(FROM_HERE,
                   BindOnce([](WaitableEvent* gate) { gate->Wait(); }, &gate));
  for (int i = 0; i < 20; ++i) {
    runner->PostTask(FROM_HERE,
                     BindOnce([](std::atomic<int>* ran) { ++*ran; }, &ran));
  }
  bool delayed_ran = false;
  // The delay is far longer than the test needs, so this task shows that Stop drops delayed work
  // not yet due instead of waiting for it.
  runner->PostDelayedTask(FROM_HERE,
                          BindOnce([](bool* r) { *r = true; }, &delayed_ran),
                          TimeDelta::FromSeconds(100));
  // The gate opens before Stop; the other way round, Stop would join a thread still blocked on the
  // gate and never return.
  gate.Signal();
  thread.Stop();
  EXPECT_EQ(20, ran.load());
  EXPECT_FALSE(delayed_ran);
  EXPECT_FALSE(runner->PostTask(FROM_HERE, BindOnce([] { ADD_FAILURE(); })));
  EXPECT_FALSE(thread.task_runner()->PostTask(FROM_HERE, BindOnce([] {})));
  EXPECT_FALSE(runner->RunsTasksInCurrentSequence());
  EXPECT_EQ(nullptr, thread.message_loop());
  thread.Stop();  // A second Stop is harmless.
}

TEST(ThreadTest, RestartAfterStop) {
  Thread thread("LongTimeWorker");
  Thread never_started("unused");
  // Stopping a thread that never started has to return instead of waiting for a join.
  never_started.Stop();
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(thread.Start());
    EXPECT_FALSE(thread.Start());  // Already running.
    WaitableEvent done;
    thread.task_runner()->PostTask(
        FROM_HERE, BindOnce(&WaitableEvent::Signal, Unretained(&done)));
    done.Wait();
    thread.Stop();
  }
}

class InitCleanUpThread : public Thread {
 public:
  InitCleanUpThread() : Thread("InitCleanUp") {}
  // Stop has to run here, not in the base destructor: by then events would be destroyed and
  // CleanUp would no longer reach this class's override.
  ~InitCleanUpThread() override { Stop(); }

  std::vector<std::string> events;  // Touched on the thread until joined.

 protected:
  void Init() override {
    events.push_back(MessageLoop::current() ? "init with loop" : "init");
  }
  void CleanUp() override {
    events.push_back(MessageLoop::current() ? "cleanup with loop" : "cleanup");
  }
};

TEST(ThreadTest, InitAndCleanUpRunOnTheThreadAroundTheLoop) {
  InitCleanUpThread thread;
  ASSERT_TRUE(thread.Start());
  thread.task_runner()->PostTask(
      FROM_HERE,
      BindOnce([](std::vector<std::string>* e) { e->push_back("task"); },
               &thread.events));
  thread.Stop();
  EXPECT_EQ(
      (std::vector<std::string>{"init with loop", "task", "cleanup with loop"}),
      thread.events);
}

TEST(ThreadTest, IoThreadGetsAnIoLoop) {
  Thread thread("IPCIOThread");
  ASSERT_TRUE(thread.StartWithOptions(
      Thread::Options(MessageLoop::TYPE_IO, 256 * 1024)));
  WaitableEvent done;
  bool is_io = false;
  thread.task_runner()->PostTask(FROM_HERE,
                                 BindOnce(
                                     [](bool* is_io, WaitableEvent* done) {
                                       *is_io = MessageLoopForIO::IsCurrent();
                                       done->Signal();
                                     },
                                     &is_io, &done));
  done.Wait();
  EXPECT_TRUE(is_io);
}

// Counter has no lock: increments, invalidation and reads all happen on the thread that runs the
// loop.
class Counter {
 public:
  void Increment() { ++count_; }
  int count() const { return count_; }
  WeakPtr<Counter> GetWeakPtr() { return factory_.GetWeakPtr(); }
  void Invalidate() { factory_.InvalidateWeakPtrs(); }

 private:
  int count_ = 0;
  // As the last member it is destroyed first, which invalidates weak pointers before the count
  // goes.
  WeakPtrFactory<Counter> factory_{this};
};

// The typical cross-thread pattern: a worker posts results back bound to a
// weak pointer of an object of the receiving thread; once that object is
// gone (invalidated on its own thread) the posted calls are dropped.
TEST(ThreadTest, WeakPointerCancelsPostedCallsAcrossThreads) {
  MessageLoop loop;
  Counter counter;
  Thread worker("DelaySendToQueue");
  ASSERT_TRUE(worker.Start());
  scoped_refptr<SingleThreadTaskRunner> home = loop.task_runner();

  WaitableEvent first_batch_posted;
  WaitableEvent invalidated;
  worker.task_runner()->PostTask(
      FROM_HERE,
      BindOnce(
          [](scoped_refptr<SingleThreadTaskRunner> home, WeakPtr<Counter> weak,
             WaitableEvent* posted, WaitableEvent* invalidated) {
            for (int i = 0; i < 10; ++i)
              home->PostTask(FROM_HERE, BindOnce(&Counter::Increment, weak));
            posted->Signal();
            // Blocks the worker until the counter has invalidated its weak pointers, so the second
            // ten tasks are posted with a dead pointer.
            invalidated->Wait();
            for (int i = 0; i < 10; ++i)
              home->PostTask(FROM_HERE, BindOnce(&Counter::Increment, weak));
          },
          home, counter.GetWeakPtr(), &first_batch_posted, &invalidated));
  first_batch_posted.Wait();
  RunLoop().RunUntilIdle();
  EXPECT_EQ(10, counter.count());
  counter.Invalidate();
  invalidated.Signal();
  // Stop joins the worker, so the second batch is in the queue before the loop runs again; without
  // it, a count of 10 could merely mean that the tasks had not arrived.
  worker.Stop();
  RunLoop().RunUntilIdle();
  EXPECT_EQ(10, counter.count());
}

TEST(ThreadTest, PostTaskAndReplyComesBackToTheCaller) {
  MessageLoop loop;
  Thread worker("wb_doc_analyze");
  ASSERT_TRUE(worker.Start());
  PlatformThreadId task_thread = kInvalidThreadId;
  PlatformThreadId reply_thread = kInvalidThreadId;
  RunLoop run_loop;
  worker.task_runner()->PostTaskAndReply(
      FROM_HERE,
      BindOnce([](PlatformThreadId* id) { *id = PlatformThread::CurrentId(); },
               &task_thread),
      BindOnce(
          [](PlatformThreadId* id, RepeatingClosure quit) {
            *id = PlatformThread::CurrentId();
            // Quits the loop after the id is stored, so Run returns with both ids in place.
            quit.Run();
          },
          &reply_thread, run_loop.QuitClosure()));
  run_loop.Run();
  EXPECT_EQ(worker.thread_id(), task_thread);
  EXPECT_EQ(PlatformThread::CurrentId(), reply_thread);

  int result = 0;
  RunLoop run_loop2;
  // The value returned on the worker, 42, arrives as the last argument of the reply, after the two
  // bound ones.
  PostTaskAndReplyWithResult(
      worker.task_runner().get(), FROM_HERE, BindOnce([] { return 6 * 7; }),
      BindOnce(
          [](int* out, RepeatingClosure quit, int value) {
            *out = value;
            quit.Run();
          },
          &result, run_loop2.QuitClosure()));
  run_loop2.Run();
  EXPECT_EQ(42, result);
}

TEST(ThreadTest, DeleteSoonDeletesOnTheThread) {
  Thread thread("SaveDocThread");
  ASSERT_TRUE(thread.Start());
  struct Tracked {
    explicit Tracked(std::atomic<PlatformThreadId>* where) : where(where) {}
    // The destructor records the thread it runs on through an outside atomic, as the object itself
    // is gone afterwards.
    ~Tracked() { *where = PlatformThread::CurrentId(); }
    std::atomic<PlatformThreadId>* where;
  };
  std::atomic<PlatformThreadId> deleted_on{kInvalidThreadId};
  // Taken before Stop, because thread_id() returns kInvalidThreadId afterwards.
  const PlatformThreadId thread_id = thread.thread_id();
  EXPECT_TRUE(
      thread.task_runner()->DeleteSoon(FROM_HERE, new Tracked(&deleted_on)));
  thread.Stop();
  EXPECT_EQ(kInvalidThreadId, thread.thread_id());
  EXPECT_EQ(thread_id, deleted_on.load());
}

// Pool threads may run one delegate at the same time, so the lock guards both the count and the
// list of ids.
class RecordingDelegate : public DelegateSimpleThread::Delegate {
 public:
  void Run() override {
    AutoLock lock(lock_);
    ++runs_;
    threads_.push_back(PlatformThread::CurrentId());
  }
  int runs() {
    AutoLock lock(lock_);
    return runs_;
  }

 private:
  Lock lock_;
  int runs_ = 0;
  std::vector<PlatformThreadId> threads_;
};

TEST(SimpleThreadTest, DelegateRunsOnItsOwnNamedThread) {
  RecordingDelegate delegate;
  DelegateSimpleThread thread(&delegate, "RemoteRender");
  EXPECT_FALSE(thread.HasBeenStarted());
  thread.Start();
  EXPECT_TRUE(thread.HasBeenStarted());
  EXPECT_NE(kInvalidThreadId, thread.tid());
  EXPECT_NE(PlatformThread::CurrentId(), thread.tid());
  thread.Join();
  EXPECT_TRUE(thread.HasBeenJoined());
  EXPECT_EQ(1, delegate.runs());
  EXPECT_EQ("RemoteRender", thread.name());
}

TEST(SimpleThreadTest, PoolRunsAllQueuedWork) {
  RecordingDelegate delegate;
  DelegateSimpleThreadPool pool("ThreadWrapper", 3);
  // Two calls queue 5 and then 20 runs of one delegate, before and after the start; three threads
  // share them.
  pool.AddWork(&delegate, 5);  // Queued before Start.
  pool.Start();
  pool.AddWork(&delegate, 20);
  // JoinAll returns once the queued work is done and the threads have ended, so the total is the
  // full 5 + 20 = 25.
  pool.JoinAll();
  EXPECT_EQ(25, delegate.runs());
}

}  // namespace
}  // namespace base
