/*
 * Runs ffmpeg as a child process that receives one stream on a loopback port and writes it to a
 * file. Start picks the port, spawns the child and polls until the port listens or the child is
 * gone; Wait then collects its exit status. A nonzero server_ means a child not yet reaped.
 */
#include "core/vv/media_file/tests/support/rtmp_copy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace vv {

// Binding to port 0 lets the kernel choose; closing the socket frees the port for the server. 0
// means failure.
int FreeLoopbackPort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

bool ListeningOnLoopback(int port) {
  std::ifstream table("/proc/net/tcp");
  std::string line;
  char wanted[32];
  std::snprintf(wanted, sizeof(wanted), "0100007F:%04X", port);
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    fields >> slot >> local >> remote >> state;
    if (local == wanted && state == "0A")
      return true;
  }
  return false;
}

RtmpCopy::RtmpCopy(std::string copy) : copy_(std::move(copy)) {}

RtmpCopy::~RtmpCopy() {
  if (server_ > 0) {
    kill(server_, SIGKILL);
    waitpid(server_, nullptr, 0);
  }
}

bool RtmpCopy::Start() {
  const int port = FreeLoopbackPort();
  if (port == 0)
    return false;
  address_ = "rtmp://127.0.0.1:" + std::to_string(port) + "/live/s";
  std::vector<std::string> args = {"ffmpeg", "-v", "error",  "-listen",
                                   "1",      "-i", address_, "-c",
                                   "copy",   "-y", copy_};
  // These pointers lead into the strings of `args`, which must stay unchanged until the spawn.
  std::vector<char*> argv;
  for (std::string& arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  if (posix_spawnp(&server_, "ffmpeg", nullptr, nullptr, argv.data(),
                   environ) != 0) {
    server_ = 0;
    return false;
  }
  for (int status = 0;; std::this_thread::yield()) {
    if (ListeningOnLoopback(port))
      return true;
    if (waitpid(server_, &status, WNOHANG) == server_) {
      // Already reaped: the destructor must not signal a process number that may be reused.
      server_ = 0;
      return false;
    }
  }
}

bool RtmpCopy::Wait() {
  if (server_ <= 0)
    return false;
  int status = 0;
  const bool reaped = waitpid(server_, &status, 0) == server_;
  server_ = 0;
  return reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace vv
