/*
 * Tests the epoll-based pump of an IO loop over local socket pairs. A descriptor is used in two
 * ways: reads and writes started on the pump, whose completions are queued and handed to an
 * IOHandler, and watches that call an FdWatcher when the descriptor is ready. Both are delivered
 * on the loop's thread, from a RunLoop or, for completions, also from WaitForIOCompletion. Buffers
 * and contexts belong to the test and have to last until the operation is reported or dropped.
 * Handlers and watchers record what they got and can quit the running RunLoop at a chosen count.
 */
#include "base/message_pump_io.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/thread_task_runner_handle.h"
#include "gtest/gtest.h"

namespace base {
namespace {

using IOContext = MessagePumpForIO::IOContext;

// One reported operation. The context identifies which one by its address and is not owned; error
// is 0 or an errno value.
struct Completed {
  IOContext* context;
  size_t bytes;
  int error;
};

class RecordingHandler : public MessagePumpForIO::IOHandler {
 public:
  void OnIOCompleted(IOContext* context, size_t bytes, int error) override {
    completed.push_back({context, bytes, error});
    // 0 means never quit. The count covers everything recorded since construction, so a test that
    // runs the loop again has to raise quit_after, as with 2 and then 3 below.
    if (quit_after && completed.size() >= quit_after)
      RunLoop::QuitCurrentDeprecated();
  }
  std::vector<Completed> completed;
  size_t quit_after = 0;
};

// Owns two connected stream sockets; what is written to one is read from the other. A test can
// close either end early to play a peer that went away.
class SocketPair {
 public:
  SocketPair() {
    EXPECT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds_));
  }
  ~SocketPair() {
    CloseA();
    CloseB();
  }
  int a() const { return fds_[0]; }
  int b() const { return fds_[1]; }
  void CloseA() {
    if (fds_[0] >= 0)
      close(fds_[0]);
    // Marks the end as closed, so the destructor does not close the number again after the system
    // has given it to something else.
    fds_[0] = -1;
  }
  void CloseB() {
    if (fds_[1] >= 0)
      close(fds_[1]);
    fds_[1] = -1;
  }

 private:
  int fds_[2] = {-1, -1};
};

class MessagePumpIOTest : public testing::Test {
 protected:
  MessagePumpForIO* pump() { return loop_.io_pump(); }
  MessageLoopForIO loop_;
};

TEST_F(MessagePumpIOTest, ReadAndWriteCompleteThroughTheQueue) {
  SocketPair pair;
  RecordingHandler handler;
  ASSERT_TRUE(loop_.RegisterIOHandler(pair.a(), &handler));
  // Registering has switched the socket to non-blocking, which SocketPair did not ask for.
  EXPECT_TRUE(fcntl(pair.a(), F_GETFL) & O_NONBLOCK);
  RecordingHandler other;
  // A descriptor has one handler at a time, and a negative descriptor is refused.
  EXPECT_FALSE(loop_.RegisterIOHandler(pair.a(), &other));
  EXPECT_FALSE(loop_.RegisterIOHandler(-1, &handler));

  IOContext read_context;
  IOContext write_context;
  char buffer[64];
  ASSERT_TRUE(
      pump()->StartRead(pair.a(), &read_context, buffer, sizeof(buffer)));
  EXPECT_FALSE(pump()->StartRead(pair.a(), &read_context, buffer, 1));
  EXPECT_TRUE(pump()->HasPendingIO(pair.a()));

  const std::string message = "hello over the pump";
  ASSERT_TRUE(pump()->StartWrite(pair.a(), &write_context, message.data(),
                                 message.size()));
  // Finished at once, but reported only by the loop.
  EXPECT_TRUE(handler.completed.empty());
  RunLoop().RunUntilIdle();
  ASSERT_EQ(1u, handler.completed.size());
  EXPECT_EQ(&write_context, handler.completed[0].context);
  EXPECT_EQ(message.size(), handler.completed[0].bytes);
  EXPECT_EQ(0, handler.completed[0].error);

  char echo[64];
  ASSERT_EQ(static_cast<ssize_t>(message.size()),
            read(pair.b(), echo, sizeof(echo)));
  ASSERT_EQ(5, write(pair.b(), "reply", 5));
  // One completion is already recorded, so the second, the read, ends the run.
  handler.quit_after = 2;
  RunLoop().Run();
  ASSERT_EQ(2u, handler.completed.size());
  EXPECT_EQ(&read_context, handler.completed[1].context);
  EXPECT_EQ(5u, handler.completed[1].bytes);
  EXPECT_EQ("reply", std::string(buffer, 5));

  // End of stream: a read of 0 bytes without error.
  ASSERT_TRUE(
      pump()->StartRead(pair.a(), &read_context, buffer, sizeof(buffer)));
  pair.CloseB();
  handler.quit_after = 3;
  RunLoop().Run();
  EXPECT_EQ(0u, handler.completed[2].bytes);
  EXPECT_EQ(0, handler.completed[2].error);

  // Writing to the closed peer is an error completion, not a signal.
  ASSERT_TRUE(pump()->StartWrite(pair.a(), &write_context, "x", 1));
  RunLoop().RunUntilIdle();
  ASSERT_EQ(4u, handler.completed.size());
  EXPECT_EQ(EPIPE, handler.completed[3].error);
  pump()->UnregisterIOHandler(pair.a());
}

