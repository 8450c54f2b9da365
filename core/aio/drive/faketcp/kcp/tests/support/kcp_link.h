// Two KCP control blocks joined by a simulated datagram path with a virtual
// millisecond clock: seeded random loss, delay jitter (which reorders) and
// duplication, plus an optional filter for targeted drops.
#ifndef CORE_AIO_DRIVE_FAKETCP_KCP_TESTS_SUPPORT_KCP_LINK_H_
#define CORE_AIO_DRIVE_FAKETCP_KCP_TESTS_SUPPORT_KCP_LINK_H_

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/aio/drive/faketcp/kcp/ikcp.h"

namespace kcp_test {

struct LinkOptions {
  double loss = 0;       // chance that a datagram is dropped
  double duplicate = 0;  // chance that a delivered datagram comes twice
  uint32_t min_delay = 5;
  uint32_t max_delay = 5;  // above min_delay: datagrams overtake each other
  uint32_t seed = 1;
  // Passed to ikcp_input: acknowledge every datagram at once.
  bool ack_nodelay = false;
};

class KcpLink {
 public:
  // Returns true to drop a datagram sent by side `from` (0 or 1).
  using Filter = std::function<bool(int from, const std::string& datagram)>;

  KcpLink(uint32_t conv, const LinkOptions& options);
  ~KcpLink();
  KcpLink(const KcpLink&) = delete;
  KcpLink& operator=(const KcpLink&) = delete;

  ikcpcb* kcp(int side) { return kcp_[side]; }
  uint32_t now() const { return now_; }
  void set_filter(Filter filter) { filter_ = std::move(filter); }
  // Every datagram each side handed to the path, dropped or not.
  const std::vector<std::string>& sent(int side) const { return sent_[side]; }

  // Advances the clock by one millisecond: delivers the datagrams that are
  // due, then updates both control blocks.
  void Tick();
  // Ticks until `done` holds or `limit_ms` passed; returns `done()`.
  bool RunUntil(const std::function<bool()>& done, uint32_t limit_ms);

 private:
  struct Endpoint {
    KcpLink* link;
    int side;
  };
  static int Output(const char* buf, int len, ikcpcb* kcp, void* user);
  void Send(int from, std::string datagram);

  LinkOptions options_;
  std::mt19937 rng_;
  uint32_t now_ = 0;
  uint64_t serial_ = 0;
  Endpoint endpoints_[2];
  ikcpcb* kcp_[2];
  Filter filter_;
  std::vector<std::string> sent_[2];
  // (due time, serial) -> (receiving side, bytes)
  std::map<std::pair<uint32_t, uint64_t>, std::pair<int, std::string>>
      in_flight_;
};

// Cuts `bytes` into sends of random sizes (1..max_piece) and feeds them to
// one side as the window allows; collects what the other side receives.
class Transfer {
 public:
  Transfer(KcpLink* link,
           int from,
           std::string bytes,
           size_t max_piece,
           uint32_t seed);

  // One step of feeding and draining; call once per tick.
  void Pump();
  bool done() const { return received_size_ == bytes_.size(); }
  const std::string& bytes() const { return bytes_; }
  // Each message as sent, and each as received.
  const std::vector<std::string>& pieces() const { return pieces_; }
  const std::vector<std::string>& received() const { return received_; }
  std::string received_bytes() const;

 private:
  KcpLink* const link_;
  const int from_;
  const std::string bytes_;
  std::vector<std::string> pieces_;
  size_t next_piece_ = 0;
  std::vector<std::string> received_;
  size_t received_size_ = 0;
};

// Segments of command `cmd` in the datagrams (walking their 24-byte
// little-endian headers).
size_t CountSegments(const std::vector<std::string>& datagrams, uint32_t cmd);

// A deterministic byte pattern of `n` bytes.
std::string PatternBytes(size_t n, uint32_t seed);

}  // namespace kcp_test

#endif  // CORE_AIO_DRIVE_FAKETCP_KCP_TESTS_SUPPORT_KCP_LINK_H_
