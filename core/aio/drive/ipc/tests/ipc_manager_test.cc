// The relay manager against raw channel peers on this thread: the stream
// handshake and stop-and-wait, packets refused for connections of another
// channel, malformed packets, and the limit of what a socket holds for a
// reader that has not asked.
#include "core/aio/drive/ipc/ipc_manager.h"

#include <stdlib.h>

#include <memory>
#include <string>
#include <vector>

#include "base/message_loop.h"
#include "base/scoped_temp_dir.h"
#include "core/aio/drive/ipc/ipc_relay_packet.h"
#include "core/aio/packet_buffer.h"
#include "core/jipc/ipc_message.h"
#include "core/jipc/tests/support/recording_listener.h"
#include "gtest/gtest.h"
#include "net/sockaddr_storage.h"

namespace aio {
namespace {

using jipc::test::RunFor;
using jipc::test::RunUntil;

// Runs one IpcManager and hand-driven channel clients on a single message loop, so incoming
// packets are handled only while RunFor or RunUntil spins it. ListenStream opens a listening
// socket with one accept outstanding, Dial connects a raw client to that port's channel, and
// Handshake trades a connect request for the accepted socket's id. The tests then send packets by
// hand under that pair of ids. What the manager reports lands in the delegate's vectors and what
// it sends lands in the peer's, so most checks compare counts from before and after a step.
struct Completion {
  int id;
  scoped_refptr<IoEContext> context;
  int result;
};

class FakeDelegate : public IpcManagerDelegate {
 public:
  // Holding the context keeps its buffer alive, so a test can read received bytes long after the
  // callback has returned.
  void OnRelayComplete(int id,
                       scoped_refptr<IoEContext> context,
                       int result) override {
    completions.push_back({id, std::move(context), result});
  }
  // The new connection's id comes out of the accept's own context, where ListenStream put
  // `accept_id`; the id of the listener is not recorded.
  void OnRelayAccept(int listening_id,
                     scoped_refptr<IoEContext> context,
                     const net::IPEndPoint&,
                     const net::IPEndPoint& remote) override {
    accepted.push_back(static_cast<int>(context->socket));
    accept_remotes.push_back(remote);
    (void)listening_id;
  }
  std::vector<Completion> completions;
  std::vector<int> accepted;
  std::vector<net::IPEndPoint> accept_remotes;
};

// The other end of a channel, speaking relay packets by hand.
class RawPeer : public jipc::JipcWrapper {
 public:
  // Messages that fail to parse are dropped here, so `packets` counts well-formed answers only.
  // Both vectors grow together: bytes[i] is the payload of packets[i], and it is the one to read
  // once this has returned.
  bool OnMessageReceived(const jipc::Message& message) override {
    RelayPacket packet;
    std::string error;
    if (ParseRelayPacket(message, &packet, &error)) {
      packets.push_back(packet);
      // `data` points into the message; keep the bytes.
      bytes.emplace_back(packet.data ? packet.data : "",
                         static_cast<size_t>(packet.length));
    }
    return true;
  }
  void OnConnectResult(int status) override { results.push_back(status); }
  void Send(std::unique_ptr<jipc::Message> message) {
    // release() gives up ownership, so the message must not be touched after this.
    channel()->Send(message.release());
  }
  std::vector<RelayPacket> packets;
  std::vector<std::string> bytes;
  std::vector<int> results;
};

net::IPEndPoint Loopback(uint16_t port) {
  return net::IPEndPoint(net::IPAddress::IPv4Localhost(), port);
}

// `socket` depends on the operation: for an accept it is the id the new connection will get,
// otherwise the id of the socket itself, or -1 where it plays no part.
scoped_refptr<IoEContext> Context(int operation, int socket) {
  auto context = base::MakeRefCounted<IoEContext>();
  context->operation = operation;
  context->socket = socket;
  return context;
}

scoped_refptr<IoEContext> SendContext(const std::string& bytes) {
  auto context = Context(kOperSend, -1);
  context->buffer = base::MakeRefCounted<PooledBlock>(
      bytes.data(), static_cast<uint32_t>(bytes.size()));
  return context;
}

class IpcManagerTest : public ::testing::Test {
 protected:
  // The folder has to be in the environment before any channel is made, because the pipes live in
  // it. A fresh one for each test lets the fixed port numbers repeat between runs.
  void SetUp() override {
    ASSERT_TRUE(runtime_dir_.CreateUniqueTempDir());
    setenv("XDG_RUNTIME_DIR", runtime_dir_.GetPath().value().c_str(), 1);
    manager_ = std::make_unique<IpcManager>(&delegate_);
  }
  // The manager goes first, while its delegate and the loop still exist; the short run then lets
  // tasks left on the loop finish before the members are destroyed.
  void TearDown() override {
    manager_.reset();
    RunFor(base::TimeDelta::FromMilliseconds(50));
    unsetenv("XDG_RUNTIME_DIR");
  }

