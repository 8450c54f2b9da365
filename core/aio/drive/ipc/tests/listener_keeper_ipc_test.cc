// The engine's listener keeper over the real IPC drive: two engines share
// one runtime folder, the first keeps its relay listener on a port, the
// second connects through its own IPC drive. The relayed connection is
// accepted and carries messages both ways; after the listener is lost, the
// next round of the keeper opens it again on the same port and new
// connections are accepted.
#include <stdlib.h>

#include <memory>
#include <string>

#include "base/file_util.h"
#include "base/platform_thread.h"
#include "base/scoped_temp_dir.h"
#include "core/aio/drive/drive_base.h"
#include "core/aio/listener_keeper.h"
#include "core/aio/service_facets.h"
#include "core/aio/tests/service_test_handler.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

using test::Event;

constexpr uint8_t kServerId = 41;
constexpr uint8_t kClientId = 42;
constexpr uint16_t kPort = 7300;

EngineOptions IpcOptions() {
  EngineOptions options = test::NativeOnlyOptions();
  options.ipc_drive = 1;
  options.wsa_event_drive = 0;
  return options;
}

class ListenerKeeperIpcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(runtime_dir_.CreateUniqueTempDir());
    setenv("XDG_RUNTIME_DIR", runtime_dir_.GetPath().value().c_str(), 1);
    // A listener on the any address has a relay channel on 127.0.0.1 too.
    SetAioLoopbackFlagInternal(1);
    ASSERT_TRUE(server_engine_.Initialize(IpcOptions()));
    ASSERT_TRUE(client_engine_.Initialize(IpcOptions()));
    ASSERT_NE(server_engine_.GetDrive(kDriveIpc), nullptr);
    ASSERT_NE(client_engine_.GetDrive(kDriveIpc), nullptr);
    ASSERT_TRUE(server_engine_.RegisterHandler(&server_, kServerId, true, 64));
    ASSERT_TRUE(client_engine_.RegisterHandler(&client_, kClientId, true, 64));
    server_.Do([this] {
      facets_ = std::make_unique<ServiceFacets>(server_.service());
      // The relay listener (and the native one) on the port; the
      // reliable-UDP ones are switched off.
      keeper_ =
          std::make_unique<ListenerKeeper>(facets_.get(), kPort, 0,
                                           /*ipc_enabled=*/true,
                                           /*reliable_udp_enabled=*/false);
      keeper_->OpenAll();
    });
  }

  void TearDown() override {
    server_.Do([this] {
      keeper_.reset();
      facets_.reset();
    });
    client_engine_.DeRegisterHandler(kClientId);
    server_engine_.DeRegisterHandler(kServerId);
    client_engine_.Uninitialize();
    server_engine_.Uninitialize();
    SetAioLoopbackFlagInternal(0);
    unsetenv("XDG_RUNTIME_DIR");
  }

  // The keeper's listener of `kind` (its address, null for none), read on
  // the service thread; sessions are referenced there only.
  const Session* Listener(ListenerKeeper::Kind kind) {
    const Session* listener = nullptr;
    server_.Do([&] { listener = keeper_->listener(kind).get(); });
    return listener;
  }
  // The drive slot of the listener of `kind`, -1 without one.
  int ListenerDrive(ListenerKeeper::Kind kind) {
    int slot = -1;
    server_.Do([&] {
      if (const scoped_refptr<Session>& s = keeper_->listener(kind))
        slot = SessionDriveIndex(s->id());
    });
    return slot;
  }

  // Waits until the relay channel of the listener on 127.0.0.1 exists
  // (`present`) or is gone; the listen itself runs on the drive thread.
  bool WaitForRelayChannel(bool present) {
    const base::FilePath pipe =
        runtime_dir_.GetPath()
            .Append("brivantel-ipc")
            .Append("chrome.127.0.0.1:" + std::to_string(kPort) +
                    ":SockStream");
    for (int i = 0; i < 1000; ++i) {
      if (base::PathExists(pipe) == present)
        return true;
      base::PlatformThread::Sleep(base::TimeDelta::FromMilliseconds(10));
    }
    return false;
  }

  // A framed session of the client engine relayed to the keeper's port;
  // 0 unless it connected.
  uint64_t Connect() {
    const size_t before = client_.Count(Event::kConnected);
    const uint64_t key = client_.Call<uint64_t>([&]() -> uint64_t {
      scoped_refptr<Session> s =
          client_.impl()->CreateSession(kDriveIpc, true, kSocketTcp, 0);
      if (!s)
        return 0;
      const int r =
          s->Connect(net::IPEndPoint(net::IPAddress::IPv4Localhost(), kPort),
                     base::TimeDelta::FromSeconds(20));
      if (r != 0 && r != -1)
        return 0;
      client_.Keep(s);
      return s->GetKey();
    });
    if (!key || !client_.WaitForCount(Event::kConnected, before + 1))
      return 0;
    return client_.Of(Event::kConnected)[before].code == 0 ? key : 0;
  }

  static int Send(test::RecordingHandler* h,
                  uint64_t key,
                  uint16_t cmd,
                  const std::string& body) {
    return h->Call<int>([&]() -> int {
      scoped_refptr<Session> s = h->Get(key);
      if (!s)
        return -999;
      const std::string bytes = test::WithRoom(body);
      return s->SendBytes(cmd, bytes.data(), static_cast<int>(body.size()), 0);
    });
  }

  // One relayed connection: accepted by the server's service, a message
  // each way.
  void ExchangeOnce(uint16_t cmd) {
    const size_t accepted_before = server_.Count(Event::kAccepted);
    const size_t server_messages = server_.Count(Event::kMessage);
    const size_t client_messages = client_.Count(Event::kMessage);
    const uint64_t key = Connect();
    ASSERT_NE(key, 0u);
    ASSERT_TRUE(server_.WaitForCount(Event::kAccepted, accepted_before + 1));
    const uint64_t accepted = server_.Of(Event::kAccepted)[accepted_before].key;
    const std::string up = test::Body(5000, cmd);
    ASSERT_EQ(Send(&client_, key, cmd, up), 0);
    ASSERT_TRUE(server_.WaitForCount(Event::kMessage, server_messages + 1));
    const Event got = server_.Of(Event::kMessage)[server_messages];
    EXPECT_EQ(got.cmd, cmd);
    EXPECT_EQ(got.key, accepted);
    EXPECT_TRUE(got.bytes == up);
    ASSERT_EQ(Send(&server_, accepted, cmd + 1, "answer"), 0);
    ASSERT_TRUE(client_.WaitForCount(Event::kMessage, client_messages + 1));
    EXPECT_EQ(client_.Of(Event::kMessage)[client_messages].bytes, "answer");
  }

  base::ScopedTempDir runtime_dir_;
  IoESharedData server_engine_;
  IoESharedData client_engine_;
  test::RecordingHandler server_;
  test::RecordingHandler client_;
  std::unique_ptr<ServiceFacets> facets_;
  std::unique_ptr<ListenerKeeper> keeper_;
};

