/*
 * Drives two KCP control blocks over non-blocking loopback UDP sockets and frames messages on top
 * of them. Next alternates Parse, which cuts messages out of the bytes already delivered, with
 * Pump, which waits on the socket and feeds the core; Send also pumps while its window is full.
 * The pair's server thread runs Serve on one end while SendBatch and Ping use the other from the
 * caller's thread. An end has no lock, so once the thread is running each one belongs to a single
 * thread.
 */
#include "bench/support/plain_kcp_pair.h"

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "bench/support/engine_pair.h"
#include "core/aio/pdu_header.h"

namespace bench {
namespace {

// The one conversation of the pair.
constexpr uint32_t kConversation = 0x42;
// Ceiling for an answer; a healthy exchange is far quicker.
constexpr int64_t kAnswerTimeoutMs = 60 * 1000;
// How often the server looks whether it should stop.
constexpr int64_t kServePollMs = 200;
// Parsed bytes kept in front of the unparsed ones before they are dropped.
constexpr size_t kCompactAt = 64 << 10;

// A steady clock, so a change of the wall clock cannot move a deadline.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

sockaddr_in Loopback(uint16_t port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(port);
  return address;
}

}  // namespace

PlainKcpEnd::PlainKcpEnd(const PlainKcpSettings& settings, int socket_buffer)
    : datagram_(64 << 10) {
  // The descriptor stays in a local until nothing more can fail: ok() looks only at fd_, and the
  // early returns close the local one.
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  sockaddr_in bound = Loopback(0);
  socklen_t length = sizeof(bound);
  if (fd < 0 ||
      setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &socket_buffer,
                 sizeof(socket_buffer)) != 0 ||
      setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &socket_buffer,
                 sizeof(socket_buffer)) != 0 ||
      bind(fd, reinterpret_cast<sockaddr*>(&bound), sizeof(bound)) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0) {
    if (fd >= 0)
      close(fd);
    return;
  }
  kcp_ = ikcp_create(kConversation, this);
  if (!kcp_) {
    close(fd);
    return;
  }
  fd_ = fd;
  port_ = ntohs(bound.sin_port);
  ikcp_setoutput(kcp_, &PlainKcpEnd::Output);
  ikcp_nodelay(kcp_, settings.nodelay, settings.interval, settings.resend,
               settings.nc);
  ikcp_wndsize(kcp_, settings.window, settings.window);
  ikcp_setmtu(kcp_, settings.mtu);
  // Must follow ikcp_nodelay, which sets the minimum timeout itself and would overwrite this
  // value.
  kcp_->rx_minrto = settings.min_rto;
  kcp_->stream = settings.stream ? 1 : 0;
  // The first update also marks the core as started; until then ikcp_flush does nothing, and Send
  // relies on that call.
  ikcp_update(kcp_, static_cast<uint32_t>(NowMs()));
}

PlainKcpEnd::~PlainKcpEnd() {
  if (kcp_)
    ikcp_release(kcp_);
  if (fd_ >= 0)
    close(fd_);
}

void PlainKcpEnd::set_peer(uint16_t port) {
  peer_ = Loopback(port);
}

int PlainKcpEnd::Output(const char* buf, int len, ikcpcb*, void* user) {
  auto* end = static_cast<PlainKcpEnd*>(user);
  // The result is dropped on purpose: a datagram the socket refuses counts as lost, and KCP sends
  // its segments again.
  sendto(end->fd_, buf, static_cast<size_t>(len), 0,
         reinterpret_cast<const sockaddr*>(&end->peer_), sizeof(end->peer_));
  return 0;
}

bool PlainKcpEnd::Pump(int64_t deadline_ms) {
  const int64_t now = NowMs();
  if (now >= deadline_ms)
    return false;
  const uint32_t now32 = static_cast<uint32_t>(now);
  // The signed difference survives the wrap of the 32-bit clock: from 0xFFFFFFFE to 8 it is 10.
  // The wait is then cut to the time left, so 8 ms due with 3 ms to the deadline sleeps 3.
  const int64_t due = static_cast<int32_t>(ikcp_check(kcp_, now32) - now32);
  pollfd ready = {fd_, POLLIN, 0};
  poll(&ready, 1,
       static_cast<int>(std::clamp<int64_t>(due, 0, deadline_ms - now)));
  const uint32_t current = static_cast<uint32_t>(NowMs());
  // Set before the input because the core measures round trips against this field, which is stale
  // after the sleep in poll.
  kcp_->current = current;
  bool took = false;
  for (;;) {
    const ssize_t n = recv(fd_, datagram_.data(), datagram_.size(), 0);
    if (n <= 0)
      break;
    ikcp_input(kcp_, datagram_.data(), static_cast<long>(n));
    took = true;
  }
  // ikcp_update flushes only when its interval has come round, so after taking datagrams the flush
  // below sends their acknowledgements at once.
  ikcp_update(kcp_, current);
  if (took)
    ikcp_flush(kcp_);
  // A negative size means that nothing whole is waiting in the core.
  for (int size; (size = ikcp_peeksize(kcp_)) > 0;) {
    const size_t at = stream_.size();
    stream_.resize(at + static_cast<size_t>(size));
    ikcp_recv(kcp_, stream_.data() + at, size);
  }
  return true;
}

