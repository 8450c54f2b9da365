#include "core/aio/drive/faketcp/multiplexer_block.h"

#include <errno.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <iterator>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/time.h"
#include "core/aio/asyncsocket/socket_address_helpers.h"
#include "core/aio/drive/faketcp/multiplexer_packet.h"
#include "net/net_errors.h"

namespace aio {

namespace {

// Pause before the next receive after a failed one, so that a socket that
// keeps failing does not spin the thread.
constexpr base::TimeDelta kReceiveRetryDelay =
    base::TimeDelta::FromMilliseconds(10);
// Datagrams one receive task takes at most.
constexpr int kReceiveBurst = 64;

int LastError() {
  return net::MapSystemError(errno);
}

void CloseHandle(std::atomic<int>* handle) {
  const int fd = handle->exchange(-1);
  if (fd >= 0)
    close(fd);
}

}  // namespace

MultiplexerBlock::MultiplexerBlock(Delegate* delegate,
                                   int32_t id,
                                   const net::IPEndPoint& local_endpoint,
                                   uint32_t flags,
                                   bool listen,
                                   bool network_status)
    : Multiplexer(delegate, id, local_endpoint, flags, listen),
      network_status_(network_status) {}

MultiplexerBlock::~MultiplexerBlock() {
  running_.store(false);
  thread()->Stop();
  CloseSockets();
}

void MultiplexerBlock::CloseSockets() {
  CloseHandle(&socket_);
  CloseHandle(&self_check_socket_);
}

bool MultiplexerBlock::Initializ() {
  const net::IPEndPoint& local = configured_endpoint();
  const int family = local.GetSockAddrFamily();
  const int fd = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    LOG(WARNING) << "MultiplexerBlock udpSocket Create Error.";
    return false;
  }
  int result = BindSocketToAddress(fd, local);
  if (result != net::OK) {
    close(fd);
    LOG(WARNING) << "MultiplexerBlock udpSocket Bind Error=" << result;
    return false;
  }
  result = SetUdpConnReset(fd);
  if (result != net::OK) {
    close(fd);
    LOG(WARNING) << "MultiplexerBlock udpSocket SetUdpConnreset Error="
                 << result;
    return false;
  }
  const int size = BufferSize();
  if (setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size)) != 0 ||
      setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof(size)) != 0) {
    close(fd);
    LOG(WARNING) << "MultiplexerBlock udpSocket setsockopt Error.";
    return false;
  }
  const int self_check = socket(family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (self_check < 0) {
    close(fd);
    LOG(WARNING) << "MultiplexerBlock Create udpSelfCheckSocket Error.";
    return false;
  }
  if (configured_port() < 1) {
    net::SockaddrStorage bound;
    if (getsockname(fd, bound.addr, &bound.addr_len) == 0) {
      net::IPEndPoint endpoint;
      if (endpoint.FromSockAddr(bound.addr, bound.addr_len))
        set_port(endpoint.port());
    }
  }
  socket_.store(fd);
  self_check_socket_.store(self_check);
  running_.store(true);
  if (!thread()->Start()) {
    running_.store(false);
    CloseSockets();
    LOG(WARNING) << "MultiplexerBlock thread Start Error.";
    return false;
  }
  thread()->task_runner()->PostTask(
      FROM_HERE, base::BindOnce(&MultiplexerBlock::RecvFrom,
                                scoped_refptr<MultiplexerBlock>(this)));
  return true;
}

void MultiplexerBlock::Close() {
  running_.store(false);
  thread()->Stop();
  CloseSockets();
}

