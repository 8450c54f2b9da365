#include "core/aio/drive/ipc/ipc_manager.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/thread_task_runner_handle.h"
#include "core/aio/drive/ipc/ipc_relay_packet.h"
#include "core/aio/packet_buffer.h"
#include "core/aio/shared_data.h"
#include "core/aio/speed/echo_records.h"
#include "core/jipc/ipc_channel.h"
#include "core/jipc/ipc_message.h"
#include "net/net_errors.h"

namespace aio {
namespace {

constexpr int kOk = 0;
constexpr int kAccessDenied = -10;            // ERR_ACCESS_DENIED
constexpr int kNotConnected = -15;            // ERR_SOCKET_NOT_CONNECTED
constexpr int kConnectionReset = -101;        // ERR_CONNECTION_RESET
constexpr int kAddressInvalid = -108;         // ERR_ADDRESS_INVALID
constexpr int kConnectionTimedOut = -118;     // ERR_CONNECTION_TIMED_OUT
constexpr int kSocksConnectionFailed = -120;  // ERR_SOCKS_CONNECTION_FAILED
constexpr int kMessageTooBig = -142;          // ERR_MSG_TOO_BIG

// Bytes a data packet may carry so that the whole message stays within the
// channel's message limit: header, type, ids, length.
constexpr uint64_t kMaxPacketData =
    IpcManager::kMaxHeldBytes - jipc::Message::kHeaderSize - 64;

int FamilyOf(const net::IPAddress& address) {
  if (address.IsIPv4())
    return IpcManager::kFamilyIPv4;
  if (address.IsIPv6())
    return IpcManager::kFamilyIPv6;
  return 0;
}

// Addresses a listen on `bound` opens channels for.
std::vector<net::IPAddress> ListenAddresses(const net::IPAddress& bound) {
  std::vector<net::IPAddress> list;
  const bool loopback = GetAioLoopbackFlagInternal() != 0;
  if (bound.empty()) {
    GetLocalAddresses(&list, IpcManager::kFamilyIPv4);
    if (loopback)
      list.push_back(net::IPAddress::IPv4Localhost());
    if (GetAioIPv6EnabledInternal()) {
      GetLocalAddresses(&list, IpcManager::kFamilyIPv6);
      if (loopback)
        list.push_back(net::IPAddress::IPv6Localhost());
    }
  } else if (bound.IsZero()) {
    GetLocalAddresses(&list, FamilyOf(bound));
    if (loopback) {
      list.push_back(bound.IsIPv4() ? net::IPAddress::IPv4Localhost()
                                    : net::IPAddress::IPv6Localhost());
    }
  } else {
    list.push_back(bound);
  }
  return list;
}

bool EndpointFromContext(const IoEContext& context, net::IPEndPoint* out) {
  return out->FromSockAddr(context.address.addr, context.address.addr_len);
}

void WriteEndpoint(const net::IPEndPoint& endpoint, IoEContext* context) {
  net::SockaddrStorage storage;
  if (endpoint.ToSockAddr(storage.addr, &storage.addr_len))
    context->address = storage;
}

// What a held packet counts against the byte limit (an empty one counts a
// little so that empty packets cannot pile up for free).
size_t HeldCost(int32_t length) {
  return std::max<size_t>(static_cast<size_t>(length), 64);
}

}  // namespace

// ChannelEntry ---------------------------------------------------------------

IpcManager::ChannelEntry::ChannelEntry(IpcManager* manager,
                                       int kind,
                                       bool reconnect)
    : kind(kind), manager_(manager), reconnect_(reconnect) {}

IpcManager::ChannelEntry::~ChannelEntry() = default;

bool IpcManager::ChannelEntry::OnMessageReceived(const jipc::Message& message) {
  if (!manager_)
    return true;
  return manager_->OnMessageReceived(this, message);
}

void IpcManager::ChannelEntry::OnBadMessageReceived(const jipc::Message&) {}

void IpcManager::ChannelEntry::OnConnectResult(int status) {
  if (manager_)
    manager_->OnConnectStatus(this, status);
}

void IpcManager::ChannelEntry::OnConnectionLost() {
  if (manager_)
    manager_->OnChannelError(this);
}

// IpcManager -----------------------------------------------------------------

IpcManager::IpcManager(IpcManagerDelegate* delegate) : delegate_(delegate) {
  DETACH_FROM_SEQUENCE(sequence_checker_);
}

IpcManager::~IpcManager() {
  for (auto& channel : channels_)
    channel.second->Detach();
  channels_.clear();
  sockets_.clear();
}

// static
std::string IpcManager::ChannelName(const net::IPEndPoint& endpoint, int kind) {
  return endpoint.ToString() + (kind == kStream ? ":SockStream" : ":SockDgram");
}

// static
std::string IpcManager::ChannelKey(const net::IPEndPoint& endpoint,
                                   int kind,
                                   bool server) {
  return ChannelName(endpoint, kind) + (server ? ":S" : ":C");
}

IpcManager::SocketEntry* IpcManager::FindSocket(int id) const {
  auto it = sockets_.find(id);
  return it == sockets_.end() ? nullptr : it->second.get();
}

IpcManager::SocketEntry* IpcManager::FindConnection(ChannelEntry* channel,
                                                    int id) const {
  if (!channel->connections)
    return nullptr;
  auto it = channel->connections->find(id);
  if (it == channel->connections->end())
    return nullptr;
  SocketEntry* entry = it->second;
  return entry->channel == channel ? entry : nullptr;
}

const IpcManager::SocketEntry* IpcManager::FindSocketForTesting(int id) const {
  return FindSocket(id);
}

IpcManager::ChannelEntry* IpcManager::FindChannelForTesting(
    const std::string& key) const {
  auto it = channels_.find(key);
  return it == channels_.end() ? nullptr : it->second.get();
}

std::unique_ptr<IpcManager::ChannelEntry>
IpcManager::NewChannel(const net::IPEndPoint& endpoint, int kind, bool server) {
  auto channel = std::make_unique<ChannelEntry>(this, kind, server);
  if (!channel->Init(jipc::ChannelAddress(ChannelName(endpoint, kind)),
                     server ? jipc::kModeServer : jipc::kModeClient, server)) {
    channel->Detach();
    return nullptr;
  }
  channel->endpoint = endpoint;
  channel->key = ChannelKey(endpoint, kind, server);
  return channel;
}

void IpcManager::RemoveChannel(const std::string& key) {
  auto it = channels_.find(key);
  if (it == channels_.end())
    return;
  std::unique_ptr<ChannelEntry> channel = std::move(it->second);
  channels_.erase(it);
  channel->Detach();
  // No entry may keep pointing at it.
  for (auto& socket : sockets_) {
    if (socket.second->channel == channel.get())
      socket.second->channel = nullptr;
  }
  if (base::ThreadTaskRunnerHandle::IsSet()) {
    base::ThreadTaskRunnerHandle::Get()->PostTask(
        FROM_HERE, base::BindOnce([](std::unique_ptr<ChannelEntry>) {},
                                  std::move(channel)));
  }
}

void IpcManager::CreateSocket(int id, int family, int kind) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (sockets_.count(id))
    return;
  auto entry = std::make_unique<SocketEntry>();
  entry->id = id;
  entry->family = family;
  entry->kind = kind;
  sockets_[id] = std::move(entry);
}

