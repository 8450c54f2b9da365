// Event objects and the wait pool of the event-select drive: set and reset,
// network events recorded from real loopback sockets (datagram readable,
// refused connect, peer close once), one-shot waits that come back on the
// arming thread, cancelled waits that never do, and more waits than one
// wait thread holds.
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/thread.h"
#include "base/waitable_event.h"
#include "core/aio/drive/native/network_event.h"
#include "core/aio/drive/native/object_wait_pool.h"
#include "core/aio/drive/native/object_watcher.h"
#include "core/aio/drive/native/tests/support/loopback_sockets.h"
#include "gtest/gtest.h"

namespace aio {
namespace {

using testing::Loopback;

// Runs `fn` on `thread` and waits for it.
template <typename Fn>
void RunOn(base::Thread* thread, Fn fn) {
  base::WaitableEvent done;
  thread->task_runner()->PostTask(FROM_HERE,
                                  base::BindOnce(
                                      [](Fn* f, base::WaitableEvent* d) {
                                        (*f)();
                                        d->Signal();
                                      },
                                      &fn, &done));
  done.Wait();
}

// Counts signals on the arming thread.
class Counter : public ObjectWatcher::Delegate {
 public:
  void OnObjectSignaled(NetworkEvent*) override {
    ++count;
    signaled.Signal();
  }
  std::atomic<int> count{0};
  base::WaitableEvent signaled{base::WaitableEvent::ResetPolicy::AUTOMATIC,
                               base::WaitableEvent::InitialState::NOT_SIGNALED};
};

TEST(NetworkEventTest, SetResetAndEnumerate) {
  scoped_refptr<NetworkEvent> event = NetworkEvent::Create();
  ASSERT_TRUE(event);
  EXPECT_FALSE(event->IsSignaled());
  event->Set();
  event->Set();
  EXPECT_TRUE(event->IsSignaled());
  NetworkEvents events;
  EXPECT_EQ(event->Enumerate(&events), 0);
  EXPECT_EQ(events.network_events, 0);
  EXPECT_FALSE(event->IsSignaled());
  int fd = -1;
  short interest = 0;
  uint32_t generation = 0;
  EXPECT_FALSE(event->GetPollInterest(&fd, &interest, &generation));
}

class ObjectWaitPoolTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(armer_.Start()); }
  void TearDown() override {
    RunOn(&armer_, [&] { watchers_.clear(); });
    armer_.Stop();
  }

  // Arms a watcher of `event` on the arming thread.
  ObjectWatcher* Arm(scoped_refptr<NetworkEvent> event, Counter* counter) {
    ObjectWatcher* watcher = nullptr;
    RunOn(&armer_, [&] {
      watchers_.push_back(std::make_unique<ObjectWatcher>(&pool_));
      watcher = watchers_.back().get();
      EXPECT_TRUE(watcher->StartWatchingOnce(event, counter));
    });
    return watcher;
  }

  // Waits for the event's next signal and takes its record.
  NetworkEvents Next(const scoped_refptr<NetworkEvent>& event,
                     Counter* counter) {
    EXPECT_TRUE(counter->signaled.TimedWait(base::TimeDelta::FromSeconds(20)));
    NetworkEvents events;
    EXPECT_EQ(event->Enumerate(&events), 0);
    return events;
  }

  ObjectWaitPool pool_{"ObjectWaitTest", 2};
  base::Thread armer_{"Armer"};
  std::vector<std::unique_ptr<ObjectWatcher>> watchers_;
};

