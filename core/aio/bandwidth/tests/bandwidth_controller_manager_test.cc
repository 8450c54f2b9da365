#include "core/aio/bandwidth/bandwidth_controller_manager.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/simple_test_tick_clock.h"
#include "base/thread.h"
#include "gtest/gtest.h"

namespace {

// A service stand-in: its callbacks run on its own thread and are logged.
class FakeClient {
 public:
  explicit FakeClient(uint8_t id) : id_(id), thread_("fake client") {
    thread_.Start();
  }
  ~FakeClient() { thread_.Stop(); }

  aio::BandwidthClient Record() {
    aio::BandwidthClient client;
    client.service_id = id_;
    client.task_runner = thread_.task_runner();
    client.on_send_record =
        base::BindRepeating(&FakeClient::OnSend, base::Unretained(this));
    client.on_recv_record =
        base::BindRepeating(&FakeClient::OnRecv, base::Unretained(this));
    client.on_send_state = base::BindRepeating(&FakeClient::OnState,
                                               base::Unretained(this), "send");
    client.on_recv_state = base::BindRepeating(&FakeClient::OnState,
                                               base::Unretained(this), "recv");
    return client;
  }

  // Waits until the log has `n` entries (or 10 s) and returns it.
  std::vector<std::string> Log(size_t n) {
    std::unique_lock<std::mutex> hold(mutex_);
    cv_.wait_for(hold, std::chrono::seconds(10),
                 [&] { return log_.size() >= n; });
    return log_;
  }

 private:
  void Add(std::string entry) {
    std::lock_guard<std::mutex> hold(mutex_);
    log_.push_back(std::move(entry));
    cv_.notify_all();
  }
  void OnSend(uint32_t session,
              uint32_t,
              scoped_refptr<aio::BufferData>,
              uint16_t command,
              int32_t) {
    Add("s" + std::to_string(session) + ":" + std::to_string(command));
  }
  void OnRecv(scoped_refptr<aio::IoEContext> context) {
    Add("r" + std::to_string(context->session_id));
  }
  void OnState(const char* direction, bool hold) {
    Add(std::string(direction) + (hold ? "+" : "-"));
  }

  const uint8_t id_;
  base::Thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<std::string> log_;
};

aio::BandwidthSendRecord Send(uint8_t service, uint32_t session, size_t bytes) {
  aio::BandwidthSendRecord record;
  record.service_id = service;
  record.session_id = session;
  record.session_serial = 1;
  record.command = 40 + session;
  record.buffer = base::MakeRefCounted<aio::PacketBuffer>(
      std::vector<uint8_t>(bytes, 1).data(), static_cast<uint32_t>(bytes));
  return record;
}

TEST(BandwidthControlManagerTest, SwitchingTellsEveryClientOnceByRate) {
  BandwidthControlManager manager;
  FakeClient client(3);
  manager.RegClient(client.Record());
  EXPECT_FALSE(manager.IsThreadRunning());
  EXPECT_EQ(0, manager.SetSendBandwidthControl(true, 0));
  EXPECT_TRUE(manager.IsThreadRunning());
  // Same rate (0 means 64): nothing posted; a new rate tells again.
  manager.SetSendBandwidthControl(true, 64);
  manager.SetSendBandwidthControl(true, 128);
  manager.SetRecvBandwidthControl(true, 10);
  // Off twice: told once; the thread stays while receives are limited.
  manager.SetSendBandwidthControl(false, 0);
  manager.SetSendBandwidthControl(false, 0);
  EXPECT_TRUE(manager.IsThreadRunning());
  manager.SetRecvBandwidthControl(false, 0);
  EXPECT_FALSE(manager.IsThreadRunning());
  EXPECT_EQ(client.Log(5), (std::vector<std::string>{"send+", "send+", "recv+",
                                                     "send-", "recv-"}));
}

TEST(BandwidthControlManagerTest, RefusedHeadHoldsEveryServiceInOrder) {
  base::SimpleTestTickClock clock;
  clock.Advance(base::TimeDelta::FromSeconds(10));
  BandwidthControlManager manager(&clock);
  FakeClient a(1);
  FakeClient b(2);
  manager.RegClient(a.Record());
  manager.RegClient(b.Record());
  manager.SetSendBandwidthControl(true, 8);  // 1000 bytes per second
  a.Log(1);
  b.Log(1);
  // The first records pass (no rate measured yet); once the second is in
  // the window, the big third one is refused and the rest wait behind it.
  manager.PushSendRecord(Send(1, 1, 100));
  clock.Advance(base::TimeDelta::FromMilliseconds(10));
  manager.PushSendRecord(Send(1, 2, 100));
  clock.Advance(base::TimeDelta::FromMilliseconds(10));
  manager.PushSendRecord(Send(2, 3, 900));
  manager.PushSendRecord(Send(1, 4, 10));
  manager.PushSendRecord(Send(2, 5, 10));
  EXPECT_EQ(3u, manager.QueuedSendCount());
  // The window empties; the retry admits them in arrival order.
  clock.Advance(base::TimeDelta::FromSeconds(2));
  EXPECT_EQ(a.Log(4),
            (std::vector<std::string>{"send+", "s1:41", "s2:42", "s4:44"}));
  EXPECT_EQ(b.Log(3), (std::vector<std::string>{"send+", "s3:43", "s5:45"}));
  EXPECT_EQ(0u, manager.QueuedSendCount());
}

TEST(BandwidthControlManagerTest, TakeRemoveAndUnregisterDropRecords) {
  base::SimpleTestTickClock clock;
  BandwidthControlManager manager(&clock);
  FakeClient a(1);
  FakeClient b(2);
  manager.RegClient(a.Record());
  manager.RegClient(b.Record());
  // A second registration of an id keeps the first.
  manager.RegClient(b.Record());
  // Records pushed while the direction is off stay for their service.
  manager.PushSendRecord(Send(1, 1, 10));
  manager.PushSendRecord(Send(2, 2, 10));
  manager.PushSendRecord(Send(1, 3, 10));
  aio::BandwidthRecvRecord recv;
  recv.service_id = 2;
  recv.context = base::MakeRefCounted<aio::IoEContext>();
  recv.context->session_id = 7;
  recv.context->session_serial = 1;
  manager.PushRecvRecord(std::move(recv));
  manager.RemoveSessionRecords(1, 99, 1);
  EXPECT_EQ(3u, manager.QueuedSendCount());
  manager.RemoveSessionRecords(2, 7, 1);
  EXPECT_EQ(0u, manager.QueuedRecvCount());
  std::vector<aio::BandwidthSendRecord> taken = manager.TakeSendList(1);
  ASSERT_EQ(2u, taken.size());
  EXPECT_EQ(1u, taken[0].session_id);
  EXPECT_EQ(3u, taken[1].session_id);
  manager.UnregClient(2);
  EXPECT_EQ(0u, manager.QueuedSendCount());
  manager.UnregClient(2);
}

}  // namespace