int IpcManager::Bind(int id, const net::IPEndPoint& endpoint) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SocketEntry* entry = FindSocket(id);
  if (!entry || FamilyOf(endpoint.address()) != entry->family ||
      entry->state != kIdle || entry->endpoint.port() != 0) {
    return kAccessDenied;
  }
  entry->endpoint = endpoint;
  return kOk;
}

int IpcManager::Listen(int id, scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SocketEntry* entry = FindSocket(id);
  if (!entry || entry->endpoint.port() == 0 || entry->state != kIdle)
    return kAccessDenied;
  const std::vector<net::IPAddress> addresses =
      ListenAddresses(entry->endpoint.address());
  if (entry->kind == kDatagram && addresses.size() > 1)
    return kAccessDenied;
  bool made = false;
  for (const net::IPAddress& address : addresses) {
    const net::IPEndPoint endpoint(address, entry->endpoint.port());
    const std::string key = ChannelKey(endpoint, entry->kind, true);
    if (channels_.count(key))
      continue;
    std::unique_ptr<ChannelEntry> channel =
        NewChannel(endpoint, entry->kind, true);
    if (!channel)
      continue;
    channel->socket_id = id;
    if (entry->kind == kStream) {
      channel->connections =
          std::make_unique<std::unordered_map<int, SocketEntry*>>();
    } else {
      channel->peers =
          std::make_unique<std::map<net::IPEndPoint, SocketEntry*>>();
      channel->datagram_queue = std::make_unique<ContextQueue>();
      entry->channel = channel.get();
    }
    channels_[key] = std::move(channel);
    made = true;
  }
  if (!made)
    return kAccessDenied;
  entry->state = kListening;
  entry->pending = std::move(context);
  if (entry->kind == kStream)
    entry->queue = std::make_unique<ContextQueue>();
  return kOk;
}

