// An RTMP server for the live outputs' tests: `ffmpeg -listen 1` on a free
// loopback port, copying the one stream it receives into an flv file that
// the test then reads like any recording.
#ifndef CORE_VV_MEDIA_FILE_TESTS_SUPPORT_RTMP_COPY_H_
#define CORE_VV_MEDIA_FILE_TESTS_SUPPORT_RTMP_COPY_H_

#include <sys/types.h>

#include <string>

namespace vv {

class RtmpCopy {
 public:
  // The copy goes to `copy`.
  explicit RtmpCopy(std::string copy);
  RtmpCopy(const RtmpCopy&) = delete;
  RtmpCopy& operator=(const RtmpCopy&) = delete;
  // Kills a server still running.
  ~RtmpCopy();

  // Starts the server and returns once it listens; false when it did not.
  bool Start();
  // "rtmp://127.0.0.1:<port>/live/s".
  const std::string& address() const { return address_; }
  const std::string& copy() const { return copy_; }
  // Waits for the server to end, which it does when its stream ends; true
  // when it ended well.
  bool Wait();

 private:
  const std::string copy_;
  std::string address_;
  pid_t server_ = 0;
};

// A free loopback port (it may be taken again before use; unlikely).
int FreeLoopbackPort();
// Whether something listens on the loopback `port` (read from the
// kernel's table, so that the listener's one connection is not taken).
bool ListeningOnLoopback(int port);

}  // namespace vv

#endif  // CORE_VV_MEDIA_FILE_TESTS_SUPPORT_RTMP_COPY_H_
