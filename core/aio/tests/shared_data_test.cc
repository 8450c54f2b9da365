#include "core/aio/shared_data.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <algorithm>

#include "base/callback_helpers.h"
#include "base/file_enumerator.h"
#include "base/file_util.h"
#include "base/lock.h"
#include "base/logging.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "base/scoped_temp_dir.h"
#include "core/aio/buffer_pools.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/drive_model.h"
#include "core/aio/dump_hooks.h"
#include "core/aio/io_context.h"
#include "core/aio/longtime_worker.h"
#include "core/aio/packet_buffer.h"
#include "core/jbase/timer/hi_res_timer.h"
#include "core/jbase/waitable_task_runner_event.h"
#include "gtest/gtest.h"

namespace {

// Log lines written while a LogCapture lives.
std::vector<std::string>* g_log = nullptr;
base::Lock g_log_lock;

bool CaptureLog(logging::LogSeverity,
                const char*,
                int,
                size_t message_start,
                const std::string& str) {
  base::AutoLock hold(g_log_lock);
  if (g_log) {
    std::string text = str.substr(message_start);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
      text.pop_back();
    g_log->push_back(text);
  }
  return true;
}

class LogCapture {
 public:
  LogCapture() {
    base::AutoLock hold(g_log_lock);
    g_log = &lines_;
    logging::SetLogMessageHandler(&CaptureLog);
  }
  ~LogCapture() {
    logging::SetLogMessageHandler(nullptr);
    base::AutoLock hold(g_log_lock);
    g_log = nullptr;
  }
  // Index of the first line equal to `text`, or -1.
  int Find(const std::string& text) {
    base::AutoLock hold(g_log_lock);
    for (size_t i = 0; i < lines_.size(); ++i) {
      if (lines_[i] == text)
        return static_cast<int>(i);
    }
    return -1;
  }

 private:
  std::vector<std::string> lines_;
};

// Drives of the test: which slots were made, started and stopped, and which
// fail to start.
struct DrivePlan {
  bool fail[aio::kDriveCount] = {};
  std::vector<int> made;
  std::vector<int> terminated;
};
DrivePlan* g_plan = nullptr;

class FakeDrive : public IoEDrive {
 public:
  FakeDrive(int slot, IoESharedData* shared) : IoEDrive(shared), slot_(slot) {}
  bool Start() override { return !g_plan->fail[slot_]; }
  void Terminate() override { g_plan->terminated.push_back(slot_); }
  int GetDriveIndex() override { return slot_; }
  aio::SocketHandle CreatePlatformSocket(int, int, int, int* error) override {
    *error = -2;
    return aio::kInvalidSocket;
  }
  int RegEvent(scoped_refptr<aio::IoEContext>) override { return -2; }
  IoESocket* CreateSocket(aio::SocketHandle, int, int) override {
    return nullptr;
  }
  IoESocket* CreateSocket(int) override { return nullptr; }

 private:
  const int slot_;
};

IoEDrive* MakeFakeDrive(int slot, IoESharedData* shared) {
  g_plan->made.push_back(slot);
  return new FakeDrive(slot, shared);
}

class SharedDataTest : public testing::Test {
 protected:
  void SetUp() override {
    g_plan = &plan_;
    IoESharedData::SetDriveFactoryForTesting(&MakeFakeDrive);
    model_ = aio::GetAioDriveModel();
  }
  void TearDown() override {
    aio::SetAioDriveModel(model_);
    IoESharedData::SetDriveFactoryForTesting(nullptr);
    g_plan = nullptr;
  }