int IpcManager::Connect(int id,
                        const net::IPEndPoint& remote,
                        scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SocketEntry* entry = FindSocket(id);
  if (!entry || entry->state != kIdle || entry->endpoint.port() == 0)
    return kAccessDenied;
  if (entry->kind == kDatagram) {
    entry->state = kConnected;
    delegate_->OnRelayComplete(id, std::move(context), kOk);
    return kOk;
  }
  if (remote.port() == 0 || FamilyOf(remote.address()) != entry->family)
    return kAccessDenied;
  const std::string key = ChannelKey(remote, kStream, false);
  auto it = channels_.find(key);
  ChannelEntry* channel = nullptr;
  bool send_now = false;
  if (it == channels_.end()) {
    std::unique_ptr<ChannelEntry> made = NewChannel(remote, kStream, false);
    if (!made)
      return kAccessDenied;
    made->connections =
        std::make_unique<std::unordered_map<int, SocketEntry*>>();
    channel = made.get();
    channels_[key] = std::move(made);
  } else {
    channel = it->second.get();
    send_now = channel->connected();
  }
  (*channel->connections)[id] = entry;
  entry->channel = channel;
  entry->state = kConnecting;
  entry->ready = false;
  entry->pending = std::move(context);
  entry->queue = std::make_unique<ContextQueue>();
  if (send_now)
    SendConnectPacket(entry);
  return kOk;
}

int IpcManager::Accept(int listening_id, scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SocketEntry* entry = FindSocket(listening_id);
  if (!entry || entry->kind != kStream || entry->state != kListening ||
      entry->endpoint.port() == 0 || !entry->queue) {
    return kAccessDenied;
  }
  entry->queue->push_back(std::move(context));
  return kOk;
}

int IpcManager::Recv(int id, scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SocketEntry* entry = FindSocket(id);
  if (!entry || entry->kind != kStream)
    return kAccessDenied;
  if (entry->state != kConnected)
    return kNotConnected;
  // Bytes that waited for this receive may now be followed by the next.
  if (TakeReceive(entry, std::move(context)))
    SendAckPacket(entry);
  return kOk;
}

int IpcManager::RecvFrom(int id, scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SocketEntry* entry = FindSocket(id);
  if (!entry || entry->kind != kDatagram)
    return kAccessDenied;
  if (entry->state != kConnected && entry->state != kListening)
    return kNotConnected;
  TakeReceive(entry, std::move(context));
  return kOk;
}

bool IpcManager::TakeReceive(SocketEntry* entry,
                             scoped_refptr<IoEContext> context) {
  entry->waiters.push_back(std::move(context));
  if (entry->received.empty())
    return false;
  scoped_refptr<IoEContext> held = std::move(entry->received.front());
  entry->received.pop_front();
  scoped_refptr<IoEContext> waiter = std::move(entry->waiters.front());
  entry->waiters.pop_front();
  const uint32_t length = held->buffer ? held->buffer->length() : 0;
  entry->held_bytes -= std::min(entry->held_bytes, HeldCost(length));
  waiter->buffer = held->buffer;
  if (entry->kind == kDatagram)
    waiter->address = held->address;
  delegate_->OnRelayComplete(entry->id, std::move(waiter), kOk);
  return true;
}

