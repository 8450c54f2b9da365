// The proxy between a listener thread (this test's main thread) and an IO
// thread, over a connected socket pair.
#include "core/jipc/ipc_channel_proxy.h"

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop.h"
#include "base/platform_thread.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "core/jipc/ipc_channel_factory.h"
#include "core/jipc/ipc_channel_filter.h"
#include "core/jipc/ipc_message.h"
#include "core/jipc/tests/support/recording_listener.h"
#include "gtest/gtest.h"

namespace jipc {
namespace {

using test::RecordingListener;
using test::RunUntil;

// Filters bump this on the IO thread and listeners on the main thread, so it is atomic.
// Pre-increment makes the first stamp 1, which leaves 0 to mean "not connected yet". It is not
// reset between tests, so stamps can only be compared with each other.
std::atomic<int> g_sequence{0};

// Records its calls (with the thread and a global order number).
class RecordingFilter : public ChannelFilter {
 public:
  // With the defaults the filter names no classes and takes nothing, so it only watches.
  explicit RecordingFilter(std::vector<uint32_t> classes = {},
                           bool take = false,
                           bool mark_bad = false)
      : classes_(std::move(classes)), take_(take), mark_bad_(mark_bad) {}

  void OnAttached(Channel* channel) override {
    Record("attached");
    // Only whether a channel was passed is kept, not the pointer, so the test can ask after the
    // channel is gone.
    attached_channel_ = channel != nullptr;
  }
  void OnDetached() override { Record("detached"); }
  void OnChannelConnected(int32_t peer_pid) override {
    Record("connected");
    peer_pid_ = peer_pid;
    connected_order_ = ++g_sequence;
  }
  void OnChannelError() override { Record("error"); }
  void OnChannelClosing() override { Record("closing"); }
  // Marking and taking are independent: with both set, the message stops at this filter and still
  // carries the dispatch error. The mark can be put on a const message.
  bool OnMessageReceived(const Message& message) override {
    Record("message");
    if (mark_bad_)
      message.set_dispatch_error();
    return take_;
  }
  // An empty class list is reported as false with the output untouched; this is how a filter asks
  // for messages without regard to class.
  bool SupportedMessageClasses(std::vector<uint32_t>* classes) const override {
    if (classes_.empty())
      return false;
    *classes = classes_;
    return true;
  }

  // Returns a copy made under the lock, so the main thread can walk it while the IO thread goes on
  // appending.
  std::vector<std::string> calls() const {
    std::lock_guard<std::mutex> lock(lock_);
    return calls_;
  }
  size_t count(const std::string& call) const {
    size_t n = 0;
    // The loop runs over the copy from calls(), which takes the lock itself. Holding lock_ here as
    // well would deadlock, since std::mutex is not recursive.
    for (const std::string& c : calls())
      n += c == call;
    return n;
  }
  // Also true when nothing has been recorded, so a test should establish separately that calls
  // were made.
  bool all_on(base::PlatformThreadId thread) const {
    std::lock_guard<std::mutex> lock(lock_);
    for (base::PlatformThreadId t : threads_) {
      if (t != thread)
        return false;
    }
    return true;
  }
  int32_t peer_pid() const { return peer_pid_; }
  int connected_order() const { return connected_order_; }
  bool attached_channel() const { return attached_channel_; }

 private:
  // Private because the reference count owns the filter: tests and proxy hold references, and the
  // last one released deletes it.
  ~RecordingFilter() override = default;

  // Both vectors grow under one lock, so the entries at the same index describe the same call.
  void Record(const std::string& call) {
    std::lock_guard<std::mutex> lock(lock_);
    calls_.push_back(call);
    threads_.push_back(base::PlatformThread::CurrentId());
  }

  const std::vector<uint32_t> classes_;
  const bool take_;
  const bool mark_bad_;
  mutable std::mutex lock_;
  std::vector<std::string> calls_;
  std::vector<base::PlatformThreadId> threads_;
  // These three are written outside lock_ on the thread making the call and read from the test's
  // thread, hence atomics.
  std::atomic<int32_t> peer_pid_{0};
  std::atomic<int> connected_order_{0};
  std::atomic<bool> attached_channel_{false};
};

// A listener that notes the order in which it heard of the connection and
// the thread of every call.
class OrderListener : public RecordingListener {
 public:
  void OnChannelConnected(int32_t peer_pid) override {
    // The stamp is taken before the base class records anything, so it marks the moment the call
    // arrived.
    connected_order = ++g_sequence;
    threads.push_back(base::PlatformThread::CurrentId());
    RecordingListener::OnChannelConnected(peer_pid);
  }
  bool OnMessageReceived(const Message& message) override {
    threads.push_back(base::PlatformThread::CurrentId());
    return RecordingListener::OnMessageReceived(message);
  }
  void OnChannelError() override {
    threads.push_back(base::PlatformThread::CurrentId());
    RecordingListener::OnChannelError();
  }