TEST_F(MessagePumpIOTest, LargeWriteCompletesWhenAllIsWritten) {
  SocketPair pair;
  RecordingHandler handler;
  ASSERT_TRUE(pump()->RegisterIOHandler(pair.a(), &handler));
  // 4 MiB is far more than a default socket buffer holds, so the write goes out in parts as the
  // reader drains it, yet the handler hears of it once, with the full 4194304 bytes. The string
  // has to live until then.
  const std::string big(4 * 1024 * 1024, 'z');
  IOContext context;
  ASSERT_TRUE(pump()->StartWrite(pair.a(), &context, big.data(), big.size()));
  std::string received;
  // Reads on its own thread because the test's thread is busy in Run; without a reader the write
  // would never finish.
  std::thread reader([&] {
    char chunk[65536];
    while (received.size() < big.size()) {
      const ssize_t n = read(pair.b(), chunk, sizeof(chunk));
      if (n <= 0)
        break;
      received.append(chunk, static_cast<size_t>(n));
    }
  });
  handler.quit_after = 1;
  RunLoop().Run();
  reader.join();
  ASSERT_EQ(1u, handler.completed.size());
  EXPECT_EQ(big.size(), handler.completed[0].bytes);
  EXPECT_EQ(0, handler.completed[0].error);
  EXPECT_EQ(big, received);
  pump()->UnregisterIOHandler(pair.a());
}

TEST_F(MessagePumpIOTest, PostedCompletionFromAnotherThread) {
  RecordingHandler handler;
  IOContext context;
  MessagePumpForIO* io = pump();
  std::thread poster([&] {
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(10));
    // No descriptor is involved: the handler was never registered, and the completion goes
    // straight to the queue.
    io->PostIOCompletion(&handler, &context, 42, 0);
  });
  handler.quit_after = 1;
  RunLoop().Run();  // Sleeps in epoll until the completion wakes it.
  poster.join();
  ASSERT_EQ(1u, handler.completed.size());
  EXPECT_EQ(&context, handler.completed[0].context);
  EXPECT_EQ(42u, handler.completed[0].bytes);
}