void MultiplexerBlock::RecvFrom() {
  const int fd = socket_.load();
  if (!running_.load() || fd < 0)
    return;
  base::TimeDelta next_delay;
  // The first receive waits; the datagrams already queued behind it are
  // taken in the same task, up to a burst, so that each costs no task of
  // its own. A wake-up datagram or an error ends the burst: posted tasks
  // still run right behind the wake-up that announced them.
  for (int taken = 0; taken < kReceiveBurst; ++taken) {
    auto context = base::MakeRefCounted<IoEContext>();
    context->service_id = kMultiplexerServiceId;
    context->session_id = GetId();
    context->session_serial = GetId();
    context->operation = kOperRecvFrom;
    context->socket = fd;
    context->buffer = base::MakeRefCounted<PooledBlock>(kReceiveBlockSize);
    context->address.addr_len = sizeof(context->address.addr_storage);
    // MSG_TRUNC reports the datagram's real length, so that one larger than
    // the block is recognised and dropped instead of cut short.
    const int flags = taken == 0 ? MSG_TRUNC : MSG_TRUNC | MSG_DONTWAIT;
    const ssize_t got =
        recvfrom(fd, context->buffer->mutable_data(), kReceiveBlockSize, flags,
                 context->address.addr, &context->address.addr_len);
    const int error = got < 0 ? LastError() : net::OK;
    if (!running_.load())
      return;
    if (got > static_cast<ssize_t>(kReceiveBlockSize)) {
      LOG(WARNING) << "recvfrom error=" << net::ERR_MSG_TOO_BIG;
      continue;
    }
    if (got > 1) {
      context->buffer->SetLength(static_cast<uint32_t>(got));
      OnUdpDatagram(std::move(context));
      continue;
    }
    if (got < 0) {
      if (error == net::ERR_INVALID_HANDLE ||
          error == net::ERR_SOCKET_NOT_CONNECTED) {
        LOG(ERROR) << "recvfrom and multiplexer error=" << error;
        if (network_status_) {
          if (delegate())
            delegate()->OnMultiplexerError(GetId());
          return;
        }
        next_delay = kReceiveRetryDelay;
      } else if (error != net::ERR_IO_PENDING) {
        LOG(WARNING) << "recvfrom error=" << error;
        next_delay = kReceiveRetryDelay;
      }
    }
    break;
  }
  scoped_refptr<base::SingleThreadTaskRunner> runner = thread()->task_runner();
  base::OnceClosure next = base::BindOnce(
      &MultiplexerBlock::RecvFrom, scoped_refptr<MultiplexerBlock>(this));
  if (next_delay.is_zero())
    runner->PostTask(FROM_HERE, std::move(next));
  else
    runner->PostDelayedTask(FROM_HERE, std::move(next), next_delay);
}

void MultiplexerBlock::WakeUp() {
  const int fd = socket_.load();
  const int self_check = self_check_socket_.load();
  if (fd < 0 || self_check < 0)
    return;
  net::IPAddress address = configured_endpoint().address();
  if (address.IsZero()) {
    address = address.IsIPv6() ? net::IPAddress::IPv6Localhost()
                               : net::IPAddress::IPv4Localhost();
  }
  const net::IPEndPoint target = GetLocalEndPoint();
  net::SockaddrStorage storage;
  if (!net::IPEndPoint(address, target.port())
           .ToSockAddr(storage.addr, &storage.addr_len)) {
    return;
  }
  const uint8_t byte = 0;
  if (sendto(self_check, &byte, 1, MSG_NOSIGNAL, storage.addr,
             storage.addr_len) < 0) {
    const int error = LastError();
    if (error != net::ERR_IO_PENDING)
      LOG(WARNING) << "sendto error=" << error;
  }
}

void MultiplexerBlock::OnInitKcpUnited() {
  WakeUp();
}

void MultiplexerBlock::OnInitSharedUdpUnited() {
  WakeUp();
}

void MultiplexerBlock::OnTerminate() {
  running_.store(false);
  WakeUp();
  // Should the wake-up datagram be lost, ending the read side still frees
  // the receive loop; the socket is closed right after anyway.
  const int fd = socket_.load();
  if (fd >= 0)
    shutdown(fd, SHUT_RD);
}

int MultiplexerBlock::SendMessage(const struct sockaddr* address,
                                  socklen_t address_length,
                                  const struct iovec* pieces,
                                  size_t count) {
  if (count == 0)
    return net::OK;
  const int fd = socket_.load();
  if (fd < 0)
    return net::ERR_SOCKET_NOT_CONNECTED;
  struct msghdr message = {};
  message.msg_name = const_cast<struct sockaddr*>(address);
  message.msg_namelen = address_length;
  message.msg_iov = const_cast<struct iovec*>(pieces);
  message.msg_iovlen = count;
  if (sendmsg(fd, &message, MSG_NOSIGNAL) >= 0)
    return net::OK;
  const int error = LastError();
  if (error != net::ERR_IO_PENDING)
    LOG(WARNING) << "sendto error=" << error;
  return error;
}