  // Plain fields suffice because the listener is meant to be called on the main thread only, where
  // the tests also read them.
  int connected_order = 0;
  std::vector<base::PlatformThreadId> threads;
};

// A message that notes the thread it is destroyed on.
class TrackedMessage : public Message {
 public:
  TrackedMessage(std::atomic<base::PlatformThreadId>* destroyed_on)
      : Message(0, 1, kDefaultFlags), destroyed_on_(destroyed_on) {}
  // Runs on whichever thread deletes the message. The atomic belongs to the test and must outlive
  // the message.
  ~TrackedMessage() override {
    destroyed_on_->store(base::PlatformThread::CurrentId());
  }

 private:
  std::atomic<base::PlatformThreadId>* const destroyed_on_;
};

// Owns both ends of a socket pair and the IO thread they run on. Tests open one end or both as
// proxies, then pump the main loop with RunUntil to receive listener calls, or use FlushIoThread
// to wait for work posted to the IO thread.
class ChannelProxyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(io_thread_.StartWithOptions(
        base::Thread::Options(base::MessageLoop::TYPE_IO, 0)));
    ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_STREAM, 0, fds_));
  }
  void TearDown() override {
    // The proxies go first, while the IO thread can still run the shutdown work they post; the
    // flush waits for that work before the thread is stopped.
    a_.reset();
    b_.reset();
    FlushIoThread();
    io_thread_.Stop();
    // Descriptors handed over through Open are -1 by now. What is left belongs to ends a test did
    // not open that way.
    for (int fd : fds_) {
      if (fd >= 0)
        close(fd);
    }
  }

  // Posts a signal behind everything this thread has already queued and blocks until it runs, so
  // earlier posts are finished on return. Work that those tasks post in turn may still be waiting.
  void FlushIoThread() {
    // On a stopped thread the signal would not run and Wait would block forever; a test that stops
    // the thread itself relies on this return.
    if (!io_thread_.IsRunning())
      return;
    // Living on the stack is fine with Unretained because this function does not return before the
    // task has signalled.
    base::WaitableEvent done;
    io_thread_.task_runner()->PostTask(
        FROM_HERE,
        base::BindOnce(&base::WaitableEvent::Signal, base::Unretained(&done)));
    done.Wait();
  }

  // The channel works on its own duplicate of fds_[index]; ours is
  // closed so that closing the channel ends the connection.
  std::unique_ptr<ChannelProxy> Open(int index,
                                     int mode,
                                     ChannelListener* listener) {
    auto proxy = ChannelProxy::Create(ChannelAddress(fds_[index]), mode,
                                      listener, io_thread_.task_runner());
    close(fds_[index]);
    // Forgetting the number keeps TearDown from closing it again, when the system may have reused
    // it for something else.
    fds_[index] = -1;
    return proxy;
  }

  void OpenBoth() {
    a_ = Open(0, kModeServer, &a_listener_);
    b_ = Open(1, kModeClient, &b_listener_);
  }

  base::PlatformThreadId io_id() const { return io_thread_.thread_id(); }

  // Members are destroyed in reverse order, so the proxies go before the listeners they call, and
  // the main loop outlives both.
  base::MessageLoop main_loop_;
  base::Thread io_thread_{"ProxyTestIO"};
  int fds_[2] = {-1, -1};
  OrderListener a_listener_;
  OrderListener b_listener_;
  std::unique_ptr<ChannelProxy> a_;
  std::unique_ptr<ChannelProxy> b_;
};

