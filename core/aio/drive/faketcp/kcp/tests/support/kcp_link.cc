#include "core/aio/drive/faketcp/kcp/tests/support/kcp_link.h"

#include <algorithm>

namespace kcp_test {

KcpLink::KcpLink(uint32_t conv, const LinkOptions& options)
    : options_(options), rng_(options.seed) {
  for (int side = 0; side < 2; ++side) {
    endpoints_[side] = {this, side};
    kcp_[side] = ikcp_create(conv, &endpoints_[side]);
    ikcp_setoutput(kcp_[side], &KcpLink::Output);
  }
}

KcpLink::~KcpLink() {
  ikcp_release(kcp_[0]);
  ikcp_release(kcp_[1]);
}

int KcpLink::Output(const char* buf, int len, ikcpcb*, void* user) {
  auto* endpoint = static_cast<Endpoint*>(user);
  endpoint->link->Send(endpoint->side, std::string(buf, len));
  return 0;
}

void KcpLink::Send(int from, std::string datagram) {
  sent_[from].push_back(datagram);
  if (filter_ && filter_(from, datagram))
    return;
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  std::uniform_int_distribution<uint32_t> delay(options_.min_delay,
                                                options_.max_delay);
  if (chance(rng_) < options_.loss)
    return;
  const int copies = chance(rng_) < options_.duplicate ? 2 : 1;
  for (int i = 0; i < copies; ++i) {
    in_flight_.emplace(std::make_pair(now_ + delay(rng_), serial_++),
                       std::make_pair(1 - from, datagram));
  }
}

void KcpLink::Tick() {
  ++now_;
  while (!in_flight_.empty() && in_flight_.begin()->first.first <= now_) {
    auto node = in_flight_.extract(in_flight_.begin());
    const auto& [to, bytes] = node.mapped();
    ikcpcb* kcp = kcp_[to];
    kcp->current = now_;
    ikcp_input(kcp, bytes.data(), static_cast<long>(bytes.size()),
               options_.ack_nodelay);
  }
  ikcp_update(kcp_[0], now_);
  ikcp_update(kcp_[1], now_);
}

bool KcpLink::RunUntil(const std::function<bool()>& done, uint32_t limit_ms) {
  for (uint32_t i = 0; i < limit_ms && !done(); ++i)
    Tick();
  return done();
}

Transfer::Transfer(KcpLink* link,
                   int from,
                   std::string bytes,
                   size_t max_piece,
                   uint32_t seed)
    : link_(link), from_(from), bytes_(std::move(bytes)) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<size_t> size(1, max_piece);
  for (size_t at = 0; at < bytes_.size();) {
    const size_t n = std::min(size(rng), bytes_.size() - at);
    pieces_.push_back(bytes_.substr(at, n));
    at += n;
  }
}

void Transfer::Pump() {
  ikcpcb* sender = link_->kcp(from_);
  while (next_piece_ < pieces_.size() &&
         ikcp_waitsnd(sender) < 2 * static_cast<int>(sender->snd_wnd)) {
    const std::string& piece = pieces_[next_piece_];
    if (ikcp_send(sender, piece.data(), static_cast<int>(piece.size())) != 0)
      break;
    ++next_piece_;
  }
  ikcpcb* receiver = link_->kcp(1 - from_);
  for (int n = ikcp_peeksize(receiver); n >= 0; n = ikcp_peeksize(receiver)) {
    std::string message(static_cast<size_t>(n), '\0');
    const int got = ikcp_recv(receiver, message.data(), n);
    if (got != n)
      break;
    received_size_ += message.size();
    received_.push_back(std::move(message));
  }
}

std::string Transfer::received_bytes() const {
  std::string all;
  for (const auto& m : received_)
    all += m;
  return all;
}

size_t CountSegments(const std::vector<std::string>& datagrams, uint32_t cmd) {
  size_t count = 0;
  for (const std::string& d : datagrams) {
    const auto* p = reinterpret_cast<const unsigned char*>(d.data());
    size_t at = 0;
    while (at + IKCP_OVERHEAD <= d.size()) {
      const uint32_t len = p[at + 20] | (p[at + 21] << 8) | (p[at + 22] << 16) |
                           (static_cast<uint32_t>(p[at + 23]) << 24);
      if (p[at + 4] == cmd)
        ++count;
      at += IKCP_OVERHEAD + len;
    }
  }
  return count;
}

std::string PatternBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string out(n, '\0');
  for (auto& c : out)
    c = static_cast<char>(rng() & 0xFF);
  return out;
}

}  // namespace kcp_test