TEST_F(ListenerKeeperIpcTest, TheRelayListenerOpensAndAccepts) {
  ASSERT_NE(Listener(ListenerKeeper::kIpc), nullptr);
  ASSERT_TRUE(WaitForRelayChannel(true));
  EXPECT_EQ(Listener(ListenerKeeper::kReliableUdpStream), nullptr);
  EXPECT_EQ(Listener(ListenerKeeper::kIpcReliableUdpStream), nullptr);
  EXPECT_EQ(ListenerDrive(ListenerKeeper::kIpc), kDriveIpc);
  ExchangeOnce(500);
  ExchangeOnce(510);
}

TEST_F(ListenerKeeperIpcTest, ALostListenerIsReopenedOnTheNextRound) {
  ASSERT_TRUE(WaitForRelayChannel(true));
  ExchangeOnce(600);
  const Session* first = Listener(ListenerKeeper::kIpc);
  ASSERT_NE(first, nullptr);

  // The listener's failure reaches the keeper, which closes and forgets
  // it; a session that is not one of its listeners is not its business.
  server_.Do([&] {
    bool handled = true;
    scoped_refptr<Session> other =
        server_.impl()->CreateSession(kDriveIpc, true, kSocketTcp, 0);
    keeper_->HandleSessionError(other, &handled);
    EXPECT_FALSE(handled);
    other->Close();
    const scoped_refptr<Session> listener =
        keeper_->listener(ListenerKeeper::kIpc);
    keeper_->HandleSessionError(listener, &handled);
    EXPECT_TRUE(handled);
  });
  EXPECT_EQ(Listener(ListenerKeeper::kIpc), nullptr);
  ASSERT_TRUE(WaitForRelayChannel(false));
  // Nobody listens on the relay port now.
  const size_t failures = client_.Count(Event::kConnected);
  client_.Do([&] {
    scoped_refptr<Session> s =
        client_.impl()->CreateSession(kDriveIpc, true, kSocketTcp, 0);
    ASSERT_TRUE(s);
    const int r =
        s->Connect(net::IPEndPoint(net::IPAddress::IPv4Localhost(), kPort),
                   base::TimeDelta::FromSeconds(20));
    if (r == 0 || r == -1)
      client_.Keep(s);
  });
  if (client_.WaitForCount(Event::kConnected, failures + 1, 20)) {
    EXPECT_NE(client_.Of(Event::kConnected)[failures].code, 0);
  }

  // The next round opens it again on the same port.
  server_.Do([&] { keeper_->OpenAll(); });
  const Session* second = Listener(ListenerKeeper::kIpc);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ListenerDrive(ListenerKeeper::kIpc), kDriveIpc);
  ASSERT_TRUE(WaitForRelayChannel(true));
  ExchangeOnce(610);
  // A round with nothing missing changes nothing.
  server_.Do([&] { keeper_->OpenAll(); });
  EXPECT_EQ(Listener(ListenerKeeper::kIpc), second);
}

}  // namespace
}  // namespace aio