TEST_F(ChannelProxyTest, MessagesBothWaysOnTheListenerThread) {
  OpenBoth();
  // Sending starts before either side has heard of its connection, so these messages must be held
  // until the channel is ready and then keep their order.
  for (int i = 0; i < 20; ++i) {
    // release() gives up ownership: Send is responsible for the message from here on.
    a_->Send(test::MakeTestMessage(1, i, "to b").release());
    b_->Send(test::MakeTestMessage(2, i, "to a").release());
  }
  ASSERT_TRUE(RunUntil([&] {
    return a_listener_.messages().size() == 20 &&
           b_listener_.messages().size() == 20;
  }));
  for (const OrderListener* listener : {&a_listener_, &b_listener_}) {
    // Connected exactly once, and before the first message.
    ASSERT_EQ(1u, listener->connected_pids().size());
    // Both ends live in this process, so the peer's pid is our own.
    EXPECT_EQ(getpid(), listener->connected_pids()[0]);
    EXPECT_EQ(RecordingListener::Event::kConnected, listener->events()[0]);
    for (base::PlatformThreadId t : listener->threads)
      EXPECT_EQ(base::PlatformThread::CurrentId(), t);
    // Comparing the sequence number with the index catches loss, duplication and reordering at
    // once.
    for (int i = 0; i < 20; ++i) {
      int seq = -1;
      std::string text;
      ASSERT_TRUE(test::ReadTestMessage(listener->messages()[i], &seq, &text));
      EXPECT_EQ(i, seq);
    }
  }
  EXPECT_EQ(getpid(), a_->context()->peer_pid());
}

TEST_F(ChannelProxyTest, FilterAddedBeforeConnectSeesItFirst) {
  auto filter = base::MakeRefCounted<RecordingFilter>();
  a_ = Open(0, kModeServer, &a_listener_);
  a_->AddFilter(filter.get());
  // Without the flush the check below could pass merely because the AddFilter task had not run
  // yet.
  FlushIoThread();
  // Not connected: the filter waits.
  EXPECT_TRUE(filter->calls().empty());
  b_ = Open(1, kModeClient, &b_listener_);
  // Waiting for the listener is enough for the filter too, since the filter must have been told
  // before it.
  ASSERT_TRUE(RunUntil([&] { return a_listener_.connected_order != 0; }));
  EXPECT_EQ((std::vector<std::string>{"attached", "connected"}),
            filter->calls());
  EXPECT_TRUE(filter->attached_channel());
  EXPECT_EQ(getpid(), filter->peer_pid());
  EXPECT_LT(filter->connected_order(), a_listener_.connected_order);
  EXPECT_TRUE(filter->all_on(io_id()));
}

TEST_F(ChannelProxyTest, FiltersTakeMessagesByClass) {
  // The message class is the upper 16 bits of the type: 5 << 16 and (5 << 16) | 1 are different
  // types of the same class 5.
  const uint32_t kFiveA = 5u << 16;
  const uint32_t kFiveB = (5u << 16) | 1;
  const uint32_t kSix = 6u << 16;
  const uint32_t kBad = 7u << 16;
  auto five = base::MakeRefCounted<RecordingFilter>(std::vector<uint32_t>{5},
                                                    /*take=*/true);
  auto bad = base::MakeRefCounted<RecordingFilter>(
      std::vector<uint32_t>{7}, /*take=*/true, /*mark_bad=*/true);
  OpenBoth();
  a_->AddFilter(five.get());
  a_->AddFilter(bad.get());
  // Messages sent before the filter is in place could pass it by, so sending waits for its
  // connected call.
  ASSERT_TRUE(RunUntil([&] { return five->count("connected") == 1; }));
  // Of these five, two belong to class 5 and are taken, one belongs to class 7 and is taken and
  // marked bad, and the two of class 6 match no filter and go on to the listener.
  for (uint32_t type : {kFiveA, kSix, kFiveB, kBad, kSix})
    b_->Send(new Message(0, type, Message::kDefaultFlags));
  // The listener gets a bad message report for the class 7 message although the filter kept the
  // message itself from it.
  ASSERT_TRUE(RunUntil([&] {
    return a_listener_.messages().size() == 2 &&
           a_listener_.bad_messages() == 1;
  }));
  // Gives any surplus delivery time to show up; the wait above stops as soon as the expected
  // counts are reached.
  test::RunFor(base::TimeDelta::FromMilliseconds(20));
  EXPECT_EQ(2u, a_listener_.messages().size());
  for (const Message& m : a_listener_.messages())
    EXPECT_EQ(kSix, m.type());
  EXPECT_EQ(2u, five->count("message"));
  EXPECT_EQ(1u, bad->count("message"));
  EXPECT_TRUE(five->all_on(io_id()));
}