  DrivePlan plan_;
  int model_ = 0;
};

TEST_F(SharedDataTest, DrivePlanFollowsOptionsAndModel) {
  struct Case {
    int model;
    uint8_t iocp, select, ipc, rudp;
    std::vector<int> made;
  } cases[] = {
      // Model 0 makes the native drive even when the options do not ask.
      {0, 0, 0, 0, 0, {0, 2}},
      // Model 1 adds the select drive to an asked-for native drive.
      {1, 1, 0, 0, 0, {0, 1, 2}},
      {1, 0, 0, 0, 0, {1, 2}},
      // Other models force nothing; the proxy drive is always made.
      {7, 0, 0, 0, 0, {2}},
      {0, 1, 0, 1, 1, {0, 3, 2, 4}},
  };
  for (const Case& c : cases) {
    plan_ = DrivePlan();
    aio::SetAioDriveModel(c.model);
    aio::EngineOptions options;
    options.iocp_drive = c.iocp;
    options.select_drive = c.select;
    options.ipc_drive = c.ipc;
    options.rudp_drives = c.rudp;
    IoESharedData shared;
    ASSERT_TRUE(shared.Initialize(options));
    EXPECT_EQ(c.made, plan_.made) << "model " << c.model;
    for (int slot : c.made)
      EXPECT_TRUE(shared.GetDrive(slot)) << slot;
    EXPECT_FALSE(shared.GetDrive(5));
    EXPECT_FALSE(shared.GetDrive(6));
    EXPECT_FALSE(shared.GetDrive(-1));
    shared.Uninitialize();
    // Stopped from the highest slot down.
    std::vector<int> expected = c.made;
    std::sort(expected.rbegin(), expected.rend());
    EXPECT_EQ(expected, plan_.terminated);
    for (int slot = 0; slot < aio::kDriveCount; ++slot)
      EXPECT_FALSE(shared.GetDrive(slot));
  }
}

TEST_F(SharedDataTest, FailedNativeDriveFallsBackToSelect) {
  aio::SetAioDriveModel(0);
  plan_.fail[aio::kDriveNative] = true;
  LogCapture log;
  IoESharedData shared;
  ASSERT_TRUE(shared.Initialize(aio::EngineOptions()));
  EXPECT_EQ((std::vector<int>{0, 1, 2}), plan_.made);
  EXPECT_FALSE(shared.GetDrive(0));
  EXPECT_TRUE(shared.GetDrive(1));
  EXPECT_EQ(1, shared.GetOptions().select_drive);
  const int error = log.Find("Initializ Iocp Model error");
  const int select = log.Find("new select_model");
  ASSERT_GE(error, 0);
  EXPECT_LT(error, select);
  EXPECT_LT(log.Find("Initializ begin"), log.Find("new iocp_model"));
  EXPECT_GT(log.Find("Initializ end"), select);
  shared.Uninitialize();
}

TEST_F(SharedDataTest, MissingDrivesAreLoggedAndStartUpGoesOn) {
  IoESharedData::SetDriveFactoryForTesting(
      [](int, IoESharedData*) -> IoEDrive* { return nullptr; });
  LogCapture log;
  IoESharedData shared;
  aio::EngineOptions options;
  options.ipc_drive = 1;
  options.rudp_drives = 1;
  EXPECT_TRUE(shared.Initialize(options));
  EXPECT_GE(log.Find("Initializ Proxy error"), 0);
  EXPECT_GE(log.Find("Initializ ipc Model error"), 0);
  EXPECT_GE(log.Find("Initializ rudp Model error"), 0);
  EXPECT_GE(log.Find("Initializ Select Model error"), 0);
  EXPECT_TRUE(shared.IsInitialized());
  shared.Uninitialize();
}

TEST_F(SharedDataTest, InitializeTwiceChangesNothing) {
  IoESharedData shared;
  EXPECT_FALSE(shared.GetTaskRunner());
  EXPECT_EQ(0, shared.Uninitialize());
  ASSERT_TRUE(shared.Initialize(aio::EngineOptions()));
  LongTimeWorker* worker = shared.GetLongTimeWorker();
  ASSERT_TRUE(worker);
  EXPECT_TRUE(shared.GetTaskRunner());
  EXPECT_TRUE(shared.GetNetworkStatusManager());
  EXPECT_TRUE(shared.GetTrafficStatistics());
  EXPECT_TRUE(shared.GetDumpHooks());
  EXPECT_TRUE(shared.GetStreamBufferPool());
  const size_t made = plan_.made.size();
  aio::EngineOptions other;
  other.ipc_drive = 1;
  EXPECT_FALSE(shared.Initialize(other));
  EXPECT_EQ(worker, shared.GetLongTimeWorker());
  EXPECT_EQ(made, plan_.made.size());
  EXPECT_EQ(0, shared.GetOptions().ipc_drive);
  shared.Uninitialize();
  EXPECT_FALSE(shared.GetLongTimeWorker());
  EXPECT_FALSE(shared.GetTaskRunner());
  EXPECT_FALSE(shared.GetTrafficStatistics());
  EXPECT_FALSE(shared.GetStreamBufferPool());
  // A stopped engine starts again from a clean slate.
  EXPECT_TRUE(shared.Initialize(aio::EngineOptions()));
  shared.Uninitialize();
}

TEST_F(SharedDataTest, HandlersNeedARunningEngine) {
  IoESharedData shared;
  EXPECT_FALSE(shared.RegisterHandler(nullptr, 9, true, 4));
  EXPECT_FALSE(shared.DeRegisterHandler(9));
  ASSERT_TRUE(shared.Initialize(aio::EngineOptions()));
  EXPECT_FALSE(shared.DeRegisterHandler(9));
  shared.Uninitialize();
  EXPECT_FALSE(shared.RegisterHandler(nullptr, 9, true, 4));
}

TEST_F(SharedDataTest, HostCacheKeepsSuccessfulResults) {
  IoESharedData shared;
  auto list = std::make_unique<std::vector<aio::ResolvedHost>>();
  list->push_back({0, "a.example", {net::IPAddress(10, 0, 0, 1)}});
  list->push_back({0, "a.example", {net::IPAddress(10, 0, 0, 2)}});
  list->push_back({-105, "b.example", {}});
  shared.UpdateHostCache(std::move(list));
  shared.UpdateHostCache(nullptr);

  std::unique_ptr<HostCacheEntry> a = shared.GetResolvedHost("a.example");
  ASSERT_TRUE(a);
  ASSERT_EQ(1u, a->addresses.size());
  EXPECT_EQ(net::IPAddress(10, 0, 0, 2), a->addresses[0]);
  EXPECT_FALSE(shared.GetResolvedHost("b.example"));
  EXPECT_FALSE(shared.GetResolvedHost("A.example"));

  // A failure later does not evict the cached entry.
  auto failed = std::make_unique<std::vector<aio::ResolvedHost>>();
  failed->push_back({-105, "a.example", {}});
  shared.UpdateHostCache(std::move(failed));
  ASSERT_TRUE(shared.GetResolvedHost("a.example"));

  // Copies are independent of the cache.
  shared.ClearResolvedHosts();
  EXPECT_FALSE(shared.GetResolvedHost("a.example"));
  EXPECT_EQ("a.example", a->host);
  EXPECT_EQ(1u, a->addresses.size());
}

class CountingProxyObserver : public aio::ProxyOptionsObserver {
 public:
  void OnProxyOptionsChanged() override { ++calls; }
  int calls = 0;
};

common::ProxyOptions Proxy(int32_t kind,
                           int32_t port,
                           const std::string& host,
                           const std::string& user = "",
                           const std::string& password = "") {
  common::ProxyOptions proxy;
  proxy.kind = kind;
  proxy.port = port;
  proxy.host = host;
  proxy.user = user;
  proxy.password = password;
  return proxy;
}

TEST_F(SharedDataTest, ProxyChangesAreStoredAndAnnounced) {
  base::MessageLoop loop;
  IoESharedData shared;
  CountingProxyObserver observer;
  shared.AddProxyObserver(&observer);

  // Kind 0 with texts equals the empty record: nothing stored.
  shared.SetProxyOptions(Proxy(0, 0, "ignored", "u", "p"));
  EXPECT_EQ("", shared.GetProxyOptions().host);
  // Before start-up: stored, not announced, replaced at start-up.
  shared.SetProxyOptions(Proxy(2, 1080, "proxy.example"));
  EXPECT_TRUE(shared.IsProxyConfigured());
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0, observer.calls);

