#include "core/aio/drive/faketcp/kcp/tests/support/rudp_harness.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <random>
#include <utility>

#include "core/aio/drive/faketcp/multiplexer_block.h"
#include "core/aio/drive/faketcp/socket_address_ref.h"
#include "core/jbase/byte_order.h"
#include "core/jbase/internet_checksum.h"

namespace kcp_test {
namespace {

int OpenLoopbackSocket(net::IPEndPoint* bound) {
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  net::SockaddrStorage storage;
  if (!net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0)
           .ToSockAddr(storage.addr, &storage.addr_len) ||
      bind(fd, storage.addr, storage.addr_len) != 0)
    return fd;
  net::SockaddrStorage local;
  getsockname(fd, local.addr, &local.addr_len);
  (void)bound->FromSockAddr(local.addr, local.addr_len);
  return fd;
}

bool WaitReadable(int fd, base::TimeDelta timeout) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, static_cast<int>(timeout.InMilliseconds())) == 1;
}

}  // namespace

// CompletionWaiter.

CompletionWaiter::CompletionWaiter()
    : centre_(base::MakeRefCounted<aio::IoEMessageCenter>()) {}

CompletionWaiter::~CompletionWaiter() = default;

std::unique_ptr<aio::IoECompletionItem> CompletionWaiter::Next(
    int64_t socket,
    base::TimeDelta timeout) {
  const base::TimeTicks end = base::TimeTicks::Now() + timeout;
  for (;;) {
    centre_->TakeAll(&items_);
    for (auto it = items_.begin(); it != items_.end(); ++it) {
      if (socket == -1 || (*it)->socket == socket) {
        std::unique_ptr<aio::IoECompletionItem> item = std::move(*it);
        items_.erase(it);
        return item;
      }
    }
    const base::TimeDelta left = end - base::TimeTicks::Now();
    if (left <= base::TimeDelta())
      return nullptr;
    centre_->event()->TimedWait(
        std::min(left, base::TimeDelta::FromMilliseconds(20)));
  }
}

size_t CompletionWaiter::Pending() {
  centre_->TakeAll(&items_);
  return items_.size();
}

// LoopbackSource.

LoopbackSource::LoopbackSource() = default;

LoopbackSource::~LoopbackSource() {
  TerminateAll();
}

void LoopbackSource::Link(aio::KcpUnitedSink* kcp,
                          aio::SharedUdpUnitedSink* shared) {
  base::AutoLock lock(lock_);
  kcp_ = kcp;
  shared_ = shared;
}

void LoopbackSource::TerminateAll() {
  std::vector<scoped_refptr<aio::Multiplexer>> all;
  {
    base::AutoLock lock(lock_);
    all.swap(all_);
    connecting_ = nullptr;
  }
  for (auto& multiplexer : all)
    multiplexer->Terminate();
}

scoped_refptr<aio::Multiplexer> LoopbackSource::Open(
    const net::IPEndPoint& local,
    bool listen) {
  lock_.AssertAcquired();
  auto multiplexer = base::MakeRefCounted<aio::MultiplexerBlock>(
      this, next_id_++, local, 0, listen, false);
  if (!multiplexer->Initializ())
    return nullptr;
  if (kcp_)
    multiplexer->InitKcpUnited(kcp_);
  if (shared_)
    multiplexer->InitSharedUdpUnited(shared_);
  all_.push_back(multiplexer);
  return multiplexer;
}

scoped_refptr<aio::Multiplexer> LoopbackSource::GetKcpMultiplexer(int,
                                                                  uint32_t) {
  base::AutoLock lock(lock_);
  if (!connecting_)
    connecting_ =
        Open(net::IPEndPoint(net::IPAddress::IPv4Localhost(), 0), false);
  return connecting_;
}

scoped_refptr<aio::Multiplexer> LoopbackSource::GetListenMultiplexer(
    const net::IPEndPoint& endpoint,
    uint32_t) {
  base::AutoLock lock(lock_);
  return Open(endpoint, true);
}

scoped_refptr<aio::Multiplexer> LoopbackSource::GetSharedUdpMultiplexer(
    int family,
    uint32_t flags) {
  return GetKcpMultiplexer(family, flags);
}

// RecordingMultiplexer.

RecordingMultiplexer::RecordingMultiplexer(const net::IPEndPoint& local,
                                           bool listen)
    : aio::Multiplexer(nullptr, 0, local, 0, listen) {}

RecordingMultiplexer::~RecordingMultiplexer() = default;

