// A loopback TCP listener that accepts every connection and then neither
// reads nor writes: a live address whose server never answers.
#ifndef CORE_VV_MEDIA_FILE_TESTS_SUPPORT_SILENT_LISTENER_H_
#define CORE_VV_MEDIA_FILE_TESTS_SUPPORT_SILENT_LISTENER_H_

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace vv {

class SilentListener {
 public:
  SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  // Closes the listener and every connection it accepted.
  ~SilentListener();

  // Listens on a free loopback port; false when it could not.
  bool Start();
  // "rtmp://127.0.0.1:<port>/live/s".
  const std::string& address() const { return address_; }
  // Connections accepted so far.
  int accepted() const { return accepted_.load(); }

 private:
  void Run();

  int listen_fd_ = -1;
  // Written to end the accepting thread.
  int wake_fds_[2] = {-1, -1};
  std::string address_;
  std::atomic<int> accepted_{0};
  // The accepting thread's connections, closed once it has ended.
  std::vector<int> connections_;
  std::thread thread_;
};

}  // namespace vv

#endif  // CORE_VV_MEDIA_FILE_TESTS_SUPPORT_SILENT_LISTENER_H_
