// Connecting a service's sessions on loopback: refused and invalid
// endpoints, names from a hosts file of the test, deadlines, stale
// time-outs, lookups that never hold up the service thread, and the session
// capacity a service may ask for.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/file_path.h"
#include "base/file_util.h"
#include "base/scoped_temp_dir.h"
#include "base/waitable_event.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/host_resolver.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_session_table.h"
#include "core/aio/speed/test_speed_manager.h"
#include "core/aio/tests/service_test_handler.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

// The hosts file the test's lookup reads: "address name..." lines.
std::string* g_hosts_path = nullptr;
// When set, every lookup waits for it first.
base::WaitableEvent* g_lookup_gate = nullptr;
std::atomic<int> g_connect_lookups{0};

// Lookups still running on the resolver's worker: a lookup whose session
// is gone runs on, so a test waits for them before its globals go.
std::mutex g_connect_lookups_mutex;
std::condition_variable g_connect_lookups_done;
int g_connect_lookups_running = 0;

class RunningConnectLookup {
 public:
  RunningConnectLookup() {
    std::lock_guard<std::mutex> hold(g_connect_lookups_mutex);
    ++g_connect_lookups_running;
  }
  ~RunningConnectLookup() {
    std::lock_guard<std::mutex> hold(g_connect_lookups_mutex);
    if (--g_connect_lookups_running == 0)
      g_connect_lookups_done.notify_all();
  }
};

void WaitForConnectLookups() {
  std::unique_lock<std::mutex> hold(g_connect_lookups_mutex);
  g_connect_lookups_done.wait(hold,
                              [] { return g_connect_lookups_running == 0; });
}

int HostsFileLookup(const std::string& host, net::AddressList* out) {
  RunningConnectLookup running;
  ++g_connect_lookups;
  if (g_lookup_gate)
    g_lookup_gate->Wait();
  std::ifstream file(*g_hosts_path);
  std::string line;
  net::AddressList list;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string address_text;
    fields >> address_text;
    net::IPAddress address;
    if (!address.AssignFromIPLiteral(address_text))
      continue;
    std::string name;
    while (fields >> name) {
      if (name == host)
        list.push_back(net::IPEndPoint(address, 0));
    }
  }
  if (list.empty())
    return net::ERR_NAME_NOT_RESOLVED;
  *out = list;
  return net::OK;
}

// A port on 127.0.0.1 nobody listens on.
uint16_t ClosedPort() {
  test::PeerListener listener;
  return listener.port();
}

// Answers speed-test echo requests on 127.0.0.1:port, like a server would.
class EchoResponder {
 public:
  explicit EchoResponder(uint16_t port) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    thread_ = std::thread([this] { Loop(); });
  }
  ~EchoResponder() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }
  bool bound() const { return bound_; }

 private:
  void Loop() {
    while (!stop_) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0)
        continue;
      uint8_t buffer[2048];
      sockaddr_storage from{};
      socklen_t from_len = sizeof(from);
      const ssize_t n = recvfrom(fd_, buffer, sizeof(buffer), 0,
                                 reinterpret_cast<sockaddr*>(&from), &from_len);
      if (n <= 0)
        continue;
      std::vector<uint8_t> reply =
          MakeSpeedTestEchoReply(buffer, static_cast<size_t>(n));
      if (!reply.empty()) {
        sendto(fd_, reply.data(), reply.size(), 0,
               reinterpret_cast<sockaddr*>(&from), from_len);
      }
    }
  }

  int fd_ = -1;
  bool bound_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

class ServiceConnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.CreateUniqueTempDir());
    hosts_path_ = temp_.GetPath().Append("hosts").value();
    g_hosts_path = &hosts_path_;
    g_connect_lookups = 0;
    HostResolver::SetDefaultLookupForTesting(&HostsFileLookup);
    ASSERT_TRUE(shared_.Initialize(test::NativeOnlyOptions()));
    ASSERT_TRUE(registry_.RegisterHandler(&handler_, 21, true, 16));
  }
  void TearDown() override {
    if (g_lookup_gate)
      g_lookup_gate->Signal();
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
    HostResolver::SetDefaultLookupForTesting(nullptr);
    WaitForConnectLookups();
    g_lookup_gate = nullptr;
    g_hosts_path = nullptr;
  }
  void WriteHosts(const std::string& text) {
    ASSERT_TRUE(base::WriteFile(base::FilePath(hosts_path_), text.data(),
                                static_cast<int>(text.size())) ==
                static_cast<int>(text.size()));
  }
  // Service thread: a new stream session the handler keeps.
  scoped_refptr<Session> NewStream() {
    scoped_refptr<Session> s =
        handler_.impl()->CreateSession(kDriveNative, true, kSocketTcp, 0);
    if (s)
      handler_.Keep(s);
    return s;
  }
  int StateOf(const scoped_refptr<Session>& s) {
    return handler_.Call<int>([&] { return s->GetState(); });
  }
  std::vector<int32_t> ConnectResults() {
    std::vector<int32_t> codes;
    for (const Event& e : handler_.Of(Event::kConnected))
      codes.push_back(e.code);
    return codes;
  }

  base::ScopedTempDir temp_;
  std::string hosts_path_;
  // Holds lookups back while a test points g_lookup_gate at it.
  base::WaitableEvent gate_{base::WaitableEvent::ResetPolicy::MANUAL,
                            base::WaitableEvent::InitialState::NOT_SIGNALED};
  IoESharedData shared_;
  test::RecordingHandler handler_;
  ServiceFactory registry_{&shared_};
};

TEST_F(ServiceConnectTest, ClosedPortIsRefusedOnceAndLeavesTheSessionIdle) {
  const uint16_t port = ClosedPort();
  scoped_refptr<Session> s;
  const int started = handler_.Call<int>([&] {
    s = NewStream();
    return s->Connect(net::IPEndPoint(net::IPAddress::IPv4Localhost(), port),
                      base::TimeDelta::FromSeconds(10));
  });
  EXPECT_TRUE(started == net::OK || started == net::ERR_IO_PENDING);
  ASSERT_TRUE(handler_.WaitForCount(Event::kConnected, 1));
  EXPECT_EQ(ConnectResults(),
            std::vector<int32_t>{net::ERR_CONNECTION_REFUSED});
  EXPECT_EQ(StateOf(s), kSessionIdle);
  // Session references belong to the service thread.
  handler_.Do([&] { s = nullptr; });
}

TEST_F(ServiceConnectTest, SynchronousRefusalLeavesNoSessionConnecting) {
  test::PeerListener listener;
  scoped_refptr<Session> s;
  // An endpoint that is neither IPv4 nor IPv6 is refused inside the call.
  const int refused = handler_.Call<int>([&] {
    s = NewStream();
    return s->Connect(net::IPEndPoint(), base::TimeDelta::FromMilliseconds(50));
  });
  EXPECT_EQ(refused, net::ERR_ADDRESS_INVALID);
  EXPECT_EQ(StateOf(s), kSessionIdle);
  // The same session can try again, and no time-out reports the refusal.
  const int again = handler_.Call<int>([&] {
    return s->Connect(
        net::IPEndPoint(net::IPAddress::IPv4Localhost(), listener.port()),
        base::TimeDelta::FromSeconds(10));
  });
  EXPECT_TRUE(again == net::OK || again == net::ERR_IO_PENDING);
  ASSERT_TRUE(handler_.WaitForCount(Event::kConnected, 1));
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(200));
  EXPECT_EQ(ConnectResults(), std::vector<int32_t>{net::OK});
  EXPECT_EQ(StateOf(s), kSessionConnected);
  // Session references belong to the service thread.
  handler_.Do([&] { s = nullptr; });
}