std::vector<RecordingMultiplexer::Sent> RecordingMultiplexer::TakeSent() {
  base::AutoLock lock(lock_);
  std::vector<Sent> sent;
  sent.swap(sent_);
  return sent;
}

void RecordingMultiplexer::Record(const net::SockaddrStorage& address,
                                  aio::MultiplexerPacket* packet,
                                  const uint8_t* data,
                                  uint32_t length) {
  Sent sent;
  (void)sent.to.FromSockAddr(address.addr, address.addr_len);
  if (packet)
    sent.bytes = WireBytes(packet);
  if (data && length)
    sent.bytes.append(reinterpret_cast<const char*>(data), length);
  base::AutoLock lock(lock_);
  sent_.push_back(std::move(sent));
}

int RecordingMultiplexer::SendTo(scoped_refptr<aio::SocketAddressRef> address,
                                 const uint8_t* data,
                                 uint32_t length) {
  return SendTo(address->storage(), data, length);
}

int RecordingMultiplexer::SendTo(const net::SockaddrStorage& address,
                                 const uint8_t* data,
                                 uint32_t length) {
  Record(address, nullptr, data, length);
  return 0;
}

int RecordingMultiplexer::SendToBuffer(
    scoped_refptr<aio::SocketAddressRef> address,
    scoped_refptr<aio::BufferData> buffer) {
  return SendToBuffer(address->storage(), std::move(buffer));
}

int RecordingMultiplexer::SendToBuffer(const net::SockaddrStorage& address,
                                       scoped_refptr<aio::BufferData> buffer) {
  Record(address, nullptr, buffer->data(), buffer->length());
  return 0;
}

int RecordingMultiplexer::SendToPacket(
    scoped_refptr<aio::SocketAddressRef> address,
    aio::MultiplexerPacket* packet) {
  return SendToPacket(address->storage(), packet);
}

int RecordingMultiplexer::SendToPacket(const net::SockaddrStorage& address,
                                       aio::MultiplexerPacket* packet) {
  Record(address, packet, nullptr, 0);
  return 0;
}

int RecordingMultiplexer::SendToPacketAndData(
    scoped_refptr<aio::SocketAddressRef> address,
    aio::MultiplexerPacket* packet,
    const uint8_t* data,
    uint32_t length) {
  return SendToPacketAndData(address->storage(), packet, data, length);
}

int RecordingMultiplexer::SendToPacketAndData(
    const net::SockaddrStorage& address,
    aio::MultiplexerPacket* packet,
    const uint8_t* data,
    uint32_t length) {
  Record(address, packet, data, length);
  return 0;
}

int RecordingMultiplexer::SendToPacketAndBuffer(
    scoped_refptr<aio::SocketAddressRef> address,
    aio::MultiplexerPacket* packet,
    scoped_refptr<aio::BufferData> buffer) {
  return SendToPacketAndBuffer(address->storage(), packet, std::move(buffer));
}

int RecordingMultiplexer::SendToPacketAndBuffer(
    const net::SockaddrStorage& address,
    aio::MultiplexerPacket* packet,
    scoped_refptr<aio::BufferData> buffer) {
  Record(address, packet, buffer->data(), buffer->length());
  return 0;
}

// Wire helpers.

std::string WireBytes(aio::MultiplexerPacket* packet) {
  packet->FinishHeader();
  std::string bytes(reinterpret_cast<const char*>(packet->header_bytes()),
                    aio::MultiplexerPacket::kHeaderSize);
  packet->RestoreHeader();
  if (packet->PayloadSize())
    bytes.append(reinterpret_cast<const char*>(packet->PayloadData()),
                 packet->PayloadSize());
  return bytes;
}

scoped_refptr<aio::IoEContext> DatagramFrom(const std::string& bytes,
                                            const net::IPEndPoint& from) {
  auto context = base::MakeRefCounted<aio::IoEContext>();
  context->buffer = base::MakeRefCounted<aio::PooledBlock>(
      bytes.data(), static_cast<uint32_t>(bytes.size()));
  (void)from.ToSockAddr(context->address.addr, &context->address.addr_len);
  return context;
}

std::string BigEndianWords(std::initializer_list<uint32_t> words) {
  std::string bytes;
  for (uint32_t w : words) {
    char b[4];
    base::byte_order::StoreBigEndian<uint32_t>(b, w);
    bytes.append(b, 4);
  }
  return bytes;
}