TEST_F(ChannelProxyTest, ListenerDispatchErrorIsReportedBack) {
  OpenBoth();
  // The listener still records the message it rejects, so two messages are expected in all. The
  // events run connected, message, bad message, message, which puts the report at index 2.
  a_listener_.set_reject_type(3);
  b_->Send(new Message(0, 3, Message::kDefaultFlags));
  b_->Send(new Message(0, 4, Message::kDefaultFlags));
  ASSERT_TRUE(RunUntil([&] { return a_listener_.messages().size() == 2; }));
  EXPECT_EQ(1, a_listener_.bad_messages());
  EXPECT_EQ(RecordingListener::Event::kBadMessage, a_listener_.events()[2]);
}

TEST_F(ChannelProxyTest, RemoveFilter) {
  auto pending = base::MakeRefCounted<RecordingFilter>();
  auto active = base::MakeRefCounted<RecordingFilter>(std::vector<uint32_t>{1},
                                                      /*take=*/true);
  auto stranger = base::MakeRefCounted<RecordingFilter>();
  a_ = Open(0, kModeServer, &a_listener_);
  a_->AddFilter(pending.get());
  a_->RemoveFilter(pending.get());   // Still pending: detached at once.
  a_->RemoveFilter(stranger.get());  // In no list: ignored.
  FlushIoThread();
  // It was detached without ever being attached, because attaching waits for the connection.
  EXPECT_EQ(std::vector<std::string>{"detached"}, pending->calls());

  b_ = Open(1, kModeClient, &b_listener_);
  a_->AddFilter(active.get());
  ASSERT_TRUE(RunUntil([&] { return active->count("connected") == 1; }));
  a_->RemoveFilter(active.get());
  a_->RemoveFilter(stranger.get());
  FlushIoThread();
  EXPECT_EQ(1u, active->count("detached"));
  // This type is of class 1, which the removed filter would have taken; reaching the listener
  // shows that the router has forgotten the filter.
  b_->Send(new Message(0, 1u << 16, Message::kDefaultFlags));
  ASSERT_TRUE(RunUntil([&] { return a_listener_.messages().size() == 1; }));
  EXPECT_EQ(0u, active->count("message"));
  EXPECT_TRUE(stranger->calls().empty());
  EXPECT_EQ(1u, pending->calls().size());
}

TEST_F(ChannelProxyTest, CloseTwiceShutsDownOnce) {
  auto filter = base::MakeRefCounted<RecordingFilter>();
  OpenBoth();
  a_->AddFilter(filter.get());
  ASSERT_TRUE(RunUntil([&] { return filter->count("connected") == 1; }));
  // Two explicit closes and the destructor's make three attempts, of which only the first may
  // notify the filter.
  a_->Close();
  a_->Close();
  a_.reset();
  FlushIoThread();
  EXPECT_EQ(1u, filter->count("closing"));
  EXPECT_EQ(1u, filter->count("detached"));
  // The other end hears the close.
  ASSERT_TRUE(RunUntil([&] { return b_listener_.errors() == 1; }));
}

TEST_F(ChannelProxyTest, AfterCloseNothingReachesTheListener) {
  OpenBoth();
  ASSERT_TRUE(RunUntil([&] { return a_listener_.connected_pids().size(); }));
  // Deliveries already posted when Close runs are dropped.
  for (int i = 0; i < 10; ++i)
    b_->Send(test::MakeTestMessage(1, i, "x").release());
  b_.reset();
  FlushIoThread();
  a_->Close();
  // How many deliveries got through depends on timing, so the test takes whatever was heard at the
  // close as its baseline. The main loop has not run since the connection was seen, so deliveries
  // posted meanwhile are still queued.
  const size_t heard = a_listener_.messages().size();
  const int errors = a_listener_.errors();
  // Running the loop lets those queued deliveries come up, along with any error from the peer's
  // end closing; neither may reach the listener.
  test::RunFor(base::TimeDelta::FromMilliseconds(50));
  EXPECT_EQ(heard, a_listener_.messages().size());
  EXPECT_EQ(errors, a_listener_.errors());
}

TEST_F(ChannelProxyTest, SendAfterCloseDeletesOnTheIoThread) {
  OpenBoth();
  a_->Close();
  std::atomic<base::PlatformThreadId> destroyed_on{base::kInvalidThreadId};
  // Send accepts the message even on a closed proxy, so the caller never gets it back; it must
  // still be freed, and on the IO thread.
  EXPECT_TRUE(a_->Send(new TrackedMessage(&destroyed_on)));
  FlushIoThread();
  EXPECT_EQ(io_id(), destroyed_on.load());
  EXPECT_EQ(0, a_listener_.errors());
}

