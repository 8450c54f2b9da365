// Drives the relay manager's packet handling with arbitrary packets on its
// own channels (a listening stream channel, a client stream channel that is
// still connecting, a listening datagram channel), with receives and closes
// in between. Invariants: a packet acts only on a connection opened on the
// channel it arrived on (the peer's connect requests make the only new
// sockets, each from an accept this side offered; nothing completes for a
// socket the peer never opened); what a socket holds for a reader stays
// within its limits.
//
// Input: records of [what][length][length bytes]; `what` % 6 picks a
// packet for the server, client or datagram channel, a receive on one of
// the accepted ids, or a close of one of them.
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "base/message_loop.h"
#include "base/run_loop.h"
#include "core/aio/drive/ipc/ipc_manager.h"
#include "core/aio/packet_buffer.h"
#include "core/jipc/ipc_message.h"

namespace {

constexpr int kListenId = 1;
constexpr int kDatagramId = 2;
constexpr int kClientId = 3;
constexpr int kAcceptIds[] = {50, 51};

void Require(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    abort();
  }
}

net::IPEndPoint Loopback(uint16_t port) {
  return net::IPEndPoint(net::IPAddress::IPv4Localhost(), port);
}

scoped_refptr<aio::IoEContext> Context(int operation, int socket) {
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->operation = operation;
  context->socket = socket;
  return context;
}

class CheckingDelegate : public aio::IpcManagerDelegate {
 public:
  void OnRelayComplete(int id,
                       scoped_refptr<aio::IoEContext> /*context*/,
                       int /*result*/) override {
    Require(opened.count(id) > 0, "completion only for an opened socket");
  }
  void OnRelayAccept(int listening_id,
                     scoped_refptr<aio::IoEContext> context,
                     const net::IPEndPoint& /*local*/,
                     const net::IPEndPoint& /*remote*/) override {
    Require(listening_id == kListenId, "accept on the listening socket");
    const int id = static_cast<int>(context->socket);
    Require(std::count(std::begin(kAcceptIds), std::end(kAcceptIds), id) > 0,
            "accepted into an offered id");
    Require(opened.insert(id).second, "each offered id accepted once");
    Require(connects_on_server > accepted++, "an accept needs a connect");
  }

  std::set<int> opened = {kListenId, kDatagramId, kClientId};
  size_t connects_on_server = 0;
  size_t accepted = 0;
};

struct Environment {
  Environment() {
    char pattern[] = "/tmp/brv_ipc_fuzz.XXXXXX";
    const char* dir = mkdtemp(pattern);
    CHECK(dir);
    directory = dir;
    setenv("XDG_RUNTIME_DIR", dir, 1);
    // The channels' socket files go with the process.
    atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(directory, ignored);
    });
    logging::SetMinLogLevel(logging::LOG_FATAL);
  }
  static inline std::string directory;
  base::MessageLoop loop;
};

// What a packet may change of a socket, and the channel (index in the
// fuzzer's table) whose packets may change it.
struct SocketState {
  size_t channel = 0;
  bool exists = false;
  int state = 0;
  int peer_id = 0;
  size_t held_bytes = 0;
  size_t held_packets = 0;
  bool operator==(const SocketState& other) const {
    return exists == other.exists && state == other.state &&
           peer_id == other.peer_id && held_bytes == other.held_bytes &&
           held_packets == other.held_packets;
  }
};

std::vector<SocketState> Snapshot(const aio::IpcManager& manager) {
  // The listening socket and the accepted ones talk on the server stream
  // channel, the client socket on the client channel, the datagram socket
  // on its own.
  const std::pair<int, size_t> sockets[] = {{kListenId, 0},
                                            {kAcceptIds[0], 0},
                                            {kAcceptIds[1], 0},
                                            {kClientId, 1},
                                            {kDatagramId, 2}};
  std::vector<SocketState> states;
  for (const auto& [id, channel] : sockets) {
    SocketState state;
    state.channel = channel;
    if (const aio::IpcManager::SocketEntry* entry =
            manager.FindSocketForTesting(id)) {
      state.exists = true;
      state.state = entry->state;
      state.peer_id = entry->peer_id;
      state.held_bytes = entry->held_bytes;
      state.held_packets = entry->received.size();
    }
    states.push_back(state);
  }
  return states;
}

