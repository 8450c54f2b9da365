// A loopback HTTP server for the players' tests: it serves one body to
// requests that carry the Basic login it was made with (with byte ranges)
// and answers 401 to the others.
#ifndef CORE_VV_MEDIA_PLAYER_TESTS_SUPPORT_LOGIN_HTTP_SERVER_H_
#define CORE_VV_MEDIA_PLAYER_TESTS_SUPPORT_LOGIN_HTTP_SERVER_H_

#include <atomic>
#include <string>
#include <thread>

namespace vv::test {

class LoginHttpServer {
 public:
  // With `cut`, a reply names the whole body but sends only its first half.
  LoginHttpServer(std::string body,
                  const std::string& user,
                  const std::string& password,
                  bool cut = false);
  LoginHttpServer(const LoginHttpServer&) = delete;
  LoginHttpServer& operator=(const LoginHttpServer&) = delete;
  ~LoginHttpServer();

  int port() const { return port_; }
  // Requests refused for their login, and requests served.
  int refused() const { return refused_; }
  int served() const { return served_; }

 private:
  void Serve();

  std::string body_;
  const bool cut_;
  std::string expected_;
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> refused_{0};
  std::atomic<int> served_{0};
  std::thread thread_;
};

// The bytes of the file at `path` (empty when it cannot be read).
std::string ReadWholeFile(const std::string& path);

// An HLS playlist of one segment at "/segment.ts" on `port` of loopback,
// with the login "u" and "p".
std::string PlaylistOfLoopbackSegment(int port);

}  // namespace vv::test

#endif  // CORE_VV_MEDIA_PLAYER_TESTS_SUPPORT_LOGIN_HTTP_SERVER_H_
