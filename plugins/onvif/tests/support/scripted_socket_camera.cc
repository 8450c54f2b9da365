/*
 * Plays the camera on one thread, which polls the listening socket, the datagram socket and a stop
 * pipe, and serves one connection or probe to its end before it looks for the next. Other threads
 * fill the script and read the record meanwhile, so both are touched only under lock_, which is
 * never held during socket calls. The descriptors and ports need no lock: they are set before the
 * thread starts, and closed after it has been joined.
 */
#include "plugins/onvif/tests/support/scripted_socket_camera.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>

namespace onvif::test {
namespace {

// One budget for a whole request, not for each read. A client that stops halfway holds up the
// serving thread, and with it the destructor's join, for this long.
constexpr auto kRequestWait = std::chrono::seconds(5);

// The zeroed address asks for port 0, so the system picks a free one and getsockname reads it
// back. On failure the result is -1 and `port` is left as it was.
int BoundLoopback(int type, int* port) {
  const int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      (type == SOCK_STREAM && listen(fd, 16) != 0) ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    close(fd);
    return -1;
  }
  *port = ntohs(address.sin_port);
  return fd;
}

// The sized body's length the head names, or 0.
size_t ContentLength(const std::string& head) {
  std::string lower(head);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  // The leading line break ties the match to the start of a header line, so "X-Content-Length:" is
  // not taken for it.
  const size_t at = lower.find("\r\ncontent-length:");
  if (at == std::string::npos)
    return 0;
  // 17 is the length of the text searched for. strtoul skips the blank after the colon and stops
  // at the line's end.
  return std::strtoul(lower.c_str() + at + 17, nullptr, 10);
}

// The request as far as it came within the wait.
std::string ReadRequest(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + kRequestWait;
  std::string request;
  char buffer[4096];
  for (;;) {
    const size_t head_end = request.find("\r\n\r\n");
    // With the blank line found at 100 and a length of 12, the request is whole at 116 bytes. The
    // part passed on keeps the last header's line break.
    if (head_end != std::string::npos &&
        request.size() >=
            head_end + 4 + ContentLength(request.substr(0, head_end + 2))) {
      return request;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd entry{fd, POLLIN, 0};
    // poll takes a negative timeout as no limit, so a spent deadline has to end the read before
    // the call.
    if (left.count() <= 0 ||
        poll(&entry, 1, static_cast<int>(left.count())) <= 0)
      return request;
    const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0)
      return request;
    request.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace

ScriptedSocketCamera::ScriptedSocketCamera() {
  listen_fd_ = BoundLoopback(SOCK_STREAM, &http_port_);
  datagram_fd_ = BoundLoopback(SOCK_DGRAM, &discovery_port_);
  if (!ok() || pipe(stop_) != 0)
    return;
  thread_ = std::thread(&ScriptedSocketCamera::Serve, this);
}

ScriptedSocketCamera::~ScriptedSocketCamera() {
  if (thread_.joinable()) {
    // Wakes the poll in Serve, which has no timeout of its own. The descriptors may be closed only
    // after the join, as the thread uses them until then.
    [[maybe_unused]] const ssize_t n = write(stop_[1], "x", 1);
    thread_.join();
  }
  for (int fd : {listen_fd_, datagram_fd_, stop_[0], stop_[1]}) {
    if (fd >= 0)
      close(fd);
  }
}

void ScriptedSocketCamera::AddReply(ScriptedReply reply) {
  std::lock_guard<std::mutex> hold(lock_);
  replies_.push_back(std::move(reply));
}

void ScriptedSocketCamera::AddDatagram(std::string bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  datagrams_.push_back(std::move(bytes));
}

std::vector<std::string> ScriptedSocketCamera::received() const {
  std::lock_guard<std::mutex> hold(lock_);
  return received_;
}

int ScriptedSocketCamera::connections() const {
  std::lock_guard<std::mutex> hold(lock_);
  return connections_;
}

void ScriptedSocketCamera::Keep(std::string bytes) {
  std::lock_guard<std::mutex> hold(lock_);
  received_.push_back(std::move(bytes));
}

void ScriptedSocketCamera::Serve() {
  for (;;) {
    pollfd entries[3] = {{listen_fd_, POLLIN, 0},
                         {datagram_fd_, POLLIN, 0},
                         {stop_[0], POLLIN, 0}};
    if (poll(entries, 3, -1) < 0 || entries[2].revents)
      return;
    if (entries[0].revents & POLLIN) {
      const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0) {
        ServeConnection(fd);
        close(fd);
      }
    }
    if (entries[1].revents & POLLIN)
      ServeDatagram();
  }
}

void ScriptedSocketCamera::ServeConnection(int fd) {
  ScriptedReply reply;
  bool scripted = false;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // Connections beyond the script count too, though their requests are not kept.
    ++connections_;
    if (!replies_.empty()) {
      reply = std::move(replies_.front());
      replies_.pop_front();
      scripted = true;
    }
  }
  if (!scripted)
    return;
  if (!reply.early)
    Keep(ReadRequest(fd));
  // Ten bytes in pieces of 4 go out as 4, 4 and 2. An empty reply makes the step 0, but then the
  // loop never runs.
  const size_t piece = reply.piece ? reply.piece : reply.bytes.size();
  for (size_t at = 0; at < reply.bytes.size(); at += piece) {
    const size_t length = std::min(piece, reply.bytes.size() - at);
    // Without MSG_NOSIGNAL, a client that has already hung up would end the process with SIGPIPE.
    if (send(fd, reply.bytes.data() + at, length, MSG_NOSIGNAL) !=
        static_cast<ssize_t>(length)) {
      break;
    }
  }
  if (reply.reset) {
    // Lingering for zero seconds turns the close that Serve does next into a reset.
    const linger abort_close{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort_close, sizeof(abort_close));
  }
}

void ScriptedSocketCamera::ServeDatagram() {
  std::string probe(65536, '\0');
  sockaddr_in from{};
  socklen_t length = sizeof(from);
  const ssize_t n = recvfrom(datagram_fd_, probe.data(), probe.size(), 0,
                             reinterpret_cast<sockaddr*>(&from), &length);
  if (n < 0)
    return;
  probe.resize(static_cast<size_t>(n));
  Keep(probe);
  std::string message_id;
  const size_t start = probe.find("MessageID>");
  if (start != std::string::npos) {
    const size_t end = probe.find('<', start);
    message_id = probe.substr(start + 10, end - start - 10);
  }
  std::vector<std::string> datagrams;
  {
    std::lock_guard<std::mutex> hold(lock_);
    // A copy, because the marks are filled in per probe and the script must stay whole for the
    // next one.
    datagrams = datagrams_;
  }
  static const std::string kMark = "{{message-id}}";
  for (std::string& datagram : datagrams) {
    // The search goes on behind the inserted id, so an id that holds the mark itself cannot keep
    // the loop running.
    for (size_t at = datagram.find(kMark); at != std::string::npos;
         at = datagram.find(kMark, at + message_id.size())) {
      datagram.replace(at, kMark.size(), message_id);
    }
    sendto(datagram_fd_, datagram.data(), datagram.size(), 0,
           reinterpret_cast<const sockaddr*>(&from), length);
  }
}

}  // namespace onvif::test