int IpcManager::Send(int id, scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SocketEntry* entry = FindSocket(id);
  if (!entry || entry->kind != kStream)
    return kAccessDenied;
  if (entry->state != kConnected || !entry->queue)
    return kNotConnected;
  entry->queue->push_back(std::move(context));
  if (entry->ready) {
    scoped_refptr<IoEContext> next = std::move(entry->queue->front());
    entry->queue->pop_front();
    SendStreamPacket(entry, std::move(next));
  }
  return kOk;
}

int IpcManager::SendTo(int id, scoped_refptr<IoEContext> context) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SocketEntry* entry = FindSocket(id);
  if (!entry || entry->kind != kDatagram)
    return kAccessDenied;
  if (entry->state != kConnected && entry->state != kListening)
    return kNotConnected;
  net::IPEndPoint destination;
  if (!EndpointFromContext(*context, &destination) || destination.port() == 0 ||
      destination.port() == 65535) {
    return kAddressInvalid;
  }
  if (entry->state == kListening) {
    SendDatagramPacket(entry->channel, destination, std::move(context));
    return kOk;
  }
  const std::string key = ChannelKey(destination, kDatagram, false);
  auto it = channels_.find(key);
  if (it != channels_.end() && !it->second->connected() &&
      base::TimeTicks::Now() - it->second->created >=
          base::TimeDelta::FromSeconds(kDatagramChannelRetrySeconds)) {
    RemoveChannel(key);
    it = channels_.end();
  }
  if (it == channels_.end()) {
    std::unique_ptr<ChannelEntry> channel =
        NewChannel(destination, kDatagram, false);
    if (!channel)
      return kAccessDenied;
    channel->peers =
        std::make_unique<std::map<net::IPEndPoint, SocketEntry*>>();
    (*channel->peers)[entry->endpoint] = entry;
    channel->datagram_queue = std::make_unique<ContextQueue>();
    channel->datagram_queue->push_back(std::move(context));
    channel->created = base::TimeTicks::Now();
    channels_[key] = std::move(channel);
    return kOk;
  }
  ChannelEntry* channel = it->second.get();
  if (!channel->peers)
    return kAccessDenied;
  channel->peers->emplace(entry->endpoint, entry);
  if (channel->connected()) {
    SendDatagramPacket(channel, entry->endpoint, std::move(context));
  } else if (channel->datagram_queue) {
    if (channel->datagram_queue->size() < kMaxHeldPackets)
      channel->datagram_queue->push_back(std::move(context));
  }
  return kOk;
}

void IpcManager::Close(int id) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  SocketEntry* entry = FindSocket(id);
  if (!entry)
    return;
  if (entry->kind == kStream && entry->channel) {
    if (entry->channel->connections)
      entry->channel->connections->erase(id);
    SendClosePacket(entry);
    entry->channel = nullptr;
  } else if (entry->kind == kStream) {
    std::vector<std::string> keys;
    for (auto& channel : channels_) {
      if (channel.second->socket_id != id || !channel.second->connections)
        continue;
      keys.push_back(channel.first);
      // Copied: closing completes contexts but never changes the table.
      auto connections = *channel.second->connections;
      for (auto& connection : connections) {
        SocketEntry* accepted = connection.second;
        SendClosePacket(accepted);
        accepted->channel = nullptr;
        CloseSocket(accepted, kSocksConnectionFailed);
      }
      channel.second->connections->clear();
    }
    for (const std::string& key : keys)
      RemoveChannel(key);
  } else if (entry->channel) {
    RemoveChannel(entry->channel->key);
  } else {
    for (auto& channel : channels_) {
      if (channel.second->kind != kDatagram || !channel.second->peers)
        continue;
      auto peer = channel.second->peers->find(entry->endpoint);
      if (peer != channel.second->peers->end() && peer->second == entry)
        channel.second->peers->erase(peer);
    }
  }
  CloseSocket(entry, kSocksConnectionFailed);
  sockets_.erase(id);
}

