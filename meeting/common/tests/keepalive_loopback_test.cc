// Both ends of the keep-alive login protocol on loopback: a client's
// master-slave connection logs in to a server module, retries after the
// waiting answers, keeps the session alive, moves to another server when
// told and stops for good on an unknown answer.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include "base/bind.h"
#include "base/logging.h"
#include "base/platform_thread.h"
#include "base/waitable_event.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/engine_options.h"
#include "core/aio/handler.h"
#include "core/aio/pdu_header.h"
#include "core/aio/service_facets.h"
#include "core/aio/service_factory.h"
#include "core/aio/service_impl.h"
#include "core/aio/shared_data.h"
#include "core/aio/tests/service_test_handler.h"
#include "meeting/common/aio_master_slave_connection.h"
#include "meeting/common/keepalive_login_protocol.h"
#include "meeting/common/keepalive_server_connection_handle_module.h"

namespace common {
namespace {

void RunOn(const scoped_refptr<base::SingleThreadTaskRunner>& runner,
           std::function<void()> fn) {
  base::WaitableEvent done(base::WaitableEvent::ResetPolicy::MANUAL,
                           base::WaitableEvent::InitialState::NOT_SIGNALED);
  runner->PostTask(FROM_HERE,
                   base::BindOnce(
                       [](std::function<void()>* f, base::WaitableEvent* d) {
                         (*f)();
                         d->Signal();
                       },
                       &fn, &done));
  done.Wait();
}

bool WaitFor(const std::function<bool()>& condition, int seconds = 20) {
  for (int i = 0; i < seconds * 100; ++i) {
    if (condition())
      return true;
    base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(10));
  }
  return condition();
}

// A server: the accept side of the module behind a validator whose answers
// the test sets, or a fixed answer to every login when `fixed_answer` is set.
class ServerSide : public aio::Handler, public KeepaliveLoginValidator {
 public:
  std::atomic<int> wait_answers{0};
  std::atomic<bool> main{true};
  std::atomic<int> fixed_answer{0};
  std::atomic<int> logins{0};
  std::atomic<int> keepalives{0};

  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override {
    service_ = service;
    runner_ = service->GetTaskRunner();
    module_.Initialize(service, nullptr);
    aio::ServiceCallbacks* m = module_.GetCallbacks();
    // The owner of an accept side asks for the first header itself.
    callbacks->on_accepted = base::BindRepeating(
        [](ServerSide* self, const scoped_refptr<aio::Session>& s,
           const net::IPEndPoint* local, const net::IPEndPoint* remote) {
          self->module_.GetCallbacks()->on_accepted.Run(s, local, remote);
          s->NeedMoreData(8, 0);
        },
        this);
    callbacks->on_session_error = m->on_session_error;
    callbacks->on_receive_timeout = m->on_receive_timeout;
    callbacks->on_send_idle = m->on_send_idle;
    callbacks->on_stream_pdu = base::BindRepeating(
        [](ServerSide* self, const scoped_refptr<aio::Session>& s, uint16_t cmd,
           const uint8_t* body, uint32_t* n) {
          if (cmd == kLoginRequestCommand)
            ++self->logins;
          if (cmd == kKeepaliveCommand)
            ++self->keepalives;
          if (cmd == kLoginRequestCommand && self->fixed_answer != 0) {
            const std::vector<uint8_t> answer =
                EncodeKeepaliveLoginAnswer(self->fixed_answer);
            std::string bytes(8, '\0');
            bytes.append(answer.begin(), answer.end());
            s->SendBytes(kLoginAnswerCommand, bytes.data(), 4, 0);
            s->NeedMoreData(8, 0);
            return;
          }
          self->module_.GetCallbacks()->on_stream_pdu.Run(s, cmd, body, n);
        },
        this);
  }
  void OnUninitialize() override {
    listener_ = nullptr;
    module_.Uninitialize();
  }

  // KeepaliveLoginValidator:
  bool AcceptsClient(int32_t local_id) override {
    EXPECT_EQ(local_id, 21);
    if (wait_answers > 0) {
      --wait_answers;
      return false;
    }
    return true;
  }
  bool IsMainServer(int32_t peer_id) override {
    EXPECT_EQ(peer_id, 23);
    return main;
  }

  uint16_t Listen() {
    int port = 0;
    RunOn(runner_, [&] {
      listener_ = service_->GetServiceImpl()->CreateSession(
          aio::kDriveNative, true, aio::kSocketTcp, 0);
      if (!listener_ || listener_->ListenOnPort(0, 8) > 0)
        return;
      std::unique_ptr<net::IPEndPoint> local;
      listener_->GetLocalAddress(&local);
      port = local ? local->port() : 0;
    });
    return static_cast<uint16_t>(port);
  }
  size_t LoggedInPeers() {
    size_t n = 0;
    RunOn(runner_, [&] { n = module_.peer_count(); });
    return n;
  }