std::string ControlDatagram(uint32_t type,
                            uint32_t value,
                            const std::string& payload) {
  aio::MultiplexerPacket packet;
  packet.SetControl(type, value, nullptr);
  return WireBytes(&packet) + payload;
}

std::string HandShakeDatagram(uint32_t value, const aio::KcpHandShake& hs) {
  auto buffer = base::MakeRefCounted<aio::PacketBuffer>(40);
  (void)hs.Write(buffer.get());
  return ControlDatagram(
      aio::kHandShake, value,
      std::string(reinterpret_cast<const char*>(buffer->data()), 40));
}

std::optional<ParsedDatagram> ParseWire(const std::string& bytes) {
  if (bytes.size() < 16 ||
      base::InternetChecksum(reinterpret_cast<const uint8_t*>(bytes.data()),
                             16) != 0)
    return std::nullopt;
  using base::byte_order::LoadBigEndian;
  ParsedDatagram parsed;
  const uint32_t word0 = LoadBigEndian<uint32_t>(bytes.data());
  parsed.control = (word0 & 0x80000000u) != 0;
  parsed.type = (word0 >> 16) & 0x7FFF;
  parsed.source = LoadBigEndian<uint32_t>(bytes.data() + 4);
  parsed.value = LoadBigEndian<uint32_t>(bytes.data() + 12);
  parsed.payload = bytes.substr(16);
  return parsed;
}

// RawUdpPeer.

RawUdpPeer::RawUdpPeer() : fd_(OpenLoopbackSocket(&endpoint_)) {}

RawUdpPeer::~RawUdpPeer() {
  if (fd_ >= 0)
    close(fd_);
}

void RawUdpPeer::SendTo(const net::IPEndPoint& to, const std::string& bytes) {
  net::SockaddrStorage storage;
  if (to.ToSockAddr(storage.addr, &storage.addr_len))
    sendto(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL, storage.addr,
           storage.addr_len);
}

std::optional<std::string> RawUdpPeer::Receive(base::TimeDelta timeout) {
  if (!WaitReadable(fd_, timeout))
    return std::nullopt;
  std::string bytes(65536, '\0');
  const ssize_t n = recv(fd_, bytes.data(), bytes.size(), 0);
  if (n < 0)
    return std::nullopt;
  bytes.resize(static_cast<size_t>(n));
  return bytes;
}

// LossyRelay.

LossyRelay::LossyRelay(const net::IPEndPoint& target,
                       double loss,
                       uint32_t seed,
                       base::TimeDelta delay)
    : fd_(OpenLoopbackSocket(&endpoint_)), target_(target) {
  thread_ = std::thread([this, loss, seed, delay] { Run(loss, seed, delay); });
}

LossyRelay::~LossyRelay() {
  stop_ = true;
  thread_.join();
  close(fd_);
}

void LossyRelay::Run(double loss, uint32_t seed, base::TimeDelta delay) {
  struct Held {
    base::TimeTicks due;
    net::IPEndPoint to;
    std::string bytes;
  };
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> chance(0, 1);
  std::deque<Held> held;
  net::IPEndPoint client;
  std::string bytes(65536, '\0');
  while (!stop_) {
    base::TimeDelta wait = base::TimeDelta::FromMilliseconds(20);
    if (!held.empty())
      wait = std::min(wait, held.front().due - base::TimeTicks::Now());
    if (wait > base::TimeDelta() && WaitReadable(fd_, wait)) {
      net::SockaddrStorage from;
      const ssize_t n = recvfrom(fd_, bytes.data(), bytes.size(), 0, from.addr,
                                 &from.addr_len);
      net::IPEndPoint sender;
      if (n >= 0 && sender.FromSockAddr(from.addr, from.addr_len)) {
        net::IPEndPoint to = target_;
        if (sender == target_)
          to = client;
        else
          client = sender;
        if (chance(rng) < loss) {
          ++dropped_;
        } else {
          held.push_back({base::TimeTicks::Now() + delay, to,
                          bytes.substr(0, static_cast<size_t>(n))});
        }
      }
    }
    const base::TimeTicks now = base::TimeTicks::Now();
    while (!held.empty() && held.front().due <= now) {
      const Held& next = held.front();
      net::SockaddrStorage storage;
      if (next.to.ToSockAddr(storage.addr, &storage.addr_len)) {
        sendto(fd_, next.bytes.data(), next.bytes.size(), MSG_NOSIGNAL,
               storage.addr, storage.addr_len);
        ++forwarded_;
      }
      held.pop_front();
    }
  }
}

}  // namespace kcp_test