void IpcManager::CloseSocket(SocketEntry* entry, int result) {
  if (entry->state == kIdle)
    return;
  entry->state = kIdle;
  if (entry->pending) {
    delegate_->OnRelayComplete(entry->id, std::move(entry->pending), result);
    entry->pending = nullptr;
  }
  ContextQueue queued;
  if (entry->queue)
    queued.swap(*entry->queue);
  ContextQueue waiters;
  waiters.swap(entry->waiters);
  for (auto& context : queued)
    delegate_->OnRelayComplete(entry->id, std::move(context), result);
  for (auto& context : waiters)
    delegate_->OnRelayComplete(entry->id, std::move(context), result);
}

void IpcManager::ClearHeld(SocketEntry* entry) {
  entry->received.clear();
  entry->held_bytes = 0;
}

// Channel hooks --------------------------------------------------------------

void IpcManager::OnConnectStatus(ChannelEntry* channel, int status) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (status == 0) {
    if (channel->kind == kStream && channel->connections) {
      // Copied: a send may not change the table, but stay safe.
      auto connections = *channel->connections;
      for (auto& connection : connections) {
        if (connection.second->state == kConnecting)
          SendConnectPacket(connection.second);
      }
    } else if (channel->kind == kDatagram && channel->datagram_queue) {
      ContextQueue queued;
      queued.swap(*channel->datagram_queue);
      for (auto& context : queued) {
        SocketEntry* entry = FindSocket(static_cast<int>(context->socket));
        if (entry && entry->state == kConnected)
          SendDatagramPacket(channel, entry->endpoint, std::move(context));
      }
    }
    return;
  }
  if (channel->kind != kStream)
    return;
  if (channel->connections) {
    auto connections = *channel->connections;
    channel->connections->clear();
    for (auto& connection : connections) {
      connection.second->channel = nullptr;
      CloseSocket(connection.second, kConnectionTimedOut);
    }
  }
  RemoveChannel(channel->key);
}

void IpcManager::OnChannelError(ChannelEntry* channel) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  if (channel->kind == kStream && channel->connections) {
    auto connections = *channel->connections;
    channel->connections->clear();
    for (auto& connection : connections) {
      connection.second->channel = nullptr;
      CloseSocket(connection.second, kSocksConnectionFailed);
    }
  } else if (channel->peers) {
    channel->peers->clear();
  }
  if (channel->is_server()) {
    if (SocketEntry* listening = FindSocket(channel->socket_id)) {
      if (listening->kind == kDatagram)
        ClearHeld(listening);
      if (channel->reconnects())
        return;
      if (listening->channel == channel)
        listening->channel = nullptr;
      bool other = false;
      for (auto& entry : channels_) {
        if (entry.second.get() != channel &&
            entry.second->socket_id == channel->socket_id) {
          other = true;
        }
      }
      if (!other)
        CloseSocket(listening, kSocksConnectionFailed);
    }
  }
  RemoveChannel(channel->key);
}

bool IpcManager::OnMessageReceived(ChannelEntry* channel,
                                   const jipc::Message& message) {
  DCHECK_CALLED_ON_VALID_SEQUENCE(sequence_checker_);
  RelayPacket packet;
  std::string error;
  if (!ParseRelayPacket(message, &packet, &error)) {
    LOG(WARNING) << "IpcManager: bad relay packet on " << channel->key << ": "
                 << error;
    return false;
  }
  // Stream packets act only on stream channels, datagrams only on datagram
  // channels; an unknown type is ignored.
  const int wanted_kind = packet.type == kRelayUdpData ? kDatagram : kStream;
  if (packet.type > kRelayUdpData || channel->kind != wanted_kind)
    return true;
  switch (packet.type) {
    case kRelayConnect:
      OnConnectPacket(channel, packet);
      break;
    case kRelayAck:
      OnAckPacket(channel, packet);
      break;
    case kRelayClose:
      OnClosePacket(channel, packet);
      break;
    case kRelayTcpData:
      OnStreamPacket(channel, packet);
      break;
    default:
      OnDatagramPacket(channel, packet);
      break;
  }
  return true;
}