TEST_F(ServiceConnectTest, NameWithSeveralAddressesGoesToTheAnsweringOne) {
  test::PeerListener listener;
  EchoResponder responder(listener.port());
  ASSERT_TRUE(responder.bound());
  // 127.0.0.2 and 127.0.0.3 are local too but nothing listens there.
  WriteHosts(
      "# test hosts\n127.0.0.2 multi.test\n127.0.0.1 multi.test other\n"
      "127.0.0.3 multi.test\n");
  scoped_refptr<Session> s;
  const int started = handler_.Call<int>([&] {
    s = NewStream();
    return s->Connect(net::HostPortPair("multi.test", listener.port()),
                      base::TimeDelta::FromSeconds(30));
  });
  EXPECT_EQ(started, net::OK);
  ASSERT_TRUE(handler_.WaitForCount(Event::kConnected, 1));
  EXPECT_EQ(ConnectResults(), std::vector<int32_t>{net::OK});
  std::unique_ptr<test::PeerSocket> peer = listener.Accept(5);
  EXPECT_TRUE(peer);
  EXPECT_EQ(g_connect_lookups, 1);
  // The name is cached now: HostResolve answers without a lookup.
  handler_.Do([&] {
    handler_.service()->HostResolve({"multi.test", "10.1.2.3"}, 7);
  });
  ASSERT_TRUE(handler_.WaitForCount(Event::kHostResolved, 1));
  const Event e = handler_.Of(Event::kHostResolved)[0];
  EXPECT_EQ(e.bytes, "multi.test=0:3;10.1.2.3=0:1;");
  EXPECT_EQ(e.key, 7u);
  EXPECT_EQ(g_connect_lookups, 1);
  // Session references belong to the service thread.
  handler_.Do([&] { s = nullptr; });
}

TEST_F(ServiceConnectTest, UnknownNameReportsTheLookupError) {
  WriteHosts("127.0.0.1 known.test\n");
  const int started = handler_.Call<int>([&] {
    return NewStream()->Connect(net::HostPortPair("unknown.test", 80),
                                base::TimeDelta::FromSeconds(30));
  });
  EXPECT_EQ(started, net::OK);
  ASSERT_TRUE(handler_.WaitForCount(Event::kConnected, 1));
  EXPECT_EQ(ConnectResults(), std::vector<int32_t>{net::ERR_NAME_NOT_RESOLVED});
}

TEST_F(ServiceConnectTest, SlowLookupNeverHoldsTheServiceThreadAndTimesOut) {
  WriteHosts("127.0.0.1 slow.test\n");
  g_lookup_gate = &gate_;
  scoped_refptr<Session> s;
  handler_.Do([&] {
    s = NewStream();
    EXPECT_EQ(s->Connect(net::HostPortPair("slow.test", 9),
                         base::TimeDelta::FromMilliseconds(100)),
              net::OK);
    handler_.service()->SetTimer(3, base::TimeDelta::FromMilliseconds(10), 0,
                                 true, false);
  });
  // The lookup is stuck, yet the service thread runs its timer and reports
  // the deadline.
  ASSERT_TRUE(handler_.WaitForCount(Event::kTimer, 1, 10));
  ASSERT_TRUE(handler_.WaitForCount(Event::kConnected, 1, 10));
  EXPECT_EQ(ConnectResults(),
            std::vector<int32_t>{net::ERR_CONNECTION_TIMED_OUT});
  EXPECT_EQ(StateOf(s), kSessionIdle);
  // The late answer of the lookup starts nothing.
  gate_.Signal();
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(300));
  EXPECT_EQ(handler_.Count(Event::kConnected), 1u);
  EXPECT_EQ(StateOf(s), kSessionIdle);
  // Session references belong to the service thread.
  handler_.Do([&] { s = nullptr; });
}