uint16_t g_next_port = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Environment* environment = new Environment();
  (void)environment;
  if (size > (1 << 16))
    return 0;
  // Fresh channel names each run, so the last run's channels, closed on the
  // IO thread, never stand in the way.
  const uint16_t port = g_next_port;
  g_next_port = g_next_port >= 60000 ? 20000 : g_next_port + 3;

  CheckingDelegate delegate;
  auto manager = std::make_unique<aio::IpcManager>(&delegate);
  manager->CreateSocket(kListenId, aio::IpcManager::kFamilyIPv4,
                        aio::IpcManager::kStream);
  manager->CreateSocket(kDatagramId, aio::IpcManager::kFamilyIPv4,
                        aio::IpcManager::kDatagram);
  manager->CreateSocket(kClientId, aio::IpcManager::kFamilyIPv4,
                        aio::IpcManager::kStream);
  if (manager->Bind(kListenId, Loopback(port)) != 0 ||
      manager->Listen(kListenId, Context(aio::kOperListen, kListenId)) != 0 ||
      manager->Bind(kDatagramId, Loopback(port + 1)) != 0 ||
      manager->Listen(kDatagramId, Context(aio::kOperListen, kDatagramId)) !=
          0 ||
      manager->Bind(kClientId, Loopback(40001)) != 0 ||
      manager->Connect(kClientId, Loopback(port + 2),
                       Context(aio::kOperConnect, kClientId)) != 0) {
    // Only a run out of channel names gets here.
    return 0;
  }
  for (int id : kAcceptIds)
    manager->Accept(kListenId, Context(aio::kOperAccept, id));
  aio::IpcManager::ChannelEntry* const channels[] = {
      manager->FindChannelForTesting(aio::IpcManager::ChannelKey(
          Loopback(port), aio::IpcManager::kStream, true)),
      manager->FindChannelForTesting(aio::IpcManager::ChannelKey(
          Loopback(port + 2), aio::IpcManager::kStream, false)),
      manager->FindChannelForTesting(aio::IpcManager::ChannelKey(
          Loopback(port + 1), aio::IpcManager::kDatagram, true)),
  };
  for (auto* channel : channels)
    CHECK(channel);

  size_t at = 0;
  while (at + 2 <= size) {
    const uint8_t what = data[at] % 6;
    const size_t length = std::min<size_t>(data[at + 1], size - at - 2);
    const uint8_t* body = data + at + 2;
    at += 2 + length;
    if (what < 3) {
      jipc::Message message(0, 0, jipc::Message::kDefaultFlags);
      if (length)
        message.WriteBytes(body, static_cast<int>(length));
      if (what == 0 && length >= 2 && body[0] == 0 && body[1] == 0)
        ++delegate.connects_on_server;
      const std::vector<SocketState> before = Snapshot(*manager);
      manager->OnMessageReceived(channels[what], message);
      const std::vector<SocketState> after = Snapshot(*manager);
      for (size_t i = 0; i < after.size(); ++i) {
        Require(after[i].channel == what || after[i] == before[i],
                "a packet leaves the sockets of other channels alone");
      }
    } else if (what < 5) {
      const int id = kAcceptIds[what - 3];
      auto receive = Context(aio::kOperRecv, id);
      receive->buffer = base::MakeRefCounted<aio::PooledBlock>(
          static_cast<uint32_t>(1 + (length ? body[0] : 0)));
      manager->Recv(id, receive);
    } else {
      manager->Close(kAcceptIds[length % 2]);
    }
    // Only the sockets made here and the offered accepts ever exist.
    Require(manager->socket_count() <= 5, "no socket from a peer's id");
    for (int id = -1; id < 64; ++id) {
      const aio::IpcManager::SocketEntry* entry =
          manager->FindSocketForTesting(id);
      if (!entry)
        continue;
      Require(delegate.opened.count(id) > 0, "only opened ids exist");
      Require(entry->held_bytes <= aio::IpcManager::kMaxHeldBytes,
              "held bytes bound");
      Require(entry->received.size() <= aio::IpcManager::kMaxHeldPackets,
              "held packets bound");
    }
  }
  manager.reset();
  base::RunLoop().RunUntilIdle();
  return 0;
}