void IpcManager::OnConnectPacket(ChannelEntry* channel,
                                 const RelayPacket& packet) {
  if (!channel->connections)
    return;
  if (!channel->is_server()) {
    SocketEntry* entry = FindConnection(channel, packet.receiver);
    if (!entry || entry->kind != kStream || entry->state != kConnecting)
      return;
    entry->peer_id = packet.sender;
    entry->state = kConnected;
    entry->ready = true;
    scoped_refptr<IoEContext> pending = std::move(entry->pending);
    entry->pending = nullptr;
    delegate_->OnRelayComplete(entry->id, std::move(pending), kOk);
    return;
  }
  SocketEntry* listening = FindSocket(channel->socket_id);
  if (!listening || listening->kind != kStream ||
      listening->state != kListening || !listening->queue ||
      listening->queue->empty()) {
    return;
  }
  // A repeated request of a connection already accepted on this channel
  // takes no second accept.
  for (auto& connection : *channel->connections) {
    if (connection.second->peer_id == packet.sender)
      return;
  }
  scoped_refptr<IoEContext> accept = std::move(listening->queue->front());
  listening->queue->pop_front();
  const int id = static_cast<int>(accept->socket);
  if (sockets_.count(id)) {
    // The id is taken: the request is dropped, the accept stays.
    listening->queue->push_front(std::move(accept));
    return;
  }
  auto entry = std::make_unique<SocketEntry>();
  entry->ready = true;
  entry->family = listening->family;
  entry->kind = listening->kind;
  entry->channel = channel;
  entry->id = id;
  entry->peer_id = packet.sender;
  entry->state = kConnected;
  entry->endpoint = channel->endpoint;
  entry->queue = std::make_unique<ContextQueue>();
  SocketEntry* made = entry.get();
  (*channel->connections)[id] = made;
  sockets_[id] = std::move(entry);
  SendConnectPacket(made);
  delegate_->OnRelayAccept(listening->id, std::move(accept), made->endpoint,
                           packet.endpoint);
}

void IpcManager::OnAckPacket(ChannelEntry* channel, const RelayPacket& packet) {
  SocketEntry* entry = FindConnection(channel, packet.receiver);
  if (!entry || entry->state != kConnected || entry->peer_id != packet.sender)
    return;
  entry->ready = true;
  if (entry->queue && !entry->queue->empty()) {
    scoped_refptr<IoEContext> next = std::move(entry->queue->front());
    entry->queue->pop_front();
    SendStreamPacket(entry, std::move(next));
  }
}

void IpcManager::OnClosePacket(ChannelEntry* channel,
                               const RelayPacket& packet) {
  SocketEntry* entry = FindConnection(channel, packet.receiver);
  if (!entry || entry->state != kConnected || entry->peer_id != packet.sender)
    return;
  CloseSocket(entry, kConnectionReset);
}

void IpcManager::OnStreamPacket(ChannelEntry* channel,
                                const RelayPacket& packet) {
  SocketEntry* entry = FindConnection(channel, packet.receiver);
  if (!entry || entry->kind != kStream || entry->state != kConnected ||
      entry->peer_id != packet.sender) {
    return;
  }
  const bool had_waiter = !entry->waiters.empty();
  if (!Deliver(entry, packet.data, packet.length, nullptr)) {
    // The peer ignores the one-packet-in-flight rule: the connection ends.
    LOG(WARNING) << "IpcManager: socket " << entry->id
                 << " holds too much unread data; connection reset";
    SendClosePacket(entry);
    CloseSocket(entry, kConnectionReset);
    return;
  }
  if (had_waiter)
    SendAckPacket(entry);
}

void IpcManager::OnDatagramPacket(ChannelEntry* channel,
                                  const RelayPacket& packet) {
  SocketEntry* entry = nullptr;
  if (channel->is_server()) {
    entry = FindSocket(channel->socket_id);
    if (!entry || entry->kind != kDatagram || entry->state != kListening ||
        entry->channel != channel) {
      return;
    }
  } else {
    if (!channel->peers)
      return;
    auto it = channel->peers->find(packet.endpoint);
    if (it == channel->peers->end())
      return;
    entry = it->second;
    if (entry->state != kConnected)
      return;
  }
  if (IsSpeedTestEchoRequest(packet.data, static_cast<size_t>(packet.length))) {
    std::vector<uint8_t> reply(packet.data, packet.data + packet.length);
    reply[0] = 0xA1;
    if (channel->is_server() && reply.size() >= kEchoRecordMinSize) {
      const uint32_t version = kEchoResponderVersion;
      reply[kEchoVersionOffset] = static_cast<uint8_t>(version >> 24);
      reply[kEchoVersionOffset + 1] = static_cast<uint8_t>(version >> 16);
      reply[kEchoVersionOffset + 2] = static_cast<uint8_t>(version >> 8);
      reply[kEchoVersionOffset + 3] = static_cast<uint8_t>(version);
    }
    SendPacket(channel,
               BuildDatagramPacket(packet.endpoint, reply.data(),
                                   static_cast<int32_t>(reply.size())));
    return;
  }
  // A datagram nobody can hold is lost, as datagrams may be.
  Deliver(entry, packet.data, packet.length, &packet.endpoint);
}