TEST_F(MessagePumpIOTest, WaitForIOCompletionFiltersAndKeepsOthers) {
  RecordingHandler wanted;
  RecordingHandler bystander;
  IOContext c1, c2, c3;
  pump()->PostIOCompletion(&bystander, &c1, 1, 0);
  pump()->PostIOCompletion(&wanted, &c2, 2, 0);
  pump()->PostIOCompletion(&bystander, &c3, 3, 0);

  // The queue holds c1, c2, c3. A timeout of 0 does not wait, and c2 is delivered although c1
  // stands before it.
  EXPECT_TRUE(loop_.WaitForIOCompletion(0, &wanted));
  ASSERT_EQ(1u, wanted.completed.size());
  EXPECT_EQ(&c2, wanted.completed[0].context);
  EXPECT_TRUE(bystander.completed.empty());
  EXPECT_FALSE(loop_.WaitForIOCompletion(20, &wanted));  // Times out.

  // The others arrive later, in order, through the loop.
  RunLoop().RunUntilIdle();
  ASSERT_EQ(2u, bystander.completed.size());
  EXPECT_EQ(&c1, bystander.completed[0].context);
  EXPECT_EQ(&c3, bystander.completed[1].context);
}

// The closing pattern of a channel: cancel its outstanding I/O, then wait
// until the cancelled operations have been reported, while other
// completions stay for the loop.
TEST_F(MessagePumpIOTest, CancelThenWaitForOwnCompletions) {
  SocketPair pair;
  RecordingHandler channel;
  RecordingHandler bystander;
  ASSERT_TRUE(pump()->RegisterIOHandler(pair.a(), &channel));
  char buffer[16];
  IOContext read_context, other_context;
  ASSERT_TRUE(
      pump()->StartRead(pair.a(), &read_context, buffer, sizeof(buffer)));
  pump()->PostIOCompletion(&bystander, &other_context, 7, 0);
  // Cancelling turns the read into a completion with ECANCELED, so nothing is pending any more,
  // but one report is still owed and the context has to stay valid for it.
  pump()->CancelIO(pair.a());
  EXPECT_FALSE(pump()->HasPendingIO(pair.a()));
  // The bystander's completion entered the queue before the cancelled one and has to be passed
  // over.
  EXPECT_TRUE(loop_.WaitForIOCompletion(-1, &channel));
  ASSERT_EQ(1u, channel.completed.size());
  EXPECT_EQ(ECANCELED, channel.completed[0].error);
  EXPECT_EQ(&read_context, channel.completed[0].context);
  EXPECT_TRUE(bystander.completed.empty());
  RunLoop().RunUntilIdle();
  EXPECT_EQ(1u, bystander.completed.size());
  pump()->UnregisterIOHandler(pair.a());
}

TEST_F(MessagePumpIOTest, WaitForIOCompletionPicksUpReadyDescriptors) {
  SocketPair pair;
  RecordingHandler handler;
  ASSERT_TRUE(pump()->RegisterIOHandler(pair.a(), &handler));
  char buffer[16];
  IOContext context;
  ASSERT_TRUE(pump()->StartRead(pair.a(), &context, buffer, sizeof(buffer)));
  std::thread writer([&] {
    PlatformThread::Sleep(TimeDelta::FromMilliseconds(10));
    EXPECT_EQ(3, write(pair.b(), "abc", 3));
  });
  // No RunLoop is running, so the wait itself has to poll the socket, finish the read and deliver
  // it. It returns once that is done, without using up the 10 s limit.
  EXPECT_TRUE(loop_.WaitForIOCompletion(10000, &handler));
  writer.join();
  ASSERT_EQ(1u, handler.completed.size());
  EXPECT_EQ(3u, handler.completed[0].bytes);
  pump()->UnregisterIOHandler(pair.a());
}