TEST_F(ServiceConnectTest, StaleTimeOutNeverEndsALaterAttempt) {
  test::PeerListener listener;
  WriteHosts("127.0.0.1 later.test\n");
  scoped_refptr<Session> s;
  // Attempt 1 ends at once (the name is unknown); its 400 ms time-out stays
  // posted.
  handler_.Do([&] {
    s = NewStream();
    EXPECT_EQ(s->Connect(net::HostPortPair("unknown.test", 1),
                         base::TimeDelta::FromMilliseconds(400)),
              net::OK);
  });
  ASSERT_TRUE(handler_.WaitForCount(Event::kConnected, 1));
  ASSERT_EQ(ConnectResults()[0], net::ERR_NAME_NOT_RESOLVED);
  // Attempt 2 on the same session waits in its lookup past that time-out.
  g_lookup_gate = &gate_;
  handler_.Do([&] {
    EXPECT_EQ(s->Connect(net::HostPortPair("later.test", listener.port()),
                         base::TimeDelta::FromSeconds(30)),
              net::OK);
  });
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(700));
  EXPECT_EQ(StateOf(s), kSessionConnecting);
  EXPECT_EQ(handler_.Count(Event::kConnected), 1u);
  gate_.Signal();
  ASSERT_TRUE(handler_.WaitForCount(Event::kConnected, 2));
  EXPECT_EQ(ConnectResults(),
            (std::vector<int32_t>{net::ERR_NAME_NOT_RESOLVED, net::OK}));
  EXPECT_EQ(StateOf(s), kSessionConnected);
  // Session references belong to the service thread.
  handler_.Do([&] { s = nullptr; });
}

TEST_F(ServiceConnectTest, TimeOutOfARetryOnTheSameSessionIsItsOwn) {
  // Same session, two attempts: the first refused synchronously, its
  // time-out never armed; the second ends only by its own deadline.
  WriteHosts("127.0.0.1 never.test\n");
  g_lookup_gate = &gate_;
  scoped_refptr<Session> s;
  handler_.Do([&] {
    s = NewStream();
    EXPECT_EQ(s->Connect(net::IPEndPoint(), base::TimeDelta()),
              net::ERR_ADDRESS_INVALID);
    EXPECT_EQ(s->Connect(net::HostPortPair("never.test", 1),
                         base::TimeDelta::FromMilliseconds(300)),
              net::OK);
  });
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(100));
  EXPECT_EQ(handler_.Count(Event::kConnected), 0u);
  ASSERT_TRUE(handler_.WaitForCount(Event::kConnected, 1, 10));
  EXPECT_EQ(ConnectResults(),
            std::vector<int32_t>{net::ERR_CONNECTION_TIMED_OUT});
  // Session references belong to the service thread.
  handler_.Do([&] { s = nullptr; });
}

TEST_F(ServiceConnectTest, HostResolveOfLiteralsAndEmptyListIsPosted) {
  handler_.Do([&] {
    handler_.service()->HostResolve({"192.0.2.4", "::1"}, 1);
    handler_.service()->HostResolve({}, 2);
    // Never answered inside the call.
    EXPECT_EQ(handler_.Count(Event::kHostResolved), 0u);
  });
  ASSERT_TRUE(handler_.WaitForCount(Event::kHostResolved, 2));
  const std::vector<Event> e = handler_.Of(Event::kHostResolved);
  EXPECT_EQ(e[0].bytes, "192.0.2.4=0:1;::1=0:1;");
  EXPECT_EQ(e[1].bytes, "");
  EXPECT_EQ(g_connect_lookups, 0);
}

TEST_F(ServiceConnectTest, CancelledResolutionNeverAnswers) {
  WriteHosts("127.0.0.1 cancel.test\n");
  handler_.Do([&] {
    const int32_t id = handler_.service()->HostResolve({"cancel.test"}, 0);
    EXPECT_NE(id, -1);
    handler_.service()->CancelHostResolve(id);
  });
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(300));
  EXPECT_EQ(handler_.Count(Event::kHostResolved), 0u);
  EXPECT_FALSE(shared_.GetResolvedHost("cancel.test"));
}

TEST(ServiceCapacityTest, CapacityAboveTheSessionIdIsRefused) {
  IoESharedData shared;
  ASSERT_TRUE(shared.Initialize(test::NativeOnlyOptions()));
  ServiceFactory registry(&shared);
  test::RecordingHandler too_big;
  test::RecordingHandler largest;
  EXPECT_FALSE(registry.RegisterHandler(&too_big, 30, true,
                                        ServiceSessionTable::kMaxCapacity + 1));
  EXPECT_FALSE(too_big.service());
  EXPECT_TRUE(registry.RegisterHandler(&largest, 31, true,
                                       ServiceSessionTable::kMaxCapacity));
  registry.DeRegisterAllModule();
  shared.Uninitialize();
}

}  // namespace
}  // namespace aio