  // A listening stream socket `id` on 127.0.0.1:port with one accept
  // outstanding (accepted id `accept_id`).
  void ListenStream(int id, uint16_t port, int accept_id) {
    manager_->CreateSocket(id, IpcManager::kFamilyIPv4, IpcManager::kStream);
    ASSERT_EQ(0, manager_->Bind(id, Loopback(port)));
    ASSERT_EQ(0, manager_->Listen(id, Context(kOperListen, id)));
    // Accept must follow Listen: on a socket that is only bound it returns -10. Here 0 means the
    // accept was taken; the connection itself is reported later through OnRelayAccept.
    ASSERT_EQ(0, manager_->Accept(id, Context(kOperAccept, accept_id)));
  }

  // A raw client on the server channel of `port`, connected.
  std::unique_ptr<RawPeer> Dial(uint16_t port) {
    auto peer = std::make_unique<RawPeer>();
    EXPECT_TRUE(peer->Init(jipc::ChannelAddress(IpcManager::ChannelName(
                               Loopback(port), IpcManager::kStream)),
                           jipc::kModeClient, false));
    // EXPECT rather than ASSERT, since a gtest ASSERT can only be used in a function returning
    // void.
    EXPECT_TRUE(RunUntil([&] { return !peer->results.empty(); }));
    // Comparing the whole vector also catches a second connect report, not just a failed first
    // one.
    EXPECT_EQ(std::vector<int>{0}, peer->results);
    return peer;
  }

  // Sends a connect request from `sender` and waits for the answer.
  int Handshake(RawPeer* peer, int sender) {
    // Counting from here lets a peer that already holds packets shake hands and still find the new
    // answer.
    const size_t before = peer->packets.size();
    // The receiver is -1 because the peer does not know the other id yet. The address is the one
    // the request claims to come from, and it comes back as the remote address of the accept.
    peer->Send(BuildConnectPacket(sender, -1, Loopback(40000)));
    EXPECT_TRUE(RunUntil([&] { return peer->packets.size() > before; }));
    if (peer->packets.size() <= before)
      return -1;
    const RelayPacket& answer = peer->packets.back();
    EXPECT_EQ(kRelayConnect, answer.type);
    // The answer has the ids the other way round: a request from 7 is answered to receiver 7, and
    // its sender is the accepted socket, 50 for instance. That id is what later packets must name
    // as receiver.
    EXPECT_EQ(sender, answer.receiver);
    return answer.sender;
  }

  size_t CompletionsOf(int id) {
    size_t n = 0;
    for (const Completion& c : delegate_.completions)
      n += c.id == id;
    return n;
  }

