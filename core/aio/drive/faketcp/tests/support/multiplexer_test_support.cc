#include "core/aio/drive/faketcp/tests/support/multiplexer_test_support.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace aio {
namespace test {

RecordingSink::RecordingSink() : changed_(&lock_) {}
RecordingSink::~RecordingSink() = default;

// static
ReceivedDatagram RecordingSink::Record(Multiplexer* multiplexer,
                                       IoEContext* datagram,
                                       int32_t listener_id) {
  ReceivedDatagram record;
  record.multiplexer_id = multiplexer ? multiplexer->GetId() : -1;
  record.listener_id = listener_id;
  if (datagram && datagram->buffer) {
    const uint8_t* data = datagram->buffer->data();
    record.bytes.assign(data, data + datagram->buffer->length());
  }
  if (datagram) {
    net::IPEndPoint from;
    if (from.FromSockAddr(datagram->address.addr, datagram->address.addr_len))
      record.from = from;
  }
  return record;
}

void RecordingSink::OnUdpPacket(scoped_refptr<Multiplexer> multiplexer,
                                scoped_refptr<IoEContext> datagram,
                                int32_t listener_id) {
  ReceivedDatagram record =
      Record(multiplexer.get(), datagram.get(), listener_id);
  base::AutoLock hold(lock_);
  packets_.push_back(std::move(record));
  changed_.Broadcast();
}

void RecordingSink::OnEchoReply(scoped_refptr<Multiplexer> multiplexer,
                                scoped_refptr<IoEContext> datagram) {
  ReceivedDatagram record = Record(multiplexer.get(), datagram.get(), -1);
  base::AutoLock hold(lock_);
  echo_replies_.push_back(std::move(record));
  changed_.Broadcast();
}

void RecordingSink::MultiplexerError(scoped_refptr<Multiplexer> multiplexer) {
  base::AutoLock hold(lock_);
  errors_.push_back(multiplexer->GetId());
  changed_.Broadcast();
}

template <typename T>
bool RecordingSink::WaitFor(const std::vector<T>* list,
                            size_t count,
                            base::TimeDelta limit) {
  const base::TimeTicks end = base::TimeTicks::Now() + limit;
  base::AutoLock hold(lock_);
  while (list->size() < count) {
    const base::TimeDelta left = end - base::TimeTicks::Now();
    if (left <= base::TimeDelta())
      return false;
    changed_.TimedWait(left);
  }
  return true;
}

bool RecordingSink::WaitForPackets(size_t count, base::TimeDelta limit) {
  return WaitFor(&packets_, count, limit);
}

bool RecordingSink::WaitForEchoReplies(size_t count, base::TimeDelta limit) {
  return WaitFor(&echo_replies_, count, limit);
}

bool RecordingSink::WaitForErrors(size_t count, base::TimeDelta limit) {
  return WaitFor(&errors_, count, limit);
}

std::vector<ReceivedDatagram> RecordingSink::packets() {
  base::AutoLock hold(lock_);
  return packets_;
}

std::vector<ReceivedDatagram> RecordingSink::echo_replies() {
  base::AutoLock hold(lock_);
  return echo_replies_;
}

std::vector<int32_t> RecordingSink::errors() {
  base::AutoLock hold(lock_);
  return errors_;
}

UdpPeer::UdpPeer(bool ipv6) {
  const net::IPAddress loopback =
      ipv6 ? net::IPAddress::IPv6Localhost() : net::IPAddress::IPv4Localhost();
  fd_ = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0)
    return;
  net::SockaddrStorage storage;
  if (!net::IPEndPoint(loopback, 0)
           .ToSockAddr(storage.addr, &storage.addr_len) ||
      bind(fd_, storage.addr, storage.addr_len) != 0) {
    close(fd_);
    fd_ = -1;
    return;
  }
  net::SockaddrStorage bound;
  getsockname(fd_, bound.addr, &bound.addr_len);
  if (!endpoint_.FromSockAddr(bound.addr, bound.addr_len)) {
    close(fd_);
    fd_ = -1;
  }
}

UdpPeer::~UdpPeer() {
  if (fd_ >= 0)
    close(fd_);
}

bool UdpPeer::SendTo(const net::IPEndPoint& to,
                     const std::vector<uint8_t>& bytes) {
  net::SockaddrStorage storage;
  if (!to.ToSockAddr(storage.addr, &storage.addr_len))
    return false;
  return sendto(fd_, bytes.data(), bytes.size(), 0, storage.addr,
                storage.addr_len) == static_cast<ssize_t>(bytes.size());
}

bool UdpPeer::Receive(std::vector<uint8_t>* bytes,
                      net::IPEndPoint* from,
                      base::TimeDelta wait) {
  struct pollfd pfd = {fd_, POLLIN, 0};
  if (poll(&pfd, 1, static_cast<int>(wait.InMilliseconds())) != 1)
    return false;
  bytes->resize(65536);
  net::SockaddrStorage storage;
  const ssize_t got = recvfrom(fd_, bytes->data(), bytes->size(), 0,
                               storage.addr, &storage.addr_len);
  if (got < 0)
    return false;
  bytes->resize(static_cast<size_t>(got));
  if (from && !from->FromSockAddr(storage.addr, storage.addr_len))
    return false;
  return true;
}

net::IPEndPoint LoopbackOf(const Multiplexer& multiplexer) {
  const net::IPEndPoint local = multiplexer.GetLocalEndPoint();
  const net::IPAddress address = local.address().IsIPv6()
                                     ? net::IPAddress::IPv6Localhost()
                                     : net::IPAddress::IPv4Localhost();
  return net::IPEndPoint(address, local.port());
}

std::vector<uint8_t> MakeHeader(uint32_t word0,
                                uint32_t word3,
                                size_t extra,
                                uint8_t fill) {
  std::vector<uint8_t> bytes(16 + extra, fill);
  for (int i = 0; i < 16; ++i)
    bytes[i] = 0;
  for (int i = 0; i < 4; ++i) {
    bytes[i] = static_cast<uint8_t>(word0 >> (24 - 8 * i));
    bytes[12 + i] = static_cast<uint8_t>(word3 >> (24 - 8 * i));
  }
  return bytes;
}

}  // namespace test
}  // namespace aio
