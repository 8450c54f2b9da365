// PtyPair: two linked pseudo-terminals made by socat in a private folder.
// The code under test opens cam_path() as its serial port; the test reads and
// writes the other end, tty, which this object opens raw. Waits are bounded
// by a deadline on the bytes themselves (poll), never by sleeps.
//
// By default socat holds the cam end open itself, so the code under test may
// open and close it any number of times and the test never sees it closed.
// A pair made with CamEnd::kHangsUpOnClose starts passing bytes only once
// socat has seen the cam end open (it looks every 10 ms) and ends when its
// last descriptor closes: the tty end then sees the hang-up (HungUpWithin),
// which shows that the code under test closed its port. Bytes that crossed
// the pair show that socat saw the open; a cam end closed before that leaves
// the pair waiting for the next open.
#ifndef DEVICE_SERIAL_TESTS_SUPPORT_PTY_PAIR_H_
#define DEVICE_SERIAL_TESTS_SUPPORT_PTY_PAIR_H_

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace device {

class PtyPair {
 public:
  enum class CamEnd { kReusable, kHangsUpOnClose };

  explicit PtyPair(CamEnd cam_end = CamEnd::kReusable);
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;
  ~PtyPair();

  // False (with a gtest failure) when socat could not make the pair.
  bool ok() const { return tty_fd_ >= 0; }
  const std::string& dir() const { return dir_; }
  std::string cam_path() const { return dir_ + "/cam"; }

  // Reads exactly `count` bytes from the tty end; fewer when `timeout_ms`
  // passes first or the pair hangs up.
  std::vector<uint8_t> Read(size_t count, int timeout_ms = 10000);
  // True when nothing arrives at the tty end within `timeout_ms`; for
  // checking that a frame is held back after everything before it arrived.
  bool NothingWithin(int timeout_ms);
  bool Write(const std::vector<uint8_t>& bytes);
  // True when the pair hangs up within `timeout_ms` with no byte arriving
  // before; only a kHangsUpOnClose pair hangs up when the cam end closes.
  bool HungUpWithin(int timeout_ms);

  // Ends socat, so the cam end sees a hang-up.
  void HangUp();

 private:
  std::string dir_;
  pid_t socat_ = -1;
  int tty_fd_ = -1;
  // The read end of socat's error output.
  int log_fd_ = -1;
};

}  // namespace device

#endif  // DEVICE_SERIAL_TESTS_SUPPORT_PTY_PAIR_H_