// Leaves read_at_ alone when a frame is incomplete: with 20 bytes left and a body of 100 it
// returns 0 and reads the same header again next time. Pieces gather in partial_ across calls
// until one carries the last flag.
uint16_t PlainKcpEnd::Parse(std::vector<char>* message) {
  for (;;) {
    const size_t left = stream_.size() - read_at_;
    if (left < static_cast<size_t>(kHeader))
      return 0;
    aio::PduHeader header;
    if (aio::ParsePduHeader(
            reinterpret_cast<const uint8_t*>(stream_.data() + read_at_),
            &header)) {
      broken_ = true;
      return 0;
    }
    if (left - kHeader < header.cmdlen)
      return 0;
    const char* body = stream_.data() + read_at_ + kHeader;
    partial_.insert(partial_.end(), body, body + header.cmdlen);
    read_at_ += kHeader + header.cmdlen;
    // Dropping the parsed bytes after each frame would shift the rest every time, so they are left
    // to pile up to 64 KiB first.
    if (read_at_ >= kCompactAt) {
      stream_.erase(0, read_at_);
      read_at_ = 0;
    }
    if (header.mask & aio::kPduFlagLast) {
      // The swap hands over the body without a copy and leaves the caller's old buffer in partial_
      // to be reused; clear then discards its former contents.
      message->swap(partial_);
      partial_.clear();
      return header.cmd;
    }
  }
}

// Parses before it waits, since one Pump can deliver several messages and the later ones are
// already in stream_.
uint16_t PlainKcpEnd::Next(std::vector<char>* message, int64_t deadline_ms) {
  for (;;) {
    const uint16_t command = Parse(message);
    if (command != 0)
      return command;
    if (broken_ || !Pump(deadline_ms))
      return 0;
  }
}

bool PlainKcpEnd::Send(const std::string& bytes, int64_t deadline_ms) {
  // Counts segments both unsent and unacknowledged. The check comes before the message is queued,
  // so a message of several segments may take the count past the window.
  while (ikcp_waitsnd(kcp_) >= static_cast<int>(kcp_->snd_wnd)) {
    if (!Pump(deadline_ms))
      return false;
  }
  // The flush stamps outgoing segments with this time, and the last Pump may be long past.
  kcp_->current = static_cast<uint32_t>(NowMs());
  if (ikcp_send(kcp_, bytes.data(), static_cast<int>(bytes.size())) < 0)
    return false;
  ikcp_flush(kcp_);
  return true;
}

PlainKcpPair::PlainKcpPair(const PlainKcpSettings& settings)
    : client_(settings, settings.client_buffer),
      server_(settings, settings.server_buffer) {
  if (!ok())
    return;
  client_.set_peer(server_.port());
  server_.set_peer(client_.port());
  // Started last, after both peers are set, because Serve uses the server end without a lock.
  thread_ = std::thread([this] { Serve(); });
}

// An idle server sees the flag within about 200 ms, when its wait in Next runs out.
PlainKcpPair::~PlainKcpPair() {
  stop_.store(true);
  if (thread_.joinable())
    thread_.join();
}

// A wait that times out gives command 0, which falls through to `continue` and so to another look
// at stop_. A batch's last message is answered with an empty acknowledgement, a ping with a body
// of the same size.
void PlainKcpPair::Serve() {
  std::vector<char> message;
  std::string answer;
  while (!stop_.load()) {
    const uint16_t command = server_.Next(&message, NowMs() + kServePollMs);
    if (server_.broken())
      return;
    if (command != kLastCommand && command != kPingCommand)
      continue;
    answer.clear();
    AppendFrames(command == kLastCommand ? kAckCommand : kPingCommand,
                 command == kLastCommand ? 0 : static_cast<int>(message.size()),
                 &answer);
    if (!server_.Send(answer, NowMs() + kAnswerTimeoutMs))
      return;
  }
}

// `count` has to be at least 1, as only the last message draws an acknowledgement: a count of 3
// sends data, data, last. The framed bytes are kept between calls and rebuilt only when the size
// changes, and one deadline covers the whole batch.
bool PlainKcpPair::SendBatch(int count, int size) {
  if (size != frames_size_) {
    data_.clear();
    last_.clear();
    AppendFrames(kDataCommand, size, &data_);
    AppendFrames(kLastCommand, size, &last_);
    frames_size_ = size;
  }
  const int64_t deadline = NowMs() + kAnswerTimeoutMs;
  for (int i = 0; i < count; ++i) {
    if (!client_.Send(i + 1 < count ? data_ : last_, deadline))
      return false;
  }
  return client_.Next(&answer_, deadline) == kAckCommand;
}

bool PlainKcpPair::Ping(int size) {
  std::string ping;
  AppendFrames(kPingCommand, size, &ping);
  const int64_t deadline = NowMs() + kAnswerTimeoutMs;
  return client_.Send(ping, deadline) &&
         client_.Next(&answer_, deadline) == kPingCommand;
}

}  // namespace bench