int MultiplexerBlock::GatherSend(const struct sockaddr* address,
                                 socklen_t address_length,
                                 MultiplexerPacket* packet,
                                 const uint8_t* data,
                                 uint32_t length,
                                 BufferData* buffer) {
  if (address == nullptr || address_length == 0)
    return net::ERR_ADDRESS_INVALID;
  // A header, its payload and one run of bytes make every send but a
  // chained buffer's, and every KCP segment is one of those: their pieces
  // stay on the stack, and only a chain's go into a list of their own.
  struct iovec fixed[3];
  size_t count = 0;
  std::vector<struct iovec> chained;
  auto add = [&](const uint8_t* bytes, size_t size) {
    const struct iovec piece = {const_cast<uint8_t*>(bytes), size};
    if (chained.empty() && count < std::size(fixed)) {
      fixed[count++] = piece;
      return;
    }
    if (chained.empty())
      chained.assign(fixed, fixed + count);
    chained.push_back(piece);
  };
  if (packet != nullptr) {
    packet->FinishHeader();
    add(packet->header_bytes(), MultiplexerPacket::kHeaderSize);
    if (packet->PayloadSize() > 0)
      add(packet->PayloadData(), packet->PayloadSize());
  }
  if (data != nullptr && length != 0) {
    add(data, length);
  } else if (buffer != nullptr) {
    if (buffer->HasStream()) {
      for (const GatherPiece& piece :
           static_cast<PacketBuffer*>(buffer)->GetGatherList()) {
        if (piece.len > 0)
          add(piece.buf, piece.len);
      }
    } else if (buffer->length() > 0) {
      add(buffer->data(), buffer->length());
    }
  }
  const int result = chained.empty()
                         ? SendMessage(address, address_length, fixed, count)
                         : SendMessage(address, address_length, chained.data(),
                                       chained.size());
  if (packet != nullptr)
    packet->RestoreHeader();
  return result;
}

int MultiplexerBlock::SendTo(scoped_refptr<SocketAddressRef> address,
                             const uint8_t* data,
                             uint32_t length) {
  if (!address)
    return net::ERR_ADDRESS_INVALID;
  return SendTo(address->storage(), data, length);
}

int MultiplexerBlock::SendTo(const net::SockaddrStorage& address,
                             const uint8_t* data,
                             uint32_t length) {
  return GatherSend(address.addr, address.addr_len, nullptr, data, length,
                    nullptr);
}

int MultiplexerBlock::SendToBuffer(scoped_refptr<SocketAddressRef> address,
                                   scoped_refptr<BufferData> buffer) {
  if (!address)
    return net::ERR_ADDRESS_INVALID;
  return SendToBuffer(address->storage(), std::move(buffer));
}

int MultiplexerBlock::SendToBuffer(const net::SockaddrStorage& address,
                                   scoped_refptr<BufferData> buffer) {
  return GatherSend(address.addr, address.addr_len, nullptr, nullptr, 0,
                    buffer.get());
}

int MultiplexerBlock::SendToPacket(scoped_refptr<SocketAddressRef> address,
                                   MultiplexerPacket* packet) {
  if (!address)
    return net::ERR_ADDRESS_INVALID;
  return SendToPacket(address->storage(), packet);
}

int MultiplexerBlock::SendToPacket(const net::SockaddrStorage& address,
                                   MultiplexerPacket* packet) {
  return GatherSend(address.addr, address.addr_len, packet, nullptr, 0,
                    nullptr);
}

int MultiplexerBlock::SendToPacketAndData(
    scoped_refptr<SocketAddressRef> address,
    MultiplexerPacket* packet,
    const uint8_t* data,
    uint32_t length) {
  if (!address)
    return net::ERR_ADDRESS_INVALID;
  return SendToPacketAndData(address->storage(), packet, data, length);
}

int MultiplexerBlock::SendToPacketAndData(const net::SockaddrStorage& address,
                                          MultiplexerPacket* packet,
                                          const uint8_t* data,
                                          uint32_t length) {
  return GatherSend(address.addr, address.addr_len, packet, data, length,
                    nullptr);
}

int MultiplexerBlock::SendToPacketAndBuffer(
    scoped_refptr<SocketAddressRef> address,
    MultiplexerPacket* packet,
    scoped_refptr<BufferData> buffer) {
  if (!address)
    return net::ERR_ADDRESS_INVALID;
  return SendToPacketAndBuffer(address->storage(), packet, std::move(buffer));
}

int MultiplexerBlock::SendToPacketAndBuffer(const net::SockaddrStorage& address,
                                            MultiplexerPacket* packet,
                                            scoped_refptr<BufferData> buffer) {
  return GatherSend(address.addr, address.addr_len, packet, nullptr, 0,
                    buffer.get());
}

}  // namespace aio