  aio::EngineOptions options;
  options.proxy = Proxy(0, 5, "dropped");
  ASSERT_TRUE(shared.Initialize(options));
  EXPECT_FALSE(shared.IsProxyConfigured());
  EXPECT_EQ("", shared.GetProxyOptions().host);
  EXPECT_EQ(0, shared.GetProxyOptions().port);

  shared.SetProxyOptions(Proxy(3, 8080, "http.example", "user", "secret"));
  shared.SetProxyOptions(Proxy(3, 8080, "http.example", "user", "secret"));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, observer.calls);
  struct Case {
    common::ProxyOptions proxy;
    int calls;
  } cases[] = {
      {Proxy(3, 8080, "http.example", "user", "other"), 2},
      {Proxy(3, 8080, "http.example", "who", "other"), 3},
      {Proxy(3, 8081, "http.example", "who", "other"), 4},
      {Proxy(2, 8081, "http.example", "who", "other"), 5},
      {Proxy(2, 8081, "http.example", "who", "other"), 5},
      {Proxy(0, 0, "", "", ""), 6},
  };
  for (const Case& c : cases) {
    shared.SetProxyOptions(c.proxy);
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(c.calls, observer.calls);
  }
  // A kind-0 record keeps its texts in the store when it is stored.
  shared.SetProxyOptions(Proxy(2, 1, "x"));
  shared.SetProxyOptions(Proxy(0, 9, "kept"));
  EXPECT_EQ("kept", shared.GetProxyOptions().host);
  EXPECT_FALSE(shared.IsProxyConfigured());
  shared.RemoveProxyObserver(&observer);
  shared.Uninitialize();
}