TEST_F(ChannelProxyTest, FailedConnectReportsErrorNeverConnected) {
  auto filter = base::MakeRefCounted<RecordingFilter>();
  // A client of a pipe nobody serves.
  a_ = ChannelProxy::Create(ChannelAddress("no/such"), kModeClient,
                            &a_listener_, io_thread_.task_runner());
  a_->AddFilter(filter.get());
  ASSERT_TRUE(RunUntil([&] { return a_listener_.errors() == 1; }));
  // A second error report or a late connected call would arrive during this wait.
  test::RunFor(base::TimeDelta::FromMilliseconds(20));
  EXPECT_TRUE(a_listener_.connected_pids().empty());
  EXPECT_EQ(1, a_listener_.errors());
  // Filters are attached on connection, so one waiting on a failed connect hears nothing of
  // attachment.
  EXPECT_EQ(0u, filter->count("attached"));
}

TEST_F(ChannelProxyTest, RefusedSendReportsAnError) {
  OpenBoth();
  ASSERT_TRUE(RunUntil([&] { return a_listener_.connected_pids().size(); }));
  b_.reset();
  // The first error is the peer going away. Each of the two sends that follow is refused and adds
  // one more, giving 3.
  ASSERT_TRUE(RunUntil([&] { return a_listener_.errors() == 1; }));
  a_->Send(new Message(0, 1, Message::kDefaultFlags));
  a_->Send(new Message(0, 1, Message::kDefaultFlags));
  ASSERT_TRUE(RunUntil([&] { return a_listener_.errors() == 3; }));
}

TEST_F(ChannelProxyTest, IoThreadGoneBeforeClose) {
  auto filter = base::MakeRefCounted<RecordingFilter>();
  OpenBoth();
  a_->AddFilter(filter.get());
  ASSERT_TRUE(RunUntil([&] { return filter->count("connected") == 1; }));
  // The IO loop closes the channels as it goes; closing the proxies later
  // shuts them down here, once, without the IO thread.
  io_thread_.Stop();
  // The proxies can no longer post to the IO thread, so their shutdown must not wait for it. The
  // filter counts below cover both the loop's closing and this one, and must still come to one
  // each.
  a_.reset();
  b_.reset();
  EXPECT_EQ(1u, filter->count("closing"));
  EXPECT_EQ(1u, filter->count("detached"));
}

// A factory whose channel is made on the IO thread.
class CountingFactory : public ChannelFactory {
 public:
  CountingFactory(int fd, std::atomic<base::PlatformThreadId>* made_on)
      : fd_(fd), made_on_(made_on) {}
  std::string Name() const override { return "counting"; }
  // Notes the calling thread before making the channel, which lets the test tell where the proxy
  // ran the factory.
  std::unique_ptr<Channel> NewChannel(ChannelListener* listener) override {
    made_on_->store(base::PlatformThread::CurrentId());
    return CreatePipeChannel(ChannelAddress(fd_), kModeClient, listener);
  }

 private:
  const int fd_;
  std::atomic<base::PlatformThreadId>* const made_on_;
};

// Opens the base constructor to the test, so a proxy can exist without a channel until Init is
// given a factory.
class TestProxy : public ChannelProxy {
 public:
  TestProxy(ChannelListener* listener,
            scoped_refptr<base::SingleThreadTaskRunner> io)
      : ChannelProxy(listener, std::move(io)) {}
};

TEST_F(ChannelProxyTest, ChannelMadeLaterOnTheIoThread) {
  std::atomic<base::PlatformThreadId> made_on{base::kInvalidThreadId};
  a_ = Open(0, kModeServer, &a_listener_);
  auto proxy =
      std::make_unique<TestProxy>(&b_listener_, io_thread_.task_runner());
  // Passing false leaves making the channel to the IO thread instead of this one, as made_on
  // confirms below. fds_[1] was not given to Open, so it stays with the fixture and TearDown
  // closes it.
  proxy->Init(std::make_unique<CountingFactory>(fds_[1], &made_on), false);
  b_ = std::move(proxy);
  ASSERT_TRUE(RunUntil([&] { return b_listener_.connected_pids().size(); }));
  EXPECT_EQ(io_id(), made_on.load());
  // The name comes from the factory's Name().
  EXPECT_EQ("counting", b_->context()->channel_name());
}

}  // namespace
}  // namespace jipc