TEST_F(ObjectWaitPoolTest, EachWaitFiresOnceOnItsThread) {
  constexpr int kWaits = 5;
  std::vector<scoped_refptr<NetworkEvent>> events;
  std::vector<std::unique_ptr<Counter>> counters;
  for (int i = 0; i < kWaits; ++i) {
    events.push_back(NetworkEvent::Create());
    counters.push_back(std::make_unique<Counter>());
    Arm(events[i], counters[i].get());
  }
  // Two waits per thread here.
  EXPECT_EQ(pool_.thread_count(), 3u);
  EXPECT_EQ(pool_.wait_count(), static_cast<size_t>(kWaits));
  for (int i = 0; i < kWaits; ++i) {
    events[i]->Set();
    ASSERT_TRUE(
        counters[i]->signaled.TimedWait(base::TimeDelta::FromSeconds(20)));
  }
  // Still set, but every wait was one-shot.
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(50));
  for (int i = 0; i < kWaits; ++i)
    EXPECT_EQ(counters[i]->count, 1) << i;
  EXPECT_EQ(pool_.wait_count(), 0u);
}

TEST_F(ObjectWaitPoolTest, AStoppedWatchNeverFires) {
  scoped_refptr<NetworkEvent> event = NetworkEvent::Create();
  Counter counter;
  ObjectWatcher* watcher = Arm(event, &counter);
  RunOn(&armer_, [&] {
    EXPECT_TRUE(watcher->StopWatching());
    EXPECT_FALSE(watcher->StopWatching());
  });
  event->Set();
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(100));
  EXPECT_EQ(counter.count, 0);
  // A signal already on its way when the watch stops is dropped too.
  RunOn(&armer_, [&] {
    EXPECT_TRUE(watcher->StartWatchingOnce(event, &counter));
    base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(100));
    watcher->StopWatching();
  });
  RunOn(&armer_, [] {});
  EXPECT_EQ(counter.count, 0);
}

TEST_F(ObjectWaitPoolTest, DatagramReadableIsRecorded) {
  uint16_t port = 0;
  const int receiver = testing::MakeUdp(&port);
  scoped_refptr<NetworkEvent> event = NetworkEvent::Create();
  event->Select(receiver, kFdRead);
  Counter counter;
  Arm(event, &counter);
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(30));
  EXPECT_EQ(counter.count, 0);  // nothing to read yet
  const int sender = socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in to = Loopback(port);
  ASSERT_EQ(sendto(sender, "x", 1, 0, reinterpret_cast<const sockaddr*>(&to),
                   sizeof(to)),
            1);
  const NetworkEvents events = Next(event, &counter);
  EXPECT_EQ(events.network_events, kFdRead);
  close(sender);
  close(receiver);
}

TEST_F(ObjectWaitPoolTest, RefusedConnectAndPeerCloseAreRecorded) {
  // A connect to a port nobody listens on.
  const int connecting = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  const sockaddr_in closed = Loopback(testing::UnusedPort());
  connect(connecting, reinterpret_cast<const sockaddr*>(&closed),
          sizeof(closed));
  scoped_refptr<NetworkEvent> event = NetworkEvent::Create();
  event->Select(connecting, kFdConnect);
  Counter counter;
  Arm(event, &counter);
  NetworkEvents events = Next(event, &counter);
  EXPECT_EQ(events.network_events, kFdConnect);
  EXPECT_EQ(events.error_code[kFdConnectBit], ECONNREFUSED);
  close(connecting);

  // A peer that writes and closes: read, and the close once.
  uint16_t port = 0;
  const int listener = testing::MakeListener(&port);
  const int peer = testing::ConnectTo(port);
  const int ours = accept(listener, nullptr, nullptr);
  ASSERT_GE(ours, 0);
  ASSERT_EQ(send(peer, "bye", 3, 0), 3);
  close(peer);
  scoped_refptr<NetworkEvent> stream = NetworkEvent::Create();
  stream->Select(ours, kFdRead | kFdClose);
  Counter stream_counter;
  ObjectWatcher* watcher = Arm(stream, &stream_counter);
  events = Next(stream, &stream_counter);
  EXPECT_EQ(events.network_events, kFdRead | kFdClose);
  // Armed again with only the close selected, nothing more comes.
  stream->Select(ours, kFdClose);
  RunOn(&armer_, [&] {
    EXPECT_TRUE(watcher->StartWatchingOnce(stream, &stream_counter));
  });
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(100));
  EXPECT_EQ(stream_counter.count, 1);
  close(ours);
  close(listener);
}

}  // namespace
}  // namespace aio