TEST_F(MessagePumpIOTest, UnregisterDropsPendingAndQueued) {
  SocketPair pair;
  RecordingHandler handler;
  ASSERT_TRUE(pump()->RegisterIOHandler(pair.a(), &handler));
  IOContext context;
  ASSERT_TRUE(pump()->StartWrite(pair.a(), &context, "abc", 3));  // Queued.
  char buffer[4];
  IOContext read_context;
  ASSERT_TRUE(pump()->StartRead(pair.a(), &read_context, buffer, 4));
  // Drops both kinds of leftover: the write, already finished with its completion in the queue,
  // and the read, still pending. Neither is reported later, not even when data arrives.
  pump()->UnregisterIOHandler(pair.a());
  EXPECT_FALSE(pump()->StartRead(pair.a(), &read_context, buffer, 4));
  ASSERT_EQ(3, write(pair.b(), "xyz", 3));
  RunLoop().RunUntilIdle();
  EXPECT_TRUE(handler.completed.empty());
}

// Takes up to 64 bytes on each read callback and counts the calls. quit_at and quit_at_write are
// compared with running totals, and 0 leaves the loop running.
class ReadWatcher : public MessagePumpForIO::FdWatcher {
 public:
  explicit ReadWatcher(int fd) : fd_(fd) {}
  void OnFileCanReadWithoutBlocking(int fd) override {
    EXPECT_EQ(fd_, fd);
    char buffer[64];
    // Taking the bytes matters for a persistent watch: data left in the socket would keep it ready
    // and call the watcher again.
    const ssize_t n = read(fd, buffer, sizeof(buffer));
    if (n > 0)
      data.append(buffer, static_cast<size_t>(n));
    ++reads;
    if (quit_at && reads >= quit_at)
      RunLoop::QuitCurrentDeprecated();
  }
  void OnFileCanWriteWithoutBlocking(int) override {
    ++writes;
    if (quit_at_write && writes >= quit_at_write)
      RunLoop::QuitCurrentDeprecated();
  }

  std::string data;
  int reads = 0;
  int writes = 0;
  int quit_at = 0;
  int quit_at_write = 0;

 private:
  int fd_;
};

// Tasks that never stop coming still leave room for a ready descriptor: its
// watcher runs while the tasks go on, and ends them.
TEST_F(MessagePumpIOTest, AReadyDescriptorIsSeenAmidEndlessTasks) {
  SocketPair pair;
  ReadWatcher watcher(pair.a());
  MessageLoopForIO::FileDescriptorWatcher controller(FROM_HERE);
  ASSERT_TRUE(loop_.WatchFileDescriptor(
      pair.a(), false, MessageLoopForIO::WATCH_READ, &controller, &watcher));
  ASSERT_EQ(2, write(pair.b(), "go", 2));
  // Each task posts the next until the watcher has run; a pump that only
  // looks at descriptors when idle would never get there, and the chain
  // gives up after far more tasks than a few milliseconds take.
  struct Chain {
    ReadWatcher* watcher;
    size_t tasks = 0;
    void Next() {
      ++tasks;
      // Ends the chain in two ways: the watcher has run, or 5000000 tasks went by without it,
      // which leaves data empty and fails the test instead of hanging it.
      if (watcher->reads > 0 || tasks > 5000000) {
        RunLoop::QuitCurrentDeprecated();
        return;
      }
      // Unretained is enough because chain outlives the run, and the link that quits posts no
      // further one.
      ThreadTaskRunnerHandle::Get()->PostTask(
          FROM_HERE, BindOnce(&Chain::Next, Unretained(this)));
    }
  } chain{&watcher};
  ThreadTaskRunnerHandle::Get()->PostTask(
      FROM_HERE, BindOnce(&Chain::Next, Unretained(&chain)));
  RunLoop().Run();
  EXPECT_EQ("go", watcher.data);
  // More than one task means the watcher had not run before the first, so the chain really was
  // going when the descriptor was noticed.
  EXPECT_GT(chain.tasks, 1u);
}