  // Members are destroyed in reverse order, so the loop outlives everything declared below it.
  base::MessageLoop loop_;
  base::ScopedTempDir runtime_dir_;
  FakeDelegate delegate_;
  std::unique_ptr<IpcManager> manager_;
};

TEST_F(IpcManagerTest, NamesAndKeysFollowTheEndpoint) {
  EXPECT_EQ("127.0.0.1:6000:SockStream",
            IpcManager::ChannelName(Loopback(6000), IpcManager::kStream));
  // The name is the same for both ends, or they could not meet; the key adds S or C, so a server
  // and a client channel of one endpoint stay apart.
  EXPECT_EQ(
      "127.0.0.1:6000:SockDgram:C",
      IpcManager::ChannelKey(Loopback(6000), IpcManager::kDatagram, false));
  EXPECT_EQ("[::1]:7:SockStream:S",
            IpcManager::ChannelKey(
                net::IPEndPoint(net::IPAddress::IPv6Localhost(), 7),
                IpcManager::kStream, true));
}

// Each refusal shows in the return value alone. The empty completion list at the end of the first
// half proves that a refused context is not completed as well.
TEST_F(IpcManagerTest, RefusedOperationsLeaveNoTrace) {
  manager_->CreateSocket(1, IpcManager::kFamilyIPv4, IpcManager::kStream);
  // Wrong family, then a good bind, then a second bind.
  EXPECT_EQ(-10, manager_->Bind(
                     1, net::IPEndPoint(net::IPAddress::IPv6Localhost(), 5)));
  EXPECT_EQ(0, manager_->Bind(1, Loopback(5)));
  // A bound socket refuses a second bind even to another port.
  EXPECT_EQ(-10, manager_->Bind(1, Loopback(6)));
  EXPECT_EQ(-10, manager_->Bind(99, Loopback(5)));
  // Bound but not connected gives -15 for stream transfers, while a call that does not fit the
  // socket's kind or state, as in the next two checks, gives -10.
  EXPECT_EQ(-15, manager_->Recv(1, Context(kOperRecv, 1)));
  EXPECT_EQ(-15, manager_->Send(1, SendContext("x")));
  EXPECT_EQ(-10, manager_->RecvFrom(1, Context(kOperRecvFrom, 1)));
  EXPECT_EQ(-10, manager_->Accept(1, Context(kOperAccept, 2)));
  // Closing an id that was never created does nothing.
  manager_->Close(99);
  EXPECT_TRUE(delegate_.completions.empty());

  manager_->CreateSocket(3, IpcManager::kFamilyIPv4, IpcManager::kDatagram);
  EXPECT_EQ(0, manager_->Bind(3, Loopback(9)));
  EXPECT_EQ(0, manager_->Connect(3, Loopback(10), Context(kOperConnect, 3)));
  // Both ends of the 16-bit port range are refused as destinations. The socket is already bound
  // and connected, so the address is what decides.
  for (uint16_t port : {uint16_t{0}, uint16_t{65535}}) {
    auto context = Context(kOperSendTo, 3);
    net::SockaddrStorage storage;
    ASSERT_TRUE(Loopback(port).ToSockAddr(storage.addr, &storage.addr_len));
    context->address = storage;
    EXPECT_EQ(-108, manager_->SendTo(3, context)) << port;
  }
}

TEST_F(IpcManagerTest, StreamHandshakeAndStopAndWait) {
  ListenStream(1, 6100, 50);
  std::unique_ptr<RawPeer> peer = Dial(6100);
  ASSERT_EQ(50, Handshake(peer.get(), 7));
  ASSERT_EQ(std::vector<int>{50}, delegate_.accepted);
  EXPECT_EQ(Loopback(40000), delegate_.accept_remotes[0]);

  // Two sends: the first goes out, the second waits for the ACK.
  ASSERT_EQ(0, manager_->Send(50, SendContext("first")));
  ASSERT_EQ(0, manager_->Send(50, SendContext("second")));
  // The connect answer is packet 0, so the first data packet is at index 1 and makes the count 2.
  ASSERT_TRUE(RunUntil([&] { return peer->packets.size() == 2; }));
  EXPECT_EQ(kRelayTcpData, peer->packets[1].type);
  EXPECT_EQ("first", peer->bytes[1]);
  // A send completes once its packet has gone out, without waiting for the ACK; the second send is
  // still queued and has not completed.
  EXPECT_EQ(1u, CompletionsOf(50));
  // A quiet stretch is the only way to show that nothing more is sent before the ACK.
  RunFor(base::TimeDelta::FromMilliseconds(100));
  EXPECT_EQ(2u, peer->packets.size());
  peer->Send(BuildControlPacket(kRelayAck, 7, 50));
  ASSERT_TRUE(RunUntil([&] { return peer->packets.size() == 3; }));
  EXPECT_EQ("second", peer->bytes[2]);

  // Bytes from the peer wait until a receive asks; only then the ACK.
  peer->Send(BuildStreamPacket(7, 50, "hello", 5));
  RunFor(base::TimeDelta::FromMilliseconds(100));
  EXPECT_EQ(3u, peer->packets.size());
  auto receive = Context(kOperRecv, 50);
  // The block is made for 2 bytes while 5 arrive; the receive still hands over the whole packet
  // rather than cutting it to fit.
  receive->buffer = base::MakeRefCounted<PooledBlock>(2u);
  ASSERT_EQ(0, manager_->Recv(50, receive));
  ASSERT_TRUE(RunUntil([&] { return peer->packets.size() == 4; }));
  EXPECT_EQ(kRelayAck, peer->packets[3].type);
  // This reference points into a vector and is invalid once another completion is added, so it is
  // used only before the loop runs again.
  const Completion& got = delegate_.completions.back();
  // A receive that succeeds reports 0, not a byte count; the length is in the buffer.
  EXPECT_EQ(0, got.result);
  EXPECT_EQ(
      "hello",
      std::string(reinterpret_cast<const char*>(got.context->buffer->data()),
                  got.context->buffer->length()));

  // The peer's close completes what waits with a reset.
  ASSERT_EQ(0, manager_->Recv(50, Context(kOperRecv, 50)));
  peer->Send(BuildControlPacket(kRelayClose, 7, 50));
  ASSERT_TRUE(
      RunUntil([&] { return delegate_.completions.back().result == -101; }));
  // The entry stays after the peer's close and only turns idle; the id is still there to be looked
  // up.
  EXPECT_EQ(IpcManager::kIdle, manager_->FindSocketForTesting(50)->state);
}

TEST_F(IpcManagerTest, PacketsForAConnectionOfAnotherChannelAreRefused) {
  ListenStream(1, 6200, 60);
  ListenStream(2, 6201, 61);
  std::unique_ptr<RawPeer> first = Dial(6200);
  std::unique_ptr<RawPeer> second = Dial(6201);
  // Both peers use sender id 7, so the ids in a packet from the second one match connection 60
  // exactly and only the channel it came by tells them apart.
  ASSERT_EQ(60, Handshake(first.get(), 7));
  ASSERT_EQ(61, Handshake(second.get(), 7));

  auto receive = Context(kOperRecv, 60);
  // This waiting receive is the probe: accepted data would complete it with the bytes, and an
  // accepted close would complete it with an error.
  ASSERT_EQ(0, manager_->Recv(60, receive));
  const size_t before = delegate_.completions.size();
  // Data, ACK and CLOSE for connection 60 sent on the other channel.
  second->Send(BuildStreamPacket(7, 60, "forged", 6));
  second->Send(BuildControlPacket(kRelayClose, 7, 60));
  // And a packet from the right channel naming the wrong sender.
  first->Send(BuildStreamPacket(8, 60, "forged", 6));
  RunFor(base::TimeDelta::FromMilliseconds(200));
  EXPECT_EQ(before, delegate_.completions.size());
  EXPECT_EQ(IpcManager::kConnected, manager_->FindSocketForTesting(60)->state);
  // Data could also have been queued instead of delivered, so the queue is checked too.
  EXPECT_TRUE(manager_->FindSocketForTesting(60)->received.empty());

  // The same receive now completes with the genuine bytes, which shows that the refusals neither
  // used it up nor harmed the connection.
  first->Send(BuildStreamPacket(7, 60, "real", 4));
  ASSERT_TRUE(RunUntil([&] { return delegate_.completions.size() > before; }));
  const Completion& got = delegate_.completions.back();
  EXPECT_EQ(60, got.id);
  EXPECT_EQ(
      "real",
      std::string(reinterpret_cast<const char*>(got.context->buffer->data()),
                  got.context->buffer->length()));
}

TEST_F(IpcManagerTest, MalformedPacketsChangeNothing) {
  ListenStream(1, 6300, 70);
  std::unique_ptr<RawPeer> peer = Dial(6300);
  ASSERT_EQ(70, Handshake(peer.get(), 7));
  struct Case {
    const char* what;
    std::unique_ptr<jipc::Message> message;
  };
  std::vector<Case> cases;
  auto empty = std::make_unique<jipc::Message>(0, 0, 2);
  cases.push_back({"no type", std::move(empty)});
  auto short_ids = std::make_unique<jipc::Message>(0, 0, 2);
  // An ACK needs a sender and a receiver; this one stops after the sender.
  short_ids->WriteUInt16(kRelayAck);
  short_ids->WriteInt(7);
  cases.push_back({"one id", std::move(short_ids)});
  auto long_data = std::make_unique<jipc::Message>(0, 0, 2);
  long_data->WriteUInt16(kRelayTcpData);
  long_data->WriteInt(7);
  long_data->WriteInt(70);
  // Claims 1073741824 bytes where only 4 follow.
  long_data->WriteInt(1 << 30);
  long_data->WriteBytes("abcd", 4);
  cases.push_back({"length past payload", std::move(long_data)});
  auto negative = std::make_unique<jipc::Message>(0, 0, 2);
  negative->WriteUInt16(kRelayTcpData);
  negative->WriteInt(7);
  negative->WriteInt(70);
  // The length travels as a signed int, and -4 turned into a size_t would be enormous, so it has
  // to be refused before any conversion.
  negative->WriteInt(-4);
  cases.push_back({"negative length", std::move(negative)});
  auto bad_address = std::make_unique<jipc::Message>(0, 0, 2);
  bad_address->WriteUInt16(kRelayConnect);
  bad_address->WriteInt(9);
  bad_address->WriteInt(-1);
  bad_address->WriteUInt16(80);
  // All 7 bytes are present, so the message is not short; the length itself is wrong, as an IP
  // address has 4 or 16 bytes.
  bad_address->WriteUInt16(7);
  bad_address->WriteBytes("1234567", 7);
  cases.push_back({"address length 7", std::move(bad_address)});
  auto unknown = std::make_unique<jipc::Message>(0, 0, 2);
  unknown->WriteUInt16(77);
  cases.push_back({"unknown type", std::move(unknown)});

  for (Case& c : cases) {
    RelayPacket packet;
    std::string error;
    const bool parsed = ParseRelayPacket(*c.message, &packet, &error);
    // An unknown type is the one case that parses: the parser lets the number through and the
    // manager has to ignore it.
    EXPECT_EQ(std::string(c.what) == "unknown type", parsed) << c.what;
    if (!parsed) {
      EXPECT_FALSE(error.empty()) << c.what;
    }
    // The message is moved away here, so the direct parse above has to come first.
    peer->Send(std::move(c.message));
  }
  RunFor(base::TimeDelta::FromMilliseconds(200));
  // Still the one accept from the handshake: the malformed connect request opened nothing.
  EXPECT_EQ(1u, delegate_.accepted.size());
  EXPECT_EQ(IpcManager::kConnected, manager_->FindSocketForTesting(70)->state);
  // The channel still works.
  peer->Send(BuildStreamPacket(7, 70, "ok", 2));
  ASSERT_EQ(0, manager_->Recv(70, Context(kOperRecv, 70)));
  ASSERT_TRUE(RunUntil([&] { return CompletionsOf(70) == 1; }));
}

TEST_F(IpcManagerTest, AReaderThatDoesNotAskHoldsABoundedAmount) {
  ListenStream(1, 6400, 80);
  std::unique_ptr<RawPeer> peer = Dial(6400);
  ASSERT_EQ(80, Handshake(peer.get(), 7));
  // A peer that ignores the one-packet rule floods the connection.
  const size_t flood = IpcManager::kMaxHeldPackets + 1;
  for (size_t i = 0; i < flood; ++i)
    peer->Send(BuildStreamPacket(7, 80, "x", 1));
  ASSERT_TRUE(RunUntil([&] {
    return manager_->FindSocketForTesting(80)->state == IpcManager::kIdle;
  }));
  const IpcManager::SocketEntry* entry = manager_->FindSocketForTesting(80);
  // Going over the limit ends the connection instead of growing the queue, and what is still held
  // afterwards stays within both bounds.
  EXPECT_LE(entry->received.size(), IpcManager::kMaxHeldPackets);
  EXPECT_LE(entry->held_bytes, IpcManager::kMaxHeldBytes);
  // The peer hears that the connection ended.
  ASSERT_TRUE(RunUntil([&] {
    return !peer->packets.empty() && peer->packets.back().type == kRelayClose;
  }));
}

TEST_F(IpcManagerTest, ClosingAListenerClosesItsConnections) {
  ListenStream(1, 6500, 90);
  std::unique_ptr<RawPeer> peer = Dial(6500);
  ASSERT_EQ(90, Handshake(peer.get(), 7));
  ASSERT_EQ(0, manager_->Recv(90, Context(kOperRecv, 90)));
  manager_->Close(1);
  EXPECT_EQ(nullptr, manager_->FindSocketForTesting(1));
  EXPECT_EQ(0u, manager_->channel_count());
  // The loop has not run since Close, so the waiting receive was completed inside that call. Its
  // -120 differs from the -101 that a peer's close gives.
  ASSERT_EQ(1u, CompletionsOf(90));
  EXPECT_EQ(-120, delegate_.completions.back().result);
  // Closing the listener ends the connection but leaves its entry; the count reaches 0 only after
  // the connection's own Close.
  manager_->Close(90);
  EXPECT_EQ(0u, manager_->socket_count());
}

}  // namespace
}  // namespace aio