TEST(SharedDataProcessTest, SerialsCountUpByOne) {
  const uint32_t first = NextAioSerial();
  EXPECT_EQ(first + 1, NextAioSerial());
  EXPECT_EQ(first + 2, NextAioSerial());
}

TEST(SharedDataProcessTest, SwitchesAreStored) {
  SetAioLoopbackFlagInternal(1);
  SetAioIPv6EnabledInternal(1);
  EXPECT_EQ(1, GetAioLoopbackFlagInternal());
  EXPECT_EQ(1, GetAioIPv6EnabledInternal());
  SetAioLoopbackFlagInternal(0);
  SetAioIPv6EnabledInternal(0);
  EXPECT_EQ(0, GetAioLoopbackFlagInternal());
  const int model = GetAioDriveModelInternal();
  SetAioDriveModelInternal(1);
  EXPECT_EQ(1, aio::GetAioDriveModel());
  SetAioDriveModelInternal(model);
}

net::NetworkInterface Interface(net::NetworkChangeNotifier::ConnectionType type,
                                const net::IPAddress& address) {
  net::NetworkInterface iface;
  iface.type = type;
  iface.address = address;
  return iface;
}

TEST(LocalAddressesTest, IPv4FirstInReverseThenIPv6) {
  using NCN = net::NetworkChangeNotifier;
  const net::IPAddress v4a(192, 168, 1, 2), v4b(10, 0, 0, 3);
  net::IPAddress v6;
  ASSERT_TRUE(v6.AssignFromIPLiteral("fe80::1"));
  const net::NetworkInterfaceList list = {
      Interface(NCN::CONNECTION_ETHERNET, v4a),
      Interface(NCN::CONNECTION_NONE, net::IPAddress(1, 1, 1, 1)),
      Interface(NCN::CONNECTION_WIFI, v6),
      Interface(NCN::CONNECTION_BLUETOOTH, net::IPAddress(2, 2, 2, 2)),
      Interface(NCN::CONNECTION_UNKNOWN, v4b),
  };
  struct Case {
    int family;
    std::vector<net::IPAddress> expected;
  } cases[] = {
      {2, {v4b, v4a}},
      {0, {v4b, v4a, v6}},
      {1, {v4b, v4a, v6}},
      {23, {v6}},
  };
  for (const Case& c : cases) {
    std::vector<net::IPAddress> out = {net::IPAddress(127, 0, 0, 9)};
    AppendLocalAddressesFrom(list, c.family, &out);
    std::vector<net::IPAddress> expected = {net::IPAddress(127, 0, 0, 9)};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(expected, out) << c.family;
  }
}

TEST(LocalAddressesTest, ListIsNeverNull) {
  std::unique_ptr<std::vector<net::IPAddress>> list = NewLocalAddressList(2);
  ASSERT_TRUE(list);
  for (const net::IPAddress& address : *list)
    EXPECT_TRUE(address.IsIPv4());
}

