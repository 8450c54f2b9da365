// Test carriage for download packets over a real TCP connection on
// 127.0.0.1: each packet travels behind a 32-bit big-endian length. Both ends
// are non-blocking and driven from one test thread through poll().
#ifndef MEETING_DOWNLOAD_TESTS_SUPPORT_LOOPBACK_LINK_H_
#define MEETING_DOWNLOAD_TESTS_SUPPORT_LOOPBACK_LINK_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace download {
namespace test {

// Frames longer than this are refused by the reader: it closes instead of
// allocating what a peer claims.
constexpr size_t kMaxFrame = 256 * 1024;

class FramedSocket {
 public:
  using PacketSink = std::function<void(const uint8_t* bytes, size_t length)>;

  FramedSocket() = default;
  // Takes |fd| and makes it non-blocking.
  explicit FramedSocket(int fd);
  FramedSocket(FramedSocket&& other) noexcept;
  FramedSocket& operator=(FramedSocket&& other) noexcept;
  FramedSocket(const FramedSocket&) = delete;
  FramedSocket& operator=(const FramedSocket&) = delete;
  ~FramedSocket();

  int fd() const { return fd_; }
  bool open() const { return fd_ >= 0; }
  // Queues one packet behind its length.
  void Queue(const void* bytes, size_t length);
  // Queues raw bytes as they stand (a peer that frames badly).
  void QueueRaw(const std::string& bytes);
  // Writes what the socket takes now; false when the socket failed.
  bool Flush();
  // Nothing left to write.
  bool idle() const { return out_.empty(); }
  // Reads what has arrived and hands on every whole packet. False at the
  // end of the stream, on an error or on an oversized frame.
  bool ReadAvailable(const PacketSink& sink);
  void Close();

 private:
  int fd_ = -1;
  std::string out_;
  std::string in_;
};

// Both ends of one fresh TCP connection on the loopback interface. With
// |buffer_bytes| the sockets' kernel buffers are kept that small, so that
// the socket's own fullness paces a sender.
std::pair<FramedSocket, FramedSocket> ConnectLoopback(int buffer_bytes = 0);
// A listening socket on 127.0.0.1 with its port; Accept takes one peer.
int ListenLoopback(uint16_t* port, int buffer_bytes = 0);
FramedSocket Accept(int listener);

// Polls |sockets| until |done| is true, reading into each socket's sink and
// flushing its output; |after_pass| runs after each pass (flow control).
// False when nothing happened for |idle_seconds|, which only a broken test
// reaches.
struct PumpEnd {
  FramedSocket* socket;
  FramedSocket::PacketSink sink;
  // True while the end waits for its socket to be writable although it has
  // nothing queued (a sender owed a ready signal), so that the pump wakes
  // for it.
  std::function<bool()> wants_write = {};
};
bool Pump(std::initializer_list<PumpEnd> ends,
          const std::function<bool()>& done,
          const std::function<void()>& after_pass = {},
          int idle_seconds = 60);

}  // namespace test
}  // namespace download

#endif  // MEETING_DOWNLOAD_TESTS_SUPPORT_LOOPBACK_LINK_H_
