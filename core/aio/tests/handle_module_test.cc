// The handle-module interfaces, the logical-session adapter and the
// listening sessions, each against small stand-ins for the session and the
// session factories.
#include <memory>
#include <string>
#include <vector>

#include "core/aio/handle_module.h"
#include "core/aio/listener_keeper.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/service_facets.h"
#include "core/aio/session_adapter.h"
#include "core/aio/split_packet.h"
#include "gtest/gtest.h"
#include "net/net_errors.h"

namespace aio {
namespace {

std::string BytesOf(IoEPacketBuffer* buffer) {
  scoped_refptr<BufferData> flat =
      LinearizePacketBuffer(AdoptPacketBuffer(AddRefPacketBuffer(buffer)));
  return std::string(reinterpret_cast<const char*>(flat->data()),
                     flat->length());
}

// A session without socket or service that records what reaches it.
class RecordingSession : public Session {
 public:
  explicit RecordingSession(bool framed, uint32_t id = 0x01000007)
      : Session(nullptr, id, nullptr, framed) {}

  using Session::Send;
  using Session::SendTo;
  int Send(uint16_t command,
           IoEPacketBuffer* buffer,
           int,
           base::TimeDelta) override {
    commands.push_back(command);
    buffers.push_back(buffer);
    sent.push_back(BytesOf(buffer));
    return send_result;
  }
  int SendTo(const net::IPEndPoint&,
             uint16_t command,
             IoEPacketBuffer* buffer,
             int,
             base::TimeDelta) override {
    commands.push_back(command);
    sent.push_back("to:" + BytesOf(buffer));
    return send_result;
  }
  int GetState() override { return kSessionConnected; }
  int NeedMoreData(uint32_t n, int channel) override {
    asked.push_back(static_cast<int>(n) * 10 + channel);
    return 0;
  }
  int ListenOnPort(uint16_t port, int backlog) override {
    listened_port = port;
    this->backlog = backlog;
    return listen_result;
  }
  int SetSocketOption24(bool value) override {
    options.push_back("transport=" + std::to_string(value));
    return 0;
  }
  int SetSendBufferSize(int size) override {
    options.push_back("send=" + std::to_string(size));
    return 0;
  }
  int SetReceiveBufferSize(int size) override {
    options.push_back("receive=" + std::to_string(size));
    return 0;
  }

  std::vector<uint16_t> commands;
  std::vector<IoEPacketBuffer*> buffers;
  std::vector<std::string> sent;
  std::vector<int> asked;
  std::vector<std::string> options;
  int send_result = 0;
  int listen_result = 0;
  int listened_port = -1;
  int backlog = -1;
  int closes = 0;

 protected:
  ~RecordingSession() override = default;
  void CloseInternal() override { ++closes; }
};

// A key carried in the body: 4 bytes, close command 99, sent with command+1.
class BodyKey : public SessionKey {
 public:
  explicit BodyKey(uint32_t value) : SessionKey(2), value_(value) {
    set_length(4);
    set_hash(value);
  }
  bool Equals(const SessionKey& other) const override {
    return other.kind() == kind() &&
           static_cast<const BodyKey&>(other).value_ == value_;
  }
  bool IsCloseCommand(uint16_t command) const override { return command == 99; }
  uint16_t GetCloseCommand() const override { return 99; }
  std::vector<uint8_t> EncodeKey(uint16_t command,
                                 uint16_t* command_out) const override {
    if (command_out)
      *command_out = static_cast<uint16_t>(command + 1);
    return {static_cast<uint8_t>(value_ >> 24),
            static_cast<uint8_t>(value_ >> 16),
            static_cast<uint8_t>(value_ >> 8), static_cast<uint8_t>(value_)};
  }