TEST(LocalAddressesTest, SocketLocalEndpoint) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(0, bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)));
  socklen_t len = sizeof(addr);
  ASSERT_EQ(0, getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len));
  std::unique_ptr<net::IPEndPoint> endpoint = GetSocketLocalEndpoint(fd);
  ASSERT_TRUE(endpoint);
  EXPECT_EQ(net::IPAddress(127, 0, 0, 1), endpoint->address());
  EXPECT_EQ(ntohs(addr.sin_port), endpoint->port());
  close(fd);

  // Without a socket: the first local IPv4 address with port 0, or null
  // on a machine without one.
  std::unique_ptr<net::IPEndPoint> fallback = GetSocketLocalEndpoint(-1);
  std::unique_ptr<std::vector<net::IPAddress>> v4 = NewLocalAddressList(2);
  if (v4->empty()) {
    EXPECT_FALSE(fallback);
  } else {
    ASSERT_TRUE(fallback);
    EXPECT_EQ(v4->front(), fallback->address());
    EXPECT_EQ(0, fallback->port());
  }
}

TEST(ResolveHostNowTest, LiteralAndFailure) {
  std::unique_ptr<net::AddressList> list = ResolveHostNow("127.0.0.1");
  ASSERT_TRUE(list);
  ASSERT_FALSE(list->empty());
  EXPECT_EQ(net::IPAddress(127, 0, 0, 1), list->front().address());
  std::unique_ptr<net::AddressList> bad =
      ResolveHostNow("no such host.invalid");
  ASSERT_TRUE(bad);
  EXPECT_TRUE(bad->empty());
}

TEST(EntryFunctionsTest, AddressListsUnderTheirCallersNames) {
  struct Case {
    int family;
    bool v4;
    bool v6;
  } kCases[] = {{2, true, false}, {23, false, true}, {0, true, true}};
  for (const Case& c : kCases) {
    std::unique_ptr<std::vector<net::IPAddress>> held =
        std::make_unique<std::vector<net::IPAddress>>(
            1, net::IPAddress(192, 0, 2, 1));
    GetLocalAddressList(&held, c.family);
    ASSERT_TRUE(held);
    EXPECT_EQ(*NewLocalAddressList(c.family), *held) << c.family;
    EXPECT_EQ(*held, *GetLocalAddressList(c.family)) << c.family;
    for (const net::IPAddress& address : *held) {
      EXPECT_TRUE(address.IsIPv4() ? c.v4 : c.v6) << address.ToString();
      EXPECT_NE(net::IPAddress(192, 0, 2, 1), address);
    }
  }

  std::unique_ptr<net::AddressList> resolved;
  ResolveHostList(&resolved, "127.0.0.1");
  ASSERT_TRUE(resolved);
  ASSERT_EQ(1u, resolved->size());
  EXPECT_EQ(net::IPAddress(127, 0, 0, 1), resolved->front().address());
  ResolveHostList(&resolved, "no such host.invalid");
  ASSERT_TRUE(resolved);
  EXPECT_TRUE(resolved->empty());
  // No name: the wildcard addresses for listening, port 80.
  ResolveHostList(&resolved, "");
  ASSERT_TRUE(resolved);
  ASSERT_FALSE(resolved->empty());
  for (const net::IPEndPoint& endpoint : *resolved) {
    EXPECT_EQ(80, endpoint.port());
    EXPECT_TRUE(endpoint.address().IsZero()) << endpoint.ToString();
  }
}