TEST_F(MessagePumpIOTest, WatchesReadinessPersistentAndOnce) {
  SocketPair pair;
  ReadWatcher watcher(pair.a());
  MessageLoopForIO::FileDescriptorWatcher controller(FROM_HERE);
  ASSERT_TRUE(loop_.WatchFileDescriptor(
      pair.a(), true, MessageLoopForIO::WATCH_READ, &controller, &watcher));
  EXPECT_TRUE(controller.is_watching());
  ASSERT_EQ(2, write(pair.b(), "hi", 2));
  watcher.quit_at = 1;
  RunLoop().Run();
  ASSERT_EQ(2, write(pair.b(), "yo", 2));
  // reads is already 1, so this run ends at the second callback.
  watcher.quit_at = 2;
  RunLoop().Run();
  EXPECT_EQ("hiyo", watcher.data);
  EXPECT_TRUE(controller.StopWatchingFileDescriptor());
  EXPECT_FALSE(controller.is_watching());

  // A one-time write watch fires once and ends.
  ReadWatcher once(pair.a());
  MessageLoopForIO::FileDescriptorWatcher once_controller;
  ASSERT_TRUE(loop_.WatchFileDescriptor(
      pair.a(), false, MessageLoopForIO::WATCH_WRITE, &once_controller, &once));
  once.quit_at_write = 1;
  RunLoop().Run();
  // The socket stays writable: a watch that did not end would fire again in
  // the passes that follow.
  RunLoop run_loop;
  loop_.task_runner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                       TimeDelta::FromMilliseconds(20));
  run_loop.Run();
  EXPECT_EQ(1, once.writes);
  EXPECT_FALSE(once_controller.is_watching());

  EXPECT_FALSE(loop_.WatchFileDescriptor(-1, true, MessageLoopForIO::WATCH_READ,
                                         &once_controller, &once));
}

// Work scheduled from inside the pump's own Run skips the wake-up
// descriptor: the loop must still look for it before it sleeps, wherever
// in a pass it was posted.
class ChainWatcher : public MessagePumpForIO::FdWatcher {
 public:
  explicit ChainWatcher(std::function<void()> on_read)
      : on_read_(std::move(on_read)) {}
  void OnFileCanReadWithoutBlocking(int fd) override {
    char buffer[8];
    // Taking the byte leaves the socket empty, so no second event can make up for a missed
    // wake-up.
    EXPECT_EQ(1, read(fd, buffer, sizeof(buffer)));
    on_read_();
  }
  void OnFileCanWriteWithoutBlocking(int) override {}

 private:
  std::function<void()> on_read_;
};

// Does for I/O completions what ChainWatcher does for readiness: runs the given function from
// inside the callback.
class ChainHandler : public MessagePumpForIO::IOHandler {
 public:
  explicit ChainHandler(std::function<void()> on_done)
      : on_done_(std::move(on_done)) {}
  void OnIOCompleted(IOContext*, size_t, int) override { on_done_(); }

 private:
  std::function<void()> on_done_;
};