 private:
  aio::IoEService* service_ = nullptr;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  KeepaliveServerConnectionHandleModule module_{this, nullptr};
  scoped_refptr<aio::Session> listener_;
};

// A client: master-slave connections and the login module on one service,
// ticked every 50 ms. Its forker hands the module the connection's session.
class ClientSide : public aio::Handler,
                   public aio::SessionForker,
                   public MasterServerConnectStateChangedObserver {
 public:
  std::atomic<int> logged_in{0};
  std::atomic<int> connect_failures{0};

  void OnInitialize(aio::IoEService* service,
                    aio::ServiceCallbacks* callbacks) override {
    service_ = service;
    runner_ = service->GetTaskRunner();
    facets_ = std::make_unique<aio::ServiceFacets>(service);
    manager_ = std::make_unique<AioMasterSlaveConnectionManager>(facets_.get());
    AioMasterSlaveTimings timings;
    timings.connect_timeout = base::TimeDelta::FromSeconds(5);
    timings.keepalive_interval = base::TimeDelta::FromMilliseconds(100);
    manager_->set_timings(timings);
    KeepaliveLoginTimings login;
    login.resend = base::TimeDelta::FromMilliseconds(400);
    login.wait_retry = base::TimeDelta::FromMilliseconds(100);
    login.cluster_retry = base::TimeDelta::FromMilliseconds(200);
    module_.set_timings(login);
    module_.Initialize(service, this);
    module_.AddObserver(this);
    aio::ServiceCallbacks* m = module_.GetCallbacks();
    callbacks->on_stream_pdu = m->on_stream_pdu;
    callbacks->on_send_idle = m->on_send_idle;
    callbacks->on_connected =
        base::BindRepeating(&AioMasterSlaveConnectionManager::OnConnect,
                            base::Unretained(manager_.get()));
    callbacks->on_session_error = base::BindRepeating(
        [](ClientSide* self, int32_t error,
           const scoped_refptr<aio::Session>& s) {
          self->manager_->OnError(error, s);
          self->module_.GetCallbacks()->on_session_error.Run(error, s);
        },
        this);
    callbacks->on_host_resolved = base::BindRepeating(
        [](ClientSide* self, int32_t id,
           const std::vector<aio::ResolvedHost>& results, const uint64_t& key) {
          self->manager_->OnHostResolved(id, results, key);
        },
        this);
    callbacks->on_test_result = base::BindRepeating(
        [](ClientSide* self, int32_t, const std::vector<aio::TestResult>& r,
           int32_t best, const uint64_t& key, int32_t code) {
          self->manager_->OnTestResult(r, best, key, code != 0);
        },
        this);
    callbacks->on_timer = base::BindRepeating(
        [](ClientSide* self, int32_t, const uint64_t&) {
          self->module_.OnTick(base::TimeDelta::FromMilliseconds(50), 0);
          self->manager_->Tick();
        },
        this);
  }
  void OnUninitialize() override {
    service_->KillTimer(0);
    module_.RemoveObserver(this);
    manager_.reset();
    module_.Uninitialize();
    facets_.reset();
  }

  // aio::SessionForker:
  scoped_refptr<aio::Session> Fork(aio::HandleModule* module,
                                   std::unique_ptr<aio::ForkPolicy> policy,
                                   std::unique_ptr<aio::SessionKey>) override {
    return manager_->GetSession(module,
                                static_cast<const AioForkPolicy&>(*policy));
  }

  // MasterServerConnectStateChangedObserver:
  void OnMasterServerConnectStateChanged(AioMasterSlaveConnection*,
                                         int32_t result) override {
    if (result == 0)
      ++logged_in;
    else
      ++connect_failures;
  }
  void OnMasterServerDisconnected(AioMasterSlaveConnection*, int32_t) override {
  }

  void Connect(const std::string& list) {
    RunOn(runner_, [&] {
      AioMasterSlaveConnectionOptions options;
      options.server_type = 23;
      options.address_list = list;
      manager_->AddConnection(std::make_unique<KeepaliveServerConnection>(
          &module_, std::make_unique<AioSessionWrapper>(21, 23), options));
      service_->SetTimer(0, base::TimeDelta::FromMilliseconds(50), 0, false,
                         false);
    });
  }
  // On the client thread.
  template <typename R>
  R Query(std::function<R(AioMasterSlaveConnector*)> fn) {
    R r{};
    RunOn(runner_,
          [&] { r = fn(manager_->connections().front()->connector()); });
    return r;
  }
  void OnClientThread(
      std::function<void(AioMasterSlaveConnectionManager*)> fn) {
    RunOn(runner_, [&] { fn(manager_.get()); });
  }

 private:
  aio::IoEService* service_ = nullptr;
  scoped_refptr<base::SingleThreadTaskRunner> runner_;
  std::unique_ptr<aio::ServiceFacets> facets_;
  std::unique_ptr<AioMasterSlaveConnectionManager> manager_;
  KeepaliveServerConnectionHandleModule module_{nullptr, nullptr};
};

class KeepaliveLoopbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    aio::EngineOptions options;
    options.iocp_drive = 1;
    options.wsa_event_drive = 0;
    ASSERT_TRUE(shared_.Initialize(options));
    ASSERT_TRUE(registry_.RegisterHandler(&server_a_, 30, true, 64));
    ASSERT_TRUE(registry_.RegisterHandler(&server_b_, 31, true, 64));
    ASSERT_TRUE(registry_.RegisterHandler(&client_, 32, true, 64));
  }
  void TearDown() override {
    registry_.DeRegisterAllModule();
    shared_.Uninitialize();
  }
  int32_t State() {
    return client_.Query<int32_t>(
        [](AioMasterSlaveConnector* c) { return c->state(); });
  }

  IoESharedData shared_;
  ServerSide server_a_;
  ServerSide server_b_;
  ClientSide client_;
  aio::ServiceFactory registry_{&shared_};
};

