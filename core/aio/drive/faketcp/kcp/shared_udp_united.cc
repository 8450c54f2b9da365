#include "core/aio/drive/faketcp/kcp/shared_udp_united.h"

#include <utility>

#include "core/aio/drive/faketcp/kcp/kcp_connected_socket.h"
#include "core/aio/drive/faketcp/kcp/multiplexer_source.h"
#include "core/aio/drive/faketcp/socket_address_ref.h"
#include "core/jbase/byte_order.h"

namespace aio {

SharedUdpUnited::SharedUdpUnited(uint32_t, MultiplexerSource* source)
    : source_(source) {}

SharedUdpUnited::~SharedUdpUnited() {
  Uninit();
}

void SharedUdpUnited::Uninit() {
  std::unordered_map<int32_t, std::unique_ptr<Socket>> sockets;
  {
    base::AutoLock lock(lock_);
    sockets.swap(sockets_);
  }
}

SharedUdpUnited::Socket* SharedUdpUnited::Find(int32_t id) {
  auto it = sockets_.find(id);
  return it == sockets_.end() ? nullptr : it->second.get();
}

int32_t SharedUdpUnited::CreateSocket() {
  base::AutoLock lock(lock_);
  // Ids use the low 30 bits; they are never handed out twice.
  if (counter_ >= 0x3FFFFFFF)
    return -1;
  ++counter_;
  auto socket = std::make_unique<Socket>();
  socket->id = counter_ | kFirstId;
  const int32_t id = socket->id;
  sockets_[id] = std::move(socket);
  return id;
}

bool SharedUdpUnited::ConnectEx(int32_t id,
                                const net::IPEndPoint& peer,
                                scoped_refptr<IoEContext> context,
                                uint32_t flags) {
  {
    base::AutoLock lock(lock_);
    Socket* socket = Find(id);
    if (!socket || !socket->centre)
      return false;
  }
  scoped_refptr<SocketAddressRef> address =
      SocketAddressRef::FromEndPoint(peer);
  if (!address)
    return false;
  scoped_refptr<Multiplexer> multiplexer = source_->GetSharedUdpMultiplexer(
      peer.GetFamily() == net::ADDRESS_FAMILY_IPV4 ? 2 : 23, flags);
  if (!multiplexer)
    return false;
  base::AutoLock lock(lock_);
  Socket* socket = Find(id);
  if (!socket || !socket->centre)
    return false;
  socket->peer = std::move(address);
  socket->multiplexer = std::move(multiplexer);
  CompleteItem(socket->centre.get(),
               std::make_unique<IoECompletionItem>(id, 0, std::move(context)),
               static_cast<uint32_t>(id), kKcpOk);
  return true;
}

int SharedUdpUnited::SendTo(int32_t id,
                            scoped_refptr<IoEContext> context,
                            base::TimeDelta) {
  base::AutoLock lock(lock_);
  Socket* socket = Find(id);
  if (!socket || !socket->multiplexer || !socket->peer || !context ||
      !context->buffer)
    return -1;
  scoped_refptr<BufferData> buffer = context->buffer;
  if (buffer->length() < kMinEchoSize)
    return -1;
  base::byte_order::StoreBigEndian<uint32_t>(buffer->mutable_data() + 24,
                                             static_cast<uint32_t>(id));
  return socket->multiplexer->SendToBuffer(socket->peer, std::move(buffer)) == 0
             ? 0
             : -1;
}

void SharedUdpUnited::Pair(Socket* socket) {
  while (socket->centre && !socket->pending.empty() &&
         !socket->replies.empty()) {
    std::unique_ptr<IoECompletionItem> item =
        std::move(socket->pending.front());
    socket->pending.pop_front();
    item->bytes = socket->replies.front()->length();
    if (item->context)
      item->context->buffer = std::move(socket->replies.front());
    socket->replies.pop_front();
    CompleteItem(socket->centre.get(), std::move(item),
                 static_cast<uint32_t>(socket->id), kKcpOk);
  }
}

int SharedUdpUnited::RecvFrom(int32_t id, scoped_refptr<IoEContext> context) {
  base::AutoLock lock(lock_);
  Socket* socket = Find(id);
  if (!socket || !context)
    return 0;
  context->result = 0;
  socket->pending.push_back(
      std::make_unique<IoECompletionItem>(id, 0, std::move(context)));
  Pair(socket);
  return 0;
}

void SharedUdpUnited::OnEchoReply(scoped_refptr<Multiplexer>,
                                  scoped_refptr<IoEContext> datagram) {
  if (!datagram || !datagram->buffer ||
      datagram->buffer->length() < kMinEchoSize)
    return;
  const int32_t id = static_cast<int32_t>(
      base::byte_order::LoadBigEndian<uint32_t>(datagram->buffer->data() + 24));
  base::AutoLock lock(lock_);
  Socket* socket = Find(id);
  if (!socket)
    return;
  // A reply is only taken from where the socket sent its requests.
  net::IPEndPoint from, expected;
  if (!socket->peer || !socket->peer->ToEndPoint(&expected) ||
      !from.FromSockAddr(datagram->address.addr, datagram->address.addr_len) ||
      from != expected)
    return;
  if (socket->replies.size() >= kMaxQueued)
    socket->replies.pop_front();
  socket->replies.push_back(std::move(datagram->buffer));
  Pair(socket);
}

void SharedUdpUnited::FailPending(Socket* socket) {
  if (!socket->centre)
    return;
  while (!socket->pending.empty()) {
    CompleteItem(socket->centre.get(), std::move(socket->pending.front()),
                 static_cast<uint32_t>(socket->id), kKcpNotConnected);
    socket->pending.pop_front();
  }
  socket->centre = nullptr;
}

void SharedUdpUnited::CloseSocket(int32_t id, uint8_t) {
  std::unique_ptr<Socket> closed;
  {
    base::AutoLock lock(lock_);
    auto it = sockets_.find(id);
    if (it == sockets_.end())
      return;
    FailPending(it->second.get());
    closed = std::move(it->second);
    sockets_.erase(it);
  }
}

bool SharedUdpUnited::SetMessageCenter(int32_t id,
                                       scoped_refptr<IoEMessageCenter> centre) {
  base::AutoLock lock(lock_);
  Socket* socket = Find(id);
  if (!socket)
    return false;
  socket->centre = std::move(centre);
  Pair(socket);
  return true;
}

void SharedUdpUnited::ExitMessageCenter(
    scoped_refptr<IoEMessageCenter> centre) {
  base::AutoLock lock(lock_);
  for (auto& entry : sockets_) {
    if (centre && entry.second->centre == centre)
      FailPending(entry.second.get());
  }
}

void SharedUdpUnited::MultiplexerError(scoped_refptr<Multiplexer> multiplexer) {
  base::AutoLock lock(lock_);
  for (auto& entry : sockets_) {
    Socket* socket = entry.second.get();
    if (!multiplexer || socket->multiplexer != multiplexer)
      continue;
    FailPending(socket);
    socket->replies.clear();
    socket->multiplexer = nullptr;
  }
}

size_t SharedUdpUnited::size_for_testing() {
  base::AutoLock lock(lock_);
  return sockets_.size();
}

size_t SharedUdpUnited::queued_for_testing(int32_t id) {
  base::AutoLock lock(lock_);
  Socket* socket = Find(id);
  return socket ? socket->replies.size() : 0;
}

}  // namespace aio