bool IpcManager::Deliver(SocketEntry* entry,
                         const char* data,
                         int32_t length,
                         const net::IPEndPoint* from) {
  const uint32_t n = static_cast<uint32_t>(length);
  if (!entry->waiters.empty()) {
    scoped_refptr<IoEContext> waiter = std::move(entry->waiters.front());
    entry->waiters.pop_front();
    BufferData* buffer = waiter->buffer.get();
    if (!buffer || buffer->HasStream() || buffer->capacity() < n) {
      waiter->buffer = base::MakeRefCounted<PooledBlock>(data, n);
    } else {
      buffer->SetOffset(0);
      if (n)
        std::memcpy(buffer->mutable_data(), data, n);
      buffer->SetLength(n);
    }
    if (from)
      WriteEndpoint(*from, waiter.get());
    delegate_->OnRelayComplete(entry->id, std::move(waiter), kOk);
    return true;
  }
  if (entry->received.size() >= kMaxHeldPackets ||
      entry->held_bytes + HeldCost(length) > kMaxHeldBytes) {
    return false;
  }
  auto held = base::MakeRefCounted<IoEContext>();
  held->buffer = base::MakeRefCounted<PooledBlock>(data, n);
  held->socket = entry->id;
  if (from)
    WriteEndpoint(*from, held.get());
  entry->received.push_back(std::move(held));
  entry->held_bytes += HeldCost(length);
  return true;
}

// Senders --------------------------------------------------------------------

bool IpcManager::SendPacket(ChannelEntry* channel,
                            std::unique_ptr<jipc::Message> packet) {
  if (!channel || !channel->channel() || !channel->connected())
    return false;
  return channel->channel()->Send(packet.release());
}

void IpcManager::SendConnectPacket(SocketEntry* entry) {
  SendPacket(entry->channel,
             BuildConnectPacket(entry->id, entry->peer_id, entry->endpoint));
}

void IpcManager::SendAckPacket(SocketEntry* entry) {
  SendPacket(entry->channel,
             BuildControlPacket(kRelayAck, entry->id, entry->peer_id));
}

void IpcManager::SendClosePacket(SocketEntry* entry) {
  if (entry->state != kConnecting && entry->state != kConnected)
    return;
  SendPacket(entry->channel,
             BuildControlPacket(kRelayClose, entry->id, entry->peer_id));
}

void IpcManager::SendStreamPacket(SocketEntry* entry,
                                  scoped_refptr<IoEContext> context) {
  if (RelayPayloadLength(context->buffer.get()) > kMaxPacketData) {
    // The peer's channel would refuse the message and fail.
    delegate_->OnRelayComplete(entry->id, std::move(context), kMessageTooBig);
    return;
  }
  if (!SendPacket(entry->channel, BuildStreamPacket(entry->id, entry->peer_id,
                                                    context->buffer.get()))) {
    return;
  }
  entry->ready = false;
  delegate_->OnRelayComplete(entry->id, std::move(context), kOk);
}

void IpcManager::SendDatagramPacket(ChannelEntry* channel,
                                    const net::IPEndPoint& endpoint,
                                    scoped_refptr<IoEContext> context) {
  if (RelayPayloadLength(context->buffer.get()) > kMaxPacketData)
    return;
  SendPacket(channel, BuildDatagramPacket(endpoint, context->buffer.get()));
}

}  // namespace aio