TEST_F(KeepaliveLoopbackTest, LogsInAfterWaitAnswersAndKeepsAlive) {
  server_a_.wait_answers = 2;
  const uint16_t port = server_a_.Listen();
  ASSERT_NE(port, 0);
  client_.Connect("[127.0.0.1]:" + std::to_string(port));
  ASSERT_TRUE(WaitFor([&] { return client_.logged_in == 1; }))
      << "state " << State() << " resolved "
      << client_.Query<bool>(
             [](AioMasterSlaveConnector* c) { return c->resolved(); })
      << " request " << client_.Query<int32_t>([](AioMasterSlaveConnector* c) {
           return c->resolve_request();
         })
      << " logins " << server_a_.logins;
  EXPECT_EQ(State(), kWrapperLoggedIn);
  // Two refusals and the accepted third login.
  EXPECT_EQ(server_a_.logins, 3);
  EXPECT_EQ(server_a_.LoggedInPeers(), 1u);
  // Idle sessions send keep-alives at the shortened interval.
  ASSERT_TRUE(WaitFor([&] { return server_a_.keepalives >= 2; }));
  EXPECT_EQ(server_a_.logins, 3);
  EXPECT_EQ(client_.connect_failures, 0);
}

TEST_F(KeepaliveLoopbackTest, MovesToTheMainServer) {
  server_a_.main = false;
  const uint16_t port_a = server_a_.Listen();
  const uint16_t port_b = server_b_.Listen();
  ASSERT_NE(port_a, 0);
  ASSERT_NE(port_b, 0);
  client_.Connect("[127.0.0.1]:" + std::to_string(port_a) +
                  ";[127.0.0.2]:" + std::to_string(port_b));
  // Two candidates are tested; the test's reply is made to choose A.
  ASSERT_TRUE(WaitFor([&] {
    return client_.Query<int32_t>([](AioMasterSlaveConnector* c) {
      return c->selection();
    }) != kSelectionIdle;
  }));
  client_.OnClientThread([&](AioMasterSlaveConnectionManager* m) {
    AioMasterSlaveConnector* c = m->connections().front()->connector();
    if (c->selection() != kSelectionTesting)
      return;
    aio::TestResult result;
    result.sent = 5;
    result.lost = 0;
    result.address.host = "127.0.0.1";
    result.address.port = port_a;
    m->OnTestResult({result}, 0, c->callback_key(), false);
  });
  ASSERT_TRUE(WaitFor([&] { return client_.logged_in == 1; }));
  EXPECT_GE(server_a_.logins, 1);
  EXPECT_EQ(server_b_.logins, 1);
  EXPECT_EQ(server_b_.LoggedInPeers(), 1u);
  EXPECT_EQ(client_.Query<std::string>(
                [](AioMasterSlaveConnector* c) { return c->current().host; }),
            "127.0.0.2");
  // Logged in: the exclusions are gone.
  EXPECT_EQ(client_.Query<size_t>([](AioMasterSlaveConnector* c) {
    return c->excluded().size();
  }),
            0u);
}