TEST_F(SharedDataTest, SeveralEnginesKeepTheirOwnState) {
  EXPECT_FALSE(GetIoESharedData());
  auto first = std::make_unique<IoESharedData>();
  auto second = std::make_unique<IoESharedData>();
  EXPECT_EQ(first.get(), GetIoESharedData());
  ASSERT_TRUE(first->Initialize(aio::EngineOptions()));
  ASSERT_TRUE(second->Initialize(aio::EngineOptions()));
  EXPECT_EQ(2, aio::ScopedBufferPools::ShareCountForTesting());
  EXPECT_NE(first->GetLongTimeWorker(), second->GetLongTimeWorker());
  EXPECT_NE(first->GetStreamBufferPool(), second->GetStreamBufferPool());
  // Each drive belongs to the engine that made it.
  ASSERT_TRUE(second->GetDrive(aio::kDriveProxy));
  EXPECT_EQ(second.get(), second->GetDrive(aio::kDriveProxy)->shared_data());
  EXPECT_EQ(first.get(), first->GetDrive(aio::kDriveProxy)->shared_data());

  // Stopping and destroying the second leaves the first running.
  second->Uninitialize();
  EXPECT_EQ(1, aio::ScopedBufferPools::ShareCountForTesting());
  second.reset();
  EXPECT_EQ(first.get(), GetIoESharedData());
  EXPECT_TRUE(first->IsInitialized());
  EXPECT_TRUE(first->GetTaskRunner()->PostTask(FROM_HERE, base::DoNothing()));

  // The oldest alive answers once the first goes.
  auto third = std::make_unique<IoESharedData>();
  EXPECT_EQ(first.get(), GetIoESharedData());
  first->Uninitialize();
  EXPECT_EQ(0, aio::ScopedBufferPools::ShareCountForTesting());
  first.reset();
  EXPECT_EQ(third.get(), GetIoESharedData());
  third.reset();
  EXPECT_FALSE(GetIoESharedData());
}

}  // namespace

namespace {

TEST_F(SharedDataTest, EnginesShareTheOneMillisecondTimer) {
  aio::EngineOptions options;
  options.hi_res_timer = 1;
  auto first = std::make_unique<IoESharedData>();
  auto second = std::make_unique<IoESharedData>();
  ASSERT_FALSE(base::HiResTimer::GetInstance());
  ASSERT_TRUE(first->Initialize(options));
  base::HiResTimer* timer = base::HiResTimer::GetInstance();
  ASSERT_TRUE(timer);
  ASSERT_TRUE(second->Initialize(options));
  EXPECT_EQ(timer, base::HiResTimer::GetInstance());
  first->Uninitialize();
  EXPECT_EQ(timer, base::HiResTimer::GetInstance());
  second->Uninitialize();
  EXPECT_FALSE(base::HiResTimer::GetInstance());
  // Without the switch no timer is made.
  ASSERT_TRUE(first->Initialize(aio::EngineOptions()));
  EXPECT_FALSE(base::HiResTimer::GetInstance());
  first->Uninitialize();
}

}  // namespace

namespace {

TEST_F(SharedDataTest, DumpHooksReachTheirOwnEnginesWorker) {
  base::ScopedTempDir dir;
  ASSERT_TRUE(dir.CreateUniqueTempDir());
  auto first = std::make_unique<IoESharedData>();
  auto second = std::make_unique<IoESharedData>();
  ASSERT_TRUE(first->Initialize(aio::EngineOptions()));
  ASSERT_TRUE(second->Initialize(aio::EngineOptions()));
  // The oldest engine stops; the second's hooks still dump through its own
  // worker.
  first->Uninitialize();
  ASSERT_EQ(first.get(), GetIoESharedData());
  DumpHooks* hooks = second->GetDumpHooks();
  ASSERT_TRUE(hooks);
  const std::string prefix = dir.GetPath().value() + "/own-";
  hooks->StartRecvDump(9, prefix.c_str());
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->buffer = base::MakeRefCounted<aio::PooledBlock>("bytes", 5);
  hooks->RecordRecvToDump(9, context);
  hooks->StopRecvDump(9);
  ASSERT_TRUE(
      base::WaitableTaskRunnerEvent(second->GetTaskRunner().get()).Wait());
  base::FileEnumerator files(dir.GetPath(), false, base::FileEnumerator::FILES);
  const base::FilePath path = files.Next();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(0u, path.value().find(prefix));
  std::string contents;
  ASSERT_TRUE(base::ReadFileToString(path, &contents));
  EXPECT_EQ("bytes", contents);
  EXPECT_TRUE(files.Next().empty());
  second->Uninitialize();
  // Without a worker the hooks do nothing.
  DumpHooks idle(second.get());
  idle.StartSendDump(1, prefix.c_str());
  idle.RecordSendToDump(1, context);
}

}  // namespace