TEST_F(MessagePumpIOTest, WorkPostedInsideRunRunsWithoutAnotherEvent) {
  enum class From { kTask, kWatch, kCompletion, kDelayedTask };
  struct Case {
    const char* name;
    From from;
  } const kCases[] = {{"a task", From::kTask},
                      {"a readiness watch", From::kWatch},
                      {"an I/O completion", From::kCompletion},
                      {"a delayed task", From::kDelayedTask}};
  constexpr int kChain = 50;
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    RunLoop run_loop;
    int ran = 0;
    bool timed_out = false;
    // Each link posts the next; the last quits. A lost wake-up leaves the
    // loop asleep until the watchdog.
    std::function<void()> link = [&] {
      // The first link comes from the case's source and sets ran to 1; links 1 to 49 each post one
      // more, and the 50th quits without posting.
      if (++ran == kChain) {
        run_loop.Quit();
        return;
      }
      // The task gets a pointer to link, since link posts itself; link has to stay alive until the
      // run ends.
      loop_.task_runner()->PostTask(
          FROM_HERE,
          BindOnce([](std::function<void()>* next) { (*next)(); }, &link));
    };
    loop_.task_runner()->PostDelayedTask(FROM_HERE,
                                         BindOnce(
                                             [](bool* flag, RunLoop* loop) {
                                               *flag = true;
                                               loop->Quit();
                                             },
                                             &timed_out, &run_loop),
                                         TimeDelta::FromSeconds(10));
    SocketPair pair;
    ChainWatcher watcher(link);
    ChainHandler handler(link);
    IOContext context;
    MessageLoopForIO::FileDescriptorWatcher controller;
    char byte = 0;
    switch (test.from) {
      case From::kTask:
        loop_.task_runner()->PostTask(
            FROM_HERE,
            BindOnce([](std::function<void()>* first) { (*first)(); }, &link));
        break;
      case From::kWatch:
        ASSERT_TRUE(loop_.WatchFileDescriptor(pair.a(), false,
                                              MessageLoopForIO::WATCH_READ,
                                              &controller, &watcher));
        ASSERT_EQ(1, write(pair.b(), "w", 1));
        break;
      case From::kCompletion:
        ASSERT_TRUE(loop_.RegisterIOHandler(pair.a(), &handler));
        ASSERT_TRUE(pump()->StartRead(pair.a(), &context, &byte, 1));
        ASSERT_EQ(1, write(pair.b(), "c", 1));
        break;
      case From::kDelayedTask:
        loop_.task_runner()->PostDelayedTask(
            FROM_HERE,
            BindOnce([](std::function<void()>* first) { (*first)(); }, &link),
            TimeDelta::FromMilliseconds(1));
        break;
    }
    run_loop.Run();
    EXPECT_FALSE(timed_out);
    EXPECT_EQ(kChain, ran);
    if (test.from == From::kCompletion)
      pump()->UnregisterIOHandler(pair.a());
  }
}

TEST_F(MessagePumpIOTest, AWatchOnADescriptorThatIsNotOpenFails) {
  SocketPair pair;
  // Keeps the number, since CloseA sets the stored one to -1 and this case is about a number that
  // no longer names an open file.
  const int closed = pair.a();
  pair.CloseA();
  ReadWatcher watcher(closed);
  MessageLoopForIO::FileDescriptorWatcher controller;
  EXPECT_FALSE(loop_.WatchFileDescriptor(
      closed, false, MessageLoopForIO::WATCH_READ, &controller, &watcher));
  EXPECT_FALSE(controller.is_watching());
  // The descriptor's place is free for a good watch afterwards.
  SocketPair other;
  // New descriptors take the lowest free numbers, so this one may well be the number that was just
  // refused. The same controller is used again too.
  ReadWatcher good(other.a());
  ASSERT_TRUE(loop_.WatchFileDescriptor(
      other.a(), false, MessageLoopForIO::WATCH_READ, &controller, &good));
  ASSERT_EQ(1, write(other.b(), "g", 1));
  good.quit_at = 1;
  RunLoop().Run();
  EXPECT_EQ("g", good.data);
}

TEST_F(MessagePumpIOTest, WatchIsDeferredDuringWaitForIOCompletion) {
  SocketPair pair;
  ReadWatcher watcher(pair.a());
  MessageLoopForIO::FileDescriptorWatcher controller;
  ASSERT_TRUE(loop_.WatchFileDescriptor(
      pair.a(), true, MessageLoopForIO::WATCH_READ, &controller, &watcher));
  ASSERT_EQ(1, write(pair.b(), "q", 1));
  RecordingHandler handler;
  const TimeTicks start = TimeTicks::Now();
  // The socket is ready the whole time, yet the wait must last its full 30 ms: readiness does not
  // count as a completion.
  EXPECT_FALSE(loop_.WaitForIOCompletion(30, &handler));
  EXPECT_GE(TimeTicks::Now() - start, TimeDelta::FromMilliseconds(30));
  EXPECT_EQ(0, watcher.reads);  // Not called inside the wait.
  // The watch was put off and not lost, so the next run calls it.
  RunLoop().RunUntilIdle();
  EXPECT_EQ(1, watcher.reads);
  EXPECT_EQ("q", watcher.data);
}

