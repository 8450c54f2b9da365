#include "tests/server/tests/support/wire_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>

#include "compression/compression_utils.h"
#include "core/aio/pdu_header.h"

namespace testserver {

WireClient::WireClient() = default;

WireClient::~WireClient() {
  Disconnect();
}

bool WireClient::Connect(uint16_t port) {
  Disconnect();
  fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd_ < 0)
    return false;
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) !=
      0) {
    Disconnect();
    return false;
  }
  const int one = 1;
  setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
  closed_ = false;
  return true;
}

void WireClient::Disconnect() {
  if (fd_ >= 0)
    close(fd_);
  fd_ = -1;
  kept_.clear();
}

bool WireClient::Send(uint16_t command, const BodyWriter& body) {
  return SendPieces(command, body.body(), 0);
}

bool WireClient::SendCompressed(uint16_t command, const BodyWriter& body) {
  std::string compressed;
  if (!compression::GzipCompress(body.body(), &compressed))
    return false;
  return SendPieces(command, compressed, aio::kPduFlagGzip);
}

bool WireClient::SendPieces(uint16_t command,
                            const std::string& body,
                            uint8_t flags) {
  const size_t count =
      body.empty()
          ? 1
          : (body.size() + aio::kMaxPduPieceBody - 1) / aio::kMaxPduPieceBody;
  if (count > aio::kMaxPduPieces)
    return false;
  std::string bytes;
  for (size_t i = 0; i < count; ++i) {
    const size_t start = i * aio::kMaxPduPieceBody;
    const size_t n = std::min<size_t>(
        aio::kMaxPduPieceBody, body.size() - std::min(start, body.size()));
    aio::PduHeader header;
    header.cmd = command;
    header.cmdlen = static_cast<uint16_t>(n);
    header.pack_size = static_cast<uint8_t>(count);
    header.mask = flags;
    if (i == 0)
      header.mask |= aio::kPduFlagFirst;
    if (i == count - 1)
      header.mask |= aio::kPduFlagLast;
    uint8_t raw[aio::kPduHeaderSize];
    aio::WritePduHeader(raw, header);
    bytes.append(reinterpret_cast<const char*>(raw), sizeof(raw));
    bytes.append(body, std::min(start, body.size()), n);
  }
  return SendRaw(bytes);
}

bool WireClient::SendRaw(const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n =
        send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

bool WireClient::ReadExact(void* out, size_t n, base::TimeTicks deadline) {
  size_t done = 0;
  while (done < n) {
    const int64_t left = (deadline - base::TimeTicks::Now()).InMilliseconds();
    if (left <= 0)
      return false;
    pollfd poll_fd = {fd_, POLLIN, 0};
    const int ready = poll(&poll_fd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0)
      return false;
    const ssize_t got = recv(fd_, static_cast<char*>(out) + done, n - done, 0);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0) {
      closed_ = true;
      return false;
    }
    done += static_cast<size_t>(got);
  }
  return true;
}

bool WireClient::ReadOne(base::TimeTicks deadline) {
  if (fd_ < 0 || closed_)
    return false;
  WireMessage message;
  bool last = false;
  bool compressed = false;
  while (!last) {
    uint8_t raw[aio::kPduHeaderSize];
    if (!ReadExact(raw, sizeof(raw), deadline))
      return false;
    aio::PduHeader header;
    if (aio::ParsePduHeader(raw, &header) != nullptr) {
      closed_ = true;
      return false;
    }
    std::string piece(header.cmdlen, '\0');
    if (!ReadExact(piece.data(), piece.size(), deadline))
      return false;
    message.command = header.cmd;
    message.body += piece;
    compressed = compressed || (header.mask & aio::kPduFlagGzip) != 0;
    last = (header.mask & aio::kPduFlagLast) != 0;
  }
  if (compressed) {
    std::string plain;
    if (!compression::GzipUncompress(message.body, &plain,
                                     aio::kMaxReassembledPdu)) {
      closed_ = true;
      return false;
    }
    message.body = std::move(plain);
  }
  kept_.push_back(std::move(message));
  return true;
}

std::optional<WireMessage> WireClient::Expect(uint16_t command,
                                              base::TimeDelta timeout) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  size_t looked = 0;
  for (;;) {
    for (; looked < kept_.size(); ++looked) {
      if (kept_[looked].command == command) {
        WireMessage found = std::move(kept_[looked]);
        kept_.erase(kept_.begin() + static_cast<std::ptrdiff_t>(looked));
        return found;
      }
    }
    if (!ReadOne(deadline))
      return std::nullopt;
  }
}

bool WireClient::Silent(uint16_t command, base::TimeDelta timeout) {
  return !Expect(command, timeout).has_value();
}

bool WireClient::WaitClosed(base::TimeDelta timeout) {
  const base::TimeTicks deadline = base::TimeTicks::Now() + timeout;
  while (!closed_) {
    if (!ReadOne(deadline) && !closed_)
      return false;
  }
  return true;
}

conf::ConfAttendee MakeAttendee(const std::string& account,
                                uint32_t conference_id,
                                const std::string& name) {
  conf::ConfAttendee attendee;
  attendee.mutable_base()->set_account(account);
  attendee.mutable_base()->set_conf_id(conference_id);
  attendee.set_name(name.empty() ? account : name);
  return attendee;
}

BodyWriter EntryRequest(const conf::ConfAttendee& attendee,
                        const std::string& token,
                        const std::string& password_digest) {
  const std::string proof = ComputeProof(token, password_digest);
  BodyWriter body;
  body.I32(0).I32(-1).I32(12).Record(attendee).I32(
      static_cast<int32_t>(proof.size()));
  body.Raw(proof);
  return body;
}

BodyWriter DataLogin(const conf::ConfAttendeeBase& identity,
                     uint32_t server_id,
                     int32_t channel,
                     const std::string& proof) {
  BodyWriter body;
  body.I32(0).Record(identity).U32(server_id).I32(channel).U32(0).I32(
      static_cast<int32_t>(proof.size()));
  body.Raw(proof);
  return body;
}

}  // namespace testserver
