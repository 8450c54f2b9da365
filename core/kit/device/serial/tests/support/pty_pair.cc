#include "device/serial/tests/support/pty_pair.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/inotify.h>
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

PtyPair::PtyPair(CamEnd cam_end) {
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
  // A hanging-up pair waits for the cam end's first open (checking every
  // 10 ms) and ends with its last close; socat makes the tty end first, so
  // the test can open it while socat waits.
  const bool hangs_up = cam_end == CamEnd::kHangsUpOnClose;
  const std::string cam = "pty,raw,echo=0,link=" + cam_path() +
                          (hangs_up ? ",wait-slave,pty-interval=0.01" : "");
  const std::string tty = "pty,raw,echo=0,link=" + dir_ + "/tty";
  const char* argv[] = {"socat",
                        "-d",
                        "-d",
                        hangs_up ? tty.c_str() : cam.c_str(),
                        hangs_up ? cam.c_str() : tty.c_str(),
                        nullptr};
  // The links' creation is watched, for a pair that is ready before socat's
  // transfer loop starts.
  const int links = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (links >= 0)
    inotify_add_watch(links, dir_.c_str(), IN_CREATE);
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
    if (links >= 0)
      close(links);
    ADD_FAILURE() << "socat could not start";
    return;
  }
  // socat says on its error output when both ends exist and it passes
  // bytes; a hanging-up pair is ready once both links exist.
  std::string log;
  auto ready = [&] {
    if (!hangs_up)
      return log.find("starting data transfer loop") != std::string::npos;
    std::error_code error;
    return std::filesystem::exists(dir_ + "/tty", error) &&
           std::filesystem::exists(cam_path(), error);
  };
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool socat_ended = false;
  while (!ready() && !socat_ended) {
    pollfd p[2] = {{err_pipe[0], POLLIN, 0}, {links, POLLIN, 0}};
    if (poll(p, links >= 0 ? 2 : 1, RemainingMs(deadline)) <= 0)
      break;
    if (p[0].revents) {
      char chunk[512];
      const ssize_t n = read(err_pipe[0], chunk, sizeof(chunk));
      if (n <= 0)
        socat_ended = true;
      else
        log.append(chunk, static_cast<size_t>(n));
    }
    if (links >= 0 && p[1].revents) {
      char events[4096];
      while (read(links, events, sizeof(events)) > 0) {
      }
    }
  }
  // Kept open: socat still writes notices (a hanging-up pair's transfer
  // loop starts later), and a closed pipe would end it.
  log_fd_ = err_pipe[0];
  if (links >= 0)
    close(links);
  if (!ready()) {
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
  if (log_fd_ >= 0)
    close(log_fd_);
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

bool PtyPair::HungUpWithin(int timeout_ms) {
  if (tty_fd_ < 0)
    return false;
  pollfd p{tty_fd_, POLLIN, 0};
  if (poll(&p, 1, timeout_ms) <= 0 || !(p.revents & POLLHUP))
    return false;
  // A hung-up terminal reads as its end, unless bytes came before.
  uint8_t byte;
  return read(tty_fd_, &byte, 1) <= 0;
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