TEST_F(MessagePumpIOTest, ControllerDestroyedInsideItsCallback) {
  SocketPair pair;
  struct SelfDestroying : MessagePumpForIO::FdWatcher {
    void OnFileCanReadWithoutBlocking(int) override {
      // Destroys the controller whose event is being dispatched, so the pump must not touch it
      // after this callback returns.
      controller.reset();
      ++calls;
    }
    void OnFileCanWriteWithoutBlocking(int) override { ++calls; }
    std::unique_ptr<MessagePumpForIO::FdWatchController> controller =
        std::make_unique<MessagePumpForIO::FdWatchController>();
    int calls = 0;
  } watcher;
  ASSERT_TRUE(loop_.WatchFileDescriptor(pair.a(), true,
                                        MessageLoopForIO::WATCH_READ_WRITE,
                                        watcher.controller.get(), &watcher));
  // Written before the run, so the first pass finds the socket both readable and writable. The
  // read callback comes first and ends the watch.
  ASSERT_EQ(1, write(pair.b(), "q", 1));
  RunLoop run_loop;
  loop_.task_runner()->PostDelayedTask(FROM_HERE, run_loop.QuitClosure(),
                                       TimeDelta::FromMilliseconds(20));
  run_loop.Run();
  EXPECT_EQ(1, watcher.calls);  // The write callback was skipped.
}

TEST_F(MessagePumpIOTest, TasksAndDelayedTasksStillRun) {
  std::vector<int> order;
  RunLoop run_loop;
  const TimeTicks start = TimeTicks::Now();
  TimeTicks delayed_at;
  // 3200 microseconds is no whole number of milliseconds: a wait cut to 3 ms would end before the
  // task is due.
  loop_.task_runner()->PostDelayedTask(
      FROM_HERE,
      BindOnce(
          [](TimeTicks* at, RepeatingClosure quit) {
            *at = TimeTicks::Now();
            quit.Run();
          },
          &delayed_at, run_loop.QuitClosure()),
      TimeDelta::FromMicroseconds(3200));
  loop_.task_runner()->PostTask(
      FROM_HERE,
      BindOnce([](std::vector<int>* o) { o->push_back(1); }, &order));
  run_loop.Run();
  EXPECT_EQ(std::vector<int>{1}, order);
  EXPECT_GE(delayed_at - start, TimeDelta::FromMicroseconds(3200));
}

TEST(MessagePumpTest, DelayToWaitRoundsUp) {
  const TimeTicks now = TimeTicks::Now();
  // A null time gives -1, the value epoll takes as waiting without end.
  EXPECT_EQ(-1, DelayToWaitMilliseconds(TimeTicks(), now));
  EXPECT_EQ(0, DelayToWaitMilliseconds(now, now));
  EXPECT_EQ(0, DelayToWaitMilliseconds(now - TimeDelta::FromSeconds(1), now));
  // Rounding down would give 0 here, and a loop waiting that long would spin until the task is
  // due. For 3200 microseconds the result is 4 and not 3.
  EXPECT_EQ(
      1, DelayToWaitMilliseconds(now + TimeDelta::FromMicroseconds(200), now));
  EXPECT_EQ(
      4, DelayToWaitMilliseconds(now + TimeDelta::FromMicroseconds(3200), now));
  // 365 days are 31536000000 ms, more than a 32-bit int holds, so the result stops at the largest
  // int.
  EXPECT_EQ(2147483647,
            DelayToWaitMilliseconds(now + TimeDelta::FromDays(365), now));
  EXPECT_EQ(2147483647, DelayToWaitMilliseconds(TimeTicks::Max(), now));
}

}  // namespace
}  // namespace base