TEST_F(KeepaliveLoopbackTest, StopsForGoodOnAnUnknownAnswer) {
  server_a_.fixed_answer = -2999;
  const uint16_t port = server_a_.Listen();
  client_.Connect("[127.0.0.1]:" + std::to_string(port));
  ASSERT_TRUE(WaitFor([&] { return State() == kWrapperStopped; }));
  base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(600));
  EXPECT_EQ(State(), kWrapperStopped);
  EXPECT_EQ(server_a_.logins, 1);
  EXPECT_EQ(client_.logged_in, 0);
}

TEST_F(KeepaliveLoopbackTest, ClusterAnswerRetriesLater) {
  server_a_.fixed_answer = -2007;
  const uint16_t port = server_a_.Listen();
  client_.Connect("[127.0.0.1]:" + std::to_string(port));
  ASSERT_TRUE(WaitFor([&] { return server_a_.logins >= 3; }));
  EXPECT_EQ(State(), kWrapperConnected);
  EXPECT_EQ(client_.logged_in, 0);
}

// A sink that records what a connection tells it.
// Counts the log lines the login server writes about its peers' input.
std::atomic<int> g_keepalive_login_lines{0};
bool CountLoginLines(logging::LogSeverity,
                     const char*,
                     int,
                     size_t,
                     const std::string& line) {
  if (line.find("HandleLoginRequest") != std::string::npos ||
      line.find("Command=") != std::string::npos) {
    ++g_keepalive_login_lines;
  }
  return true;
}

// A peer sending empty logins as fast as it can gets a few log lines, not
// one or more per login.
TEST_F(KeepaliveLoopbackTest, EmptyLoginsAreLoggedAtABoundedRate) {
  const uint16_t port = server_a_.Listen();
  ASSERT_NE(port, 0);
  aio::test::PeerSocket peer;
  ASSERT_TRUE(peer.Connect(port));
  constexpr int kLogins = 500;
  std::string logins;
  for (int i = 0; i < kLogins; ++i) {
    uint8_t header[aio::kPduHeaderSize];
    aio::WritePduHeader(header, {kLoginRequestCommand, 0, 1,
                                 aio::kPduFlagFirst | aio::kPduFlagLast});
    logins.append(reinterpret_cast<const char*>(header), sizeof(header));
  }
  g_keepalive_login_lines = 0;
  logging::LogMessageHandlerFunction previous = logging::GetLogMessageHandler();
  logging::SetLogMessageHandler(&CountLoginLines);
  ASSERT_TRUE(peer.Write(logins));
  const bool all = WaitFor([&] { return server_a_.logins == kLogins; });
  logging::SetLogMessageHandler(previous);
  ASSERT_TRUE(all) << server_a_.logins;
  // The request line and the parse failure, once each.
  EXPECT_LE(g_keepalive_login_lines, 2);
  EXPECT_GE(g_keepalive_login_lines, 1);
}

class RecordingSink : public AioMasterSlaveConnectionSink {
 public:
  void SetStateMachine(AioMasterSlaveConnection*,
                       SessionStateMachine* machine) override {
    machines.push_back(machine);
  }
  void OnConnect(AioMasterSlaveConnection*, int32_t result) override {
    connects.push_back(result);
  }
  void OnError(AioMasterSlaveConnection*, int32_t error) override {
    errors.push_back(error);
  }
  std::vector<SessionStateMachine*> machines;
  std::vector<int32_t> connects;
  std::vector<int32_t> errors;
};

TEST(AioMasterSlaveConnectionTest, PendingResultIsNotConnected) {
  RecordingSink sink;
  AioMasterSlaveConnectionOptions options;
  options.address_list = "[127.0.0.1]:80";
  {
    KeepaliveServerConnection connection(
        &sink, std::make_unique<AioSessionWrapper>(21, 23), options);
    ASSERT_EQ(sink.machines.size(), 1u);
    EXPECT_NE(sink.machines[0], nullptr);
    // Without a service nothing starts.
    connection.connector()->Start();
    EXPECT_EQ(connection.connector()->resolve_request(), -1);
    connection.HandleConnect(-1);
    EXPECT_EQ(connection.connector()->state(), kWrapperIdle);
    EXPECT_EQ(sink.connects, std::vector<int32_t>{-1});
    connection.state_machine()->Stop();
    EXPECT_EQ(connection.connector()->state(), kWrapperStopped);
    bool handled = false;
    EXPECT_EQ(
        connection.GetSession(nullptr, AioForkPolicy(options, true), &handled),
        nullptr);
    EXPECT_TRUE(handled);
    AioMasterSlaveConnectionOptions other = options;
    other.login_param = 1;
    handled = false;
    connection.GetSession(nullptr, AioForkPolicy(other, true), &handled);
    EXPECT_FALSE(handled);
  }
  ASSERT_EQ(sink.machines.size(), 2u);
  EXPECT_EQ(sink.machines[1], nullptr);
}

}  // namespace
}  // namespace common
