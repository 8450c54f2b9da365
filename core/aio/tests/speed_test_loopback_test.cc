// The engine's speed test (service 251) against real echo answering on
// loopback: the drives answer raw UDP echo requests and framed services
// answer framed ones.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "base/bind.h"
#include "base/thread.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/service_impl.h"
#include "core/aio/speed/test_speed_manager.h"
#include "core/aio/tests/service_test_handler.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

constexpr int kSocketTcp = 0;
constexpr int kSocketUdp = 1;

struct Report {
  std::vector<TestResult> results;
  int32_t best = -2;
  int32_t code = 1;
};

// Makes and destroys tasks on a thread of its own and collects reports.
class Caller {
 public:
  Caller() : thread_("speed caller") { thread_.Start(); }
  ~Caller() {
    OnThread([this] { task_.reset(); });
    thread_.Stop();
  }

  void OnThread(std::function<void()> fn) {
    base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                             base::WaitableEvent::InitialState::NOT_SIGNALED);
    thread_.task_runner()->PostTask(
        FROM_HERE, base::BindOnce(
                       [](std::function<void()>* f, base::WaitableEvent* d) {
                         (*f)();
                         d->Signal();
                       },
                       &fn, &done));
    done.Wait();
  }

  bool StartTest(TestSpeedManager* manager,
                 const std::vector<TestAddress>& addresses,
                 int32_t rounds,
                 int32_t size,
                 int32_t protocol) {
    bool made = false;
    OnThread([&] {
      task_ = manager->CreateTestTask(Callback(), addresses, rounds, size,
                                      protocol, 7);
      made = task_ != nullptr;
    });
    return made;
  }

  bool StartPing(TestSpeedManager* manager,
                 const std::vector<TestAddress>& addresses,
                 base::TimeDelta interval) {
    bool made = false;
    OnThread([&] {
      task_ = manager->CreatePingTask(Callback(), addresses, interval,
                                      kTestProtocolUdp, 7);
      made = task_ != nullptr;
    });
    return made;
  }

  void Cancel() {
    OnThread([this] { task_.reset(); });
  }

  bool WaitFor(size_t n, int seconds = 30) {
    std::unique_lock<std::mutex> hold(mutex_);
    return cv_.wait_for(hold, std::chrono::seconds(seconds),
                        [&] { return reports_.size() >= n; });
  }
  std::vector<Report> reports() {
    std::lock_guard<std::mutex> hold(mutex_);
    return reports_;
  }

 private:
  TestCallback Callback() {
    return base::BindRepeating(&Caller::OnReport, base::Unretained(this));
  }
  void OnReport(TestTask* task,
                const std::vector<TestResult>& results,
                int32_t best,
                int32_t code) {
    EXPECT_EQ(task, task_.get());
    std::lock_guard<std::mutex> hold(mutex_);
    reports_.push_back({results, best, code});
    cv_.notify_all();
  }

  base::Thread thread_;
  std::unique_ptr<TestTask> task_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Report> reports_;
};

int BoundUdp(uint16_t* port) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
  socklen_t len = sizeof(addr);
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  *port = ntohs(addr.sin_port);
  return fd;
}

// Answers each request correctly once, then sends a duplicate, a reply with
// a made-up send time and a reply from another address, each carrying a
// version the test can tell apart.
class TrickyResponder {
 public:
  TrickyResponder() {
    fd_ = BoundUdp(&port_);
    uint16_t unused = 0;
    spoof_fd_ = BoundUdp(&unused);
    thread_ = std::thread([this] { Run(); });
  }
  ~TrickyResponder() {
    stop_ = true;
    thread_.join();
    close(fd_);
    close(spoof_fd_);
  }
  uint16_t port() const { return port_; }

 private:
  void Run() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0)
        continue;
      uint8_t buffer[2048];
      sockaddr_in from{};
      socklen_t len = sizeof(from);
      const ssize_t n = recvfrom(fd_, buffer, sizeof(buffer), 0,
                                 reinterpret_cast<sockaddr*>(&from), &len);
      if (n < 32 || !MakeSpeedTestEchoReplyInPlace(buffer, n))
        continue;
      auto send = [&](int fd, uint8_t version_low) {
        buffer[31] = version_low;
        sendto(fd, buffer, n, 0, reinterpret_cast<sockaddr*>(&from), len);
      };
      send(spoof_fd_, 0x01);  // from elsewhere: ignored
      send(fd_, 0xEC);        // the real answer (201708)
      send(fd_, 0x02);        // duplicate: ignored
      buffer[23] ^= 0x40;     // another send time: ignored
      send(fd_, 0x03);
    }
  }

  int fd_ = -1;
  int spoof_fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TestAddress Loopback(uint16_t port, uint32_t key = 0) {
  TestAddress address;
  address.host = "127.0.0.1";
  address.port = port;
  address.key[0] = key;
  return address;
}

class SpeedTestLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shared_.Initialize(test::NativeOnlyOptions()));
    ASSERT_TRUE(shared_.RegisterHandler(&server_, 20, true, 16));
    manager_ = shared_.GetTestSpeedManager();
    ASSERT_TRUE(manager_);
  }
  void TearDown() override { shared_.Uninitialize(); }

  uint16_t Listen(int type, bool framed) {
    return static_cast<uint16_t>(server_.Call<int>([=, this]() -> int {
      scoped_refptr<Session> s =
          server_.impl()->CreateSession(kDriveNative, framed, type, 0);
      const int listened = s ? s->ListenOnPort(0, 10) : net::ERR_FAILED;
      if (listened != 0 && listened != -1)
        return 0;
      server_.Keep(s);
      if (type == kSocketUdp)
        s->NeedMoreData(8, 1);
      std::unique_ptr<net::IPEndPoint> local;
      s->GetLocalAddress(&local);
      return local ? local->port() : 0;
    }));
  }

  IoESharedData shared_;
  test::RecordingHandler server_;
  TestSpeedManager* manager_ = nullptr;
};

TEST_F(SpeedTestLoopbackTest, UdpTestReportsTheAnsweringAddressAsBest) {
  const uint16_t live = Listen(kSocketUdp, false);
  ASSERT_NE(live, 0);
  uint16_t silent_port = 0;
  const int silent = BoundUdp(&silent_port);
  Caller caller;
  ASSERT_TRUE(caller.StartTest(manager_,
                               {Loopback(silent_port, 11), Loopback(live, 22)},
                               5, 100, kTestProtocolUdp));
  ASSERT_TRUE(caller.WaitFor(1));
  const Report report = caller.reports()[0];
  EXPECT_EQ(report.code, 0);
  ASSERT_EQ(report.results.size(), 2u);
  EXPECT_EQ(report.best, 1);
  const TestResult& quiet = report.results[0];
  EXPECT_EQ(quiet.sent, 5);
  EXPECT_EQ(quiet.lost, 5);
  EXPECT_EQ(quiet.max_ms, 0);
  EXPECT_TRUE(std::isinf(quiet.avg_ms));
  EXPECT_TRUE(std::isinf(quiet.score));
  EXPECT_EQ(quiet.address.key[0], 11u);
  const TestResult& answered = report.results[1];
  EXPECT_EQ(answered.lost, 0);
  EXPECT_EQ(answered.address.key[0], 22u);
  EXPECT_EQ(answered.address.peer_version, 201708);
  EXPECT_GE(answered.min_ms, 0);
  EXPECT_LE(answered.min_ms, answered.avg_ms);
  EXPECT_LE(answered.avg_ms, answered.max_ms);
  EXPECT_EQ(answered.score, answered.avg_ms);
  close(silent);
}

TEST_F(SpeedTestLoopbackTest, TcpTestIsAnsweredByTheFramedService) {
  const uint16_t port = Listen(kSocketTcp, true);
  ASSERT_NE(port, 0);
  Caller caller;
  // A size far beyond the record buffer is clamped, never overrun.
  ASSERT_TRUE(caller.StartTest(manager_, {Loopback(port)}, 4, 100000,
                               kTestProtocolTcp));
  ASSERT_TRUE(caller.WaitFor(1));
  const Report report = caller.reports()[0];
  EXPECT_EQ(report.code, 0);
  ASSERT_EQ(report.results.size(), 1u);
  EXPECT_EQ(report.best, 0);
  EXPECT_EQ(report.results[0].lost, 0);
  EXPECT_EQ(report.results[0].address.peer_version, 201708);
  // The responder's handler never saw the echo requests.
  EXPECT_EQ(server_.Count(Event::kMessage), 0u);
}

TEST_F(SpeedTestLoopbackTest, SpoofedDuplicateAndForgedRepliesAreIgnored) {
  TrickyResponder responder;
  Caller caller;
  ASSERT_TRUE(caller.StartTest(manager_, {Loopback(responder.port())}, 5, 100,
                               kTestProtocolUdp));
  ASSERT_TRUE(caller.WaitFor(1));
  const Report report = caller.reports()[0];
  ASSERT_EQ(report.results.size(), 1u);
  EXPECT_EQ(report.results[0].lost, 0);
  // Only the first, genuine answer of each round was taken.
  EXPECT_EQ(report.results[0].address.peer_version, 201708);
}

TEST_F(SpeedTestLoopbackTest, UnresolvableOrEmptyRequestReportsFailure) {
  Caller caller;
  TestAddress bad;
  bad.host = "name.invalid";
  bad.port = 9;
  ASSERT_TRUE(caller.StartTest(manager_, {bad}, 5, 100, kTestProtocolUdp));
  ASSERT_TRUE(caller.WaitFor(1));
  const Report report = caller.reports()[0];
  EXPECT_EQ(report.code, -1);
  EXPECT_TRUE(report.results.empty());
  EXPECT_EQ(report.best, -1);
}

TEST_F(SpeedTestLoopbackTest, CancelledTestNeverReports) {
  const uint16_t live = Listen(kSocketUdp, false);
  Caller caller;
  ASSERT_TRUE(
      caller.StartTest(manager_, {Loopback(live)}, 5, 100, kTestProtocolUdp));
  caller.Cancel();
  EXPECT_FALSE(caller.WaitFor(1, 2));
}

