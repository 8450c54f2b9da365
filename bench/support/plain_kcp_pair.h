// The plain work of a reliable-UDP exchange, for the arms that stand beside
// the engine's: two KCP control blocks over two loopback UDP sockets, one
// per thread, with nothing between the core and the socket. The client runs
// on the calling (benchmark) thread, the server on a thread of its own, as
// in the engine pair. Both speak the engine's frames (an 8-byte header per
// piece, each checked, each body copied into its message), the server
// acknowledges the last message of a batch and echoes pings.
//
// Each end takes every datagram waiting on its socket, feeds it to its
// core, then flushes once: the acknowledgements of the burst leave in one
// go with whatever the window now lets out, as KCP's fast mode does when
// acknowledgements are sent at once and a send is flushed at once. Between
// datagrams it sleeps in poll until the core's next update is due.
#ifndef BENCH_SUPPORT_PLAIN_KCP_PAIR_H_
#define BENCH_SUPPORT_PLAIN_KCP_PAIR_H_

#include <netinet/in.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "core/aio/drive/faketcp/kcp/ikcp.h"

namespace bench {

// The core's settings, as a reliable-UDP connection of the engine applies
// them.
struct PlainKcpSettings {
  int nodelay = 1;
  int interval = 10;
  int resend = 2;
  int nc = 1;
  int window = 512;  // send and receive, in segments
  int mtu = 1384;    // the engine's 1428-byte path less its 44 bytes
  int min_rto = 10;
  bool stream = true;
  // The engine's socket buffers: a listening multiplexer's, a connecting
  // one's.
  int server_buffer = 786432;
  int client_buffer = 65536;
};

// One end: its socket, its control block and the frames it has read.
class PlainKcpEnd {
 public:
  PlainKcpEnd(const PlainKcpSettings& settings, int socket_buffer);
  ~PlainKcpEnd();
  PlainKcpEnd(const PlainKcpEnd&) = delete;
  PlainKcpEnd& operator=(const PlainKcpEnd&) = delete;

  bool ok() const { return fd_ >= 0; }
  uint16_t port() const { return port_; }
  void set_peer(uint16_t port);

  // Queues `bytes`, waiting while the send window is full, and flushes.
  // False when the window stays shut until `deadline_ms`.
  bool Send(const std::string& bytes, int64_t deadline_ms);
  // The next whole message's command, its body in `message`; 0 when none
  // arrived before `deadline_ms` or a header is broken.
  uint16_t Next(std::vector<char>* message, int64_t deadline_ms);
  // A header failed its check: nothing more can be read.
  bool broken() const { return broken_; }

 private:
  static int Output(const char* buf, int len, ikcpcb* kcp, void* user);
  // Waits for datagrams (or the next update), takes them all and flushes.
  // False once `deadline_ms` has passed.
  bool Pump(int64_t deadline_ms);
  // The next message from the bytes read so far, or 0.
  uint16_t Parse(std::vector<char>* message);

  int fd_ = -1;
  uint16_t port_ = 0;
  sockaddr_in peer_ = {};
  ikcpcb* kcp_ = nullptr;
  std::vector<char> datagram_;
  // Bytes the core delivered, not yet parsed, from `read_at_` on, and the
  // pieces of a message not yet whole.
  std::string stream_;
  size_t read_at_ = 0;
  std::vector<char> partial_;
  bool broken_ = false;
};

class PlainKcpPair {
 public:
  explicit PlainKcpPair(const PlainKcpSettings& settings);
  ~PlainKcpPair();
  PlainKcpPair(const PlainKcpPair&) = delete;
  PlainKcpPair& operator=(const PlainKcpPair&) = delete;

  bool ok() const { return client_.ok() && server_.ok(); }
  // `count` messages of `size` bytes, then waits for the acknowledgement;
  // false when it does not come.
  bool SendBatch(int count, int size);
  bool Ping(int size);

 private:
  void Serve();

  PlainKcpEnd client_;
  PlainKcpEnd server_;
  std::atomic<bool> stop_{false};
  int frames_size_ = -1;
  std::string data_;
  std::string last_;
  std::vector<char> answer_;
  std::thread thread_;
};

}  // namespace bench

#endif  // BENCH_SUPPORT_PLAIN_KCP_PAIR_H_
