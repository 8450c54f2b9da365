/*
 * Answers HTTP requests on one thread, one connection at a time. The constructor listens on a
 * loopback port the system picks and starts `Serve`, which reads a request's head, looks for the
 * expected login line, sends one reply and closes the connection. The counters are atomic because
 * the test reads them while that thread runs. The destructor wakes the thread through the socket
 * and joins it.
 */
#include "core/vv/media_player/tests/support/login_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <utility>

extern "C" {
#include <libavutil/base64.h>
}

namespace vv::test {

LoginHttpServer::LoginHttpServer(std::string body,
                                 const std::string& user,
                                 const std::string& password,
                                 bool cut)
    : body_(std::move(body)), cut_(cut) {
  // Basic login is the base64 of user, colon and password: "u" and "p" give "dTpw".
  std::string login = user + ":" + password;
  char encoded[256];
  av_base64_encode(encoded, sizeof(encoded),
                   reinterpret_cast<const uint8_t*>(login.data()),
                   static_cast<int>(login.size()));
  expected_ = std::string("Authorization: Basic ") + encoded;
  fd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port in `address` is still 0, so the system picks a free one, and getsockname reads it
  // back.
  bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  socklen_t length = sizeof(address);
  getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  listen(fd_, 8);
  thread_ = std::thread([this] { Serve(); });
}

LoginHttpServer::~LoginHttpServer() {
  stop_ = true;
  // On Linux this makes a blocked accept return with an error, which ends `Serve`; the join would
  // otherwise wait for another client.
  shutdown(fd_, SHUT_RDWR);
  close(fd_);
  thread_.join();
}

void LoginHttpServer::Serve() {
  while (!stop_) {
    int client = accept(fd_, nullptr, nullptr);
    if (client < 0)
      return;
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
      ssize_t n = recv(client, buffer, sizeof(buffer), 0);
      if (n <= 0)
        break;
      request.append(buffer, static_cast<size_t>(n));
    }
    std::string reply;
    size_t start = 0;
    // The line end is part of the search, so a longer value that merely begins with the expected
    // one is refused.
    if (request.find(expected_ + "\r\n") == std::string::npos) {
      refused_++;
      reply =
          "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic "
          "realm=\"t\"\r\n"
          "Content-Length: 0\r\nConnection: close\r\n\r\n";
    } else {
      served_++;
      size_t range = request.find("Range: bytes=");
      if (range != std::string::npos)
        start = std::stoul(request.substr(range + 13));
      if (start > body_.size())
        start = body_.size();
      reply = std::string(start ? "HTTP/1.1 206 Partial Content\r\n"
                                : "HTTP/1.1 200 OK\r\n") +
              "Content-Type: video/mp4\r\nAccept-Ranges: "
              "bytes\r\nContent-Length: " +
              std::to_string(body_.size() - start) + "\r\n" +
              (start ? "Content-Range: bytes " + std::to_string(start) + "-" +
                           std::to_string(body_.size() - 1) + "/" +
                           std::to_string(body_.size()) + "\r\n"
                     : "") +
              "Connection: close\r\n\r\n" + body_.substr(start);
    }
    size_t sent = 0;
    // With `cut`, a body of 1000 bytes asked for from 600 on is announced as 400 bytes, and the
    // last 200 are held back.
    const size_t length = cut_ && served_ > 0
                              ? reply.size() - (body_.size() - start) / 2
                              : reply.size();
    while (sent < length) {
      // MSG_NOSIGNAL turns a client that has gone into an error here instead of a SIGPIPE that
      // would end the test program.
      ssize_t n =
          send(client, reply.data() + sent, length - sent, MSG_NOSIGNAL);
      if (n <= 0)
        break;
      sent += static_cast<size_t>(n);
    }
    close(client);
  }
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file),
                     std::istreambuf_iterator<char>());
}

std::string PlaylistOfLoopbackSegment(int port) {
  return "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\n"
         "http://u:p@127.0.0.1:" +
         std::to_string(port) + "/segment.ts\n#EXT-X-ENDLIST\n";
}

}  // namespace vv::test