TEST_F(SpeedTestLoopbackTest, PingReportsAgainAndAgain) {
  const uint16_t live = Listen(kSocketUdp, false);
  Caller caller;
  ASSERT_TRUE(caller.StartPing(manager_, {Loopback(live, 5)},
                               base::TimeDelta::FromMilliseconds(200)));
  ASSERT_TRUE(caller.WaitFor(4));
  caller.Cancel();
  const std::vector<Report> reports = caller.reports();
  for (const Report& report : reports) {
    EXPECT_EQ(report.code, 0);
    ASSERT_EQ(report.results.size(), 1u);
    EXPECT_EQ(report.results[0].address.key[0], 5u);
  }
  // After the first pass the statistics are real.
  EXPECT_EQ(reports.back().results[0].lost, 0);
}

TEST_F(SpeedTestLoopbackTest, ServiceRequestAnswersThroughItsCallback) {
  const uint16_t live = Listen(kSocketUdp, false);
  std::mutex mutex;
  std::condition_variable cv;
  int32_t reported_id = -2;
  uint64_t reported_data = 0;
  int32_t reported_best = -2;
  server_.Do([&] {
    server_.impl()->callbacks()->on_test_result = base::BindRepeating(
        [](std::mutex* m, std::condition_variable* c, int32_t* id,
           uint64_t* data, int32_t* best, int32_t task_id,
           const std::vector<TestResult>&, int32_t best_index,
           const uint64_t& user_data, int32_t) {
          std::lock_guard<std::mutex> hold(*m);
          *id = task_id;
          *data = user_data;
          *best = best_index;
          c->notify_all();
        },
        &mutex, &cv, &reported_id, &reported_data, &reported_best);
  });
  const int32_t id = server_.Call<int32_t>([&] {
    return server_.service()->StartTestRequest({Loopback(live)}, 3, 64,
                                               kTestProtocolUdp, 99);
  });
  ASSERT_NE(id, -1);
  std::unique_lock<std::mutex> hold(mutex);
  ASSERT_TRUE(cv.wait_for(hold, std::chrono::seconds(30),
                          [&] { return reported_id != -2; }));
  EXPECT_EQ(reported_id, id);
  EXPECT_EQ(reported_data, 99u);
  EXPECT_EQ(reported_best, 0);
}

// With reliable UDP on, a datagram test goes out through the engine's
// shared-UDP echo sockets and is answered by the other engine's
// multiplexer on the port a reliable-UDP listener holds.
TEST(SpeedTestReliableUdpTest, ProbesAreAnsweredByTheMultiplexer) {
  EngineOptions options = test::NativeOnlyOptions();
  options.rudp_drives = 1;
  options.rudp_table_size = 256;
  options.rudp_speed_test = 1;
  IoESharedData server_engine;
  IoESharedData client_engine;
  ASSERT_TRUE(server_engine.Initialize(options));
  ASSERT_TRUE(client_engine.Initialize(options));
  test::RecordingHandler server;
  ASSERT_TRUE(server_engine.RegisterHandler(&server, 21, true, 16));
  ASSERT_TRUE(server_engine.GetDrive(kDriveRudp));
  // A UDP port nobody holds, for the listener and for the silent address.
  uint16_t free_port = 0;
  close(BoundUdp(&free_port));
  uint16_t silent_port = 0;
  const int silent = BoundUdp(&silent_port);
  const int listened = server.Call<int>([&]() -> int {
    scoped_refptr<Session> s =
        server.impl()->CreateSession(kDriveRudp, true, 2, 0);
    if (!s)
      return net::ERR_FAILED;
    const int r = s->Listen(
        net::IPEndPoint(net::IPAddress::IPv4Localhost(), free_port), 10);
    if (r == 0)
      server.Keep(s);
    return r;
  });
  ASSERT_EQ(listened, 0);
  {
    Caller caller;
    ASSERT_TRUE(
        caller.StartTest(client_engine.GetTestSpeedManager(),
                         {Loopback(silent_port, 11), Loopback(free_port, 22)},
                         5, 100, kTestProtocolUdp));
    ASSERT_TRUE(caller.WaitFor(1, 60));
    const Report report = caller.reports()[0];
    EXPECT_EQ(report.code, 0);
    ASSERT_EQ(report.results.size(), 2u);
    EXPECT_EQ(report.best, 1);
    EXPECT_EQ(report.results[0].lost, 5);
    // Answered: on a loaded machine an echo may come after its probe's
    // wait and count as lost, but never all of them.
    EXPECT_LT(report.results[1].lost, 5);
    EXPECT_EQ(report.results[1].address.key[0], 22u);
    // The echo never reached the listener's handler.
    EXPECT_EQ(server.Count(Event::kMessage), 0u);
  }
  close(silent);
  server_engine.DeRegisterHandler(21);
  client_engine.Uninitialize();
  server_engine.Uninitialize();
}

}  // namespace
}  // namespace aio