 private:
  const uint32_t value_;
};

class MinimalModule : public HandleModule {
 public:
  void Initialize(IoEService*, SessionForker*) override {}
  void Uninitialize() override {}
  void OnTick(const base::TimeDelta&, int32_t) override {}
};

class RecordingDispatcher : public SessionForkDispatcher {
 public:
  void CloseLogicalSession(SessionAdapter* session) override {
    closed.push_back(session);
  }
  std::vector<SessionAdapter*> closed;
};

TEST(SessionKeyTest, ZeroKeysCompareByKindAndId) {
  ZeroSessionKey<1> a(23), b(23), c(24);
  ZeroSessionKey<0> zero;
  EXPECT_TRUE(a.Equals(b));
  EXPECT_EQ(a.hash(), b.hash());
  EXPECT_FALSE(a.Equals(c));
  EXPECT_FALSE(zero.Equals(a));
  EXPECT_FALSE(a.Equals(zero));
  EXPECT_TRUE(zero.Equals(ZeroSessionKey<0>()));
  EXPECT_EQ(0, zero.id());
  EXPECT_EQ(0, a.length());
  EXPECT_EQ(1, a.kind());
}

TEST(SessionKeyTest, ZeroKeyTests) {
  ZeroSessionKey<0> zero;
  ZeroSessionKey<1> one(7);
  BodyKey body(5);
  EXPECT_TRUE(zero.IsZeroKey());
  EXPECT_TRUE(one.IsZeroKey());
  EXPECT_FALSE(body.IsZeroKey());
  uint16_t command = 0;
  EXPECT_TRUE(one.EncodeKey(42, &command).empty());
  EXPECT_EQ(42, command);
  EXPECT_TRUE(one.EncodeKey(42, nullptr).empty());
  EXPECT_FALSE(one.IsCloseCommand(0));
  EXPECT_EQ(0, one.GetCloseCommand());
}

TEST(HandleModuleTest, DefaultsCreateNothing) {
  MinimalModule module;
  EXPECT_FALSE(module.HandlesCommand(1));
  uint16_t command = 3;
  EXPECT_EQ(nullptr, module.CreateSessionKey(3, nullptr, 0, &command));
  ServiceCallbacks* callbacks = module.GetCallbacks();
  ASSERT_NE(nullptr, callbacks);
  EXPECT_EQ(callbacks, module.GetCallbacks());
  EXPECT_TRUE(callbacks->on_stream_pdu.is_null());
  EXPECT_TRUE(callbacks->on_timer.is_null());
  EXPECT_TRUE(callbacks->on_session_error.is_null());
}

TEST(SessionAdapterTest, SerialsFollowEachOther) {
  auto parent = base::MakeRefCounted<RecordingSession>(true);
  RecordingDispatcher dispatcher;
  const int64_t next = SessionAdapter::PeekNextSerialForTesting();
  auto first = base::MakeRefCounted<SessionAdapter>(
      &dispatcher, parent, std::make_unique<ZeroSessionKey<0>>(), nullptr);
  auto second = base::MakeRefCounted<SessionAdapter>(
      &dispatcher, parent, std::make_unique<ZeroSessionKey<0>>(), nullptr);
  EXPECT_EQ(static_cast<uint64_t>(next), first->GetKey());
  EXPECT_EQ(first->GetKey() + 1, second->GetKey());
  EXPECT_EQ(parent, first->GetLinkedSession());
  EXPECT_NE(parent->GetKey(), first->GetKey());
}

TEST(SessionAdapterTest, EmptyPrefixSendsTheCallersBuffer) {
  auto parent = base::MakeRefCounted<RecordingSession>(true);
  RecordingDispatcher dispatcher;
  auto logical = base::MakeRefCounted<SessionAdapter>(
      &dispatcher, parent, std::make_unique<ZeroSessionKey<1>>(3), nullptr);
  IoEPacketBuffer* buffer = CreatePacketBuffer("........body", 12);
  EXPECT_EQ(0, logical->Send(17, buffer, 0));
  buffer->Release();
  ASSERT_EQ(1u, parent->buffers.size());
  EXPECT_EQ(buffer, parent->buffers[0]);
  EXPECT_EQ(17, parent->commands[0]);
}

TEST(SessionAdapterTest, PrefixGoesBeforeThePayload) {
  struct Case {
    bool framed;
    std::string caller;
    std::string expected;
  };
  const Case cases[] = {
      {true, std::string(8, 'h') + "payload",
       std::string(8, '\0') + "\x01\x02\x03\x04" + "payload"},
      {false, "payload", std::string("\x01\x02\x03\x04") + "payload"},
  };
  for (const Case& c : cases) {
    auto parent = base::MakeRefCounted<RecordingSession>(c.framed);
    RecordingDispatcher dispatcher;
    auto logical = base::MakeRefCounted<SessionAdapter>(
        &dispatcher, parent, std::make_unique<BodyKey>(0x01020304), nullptr);
    IoEPacketBuffer* buffer = CreatePacketBuffer(
        c.caller.data(), static_cast<uint32_t>(c.caller.size()));
    EXPECT_EQ(0, logical->Send(40, buffer, 0));
    ASSERT_EQ(1u, parent->sent.size());
    EXPECT_NE(buffer, parent->buffers[0]);
    EXPECT_EQ(c.expected, parent->sent[0]);
    EXPECT_EQ(41, parent->commands[0]);
    buffer->Release();
    // The bytes form copies the caller's memory and takes the same road.
    EXPECT_EQ(0,
              logical->SendBytes(
                  50, c.caller.data(),
                  static_cast<int>(c.caller.size()) - (c.framed ? 8 : 0), 0));
    ASSERT_EQ(2u, parent->sent.size());
    EXPECT_EQ(c.expected, parent->sent[1]);
    EXPECT_EQ(51, parent->commands[1]);
  }
}

TEST(SessionAdapterTest, DatagramSendsArePrefixedToo) {
  auto parent = base::MakeRefCounted<RecordingSession>(true);
  RecordingDispatcher dispatcher;
  auto logical = base::MakeRefCounted<SessionAdapter>(
      &dispatcher, parent, std::make_unique<BodyKey>(0x0A0B0C0D), nullptr);
  const std::string caller = std::string(8, '\0') + "dg";
  EXPECT_EQ(0,
            logical->SendToBytes(net::IPEndPoint(), 60, caller.data(), 2, 0));
  ASSERT_EQ(1u, parent->sent.size());
  EXPECT_EQ("to:" + std::string(8, '\0') + "\x0A\x0B\x0C\x0D" + "dg",
            parent->sent[0]);
  EXPECT_EQ(61, parent->commands[0]);
}

TEST(SessionAdapterTest, RefusesWhatALogicalSessionCannotDo) {
  auto parent = base::MakeRefCounted<RecordingSession>(true);
  RecordingDispatcher dispatcher;
  auto logical = base::MakeRefCounted<SessionAdapter>(
      &dispatcher, parent, std::make_unique<ZeroSessionKey<0>>(), nullptr);
  EXPECT_EQ(net::ERR_FAILED,
            logical->SetTimer(1, base::TimeDelta::FromSeconds(1), true, false));
  EXPECT_EQ(net::ERR_FAILED,
            logical->SetReceiveTimeout(base::TimeDelta::FromSeconds(1)));
  EXPECT_EQ(net::ERR_FAILED, logical->KillTimer(1));
  EXPECT_EQ(net::ERR_FAILED, logical->ListenOnPort(1000, 10));
  EXPECT_EQ(net::ERR_FAILED,
            logical->Connect(net::IPEndPoint(), base::TimeDelta()));
  EXPECT_EQ(net::ERR_FAILED, logical->LeaveGroup(net::IPAddress()));
  EXPECT_EQ(0, logical->SetSendBufferSize(4096));
  EXPECT_EQ(0, logical->SetSocketOption24(true));
  EXPECT_FALSE(logical->RegTrafficStatistics());
  // None of them reached the parent.
  EXPECT_EQ(-1, parent->listened_port);
  EXPECT_TRUE(parent->options.empty());
  EXPECT_TRUE(parent->timers().empty());
  // Receive requests and state are the parent's.
  EXPECT_EQ(0, logical->NeedMoreData(8, 0));
  EXPECT_EQ(std::vector<int>{80}, parent->asked);
  EXPECT_EQ(kSessionConnected, logical->GetState());
}

TEST(SessionAdapterTest, SameSessionAndCloseGoToTheDispatcher) {
  auto parent = base::MakeRefCounted<RecordingSession>(true);
  RecordingDispatcher dispatcher;
  auto logical = base::MakeRefCounted<SessionAdapter>(
      &dispatcher, parent, std::make_unique<ZeroSessionKey<0>>(), nullptr);
  scoped_refptr<Session> other = logical;
  EXPECT_TRUE(logical->IsSameSession(other));
  EXPECT_FALSE(logical->IsSameSession(nullptr));
  EXPECT_FALSE(logical->IsSameSession(parent));
  EXPECT_FALSE(logical->IsClosed());
  logical->Close();
  ASSERT_EQ(1u, dispatcher.closed.size());
  EXPECT_EQ(logical.get(), dispatcher.closed[0]);
  EXPECT_EQ(0, parent->closes);
  logical->MarkClosed();
  EXPECT_TRUE(logical->IsClosed());
}

// Factories that hand out recording sessions, for the transports whose
// drives a test engine lacks.
class FakeNativeFactory : public IpcSessionFactory {
 public:
  void Release() override { ++releases; }
  bool IsAvailable() override { return true; }
  scoped_refptr<Session> CreateSession(int, bool framed) override {
    if (refuse)
      return nullptr;
    made.push_back(base::MakeRefCounted<RecordingSession>(framed));
    made.back()->listen_result = listen_result;
    return made.back();
  }
  scoped_refptr<Session> CreateDirectSession(int type, bool framed) override {
    return CreateSession(type, framed);
  }
  std::vector<scoped_refptr<RecordingSession>> made;
  int releases = 0;
  int listen_result = 0;
  bool refuse = false;
};

class FakeStreamFactory : public ReliableUdpStreamFactory {
 public:
  void Release() override { ++releases; }
  bool IsAvailable() override { return true; }
  scoped_refptr<Session> CreateSession(int, bool framed) override {
    plain.push_back(base::MakeRefCounted<RecordingSession>(framed));
    return plain.back();
  }
  scoped_refptr<Session> CreateFlaggedSession(int, bool framed) override {
    flagged.push_back(base::MakeRefCounted<RecordingSession>(framed));
    return flagged.back();
  }
  scoped_refptr<Session> CreateSessionOfKind(bool, bool) override {
    return nullptr;
  }
  scoped_refptr<Session> CreateDirectSession(int, bool) override {
    return nullptr;
  }
  std::vector<scoped_refptr<RecordingSession>> plain;
  std::vector<scoped_refptr<RecordingSession>> flagged;
  int releases = 0;
};

// The native factory slot takes a NativeSessionFactory.
class FakePlainNativeFactory : public NativeSessionFactory {
 public:
  explicit FakePlainNativeFactory(FakeNativeFactory* inner) : inner_(inner) {}
  void Release() override { inner_->Release(); }
  bool IsAvailable() override { return true; }
  scoped_refptr<Session> CreateSession(int type, bool framed) override {
    return inner_->CreateSession(type, framed);
  }
  scoped_refptr<Session> CreateDirectSession(int type, bool framed) override {
    return inner_->CreateSession(type, framed);
  }

