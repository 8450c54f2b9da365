#include "device/serial/tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "gtest/gtest.h"

namespace device {

namespace {

int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

PtyPair::PtyPair() {
  char pattern[] = "/tmp/pty_pair_XXXXXX";
  if (!mkdtemp(pattern)) {
    ADD_FAILURE() << "no folder for the pseudo-terminals";
    return;
  }
  dir_ = pattern;
  int err_pipe[2];
  if (pipe2(err_pipe, O_CLOEXEC) != 0) {
    ADD_FAILURE() << "pipe";
    return;
  }
  const std::string cam = "pty,raw,echo=0,link=" + dir_ + "/cam";
  const std::string tty = "pty,raw,echo=0,link=" + dir_ + "/tty";
  const char* argv[] = {"socat", "-d", "-d", cam.c_str(), tty.c_str(), nullptr};
  const int null_fd = open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t parent = getpid();
  socat_ = fork();
  if (socat_ == 0) {
    // socat ends with the test, even one that crashes, and holds none of
    // its output: a runner waiting for the output to close is not held.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
      _exit(1);
    dup2(null_fd, 0);
    dup2(null_fd, 1);
    dup2(err_pipe[1], 2);
    execvp("socat", const_cast<char* const*>(argv));
    _exit(127);
  }
  if (null_fd >= 0)
    close(null_fd);
  close(err_pipe[1]);
  if (socat_ < 0) {
    close(err_pipe[0]);
    ADD_FAILURE() << "socat could not start";
    return;
  }
  // socat says so on its error output once both ends exist.
  std::string log;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (log.find("starting data transfer loop") == std::string::npos) {
    pollfd p{err_pipe[0], POLLIN, 0};
    if (poll(&p, 1, RemainingMs(deadline)) <= 0)
      break;
    char chunk[512];
    const ssize_t n = read(err_pipe[0], chunk, sizeof(chunk));
    if (n <= 0)
      break;
    log.append(chunk, static_cast<size_t>(n));
  }
  close(err_pipe[0]);
  if (log.find("starting data transfer loop") == std::string::npos) {
    ADD_FAILURE() << "socat made no pair: " << log;
    return;
  }
  tty_fd_ = open((dir_ + "/tty").c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (tty_fd_ < 0) {
    ADD_FAILURE() << "cannot open the tty end";
    return;
  }
  termios config;
  if (tcgetattr(tty_fd_, &config) == 0) {
    cfmakeraw(&config);
    tcsetattr(tty_fd_, TCSANOW, &config);
  }
}

PtyPair::~PtyPair() {
  if (tty_fd_ >= 0)
    close(tty_fd_);
  HangUp();
  if (!dir_.empty()) {
    std::error_code error;
    std::filesystem::remove_all(dir_, error);
  }
}

std::vector<uint8_t> PtyPair::Read(size_t count, int timeout_ms) {
  std::vector<uint8_t> bytes;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (tty_fd_ >= 0 && bytes.size() < count) {
    pollfd p{tty_fd_, POLLIN, 0};
    if (poll(&p, 1, RemainingMs(deadline)) <= 0 || !(p.revents & POLLIN))
      break;
    uint8_t chunk[256];
    const size_t want = std::min(count - bytes.size(), sizeof(chunk));
    const ssize_t n = read(tty_fd_, chunk, want);
    if (n <= 0)
      break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  return bytes;
}

bool PtyPair::NothingWithin(int timeout_ms) {
  pollfd p{tty_fd_, POLLIN, 0};
  return poll(&p, 1, timeout_ms) == 0;
}

bool PtyPair::Write(const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (tty_fd_ >= 0 && done < bytes.size()) {
    const ssize_t n = write(tty_fd_, bytes.data() + done, bytes.size() - done);
    if (n <= 0)
      return false;
    done += static_cast<size_t>(n);
  }
  return done == bytes.size();
}

void PtyPair::HangUp() {
  if (socat_ <= 0)
    return;
  kill(socat_, SIGTERM);
  int status;
  waitpid(socat_, &status, 0);
  socat_ = -1;
}

}  // namespace device