 private:
  FakeNativeFactory* const inner_;
};

class ListenerKeeperTest : public ::testing::Test {
 protected:
  std::unique_ptr<ServiceFacets> Facets() {
    return std::make_unique<ServiceFacets>(nullptr, &native_wrapper_, nullptr,
                                           &ipc_, &stream_, nullptr);
  }
  FakeNativeFactory native_;
  FakePlainNativeFactory native_wrapper_{&native_};
  FakeNativeFactory ipc_;
  FakeStreamFactory stream_;
};

TEST_F(ListenerKeeperTest, PortZeroOpensNothing) {
  auto facets = Facets();
  ListenerKeeper keeper(facets.get(), 0, 1, true, true);
  keeper.OpenAll();
  EXPECT_TRUE(native_.made.empty());
  EXPECT_TRUE(ipc_.made.empty());
  EXPECT_TRUE(stream_.plain.empty());
  EXPECT_TRUE(stream_.flagged.empty());
}

TEST_F(ListenerKeeperTest, SwitchesChooseTheTransports) {
  struct Case {
    bool ipc;
    bool reliable_udp;
    size_t native, plain, ipc_made, flagged;
  };
  const Case cases[] = {
      {false, false, 1, 0, 0, 0},
      {true, false, 1, 0, 1, 0},
      {false, true, 1, 1, 0, 0},
      {true, true, 1, 1, 1, 1},
  };
  for (const Case& c : cases) {
    native_.made.clear();
    ipc_.made.clear();
    stream_.plain.clear();
    stream_.flagged.clear();
    {
      auto facets = Facets();
      ListenerKeeper keeper(facets.get(), 4242, 1, c.ipc, c.reliable_udp);
      keeper.OpenAll();
      EXPECT_EQ(c.native, native_.made.size());
      EXPECT_EQ(c.plain, stream_.plain.size());
      EXPECT_EQ(c.ipc_made, ipc_.made.size());
      EXPECT_EQ(c.flagged, stream_.flagged.size());
    }
    // Destruction closed every one of them.
    for (auto* list :
         {&native_.made, &ipc_.made, &stream_.plain, &stream_.flagged}) {
      for (const auto& s : *list)
        EXPECT_EQ(1, s->closes);
    }
  }
}

TEST_F(ListenerKeeperTest, BacklogsAndOptionsOfAllFour) {
  auto facets = Facets();
  ListenerKeeper keeper(facets.get(), 4242, 1, true, true);
  keeper.OpenAll();
  ASSERT_EQ(1u, native_.made.size());
  EXPECT_EQ(4242, native_.made[0]->listened_port);
  EXPECT_EQ(10, native_.made[0]->backlog);
  EXPECT_TRUE(native_.made[0]->options.empty());
  EXPECT_EQ(10, ipc_.made[0]->backlog);
  EXPECT_TRUE(ipc_.made[0]->options.empty());
  EXPECT_EQ(128, stream_.plain[0]->backlog);
  EXPECT_EQ(10, stream_.flagged[0]->backlog);
  const std::vector<std::string> options = {"transport=1", "send=65536",
                                            "receive=65536"};
  EXPECT_EQ(options, stream_.plain[0]->options);
  EXPECT_EQ(options, stream_.flagged[0]->options);
  // All four listening: a second round changes nothing.
  keeper.OpenAll();
  EXPECT_EQ(1u, native_.made.size());
  EXPECT_EQ(1u, ipc_.made.size());
  EXPECT_EQ(1u, stream_.plain.size());
  EXPECT_EQ(1u, stream_.flagged.size());
}

TEST_F(ListenerKeeperTest, RefusedListenIsClosedAndRetried) {
  native_.listen_result = net::ERR_INVALID_HANDLE;
  auto facets = Facets();
  ListenerKeeper keeper(facets.get(), 4242, 0, false, false);
  keeper.OpenAll();
  ASSERT_EQ(1u, native_.made.size());
  EXPECT_EQ(1, native_.made[0]->closes);
  EXPECT_EQ(nullptr, keeper.listener(ListenerKeeper::kNative));
  native_.listen_result = net::ERR_IO_PENDING;
  keeper.OpenAll();
  ASSERT_EQ(2u, native_.made.size());
  EXPECT_EQ(native_.made[1], keeper.listener(ListenerKeeper::kNative));
  // Creation refused: stays empty, nothing reported.
  native_.refuse = true;
  bool handled = false;
  keeper.HandleSessionError(native_.made[1], &handled);
  EXPECT_TRUE(handled);
  keeper.OpenAll();
  EXPECT_EQ(nullptr, keeper.listener(ListenerKeeper::kNative));
}

TEST_F(ListenerKeeperTest, ErrorOfAListenerIsClaimedAndReopened) {
  auto facets = Facets();
  ListenerKeeper keeper(facets.get(), 4242, 0, true, false);
  keeper.OpenAll();
  ASSERT_EQ(1u, ipc_.made.size());
  bool handled = true;
  auto stranger = base::MakeRefCounted<RecordingSession>(true);
  keeper.HandleSessionError(stranger, &handled);
  EXPECT_FALSE(handled);
  keeper.HandleSessionError(nullptr, &handled);
  EXPECT_FALSE(handled);
  keeper.HandleSessionError(ipc_.made[0], &handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(1, ipc_.made[0]->closes);
  EXPECT_EQ(nullptr, keeper.listener(ListenerKeeper::kIpc));
  EXPECT_NE(nullptr, keeper.listener(ListenerKeeper::kNative));
  keeper.OpenAll();
  ASSERT_EQ(2u, ipc_.made.size());
  EXPECT_EQ(ipc_.made[1], keeper.listener(ListenerKeeper::kIpc));
  EXPECT_EQ(1u, native_.made.size());
}

TEST_F(ListenerKeeperTest, FacetsReleaseTheirFactories) {
  { auto facets = Facets(); }
  EXPECT_EQ(1, native_.releases);
  EXPECT_EQ(1, ipc_.releases);
  EXPECT_EQ(1, stream_.releases);
}

}  // namespace
}  // namespace aio
